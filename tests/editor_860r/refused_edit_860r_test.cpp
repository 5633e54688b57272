// A user's edit in the 860R editor on a slot that link supervision has found gone (Connected false,
// the editor still open): nothing reaches the device, and the control, its text and picture and
// the image keep the value the device has.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "../commands/model_values.h"
#include "editor_860r_fixture.h"

namespace sonvela {
namespace {

class RefusedEdit860R;

struct RefusedEdit860RCase {
    const char* name;
    std::function<void(Image860RRec&)> prepare;
    std::function<void(RefusedEdit860R&)> edit;
    std::function<void(RefusedEdit860R&)> expectShown;
};

void PrintTo(const RefusedEdit860RCase& c, std::ostream* os) { *os << c.name; }

using testing_support::Editor860RFixture;

class RefusedEdit860R : public Editor860RFixture, public testing::WithParamInterface<RefusedEdit860RCase> {
public:
    using Editor860RFixture::Dev;
    using Editor860RFixture::F;
    using Editor860RFixture::S;
    using Editor860RFixture::kSlot;
    void DragDown(ui::Image& thumb) {
        rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
        rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 400);
        rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 100, 400);
    }
    void TypeIn(ui::TextBox& box, const std::string& text) {
        rt_.UserClick(box);
        Type(box, text);
    }
    void Click(ui::Control& c) { rt_.UserClick(c); }
};

// Gain byte 120 is 0 dB: slider 25, fader top 360 + 1220 * 24 / 144 twips.
constexpr double kZeroDbFaderTop = 360 + 1220.0 * 24 / 144;

const RefusedEdit860RCase kCases[] = {
    {"GainFaderDrag", [](Image860RRec& img) { img.Dsp[GainOfs860R[1]] = 120; },
     [](RefusedEdit860R& e) { e.DragDown(e.F().GainSl[1]); },
     [](RefusedEdit860R& e) {
         EXPECT_EQ(e.F().GainSliders[1].Value(), 25);
         EXPECT_EQ(e.F().GainText[1].Text(), "0");
         EXPECT_NEAR(e.F().GainSl[1].Top(), kZeroDbFaderTop, 1e-9);
         EXPECT_FALSE(e.F().Drag().Dragging);
     }},
    {"TypedGain", [](Image860RRec& img) { img.Dsp[GainOfs860R[6]] = 120; },
     [](RefusedEdit860R& e) { e.TypeIn(e.F().GainText[6], "-20"); },
     [](RefusedEdit860R& e) {
         EXPECT_EQ(e.F().GainSliders[6].Value(), 25);
         EXPECT_EQ(e.F().GainText[6].Text(), "0");
         EXPECT_NEAR(e.F().GainSl[6].Top(), kZeroDbFaderTop, 1e-9);
     }},
    {"PolarityCheckClick", [](Image860RRec& img) { img.Dsp[PolarityByte860R] = 0; },
     [](RefusedEdit860R& e) { e.Click(e.F().PolarityChecks[4]); },
     [](RefusedEdit860R& e) {
         EXPECT_EQ(e.F().PolarityChecks[4].Value(), 0);
         EXPECT_EQ(e.F().PolarityChecks[4].ForeColor(), kEdOff);
         EXPECT_EQ(ModelValue(e.S(), e.kSlot, kPolarityParam, 4), 0);
     }},
    // The device's LED mode is the first ("Only In 1 L/R"); a click on the second is taken back.
    {"LedModeOptionClick", [](Image860RRec&) {},
     [](RefusedEdit860R& e) {
         ASSERT_EQ(ModelValue(e.S(), e.kSlot, kLedModeParam), 0);
         e.Click(e.F().OptionMeterMode[1]);
     },
     [](RefusedEdit860R& e) {
         EXPECT_TRUE(e.F().OptionMeterMode[0].Value());
         EXPECT_FALSE(e.F().OptionMeterMode[1].Value());
         EXPECT_EQ(e.F().OptionMeterMode[0].ForeColor(), kEdOn);
         EXPECT_EQ(e.F().OptionMeterMode[1].ForeColor(), kEdOff);
         EXPECT_EQ(ModelValue(e.S(), e.kSlot, kLedModeParam), 0);
     }},
    // Standby mirroring off (device data 47 = 0): the "Enable" box beside "Stby Mirroring" and
    // its twin on the standby panel stay clear and grey, the line output stays enabled.
    {"StandbyMirroringClick", [](Image860RRec& img) { img.Data[47] = 0; },
     [](RefusedEdit860R& e) { e.Click(e.F().StandbyMirrorChecks[1]); },
     [](RefusedEdit860R& e) {
         for (int16_t i : {0, 1}) {
             EXPECT_EQ(e.F().StandbyMirrorChecks[i].Value(), 0) << i;
             EXPECT_EQ(e.F().StandbyMirrorChecks[i].ForeColor(), kEdOff) << i;
         }
         EXPECT_TRUE(e.F().CheckLineOut.Enabled());
     }},
    // Input trigger off (bit 2 of device data 21 clear): both trigger boxes stay clear and grey and
    // the standby button keeps no tip.
    {"InputTriggerClick", [](Image860RRec& img) { img.Data[21] = 3; },
     [](RefusedEdit860R& e) { e.Click(e.F().InputTriggerCheck); },
     [](RefusedEdit860R& e) {
         for (ui::CheckBox* box : {&e.F().InputTriggerCheck, &e.F().CoverInputTriggerCheck}) {
             EXPECT_EQ(box->Value(), 0);
             EXPECT_EQ(box->ForeColor(), kEdOff);
         }
         EXPECT_EQ(e.F().ImageStandBy.ToolTipText(), "");
     }},
    // Sub not linked (bit 6 of the link byte 510 clear).
    {"LinkBoxClick", [](Image860RRec& img) { img.Dsp[510] = 0; },
     [](RefusedEdit860R& e) { e.Click(e.F().CheckLinkOut[6]); },
     [](RefusedEdit860R& e) {
         EXPECT_EQ(e.F().CheckLinkOut[6].Value(), 0);
         EXPECT_EQ(e.F().LblLinkOut[6].ForeColor(), kEdOff);
     }},
};

TEST_P(RefusedEdit860R, NothingIsSentAndTheEditorKeepsTheDevicesValue) {
    const RefusedEdit860RCase& c = GetParam();
    Open(true, [&](Shared& s) { c.prepare(s.Slot(kSlot).ParamImage860R); });
    // What link supervision leaves when a device stops answering its ping.
    S().Slot(kSlot).LinkState.Connected = false;
    S().Slot(kSlot).DevOffline = true;
    S().Slot(kSlot).DevDataValid = false;
    const Image860RRec before = Img();
    c.edit(*this);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Img().Data, before.Data);
    EXPECT_TRUE(F().Loaded());
    EXPECT_TRUE(windows_.closed.empty());
    c.expectShown(*this);
}

INSTANTIATE_TEST_SUITE_P(Edits, RefusedEdit860R, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RefusedEdit860RCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela
