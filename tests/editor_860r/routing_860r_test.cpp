// The 860R's sources and routing senders against a simulated 860R over loopback TCP: the image
// bytes, the editor's controls and the exact frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../editor/fired_controls.h"
#include "../editor/sender_fixture.h"
#include "commands/input_source.h"
#include "devsim.h"
#include "editor/input_source_view.h"
#include "editor/routing_view.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell/factory_images.h"
#include "shell/model_change.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;
using testing_support::Refreshing;

// The sixteen mixer cells begin at this offset in the device data, four sources to an input, so a
// cell's index is 4 * input + source. Bit 7 of a cell is its on switch and the low bits are its
// level, from 0 for -30 dB to 30 for 0 dB: 158 is 128 + 30, on at 0 dB.
constexpr size_t kMixer = 608;

// Slot 4 of type 3 linked to a fresh simulated 860R, its image the factory image and mixer, its
// 860R editor loaded.
class Routing860R : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(4);

    // The image is filled and the slot linked before the form loads, so the load's refresh already
    // shows factory values. The listen is checked with EXPECT because gtest's ASSERT macros return
    // from the function, which a constructor cannot do.
    Routing860R() {
        Shared& s = *s_;
        s.Windows = &windows_;
        s.DpiScale = 1.0;
        s.Slot(kSlot).DevType = 3;
        s.CurDevice = kSlot;
        s.LinkIdle = true;
        std::copy(DefaultImage860R().begin(), DefaultImage860R().end(), Img().Dsp.begin());
        std::copy(DefaultMixer860R().begin(), DefaultMixer860R().end(), Img().Data.begin() + kMixer);
        // Port 0 lets the system choose a free port, so parallel runs do not collide; the link
        // below asks the simulator which one it got.
        EXPECT_TRUE(sim_.ListenTcp("127.0.0.1", 0));
        testing_support::LinkSlotOverTcp(s, kSlot, sim_.Port());
        f_ = &s.Windows860R->Form(kSlot);
        f_->Load();
        // Drops whatever linking and loading sent. The tests compare Sent() with complete lists of
        // frames, so a leftover request would make them fail.
        sim_.ClearRequests();
    }

    Shared& S() { return *s_; }
    Editor860RWindow& F() { return *f_; }
    Image860RRec& Img() { return s_->Slot(kSlot).ParamImage860R; }
    DevRec& Dev() { return s_->Slot(kSlot).DevData; }
    std::vector<Bytes> Sent() const { return sim_.Requests(); }
    void ClearSent() { sim_.ClearRequests(); }
    // The mixer cell picture's click: toggles the on bit, then sends.
    void ClickCell(int16_t idx) {
        // The flip touches bit 7 alone, so the level in the low bits survives: 158 becomes 30 and
        // a second click makes it 158 again.
        Img().Data[kMixer + static_cast<size_t>(idx)] ^= 128;
        EXPECT_TRUE(SendInputRouting(S(), kSlot, idx).Applied());
    }
    bool CellShownOn(int16_t idx) { return F().ImgCheckRoutIn[idx].Picture() == F().ImgRoutOn.Picture(); }

    // Members are built in this order and destroyed in reverse. The runtime needs the backend, and
    // both editor sets need the runtime and the shared state, so none of these can move below its
    // users.
    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    testing_support::RecordingWindows windows_;
    Editors860R editors_{rt_, *s_};
    EditorsStd stdEditors_{rt_, *s_};
    devsim::Simulator sim_{3};
    Editor860RWindow* f_ = nullptr;
};

TEST_F(Routing860R, AMixerCellSwitchedOffAndOnKeepsItsLevel) {
    ClickCell(0);
    EXPECT_EQ(Img().Data[kMixer], 30);
    EXPECT_FALSE(F().MixerLines[0].Visible());
    EXPECT_FALSE(CellShownOn(0));
    ClickCell(0);
    EXPECT_EQ(Img().Data[kMixer], 158);
    EXPECT_TRUE(F().MixerLines[0].Visible());
    EXPECT_TRUE(CellShownOn(0));
    // Each frame holds the input number, three zeros and the input's four cells. The switched-off
    // cell still carries its level 30, which is how the second click can bring back 158.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(28, {0, 0, 0, 0, 30, 30, 30, 30}),
                                          Frame(28, {0, 0, 0, 0, 158, 30, 30, 30})}));
}

// The slider runs against the level: the stored level is 30 - slider, plus 128 when the cell is
// on. Slider 12 gives level 18, text "-12" and byte 18 + 128 = 146.
struct CellCase {
    int16_t idx;
    bool on;
    int32_t slider;
    uint8_t byte;
    const char* text;
    Bytes frame;
};

