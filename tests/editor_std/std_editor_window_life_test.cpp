// The standard editor's load, layout by device type, current device, size rule, closing, pages
// and tabs, on the headless backend.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "editor/editor_look.h"
#include "editor/editor_window.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

// Runs real editor windows on the headless backend. Tests prepare the shared state of a slot, open
// its editor through Open, act as the user through the runtime and then read both the controls and
// the shared state.
class Editor : public testing::Test {
protected:
    // Client sizes scale with this value, so it is fixed at 1.0; tests that change the scale set
    // it themselves.
    Editor() {
        s->DpiScale = 1.0;
    }
    // Opens the slot's editor as the device list does.
    StdEditorWindow& Open(SlotId slot, int16_t type = 0) {
        // The type has to be in place before Show, because the load lays the window out by it.
        // EditorOpen is set here after Show, and closing the window clears it again.
        s->Slot(slot).DevType = type;
        StdEditorWindow& f = editors.Form(slot);
        f.Show();
        s->Slot(slot).LinkState.EditorOpen = true;
        return f;
    }
    // Reads the client area in pixels through the window handle, so the window must be loaded.
    ui::PixelRect Client(const StdEditorWindow& f) {
        ui::PixelRect r;
        rt.GetClientRect(f.Handle(), r);
        return r;
    }

    // The order of these members matters: the runtime refers to the backend, and the editors refer
    // to the runtime and the shared state. Members are destroyed in reverse, so the editors go
    // first.
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
};

TEST_F(Editor, LoadSetsUpTheSlotAndTransmitsNothing) {
    s->Slots[4].LinkState.Connected = true;
    s->LinkEnabled = true;
    // Starts on another device, so that finding slot 4 below proves the load switched it.
    s->CurDevice = SlotId::Of(9);
    StdEditorWindow& f = Open(*SlotId::Of(4));
    ASSERT_TRUE(f.Loaded());
    EXPECT_EQ(s->CurDevice, SlotId::Of(4));
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(4))->EditorHwnd, f.Handle());
    EXPECT_TRUE(s->OfflineOnError);
    EXPECT_TRUE(s->LinkIdle);
    EXPECT_TRUE(s->Slots[4].DevDataValid);
    // Tab 9, the level page, is the one a fresh load selects.
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(4))->CurTab, 9);
    EXPECT_FALSE(f.PresetProgress.Visible());
    EXPECT_FALSE(f.LblFreqGain.Visible());
    EXPECT_FALSE(f.SleepEditButton.Visible());
    EXPECT_FALSE(f.SleepEditButton.Enabled());
    EXPECT_EQ(f.GraphPicture[0].BackColor(), 0u);
    for (int16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f.ShapeLedLim[i].BackColor(), kEdOff);
        EXPECT_EQ(f.ShapeLedClip[i].BackColor(), kEdOff);
    }
    const ui::PixelRect c = Client(f);
    EXPECT_EQ(c.right - c.left, 1012);
    EXPECT_EQ(c.bottom - c.top, 589);
    // The meter timer of the slot: a fresh element, first tick after 2000 ms.
    ASSERT_TRUE(f.MeterTimer.Exists(4));
    EXPECT_EQ(f.MeterTimer[4].Interval(), kMeterFirstTickMs);
    EXPECT_TRUE(f.MeterTimer[4].Running());
    // The slot's timer is an element of its own at the slot's index; the design element must stay
    // stopped.
    EXPECT_FALSE(f.MeterTimer[kMeterTimerDesignIndex].Running());
}

// The two halves together pin the rounding: 589 * 1.5 = 883.5 gives 884, which truncation would
// miss, and 589 * 0.5 = 294.5 gives 294, which rounding halves up would miss.
TEST_F(Editor, ClientSizeFollowsTheDpiScaleHalvesToEven) {
    s->DpiScale = 1.5;  // 1518 x 883.5
    StdEditorWindow& f = Open(*SlotId::Of(0));
    const ui::PixelRect c = Client(f);
    EXPECT_EQ(c.right - c.left, 1518);
    EXPECT_EQ(c.bottom - c.top, 884);
    s->DpiScale = 0.5;  // 506 x 294.5: the half goes to the even 294
    // The new scale takes effect only when a resize runs the size rule; the requested 9000 x 9000
    // is overridden.
    rt.UserResizeForm(f, 9000, 9000);
    const ui::PixelRect d = Client(f);
    EXPECT_EQ(d.right - d.left, 506);
    EXPECT_EQ(d.bottom - d.top, 294);
}

