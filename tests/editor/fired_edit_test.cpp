// An edit made on a window whose slot now holds a device of the other family reaches no device: the
// window's own family is not the device's, so the operations it fires send nothing and the image
// keeps what it held.
#include <gtest/gtest.h>

#include <functional>

#include "editor_sim_fixture.h"

namespace sonvela {
namespace {

class WindowOfTheOtherFamily : public testing_support::EditorSim {};

TEST_F(WindowOfTheOtherFamily, APersonsEditsSendNothingAndChangeNoImage) {
    struct Case {
        const char* name;
        int16_t tab;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"gain typed", 9, [&] { Enter(F().GainText[0], "5"); }},
        {"polarity ticked", 8, [&] { rt_.UserClick(F().PolarityChecks[1]); }},
        {"mute clicked", 9, [&] { rt_.UserClick(F().ImgMute[0]); }},
        {"speaker drive chosen", 9, [&] { rt_.UserSelectItem(F().ComboVoltage[0], 1); }},
        {"noise gate bypass ticked", 0, [&] { rt_.UserClick(F().CheckNGByp); }},
        {"noise gate threshold typed", 0, [&] { Enter(F().NGText[0], "-75"); }},
        {"routing chosen", 2, [&] { rt_.UserSelectItem(F().ComboRout, 1); }},
        {"input source chosen", 9, [&] { rt_.UserClick(F().InputSourceOptions[1]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(0, c.tab);
        S().Slot(kSlot).DevType = 3;
        const auto std = Img().Dsp;
        const auto r860 = S().Slot(kSlot).ParamImage860R.Dsp;
        c.act();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Img().Dsp, std);
        EXPECT_EQ(S().Slot(kSlot).ParamImage860R.Dsp, r860);
        S().Slot(kSlot).DevType = 0;
    }
}

}  // namespace
}  // namespace sonvela