// The row of the cell goes out whole, as the image holds it after the change.
TEST_F(Routing860R, AMixerCellSendsItsWholeRow) {
    // The cases build on one another and on the factory mixer, where cells 0, 5, 10 and 15 are on
    // at 0 dB. That is why row 1 shows 158 in its second place and row 2 shows 158 in its third.
    const CellCase cases[] = {
        {6, true, 12, 146, "-12", Frame(28, {1, 0, 0, 0, 30, 158, 146, 30})},
        {6, false, 30, 0, "-30", Frame(28, {1, 0, 0, 0, 30, 158, 0, 30})},
        {15, true, 0, 158, "0", Frame(28, {3, 0, 0, 0, 30, 30, 30, 158})},
        {8, true, 30, 128, "-30", Frame(28, {2, 0, 0, 0, 128, 30, 158, 30})},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.idx);
        ClearSent();
        uint8_t& cell = Img().Data[kMixer + static_cast<size_t>(c.idx)];
        // Sets the on bit as a click would and leaves the old level in place. The sender takes the
        // switch from this byte and the level from the slider, so both must be set before the
        // call.
        cell = static_cast<uint8_t>(c.on ? cell | 128 : cell & 127);
        F().SliderRoutIn[c.idx].SetValue(c.slider);
        EXPECT_TRUE(SendInputRouting(S(), kSlot, c.idx).Applied());
        EXPECT_EQ(cell, c.byte);
        EXPECT_EQ(F().TextRoutIn[c.idx].Text(), c.text);
        EXPECT_EQ(F().MixerLines[c.idx].Visible(), c.on);
        EXPECT_EQ(CellShownOn(c.idx), c.on);
        EXPECT_EQ(Sent(), std::vector<Bytes>{c.frame});
    }
    // The simulator's own memory must hold the same sixteen cells, which shows that the frames
    // were understood and not merely well formed.
    sim_.WithDevice([&](devsim::Device& d) {
        EXPECT_TRUE(std::equal(Img().Data.begin() + kMixer, Img().Data.begin() + kMixer + 16, d.DevMem().begin() + kMixer));
    });
}

TEST_F(Routing860R, WhileTheGeneratorRunsAMixerCellSwitchedOnKeepsItsLineHidden) {
    Img().Data[34] = 1;  // the generator on
    ClickCell(1);
    EXPECT_EQ(Img().Data[kMixer + 1], 158);
    // The cell's picture follows its on bit even while the generator runs; the line alone is held
    // back.
    EXPECT_TRUE(CellShownOn(1));
    EXPECT_FALSE(F().MixerLines[1].Visible());
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(28, {0, 0, 0, 0, 158, 158, 30, 30})});
}

// An input's mixer cells told from below the editors show on that input's controls alone.
TEST_F(Routing860R, AToldInputMixerShowsThatInputsCellsOnly) {
    Img().Data[kMixer + 5] = 140;  // input 1, source 1: on at -18 dB
    Img().Data[kMixer + 1] = 140;  // input 0's, not told
    // Both cells were changed in the image, but the message names input 1. Cell 5 is 4 * 1 + 1,
    // and its byte 140 is 128 + 12, so it shows 12 - 30 = -18 dB and slider 30 - 12 = 18. Cell 1
    // keeps its old picture and text until its own input is told.
    TellEditor(S(), kSlot, {ModelPart::InputMixer, Ch(1)});
    EXPECT_TRUE(CellShownOn(5));
    EXPECT_EQ(F().TextRoutIn[5].Text(), "-18");
    EXPECT_EQ(F().SliderRoutIn[5].Value(), 18);
    EXPECT_FALSE(CellShownOn(1));
    EXPECT_EQ(F().TextRoutIn[1].Text(), "0");
    EXPECT_TRUE(Sent().empty());
}

// Here the up-down value is the level itself, unlike the mixer's slider: the byte is updown, plus
// 128 when ticked, and the text is updown - 30. Value 8 ticked gives 136 and "-22".
struct RouteCase {
    int16_t ch, k;
    int16_t checked;
    int32_t updown;
    uint8_t byte;
    const char* text;
};

TEST_F(Routing860R, AnOutputRoutingCellSendsTheWholeOutputAndShowsItsLines) {
    const RouteCase cases[] = {
        {6, 2, 1, 8, 136, "-22"}, {6, 2, 0, 8, 8, "-22"}, {4, 0, 1, 30, 158, "0"},
        {5, 3, 1, 0, 128, "-30"}, {5, 1, 2, 15, 143, "-15"},  // a greyed box counts as ticked
    };
    // Sub's cell 1 is none of the cases: its line keeps what the load's refresh gave it.
    const bool subCell1 = F().LineRoutDly[9].Visible();
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ch << "/" << c.k << "/" << c.checked);
        ClearSent();
        // The sender receives just the column k; the output comes from the channel shown on the
        // editor's page, so the page must be set first.
        test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(c.ch);
        // One frame per case is expected below, so setting the controls must not send anything by
        // itself.
        Refreshing([&] {
            F().CheckRoutOut[c.k].SetValue(c.checked);
            F().UpDownRoutOut[c.k].SetValue(c.updown);
        });
        EXPECT_TRUE(SendOutputRouting(S(), kSlot, c.k).Applied());
        const int o = c.ch - 4;
        const size_t base = OutBase860R[static_cast<size_t>(o)];
        EXPECT_EQ(Img().Dsp[base + static_cast<size_t>(c.k)], c.byte);
        EXPECT_EQ(F().TextRoutOut[c.k].Text(), c.text);
        const bool on = c.checked != 0;
        const auto line = static_cast<int16_t>(4 * o + c.k);
        EXPECT_EQ(F().LineRoutOut[c.k].Visible(), on);
        EXPECT_EQ(F().LineRoutDly[line].Visible(), on);
        EXPECT_EQ(F().LineRoutRout[line].Visible(), on);
        const auto& d = Img().Dsp;
        EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(8, {static_cast<uint8_t>(c.ch), 0, 0, 0, d[base], d[base + 1],
                                                       d[base + 2], d[base + 3]})});
    }
    // Only the cells of the output on the page changed their lines.
    EXPECT_EQ(F().LineRoutDly[9].Visible(), subCell1);
    EXPECT_TRUE(F().LineRoutRout[5].Visible());
    sim_.WithDevice([&](devsim::Device& d) {
        for (size_t base : {320u, 368u, 416u}) {
            EXPECT_TRUE(std::equal(Img().Dsp.begin() + base, Img().Dsp.begin() + base + 4, d.WorkMem().begin() + base));
        }
    });
}

TEST_F(Routing860R, AnOutputRoutingCellOnAnInputPageChangesNothing) {
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(2);
    const Image860RRec before = Img();
    Refreshing([&] { F().CheckRoutOut[0].SetValue(1); });
    // An input page has no output cells, yet the result still counts as applied. A caller cannot
    // tell from it that something was changed or sent.
    EXPECT_TRUE(SendOutputRouting(S(), kSlot, 0).Applied());
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(F().TextRoutOut[0].Text(), "-30");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Routing860R, TheGeneratorOnHidesTheMixerLinesAndOffShowsExactlyTheCellsThatAreOn) {
    // Together with the factory mixer this leaves cells 0, 6, 10 and 15 on, the set expected once
    // the generator stops.
    Img().Data[kMixer + 5] = 12;  // switched off, level kept
    Img().Data[kMixer + 6] = 140;
    Refreshing([&] {
        F().CheckNoiseGenEn.SetValue(1);
        F().OptionNoiseLev[1].SetValue(true);
        F().SliderNoiseLev.SetValue(1);
    });
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    // The last three bytes are switch, type and level. The level is 41 - slider, so slider 1 gives
    // 40, which shows as 0 dB with the knob at its top position of 360.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(29, {0, 0, 0, 0, 0, 1, 1, 40})});
    for (int16_t i = 0; i < 16; ++i) EXPECT_FALSE(F().MixerLines[i].Visible()) << i;
    for (int16_t i = 0; i < 4; ++i) EXPECT_TRUE(F().NoiseGenLines[i].Visible()) << i;
    EXPECT_EQ(F().CheckNoiseGenEn.ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionNoiseLev[0].ForeColor(), kEdOff);
    EXPECT_EQ(F().TextNoiseLev.Text(), "0");
    EXPECT_DOUBLE_EQ(F().SlNoiseLev.Top(), 360);
    // The image keeps the same three values in another order: type at 32, level at 33 and switch
    // at 34.
    EXPECT_EQ((std::vector<int>{Img().Data[32], Img().Data[33], Img().Data[34]}), (std::vector<int>{1, 40, 1}));

    ClearSent();
    Refreshing([&] { F().CheckNoiseGenEn.SetValue(0); });
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(29, {0, 0, 0, 0, 0, 0, 1, 40})});
    for (int16_t i = 0; i < 16; ++i) {
        // The lines come back from each cell's own on bit, not from what was visible before. Cell
        // 5 was switched off in the image, so its line stays hidden.
        EXPECT_EQ(F().MixerLines[i].Visible(), i == 0 || i == 6 || i == 10 || i == 15) << i;
    }
    for (int16_t i = 0; i < 4; ++i) EXPECT_FALSE(F().NoiseGenLines[i].Visible()) << i;
    EXPECT_EQ(F().CheckNoiseGenEn.ForeColor(), kEdOff);
    // The second type is still selected, but with the generator off neither type is lit.
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOff);
    EXPECT_EQ(F().OptionNoiseLev[0].ForeColor(), kEdOff);
    sim_.WithDevice([&](devsim::Device& d) {
        EXPECT_TRUE(std::equal(Img().Data.begin() + 32, Img().Data.begin() + 35, d.DevMem().begin() + 32));
    });
}