TEST_F(Editor, ResizingSnapsBackUnlessMinimised) {
    StdEditorWindow& f = Open(*SlotId::Of(0));
    rt.UserResizeForm(f, 6000, 4000);
    EXPECT_EQ(Client(f).right - Client(f).left, 1012);
    EXPECT_EQ(Client(f).bottom - Client(f).top, 589);
    rt.UserSetWindowState(f, ui::kStateMinimized);
    // The scale doubles while the window is minimised. The resize must not apply it; the return to
    // the normal state does, giving 1012 * 2 = 2024.
    const double w = f.Width();
    s->DpiScale = 2.0;
    rt.UserResizeForm(f, 6000, 4000);
    EXPECT_NE(f.Width(), w * 2);
    rt.UserSetWindowState(f, ui::kStateNormal);
    EXPECT_EQ(Client(f).right - Client(f).left, 2024);
}

// Link mode 0 puts "USB" before the model, link mode 1 puts "IP:" and the slot's address there.
// The device type picks the model name.
struct CaptionCase {
    const char* name;
    int16_t type, linkMode;
    const char* ip;
    const char* caption;
};

class Caption : public Editor, public testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, NamesLinkModelAndProgram) {
    const CaptionCase& c = GetParam();
    // Link mode, address and program name are all set before the window opens, since the caption
    // is read right after the load.
    s->Session.LinkMode = c.linkMode;
    s->Slots[6].LinkState.IpAddress = c.ip;
    s->Slots[6].DevData.CurProgName = "Hall A";
    EXPECT_EQ(Open(*SlotId::Of(6), c.type).Caption(), c.caption);
}

const CaptionCase kCaptions[] = {
    {"Usb860", 0, 0, "", "USB  TQ4-860  - program loaded: Hall A"},
    {"Usb240", 1, 0, "", "USB  TQ4-240  - program loaded: Hall A"},
    {"Usb5400", 2, 0, "", "USB  TQ2-5400  - program loaded: Hall A"},
    {"Ip240", 1, 1, "10.0.0.7", "IP:10.0.0.7  TQ4-240  - program loaded: Hall A"},
};
// The generator turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Load, Caption, testing::ValuesIn(kCaptions),
                         [](const testing::TestParamInfo<CaptionCase>& i) { return std::string(i.param.name); });

// The first two flags are the input, the rest is expected after the load. Byte 23 and the lock
// caption follow the locked flag alone, while the pages are enabled only if neither flag is set.
struct LockCase {
    const char* name;
    bool passwordSet, locked;
    uint8_t byte23;
    const char* lockCaption;
    uint32_t lockColour, passwordColour;
    bool pagesEnabled;
};

class LockOnLoad : public Editor, public testing::WithParamInterface<LockCase> {};

TEST_P(LockOnLoad, WritesTheLockByteCaptionsAndPages) {
    const LockCase& c = GetParam();
    s->Slots[1].DevData.PasswordSet = c.passwordSet;
    s->Slots[1].DevData.Locked = c.locked;
    // 77 is neither 0 nor 1, so either expected value proves that the load wrote the byte.
    s->Slots[1].ParamImageStd.Data[23] = 77;
    StdEditorWindow& f = Open(*SlotId::Of(1));
    EXPECT_EQ(s->Slots[1].ParamImageStd.Data[23], c.byte23);
    EXPECT_EQ(f.LblBtn[4].Caption(), c.lockCaption);
    EXPECT_EQ(f.LblBtn[4].ForeColor(), c.lockColour);
    // The password button keeps its caption in every case; only its colour tells whether a
    // password is set.
    EXPECT_EQ(f.LblBtn[5].Caption(), "Password");
    EXPECT_EQ(f.LblBtn[5].ForeColor(), c.passwordColour);
    for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(f.FramePage[p].Enabled(), c.pagesEnabled);
    EXPECT_EQ(f.ImageStandBy.Enabled(), c.pagesEnabled);
    // This toolbar button stays usable even when the pages are disabled.
    EXPECT_TRUE(f.ImageBtn[12].Enabled());
}

const LockCase kLocks[] = {
    {"Open", false, false, 0, "Lock", kEdOff, kEdOff, true},
    {"Locked", false, true, 1, "Locked", kEdRed, kEdOff, false},
    {"Password", true, false, 0, "Lock", kEdOff, kEdRed, false},
    {"Both", true, true, 1, "Locked", kEdRed, kEdRed, false},
};
INSTANTIATE_TEST_SUITE_P(Load, LockOnLoad, testing::ValuesIn(kLocks),
                         [](const testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

// The parameter is the device type. Types 0 and 1 share the layout with three outputs, type 2 has
// only the last output, channel 4.
class Layout : public Editor, public testing::WithParamInterface<int16_t> {};

TEST_P(Layout, FollowsTheDeviceType) {
    const int16_t type = GetParam();
    StdEditorWindow& f = Open(*SlotId::Of(3), type);
    // Two separate conditions: type 1 has all three outputs but lacks the input source, IP,
    // trigger and voltage controls, which only type 0 shows.
    const bool three = type != 2;
    const bool full = type == 0;
    EXPECT_EQ(f.FrameInSource.Visible(), full);
    EXPECT_EQ(f.FrameIPConfig.Visible(), full);
    EXPECT_EQ(f.FrameTriggerSetting.Visible(), full);
    for (int16_t o = 0; o < 3; ++o) {
        EXPECT_EQ(f.ComboVoltage[o].Visible(), full);
        EXPECT_EQ(f.LabelVoltage[o].Visible(), full);
    }
    for (int16_t t : {2, 3}) {
        EXPECT_EQ(f.LblNameTab[t].Visible(), three);
        EXPECT_EQ(f.ImgNameTab[t].Visible(), three);
        EXPECT_EQ(f.LblImgNameTab[t].Visible(), three);
        EXPECT_EQ(f.FrameDly[t].Visible(), three);
        EXPECT_EQ(f.FramePhase[t].Visible(), three);
        EXPECT_EQ(f.StripNames[t].Visible(), three);
        EXPECT_EQ(f.ImgMute[t].Visible(), three);
    }
    // With tabs 2 and 3 hidden, tab 4 moves left by 1080 to close the gap, its caption and image
    // alike.
    EXPECT_EQ(f.LblNameTab[4].Left(), three ? 3120 : 2040);
    EXPECT_EQ(f.ImgNameTab[4].Left(), three ? 3240 : 2160);
    EXPECT_EQ(f.LblImgNameTab[4].Left(), three ? 3240 : 2160);
    EXPECT_EQ(f.FrameOutLink.Visible(), three);
    EXPECT_EQ(f.LedModeFrame.Visible(), three);
    // Some controls are not hidden on type 2 but moved out of the visible area, here from 3300 to
    // 13300. Code that needs to know whether such a control can be seen must look at its clipping,
    // not just at Visible.
    EXPECT_EQ(f.ImageBtn[8].Left(), three ? 3300 : 13300);
    EXPECT_EQ(f.LblBtn[8].Left(), three ? 3180 : 13180);
    EXPECT_EQ(f.ImageBtn[8].ClippedOut(), !three);
    EXPECT_EQ(f.FrameGain[2].Top(), three ? 2940 : 15940);
    EXPECT_EQ(f.FrameGain[3].ClippedOut(), !three);
    // Blocks 100 to 105 and 200 to 205 belong to the two missing outputs and are hidden. Row 300
    // moves up into their place, labels by 1060 and pictures by 1050, so one position can't be
    // derived from the other.
    for (int16_t e = 0; e < 6; ++e) {
        EXPECT_EQ(f.BlockLabels[static_cast<int16_t>(100 + e)].Visible(), three);
        EXPECT_EQ(f.ImgBlock[static_cast<int16_t>(205 - e)].Visible(), three);
        EXPECT_EQ(f.BlockLabels[static_cast<int16_t>(300 + e)].Top(), three ? 2560 : 1500);
        EXPECT_EQ(f.ImgBlock[static_cast<int16_t>(300 + e)].Top(), three ? 2475 : 1425);
    }
    EXPECT_EQ(f.MeterPointMarks[6].Visible(), three);
    EXPECT_EQ(f.MeterPointMarks[12].Top(), three ? 2220 : 1140);
    EXPECT_EQ(f.BlockRowLines[12].Visible(), three);
    EXPECT_EQ(f.BlockRowLines[14].Y1(), three ? 2640 : 1620);
    EXPECT_EQ(f.StripNames[4].Top(), three ? 2520 : 1485);
    EXPECT_EQ(f.ImgMute[4].Top(), three ? 2475 : 1425);
    EXPECT_EQ(f.LineRoutL[3].Y2(), three ? 600 : 15000);
    EXPECT_EQ(f.LineRoutR[4].Y1(), three ? 2220 : 15220);
    EXPECT_EQ(f.LineRoutR[4].Y2(), three ? 1620 : 15620);
    EXPECT_EQ(f.LineRoutL[5].Y2(), three ? 2640 : 1620);
    EXPECT_EQ(f.FrameDly[4].Top(), three ? 4440 : 3420);
    EXPECT_EQ(f.FramePhase[4].Left(), 10440);
    EXPECT_EQ(f.LblWinDly[2].Top(), three ? 2580 : 12580);
    EXPECT_EQ(f.LblWinDly[4].Top(), three ? 4680 : 3660);
    EXPECT_EQ(f.DelayRowLines[2].Y1(), three ? 4800 : 3780);
    EXPECT_EQ(f.DelayRowLines[0].Visible(), three);
    EXPECT_EQ(f.LineRoutL[1].Y1(), three ? 3000 : 13000);
    EXPECT_EQ(f.LineRoutR[0].Y2(), three ? 2760 : 12760);
    EXPECT_EQ(f.LineRoutR[2].Y2(), three ? 4860 : 3840);
}

INSTANTIATE_TEST_SUITE_P(Types, Layout, testing::Values(0, 1, 2));

// Opens the same slot first as type 2 and then as type 0. The load must write the three-output
// values too, so that nothing hidden or moved for type 2 carries over.
TEST_F(Editor, ALoadAfterATypeTwoGetsTheThreeOutputLayoutBack) {
    StdEditorWindow& f = Open(*SlotId::Of(3), 2);
    s->Slots[3].DevOffline = true;
    ASSERT_TRUE(f.Unload());
    Open(*SlotId::Of(3), 0);
    EXPECT_TRUE(f.LblNameTab[2].Visible());
    EXPECT_EQ(f.FrameGain[2].Top(), 2940);
    EXPECT_EQ(f.LineRoutL[3].Y2(), 600);
}

// Tabs 0 to 4 are channels and share page 0, tab 8 is the delay page 1 and tab 9 the level page 2.
// The page in front is told by its z-order, which is why ranks are compared here.
TEST_F(Editor, TabsSelectPagesAndShowTheSelection) {
    StdEditorWindow& f = Open(*SlotId::Of(0));
    EXPECT_EQ(f.LblNameTab[9].ForeColor(), kEdOn);
    EXPECT_EQ(f.ImgNameTab[9].Picture(), f.TabOn.Picture());
    EXPECT_GT(f.FramePage[2].ZRank(), f.FramePage[0].ZRank());

    rt.UserClick(f.ImgNameTab[1]);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurTab, 1);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurChannel.Number(), 1);
    EXPECT_EQ(f.LblNameTab[9].ForeColor(), kEdOff);
    EXPECT_EQ(f.ImgNameTab[9].Picture(), f.TabOff.Picture());
    EXPECT_EQ(f.LblImgNameTab[1].ForeColor(), kEdOn);
    EXPECT_GT(f.FramePage[0].ZRank(), f.FramePage[2].ZRank());
    EXPECT_TRUE(f.FrameIn0.Visible());
    EXPECT_FALSE(f.FrameOut.Visible());
    EXPECT_TRUE(f.FrameNGByp.Visible());
    EXPECT_TRUE(f.FrameCmpByp.Visible());
    EXPECT_FALSE(f.FrameLimByp.Visible());
    EXPECT_EQ(f.FrameCmpByp.Caption(), "Compressor");
    // The page's name is the channel's, and no hidden box keeps the focus.
    EXPECT_EQ(f.FramePage[0].AccessibleName(), "InR");
    EXPECT_TRUE(f.FramePage[0].NamesItsControls());
    EXPECT_FALSE(f.TextSetFocus[1].HasFocus());

    // The caption over the tab's image works as well as the image itself. Channel 4 is an output,
    // so routing and limiter frames replace those of the input, while the EQ buttons stay.
    rt.UserClick(f.LblImgNameTab[4]);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurChannel.Number(), 4);
    EXPECT_TRUE(f.FrameOut.Visible());
    EXPECT_FALSE(f.FrameIn0.Visible());
    EXPECT_FALSE(f.FrameNGByp.Visible());
    EXPECT_TRUE(f.FrameLimByp.Visible());
    EXPECT_FALSE(f.FrameCmpByp.Visible());
    EXPECT_TRUE(f.FrameEqBtn.Visible());

    // The delay page keeps the channel.
    rt.UserClick(f.ImgNameTab[8]);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurTab, 8);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurChannel.Number(), 4);
    EXPECT_GT(f.FramePage[1].ZRank(), f.FramePage[0].ZRank());

    // The selected tab again changes nothing.
    f.LblNameTab[9].SetForeColor(kEdRed);
    // Red is a colour the strip does not give this tab. Had the click run the selection again, tab
    // 9 would have been repainted in its unselected colour.
    rt.UserClick(f.ImgNameTab[8]);
    EXPECT_EQ(f.LblNameTab[9].ForeColor(), kEdRed);
}

// The label number holds the row and the block: 0 to 5 and 10 to 15 are the inputs, the hundreds
// the outputs. So 12 opens tab 1 and 305 opens tab 4, while 14 and 303 open the delay page and 104
// does nothing.
TEST_F(Editor, BlockDiagramLabelsAreShortCuts) {
    StdEditorWindow& f = Open(*SlotId::Of(0));
    const struct {
        int16_t label;
        int16_t tab;  // -1: nothing happens
    } cases[] = {
        {0, 0},   {2, 0},   {5, 0},   {10, 1},  {12, 1},  {15, 1},  {3, 8},    {14, 8},
        {101, 2}, {100, 2}, {105, 2}, {201, 3}, {305, 4}, {300, 4}, {102, 8},  {303, 8},
        {1, -1},  {11, -1}, {104, -1}, {204, -1}, {304, -1},
    };
    for (const auto& c : cases) {
        // 200 is no tab. Without this reset a case that leads to the tab already open would pass
        // without any switch, and the -1 cases could not show that nothing happened.
        test::FoundEditorControls(*s, *SlotId::Of(0))->CurTab = 200;
        rt.UserClick(f.BlockLabels[c.label]);
        EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurTab, c.tab < 0 ? 200 : c.tab) << c.label;
    }
}

TEST_F(Editor, TypeTwoLeavesTheHiddenTabsAlone) {
    StdEditorWindow& f = Open(*SlotId::Of(0), 2);
    // Marks the two hidden tabs with a colour and a picture the strip never uses, then clicks
    // through every tab that type 2 shows. Any repaint of tabs 2 and 3 would erase the marks.
    f.LblNameTab[2].SetForeColor(kEdRed);
    f.ImgNameTab[3].SetPicture(ui::Picture{"other", 1, 1});
    for (int16_t t : {0, 4, 8, 9, 1}) rt.UserClick(f.LblImgNameTab[t == 4 ? 4 : t]);
    EXPECT_EQ(f.LblNameTab[2].ForeColor(), kEdRed);
    EXPECT_EQ(f.ImgNameTab[3].Picture().key, "other");
}

