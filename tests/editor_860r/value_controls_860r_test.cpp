// The knobs and faders of the 860R editor (gain, noise level, noise gate, compressor, limiter, EQ
// gain) driven through the runtime's user-input entry points against a simulated 860R.
#include <gtest/gtest.h>

#include "commands/apply_image.h"
#include "editor_860r_fixture.h"
#include "editor_std/value_control.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

constexpr int16_t kTabLevels = 9;

class Knobs860R : public testing_support::Editor860RFixture {
protected:
    // The editor shown on `tab` with every dynamics block and EQ switched on; nothing sent yet.
    void OpenOn(int16_t tab) {
        Open(true, [](Shared& s) {
            auto& dsp = s.ParamImage860R[kSlot].Dsp;
            for (const int16_t in : InBase860R) dsp[static_cast<size_t>(in)] = 0;
            dsp[DynBypassByte860R] = 0;
            dsp[EqBypassByte860R] = 0;
        });
        if (tab != S().CurTab[kSlot]) rt_.UserClick(F().ImgNameTab[tab]);
        ASSERT_EQ(S().CurTab[kSlot], tab);
        ClearSent();
    }
    void Type(ui::TextBox& box, const std::string& text) {
        rt_.UserFocus(box);
        rt_.UserSelectAll(box);
        rt_.UserType(text);
        rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    }
    // Presses 100 twips below the thumb's top and moves so that its top would land on `top`.
    void PressAndMoveTo(ui::Image& thumb, double top) {
        rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
        rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 100 + top - thumb.Top());
    }
};

TEST_F(Knobs860R, AFaderDragSendsTheGainOfItsStep) {
    OpenOn(kTabLevels);
    // Step 29 begins 28 / 144 of the way down the 1220-twip track.
    PressAndMoveTo(F().GainSl[1], 360 + 28.0 * 1220 / 144);
    EXPECT_EQ(F().GainText[1].Text(), "-2");
    EXPECT_EQ(F().Slider1[1].Value(), 29);
    EXPECT_EQ(Img().Dsp[GainOfs860R[1]], 116);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0x74, 0xF7}));
}

TEST_F(Knobs860R, TypedGainSnapsToTheLowerHalfStep) {
    OpenOn(kTabLevels);
    Type(F().GainText[1], "-2.3");
    EXPECT_EQ(F().GainText[1].Text(), "-2.5");
    EXPECT_EQ(F().Slider1[1].Value(), 30);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][11], 0x73);
}

}  // namespace
}  // namespace sonvela