TEST_F(Routing860R, TheGeneratorOffStillSendsTypeAndLevel) {
    Refreshing([&] {
        F().OptionNoiseLev[0].SetValue(true);
        F().SliderNoiseLev.SetValue(41);
    });
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    // Slider 41 is the bottom end: level 41 - 41 = 0, shown as "-40" with the knob at 1580. Type
    // and level are stored and sent though the switch is off, so they are ready when it is turned
    // on.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(29, {0, 0, 0, 0, 0, 0, 0, 0})});
    EXPECT_EQ(F().TextNoiseLev.Text(), "-40");
    EXPECT_DOUBLE_EQ(F().SlNoiseLev.Top(), 1580);
    EXPECT_EQ(Img().Data[33], 0);
}

TEST_F(Routing860R, TheDigitalInputGoesThroughItsDispatcherWithCommand36) {
    EXPECT_TRUE(SendDigitalInput(S(), kSlot, 1).Applied());
    EXPECT_EQ(Img().Data[38], 1);
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionDigMode[0].ForeColor(), kEdOff);
    EXPECT_TRUE(SendDigitalInput(S(), kSlot, 0).Applied());
    EXPECT_EQ(Img().Data[38], 0);
    EXPECT_EQ(F().OptionDigMode[0].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOff);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(36, {0, 0, 0, 0, 0, 0, 0, 1}), Frame(36, {0, 0, 0, 0, 0, 0, 0, 0})}));
    // An index that names no connector goes as the nearest, the last ("Optical"), and lights it.
    ClearSent();
    EXPECT_TRUE(SendDigitalInput(S(), kSlot, 7).Applied());
    EXPECT_EQ(Img().Data[38], 1);
    EXPECT_EQ(F().OptionDigMode[0].ForeColor(), kEdOff);
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(36, {0, 0, 0, 0, 0, 0, 0, 1})});
    // And the noise generator's dispatcher reaches its 860R body (p6 carries the switch).
    ClearSent();
    Refreshing([&] {
        F().CheckNoiseGenEn.SetValue(1);
        F().OptionNoiseLev[1].SetValue(true);
        F().SliderNoiseLev.SetValue(11);
    });
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    // Slider 11 gives level 41 - 11 = 30.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(29, {0, 0, 0, 0, 0, 1, 1, 30})});
}

// In demo mode every body changes the window and the image and sends nothing.
TEST_F(Routing860R, InDemoModeTheBodiesChangeControlsAndImageAndSendNothing) {
    // Demo mode is set on a slot that has a working link, so the empty request record at the end
    // is due to the mode and not to a missing device.
    S().Session.DemoMode = true;
    ClickCell(5);
    EXPECT_EQ(Img().Data[kMixer + 5], 30);
    EXPECT_FALSE(F().MixerLines[5].Visible());
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(4);
    F().CheckRoutOut[3].SetValue(1);
    F().UpDownRoutOut[3].SetValue(20);
    EXPECT_TRUE(SendOutputRouting(S(), kSlot, 3).Applied());
    // Output channel 4 has its cells at 320, so column 3 is byte 323, and 148 is 128 + 20.
    EXPECT_EQ(Img().Dsp[323], 148);
    EXPECT_TRUE(F().LineRoutRout[3].Visible());
    EXPECT_TRUE(SendDigitalInput(S(), kSlot, 1).Applied());
    EXPECT_EQ(Img().Data[38], 1);
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    F().CheckNoiseGenEn.SetValue(1);
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    EXPECT_EQ(Img().Data[34], 1);
    EXPECT_TRUE(F().NoiseGenLines[0].Visible());
    EXPECT_TRUE(Sent().empty());
    // None of the senders may leave demo mode as a side effect.
    EXPECT_TRUE(S().Session.DemoMode);
}

// A standard slot never reaches the 860R window.
TEST_F(Routing860R, AStandardSlotLeavesThe860RWindowAlone) {
    constexpr int16_t kOther = 7;
    S().Slots[kOther].DevType = 0;
    // Slot 7 has no device and no editor: nothing goes out, and no window is made for it.
    EXPECT_EQ(SendDigitalInput(S(), *SlotId::Of(kOther), 1).Outcome, ExchangeOutcome::Refused);
    EXPECT_EQ(SendNoiseGenerator(S(), *SlotId::Of(kOther)).Outcome, ExchangeOutcome::Refused);
    // Find looks up a window without making one, so a null result shows that the refused sends did
    // not create an editor for the slot.
    EXPECT_EQ(editors_.Find(*SlotId::Of(kOther)), nullptr);
    EXPECT_EQ(stdEditors_.Find(*SlotId::Of(kOther)), nullptr);
}

}  // namespace
}  // namespace sonvela