// A tab no page has (beyond the strip, or one of the 860R's channels) changes nothing: the page,
// the channel and the strip's selected tab stay as they were.
TEST_F(Editor, AnUnknownTabLeavesThePageAndTheStripAsTheyWere) {
    StdEditorWindow& f = Open(*SlotId::Of(0));
    // Leaves the tab chosen by the load, so that a fall back to the starting page would be noticed
    // too.
    rt.UserClick(f.ImgNameTab[1]);
    ASSERT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurTab, 1);
    for (int16_t tab : {12, -3, 5, 7}) {
        SCOPED_TRACE(tab);
        f.SetPageTab(tab);
        EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurTab, 1);
        EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(0))->CurChannel.Number(), 1);
        EXPECT_TRUE(f.ImgNameTab[1].Checked());
        EXPECT_EQ(f.LblNameTab[1].ForeColor(), kEdOn);
        EXPECT_EQ(f.LblNameTab[0].ForeColor(), kEdOff);
    }
}

TEST_F(Editor, ClosingAsksUnlessOffline) {
    StdEditorWindow& f = Open(*SlotId::Of(8));

    // The answer is queued first, because the question is asked and answered inside Unload.
    hb.QueueMsgBoxAnswer(ui::MsgResult::No);
    EXPECT_FALSE(f.Unload());
    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb.MessageBoxes()[0].text, "               Are you sure ? ");
    EXPECT_EQ(hb.MessageBoxes()[0].title, "Close edit window");
    EXPECT_EQ(hb.MessageBoxes()[0].buttons, ui::MsgButtons::YesNo);
    // A refused close leaves everything in place: the window, the count of open editors and the
    // stored handle.
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(OpenEditorCount(*s), 1u);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(8))->EditorHwnd, f.Handle());

    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(OpenEditorCount(*s), 0u);
    EXPECT_FALSE(s->Slots[8].LinkState.EditorOpen);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(8))->EditorHwnd, std::nullopt);
    EXPECT_FALSE(f.MeterTimer.Exists(8));
    // Closing drops the handle and the timer but keeps the slot's device data valid.
    EXPECT_TRUE(s->Slots[8].DevDataValid);

    Open(*SlotId::Of(8));
    s->Slots[8].DevOffline = true;
    editors.Close(*SlotId::Of(8));
    EXPECT_FALSE(f.Loaded());
    // Still the two earlier questions: an offline device closes without asking.
    EXPECT_EQ(hb.MessageBoxes().size(), 2u);
}

