// A user's edit on a slot that link supervision has found gone (Connected false, the editor still
// open): nothing reaches the device, and the control, its text and picture and the image keep the
// value the device has.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "../commands/model_values.h"
#include "editor/editor_window.h"
#include "editor_sim_fixture.h"
#include "link/commands.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

class RefusedEdit;

struct RefusedEditCase {
    const char* name;
    int16_t tab;
    std::function<void(ImageStdRec&)> prepare;
    std::function<void(RefusedEdit&)> edit;
    std::function<void(RefusedEdit&)> expectShown;
};

void PrintTo(const RefusedEditCase& c, std::ostream* os) { *os << c.name; }

class RefusedEdit : public testing_support::EditorSim, public testing::WithParamInterface<RefusedEditCase> {
public:
    using EditorSim::Dev;
    using EditorSim::F;
    using EditorSim::S;
    using EditorSim::kSlot;
    // The thumb pressed and dragged 300 twips down, then released.
    void DragDown(ui::Image& thumb) {
        rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 150, 300);
        rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 600);
        rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 150, 600);
    }
    void Type(ui::TextBox& box, const std::string& text) {
        rt_.UserClick(box);
        Enter(box, text);
    }
    void Click(ui::Control& c) { rt_.UserClick(c); }
    // What link supervision leaves when a device stops answering its ping.
    void LoseSlot() {
        S().Slot(kSlot).LinkState.Connected = false;
        S().Slot(kSlot).DevOffline = true;
        S().Slot(kSlot).DevDataValid = false;
    }
};

// Gain byte 120 is 0 dB: slider 25, fader top 360 + 1220 * 24 / 144 twips.
constexpr double kZeroDbFaderTop = 360 + 1220.0 * 24 / 144;
// EQ gain byte 30 is 0 dB: slider 31, knob top 720 + 1200 * 30 / 60 twips.
constexpr double kZeroDbKnobTop = 720 + 1200.0 * 30 / 60;