TEST_F(Editor, TwoEditorsFollowTheActiveWindow) {
    StdEditorWindow& a = Open(*SlotId::Of(1));
    StdEditorWindow& b = Open(*SlotId::Of(2));
    // Opening an editor makes its slot the current device, and so does activating its window
    // later.
    EXPECT_EQ(s->CurDevice, SlotId::Of(2));
    rt.UserActivateForm(a);
    EXPECT_EQ(s->CurDevice, SlotId::Of(1));
    rt.UserActivateForm(b);
    EXPECT_EQ(s->CurDevice, SlotId::Of(2));
    // Closing asks the window's own slot.
    s->CurDevice = SlotId::Of(1);
    // Only slot 2 is offline, and no answer is queued. The close must go by the window's own slot,
    // not by the current device, which is slot 1 and still online.
    s->Slots[2].DevOffline = true;
    EXPECT_TRUE(b.Unload());
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(2))->EditorHwnd, std::nullopt);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(1))->EditorHwnd, a.Handle());
    EXPECT_TRUE(a.Loaded());
}

TEST_F(Editor, ReopeningRunsTheWholeLoadWithAFreshTimer) {
    StdEditorWindow& f = Open(*SlotId::Of(5));
    const int32_t first = f.Handle();
    s->Slots[5].DevOffline = true;
    ASSERT_TRUE(f.Unload());
    // Tab 9 is also where the load starts, and selecting the current tab normally changes nothing,
    // so the leftover value must not upset the reload.
    test::FoundEditorControls(*s, *SlotId::Of(5))->CurTab = 9;
    // Cleared so that the check below shows the load has set it again.
    s->OfflineOnError = false;
    hb.Advance(1000);
    StdEditorWindow& g = Open(*SlotId::Of(5));
    EXPECT_EQ(&g, &f);
    // The window object is reused for the slot but gets a new handle, so a handle kept from before
    // the close is stale.
    EXPECT_NE(g.Handle(), first);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(5))->EditorHwnd, g.Handle());
    EXPECT_TRUE(s->OfflineOnError);
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(5))->CurTab, 9);
    ASSERT_TRUE(g.MeterTimer.Exists(5));
    EXPECT_EQ(g.MeterTimer[5].Interval(), kMeterFirstTickMs);
    EXPECT_TRUE(g.MeterTimer[5].Running());
}

TEST_F(Editor, CloseFromInsideTheLoadLeavesTheWindowClosed) {
    // Uses Form and Show directly, since Open would mark the editor as open after it had already
    // closed.
    StdEditorWindow& f = editors.Form(*SlotId::Of(7));
    s->Slots[7].DevOffline = true;
    // The handler is replaced before Show, so it has to run the normal load itself and only then
    // closes the editor, while Show is still under way.
    f.OnLoad = [&] {
        f.Form_Load();
        editors.Close(*SlotId::Of(7));
    };
    f.Show();
    // Runs queued work before the checks, so that a window brought back late would be caught as
    // well.
    hb.RunPending();
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(test::FoundEditorControls(*s, *SlotId::Of(7))->EditorHwnd, std::nullopt);
}

}  // namespace
}  // namespace sonvela