const RefusedEditCase kCases[] = {
    {"GainFaderDrag", kTabLevels, [](ImageStdRec& img) { img.Dsp[GainOfsStd[0]] = 120; },
     [](RefusedEdit& e) { e.DragDown(e.F().GainSl[0]); },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().GainSliders[0].Value(), 25);
         EXPECT_EQ(e.F().GainText[0].Text(), "0");
         EXPECT_NEAR(e.F().GainSl[0].Top(), kZeroDbFaderTop, 1e-9);
         EXPECT_FALSE(e.F().Drag().Dragging);
     }},
    {"TypedGain", kTabLevels, [](ImageStdRec& img) { img.Dsp[GainOfsStd[3]] = 120; },
     [](RefusedEdit& e) { e.Type(e.F().GainText[3], "-20"); },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().GainSliders[3].Value(), 25);
         EXPECT_EQ(e.F().GainText[3].Text(), "0");
         EXPECT_NEAR(e.F().GainSl[3].Top(), kZeroDbFaderTop, 1e-9);
     }},
    {"TypedEqGainOnInL", 0, [](ImageStdRec& img) { img.Dsp[static_cast<size_t>(EqBandOfsStd[2] + 4)] = 30; },
     [](RefusedEdit& e) { e.Type(e.F().TxtEqGain[2], "6"); },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().EqGainSliders[2].Value(), 31);
         EXPECT_EQ(e.F().TxtEqGain[2].Text(), "0");
         EXPECT_NEAR(e.F().ImgEQGain[2].Top(), kZeroDbKnobTop, 1e-9);
         EXPECT_DOUBLE_EQ(BandUnit(e.S(), e.kSlot, kBandGainParam, 2), 0.0);
     }},
    {"PolarityCheckClick", kTabLevels, [](ImageStdRec& img) { img.Dsp[PolarityByteStd] = 0; },
     [](RefusedEdit& e) { e.Click(e.F().PolarityChecks[2]); },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().PolarityChecks[2].Value(), 0);
         EXPECT_EQ(e.F().PolarityChecks[2].ForeColor(), kEdOff);
         EXPECT_EQ(ModelValue(e.S(), e.kSlot, kPolarityParam, 2), 0);
     }},
    {"CompressorBypassClickOnInR", 1, [](ImageStdRec& img) { img.Dsp[DynBypassByteStd] = 0; },
     [](RefusedEdit& e) { e.Click(e.F().CheckCmp); },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().CheckCmp.Value(), 0);
         EXPECT_TRUE(e.F().FrameCmp.Enabled());
         EXPECT_EQ(DynFlagOf(e.S(), e.kSlot, 1), 0);
     }},
    // The device's LED mode is the first ("L/R only Inputs"); a click on the third is taken back.
    {"LedModeOptionClick", kTabLevels, [](ImageStdRec&) {},
     [](RefusedEdit& e) {
         ASSERT_EQ(ModelValue(e.S(), e.kSlot, kLedModeParam), 0);
         e.Click(e.F().OptionMeterMode[2]);
     },
     [](RefusedEdit& e) {
         EXPECT_TRUE(e.F().OptionMeterMode[0].Value());
         EXPECT_FALSE(e.F().OptionMeterMode[2].Value());
         EXPECT_EQ(e.F().OptionMeterMode[0].ForeColor(), kEdOn);
         EXPECT_EQ(e.F().OptionMeterMode[2].ForeColor(), kEdOff);
         EXPECT_EQ(ModelValue(e.S(), e.kSlot, kLedModeParam), 0);
     }},
    // The mute and standby pictures show the device's state again.
    {"MuteButtonClickOnRight", kTabLevels, [](ImageStdRec& img) { img.Dsp[MuteByteStd] = 0; },
     [](RefusedEdit& e) { e.Click(e.F().ImgMute[3]); },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().ImgMute[3].Picture(), e.F().ImgMuteOFF.Picture());
         EXPECT_FALSE(e.F().ImgMute[3].Checked());
         EXPECT_EQ(ModelValue(e.S(), e.kSlot, kMuteParam, 3), 0);
     }},
    {"StandbyClick", kTabLevels, [](ImageStdRec&) {},
     [](RefusedEdit& e) {
         ASSERT_EQ(ModelValue(e.S(), e.kSlot, kStandbyParam), 0);
         e.Click(e.F().ImageStandBy);
     },
     [](RefusedEdit& e) {
         EXPECT_EQ(e.F().ImageStandBy.Picture(), e.F().ImgStandbyOff.Picture());
         EXPECT_FALSE(e.F().ImageStandBy.Checked());
         EXPECT_FALSE(e.F().FrameStandByON.Visible());
         EXPECT_EQ(ModelValue(e.S(), e.kSlot, kStandbyParam), 0);
     }},
};

TEST_P(RefusedEdit, NothingIsSentAndTheEditorKeepsTheDevicesValue) {
    const RefusedEditCase& c = GetParam();
    Open(0, c.tab, c.prepare);
    LoseSlot();
    const ImageStdRec before = Img();
    c.edit(*this);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Img().Data, before.Data);
    EXPECT_TRUE(F().Loaded());
    EXPECT_EQ(Boxes(), 0u);
    c.expectShown(*this);
}

// A fader drag whose request the device lost (the line drops as it arrives; the editor stays open,
// off-line handling not armed): the device got exactly that one request, nothing is sent again,
// the image never took the new value and the fader, slider and text show the model's 0 dB.
TEST_F(RefusedEdit, AFailedDragIsShownAgainFromTheModelWithoutASecondRequest) {
    Open(0, 9, [](ImageStdRec& img) { img.Dsp[GainOfsStd[2]] = 120; });
    S().OfflineOnError = false;
    const ImageStdRec before = Img();
    sim_->SetFailure(devsim::Failure::DropConnection);
    DragDown(F().GainSl[2]);
    EXPECT_EQ(SentOf(CmdSetGain).size(), 1u);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(F().GainSliders[2].Value(), 25);
    EXPECT_EQ(F().GainText[2].Text(), "0");
    EXPECT_NEAR(F().GainSl[2].Top(), kZeroDbFaderTop, 1e-9);
    EXPECT_FALSE(F().Drag().Dragging);
}

INSTANTIATE_TEST_SUITE_P(Edits, RefusedEdit, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RefusedEditCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela
