// The 860R editor against a simulated 860R over loopback TCP: its load on the virtual clock, the
// lock and trigger state it opens with, tabs and block diagram, closing, the device-wide
// settings, the toolbar and the meter point popup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "commands/family.h"
#include "editor/editor_window.h"
#include "editor_860r_fixture.h"
#include "link/commands.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Editor860RFixture;
using testing_support::Frame;

// The whole request is compared byte for byte, so a change to any byte, not just to the command,
// fails the load test.
const Bytes kMeterRequest = {0x8D, 0x1F, 0x00, 0x39, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7};

using Editor860R = Editor860RFixture;

// The virtual clock moves only when the test advances it, so the send times can be pinned to the
// millisecond. The load itself must fill in the caption, the size, the current tab and the editor
// handle before any traffic.
TEST_F(Editor860R, LoadSendsNothingAndTheFirstMeterRequestComesTwoSecondsLater) {
    Editor860RWindow& f = Open();
    EXPECT_EQ(f.Caption(), "IP:127.0.0.2  TQ4-860  - program loaded: Hall A");
    EXPECT_EQ(f.ScaleWidth(), 1046 * 15);
    EXPECT_EQ(f.ScaleHeight(), 589 * 15);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, kTabLevels);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->EditorHwnd, f.Handle());
    EXPECT_TRUE(S().Slot(kSlot).DevDataValid);
    // One millisecond short of the 2000 ms first interval nothing may have gone out. The single
    // millisecond that follows must bring exactly one request.
    hb_.Advance(1999);
    EXPECT_TRUE(Sent().empty());
    hb_.Advance(1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], kMeterRequest);
    // After the first poll the timer runs at 80 ms instead of 2000 ms, so the second request is
    // due at 2080 ms on the clock.
    hb_.Advance(80);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(Editor860R, LoadGreysEveryLampThePollDrives) {
    Editor860RWindow& f = Open();
    for (int16_t i = 0; i < kMeterBars; ++i) {
        EXPECT_EQ(f.ShapeLedLim[i].BackColor(), kEdOff) << i;
        EXPECT_EQ(f.ShapeLedClip[i].BackColor(), kEdOff) << i;
    }
    // The LEDs of all bars lie in one flat array, nine to a bar, hence the bound of 9 *
    // kMeterBars.
    for (int16_t i = 0; i < 9 * kMeterBars; ++i) EXPECT_EQ(f.ShapeLed[i].BackColor(), kEdOff) << i;
}

// The 860R has every device-wide setting the first standard model has, and its input trigger.
TEST_F(Editor860R, LoadShowsEveryDeviceWideSetting) {
    Editor860RWindow& f = Open();
    EXPECT_TRUE(f.FrameInSource.Visible());
    EXPECT_TRUE(f.FrameIPConfig.Visible());
    EXPECT_TRUE(f.FrameTriggerSetting.Visible());
    for (int16_t o = 0; o < 3; ++o) {
        EXPECT_TRUE(f.ComboVoltage[o].Visible()) << o;
        EXPECT_TRUE(f.LabelVoltage[o].Visible()) << o;
    }
    EXPECT_TRUE(f.CoverInputTriggerCheck.Visible());
    EXPECT_TRUE(f.InputTriggerCheck.Visible());
}

// The first two fields are the state planted before the load. The rest is what the loaded window
// must show: the lock label's caption and colour, the password label's colour, the lock byte in
// the parameter image, and whether the standby controls and copy and load buttons are disabled.
struct LockCase {
    bool locked, password;
    const char* lockCaption;
    uint32_t lockColour, passwordColour;
    uint8_t lockByte;
    // True when the device is locked or has a password set; either one alone is enough to disable
    // the controls.
    bool inert;
};

class LoadLock : public Editor860RFixture, public testing::WithParamInterface<LockCase> {};

TEST_P(LoadLock, CaptionsLockByteAndStandbyControls) {
    const LockCase& c = GetParam();
    Editor860RWindow& f = Open(true, [&](Shared& s) {
        s.Slot(kSlot).DevData.Locked = c.locked;
        s.Slot(kSlot).DevData.PasswordSet = c.password;
        // The image starts with the opposite of the expected byte, so the check further down
        // passes only if the load writes it. With lockByte 1 the seed is 1 - 1 = 0, and with
        // lockByte 0 it is 1.
        s.Slot(kSlot).ParamImage860R.Data[23] = 1 - c.lockByte;
    });
    EXPECT_EQ(f.LblBtn[4].Caption(), c.lockCaption);
    EXPECT_EQ(f.LblBtn[4].ForeColor(), c.lockColour);
    EXPECT_EQ(f.LblBtn[5].ForeColor(), c.passwordColour);
    EXPECT_EQ(Img().Data[23], c.lockByte);
    EXPECT_EQ(f.ImageStandBy.Enabled(), !c.inert);
    EXPECT_EQ(f.CoverInputTriggerCheck.Enabled(), !c.inert);
    EXPECT_EQ(f.StandbyMirrorChecks[0].Enabled(), !c.inert);
    EXPECT_EQ(f.ImageBtn[11].Enabled(), !c.inert);
    EXPECT_EQ(f.ImageBtn[13].Enabled(), !c.inert);
}

// The third case separates the two flags: a password without a lock keeps the caption "Lock" and
// the lock byte 0, yet the controls are as inert as in the locked case.
INSTANTIATE_TEST_SUITE_P(States, LoadLock,
                         testing::Values(LockCase{false, false, "Lock", kEdOff, kEdOff, 0, false},
                                         LockCase{true, false, "Locked", kEdRed, kEdOff, 1, true},
                                         LockCase{false, true, "Lock", kEdOff, kEdRed, 0, true}));

// The value 4 in byte 21 of the parameter image is the input trigger bit. The load must carry it
// to both check boxes, to their colour and to the standby button's tool tip.
TEST_F(Editor860R, InputTriggerBitOpensBothBoxesCheckedAndTheStandbyButtonInert) {
    Editor860RWindow& f = Open(true, [](Shared& s) { s.Slot(kSlot).ParamImage860R.Data[21] = 4; });
    EXPECT_TRUE(InputTriggerOf(S(), kSlot));
    for (ui::CheckBox* box : {&f.CoverInputTriggerCheck, &f.InputTriggerCheck}) {
        EXPECT_EQ(box->Value(), 1);
        EXPECT_EQ(box->ForeColor(), kEdOn);
    }
    EXPECT_EQ(f.ImageStandBy.ToolTipText(), "Input Trigger Enabled: Button Disabled");
    // The handler is called directly, so it must itself refuse while the trigger is on: the
    // standby value stays 0 and nothing is sent.
    f.ImageStandBy.OnClick();
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), 0);
    EXPECT_TRUE(Sent().empty());
}

// ---- Tabs and block diagram ----------------------------------------------------------------

struct BlockCase {
    int16_t label;
    int16_t tab;  // -1: no change
};

class BlockDiagram : public Editor860RFixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(BlockDiagram, LabelSelectsItsTab) {
    Editor860RWindow& f = Open();
    f.BlockLabels.OnClick(GetParam().label);
    // The window opens on kTabLevels, so a case with tab -1 expects that tab to be still current.
    // {20, 2} expects tab 2, while {31, -1} expects kTabLevels.
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, GetParam().tab < 0 ? kTabLevels : GetParam().tab);
    EXPECT_TRUE(Sent().empty());
}

// The label numbers follow no single formula: 35 leads to tab 3 but 31 to none, 305 to tab 6 but
// 405 to none, and 100 to 103 split between tabs 4 and 8. A new label therefore needs its own case
// here.
INSTANTIATE_TEST_SUITE_P(
    Labels, BlockDiagram,
    testing::Values(BlockCase{0, 0}, BlockCase{1, -1}, BlockCase{2, 0}, BlockCase{3, 8}, BlockCase{4, 8},
                    BlockCase{5, 0}, BlockCase{20, 2}, BlockCase{35, 3}, BlockCase{31, -1}, BlockCase{100, 4},
                    BlockCase{101, 4}, BlockCase{102, 8}, BlockCase{103, 8}, BlockCase{104, -1},
                    BlockCase{305, 6}, BlockCase{200, 5}, BlockCase{40, -1}, BlockCase{405, -1}));

// Tabs 5 and 2 stand for an output and an input. The output page shows the limiter's bypass frame
// alone, the input page those of the compressor and the noise gate, and the shared frame changes
// its caption to match.
TEST_F(Editor860R, TabsSwitchPagesAndKeepTheChannelOnTheOtherPages) {
    Editor860RWindow& f = Open();
    f.ImgNameTab.OnClick(5);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurChannel.Number(), 5);
    EXPECT_EQ(f.LblNameTab[5].ForeColor(), kEdOn);
    EXPECT_EQ(f.LblNameTab[kTabLevels].ForeColor(), kEdOff);
    EXPECT_EQ(f.FrameCmpView.Caption(), "Peak Limiter");
    EXPECT_TRUE(f.FrameLimByp.Visible());
    EXPECT_FALSE(f.FrameCmpByp.Visible());
    EXPECT_FALSE(f.FrameNGByp.Visible());
    // This click goes through the label array and the one before through the picture array, so
    // both ways of choosing a tab are covered. The delay page belongs to no single channel, so
    // channel 5 must stay selected behind it.
    f.LblImgNameTab.OnClick(kTabDelays);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, kTabDelays);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurChannel.Number(), 5);
    f.ImgNameTab.OnClick(2);
    EXPECT_EQ(f.FrameCmpView.Caption(), "RMS Compressor");
    EXPECT_TRUE(f.FrameCmpByp.Visible());
    EXPECT_TRUE(f.FrameNGByp.Visible());
    EXPECT_EQ(f.FrameCmpByp.Caption(), "Compressor");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Editor860R, TheShownTabClickedAgainChangesNothing) {
    Editor860RWindow& f = Open();
    f.ImgNameTab.OnClick(3);
    // A colour the tab switch does not use is planted on the current tab's label. If the second
    // click ran the switch again, it would repaint the label with kEdOn and the blue would be
    // lost.
    f.LblNameTab[3].SetForeColor(kEdBlue);
    f.ImgNameTab.OnClick(3);
    EXPECT_EQ(f.LblNameTab[3].ForeColor(), kEdBlue);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, 3);
}

TEST_F(Editor860R, TabSevenChangesNothingAndLaterEditsStillSend) {
    Editor860RWindow& f = Open();
    f.ImgNameTab.OnClick(2);
    // The call goes to the switching method itself, because tab 7 has no visible picture to click.
    // Both the tab and the channel must stay at 2.
    f.SetPageTab(7);
    f.InputPlusLabels.OnClick(3);  // tab 7 as well
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, 2);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->CurChannel.Number(), 2);
    // A refused switch must leave nothing behind that holds back sending: the next edit has to
    // produce its one command.
    f.OptionMeterMode.OnClick(1);
    EXPECT_EQ(Codes(), std::vector<uint8_t>{CmdSetLedMode});
}

// ---- Closing -------------------------------------------------------------------------------

TEST_F(Editor860R, ClosingOnLineAsksAndNoKeepsTheWindow) {
    Editor860RWindow& f = Open();
    // The answer is queued before Unload because the message box opens, and is answered, inside
    // that call.
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    // False means that the window refused to close. The open flag must survive the refusal, and
    // only the Yes further down may clear it.
    EXPECT_FALSE(f.Unload());
    ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].text, "               Are you sure ? ");
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "Close edit window");
    EXPECT_TRUE(S().Slot(kSlot).LinkState.EditorOpen);
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    EXPECT_TRUE(f.Unload());
    // A closed editor must give up its handle, its open flag and its place in the count of open
    // editors, or the rest of the program would still take the slot as being edited.
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->EditorHwnd, std::nullopt);
    EXPECT_FALSE(S().Slot(kSlot).LinkState.EditorOpen);
    EXPECT_EQ(OpenEditorCount(S()), 0u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Editor860R, ClosingOffLineAsksNothing) {
    Editor860RWindow& f = Open();
    // With the device off line the close must not ask. No answer is queued here, and the empty
    // message box list proves that the question was skipped.
    S().Slot(kSlot).DevOffline = true;
    EXPECT_TRUE(f.Unload());
    EXPECT_TRUE(hb_.MessageBoxes().empty());
}

// ---- Device-wide settings ------------------------------------------------------------------

// A person's click on a box where it is seen: CoverInputTriggerCheck and StandbyMirrorChecks(0) stand on the standby panel,
// shown for the click.
void ClickSeen(ui::Runtime& rt, Editor860RWindow& f, ui::CheckBox& box) {
    // The two boxes that exist on both the panel and the settings page are told apart by their
    // container; a box outside the panel is clicked as it stands.
    const bool onPanel = box.Container() == &f.FrameStandByON;
    if (onPanel) {
        f.FrameStandByON.SetVisible(true);
        // ZOrder(0) brings the panel to the front, so that the click lands on the box and not on a
        // frame covering it.
        f.FrameStandByON.ZOrder(0);
    }
    rt.UserClick(box);
    // The panel is hidden again so that a later check that it is visible can be satisfied only by
    // the standby button's own handler.
    if (onPanel) f.FrameStandByON.SetVisible(false);
}

// The parameter picks the box that is clicked: true for the one on the standby panel, false for
// the one on the settings page.
class Settings : public Editor860RFixture, public testing::WithParamInterface<bool> {};

// Either input trigger box checks the other, sends the trigger pair once and holds the standby.
TEST_P(Settings, EitherInputTriggerBoxChecksTheOtherAndSendsOnce) {
    Editor860RWindow& f = Open();
    ui::CheckBox& box = GetParam() ? f.CoverInputTriggerCheck : f.InputTriggerCheck;
    ui::CheckBox& other = GetParam() ? f.InputTriggerCheck : f.CoverInputTriggerCheck;
    ClickSeen(rt_, f, box);
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(other.Value(), 1);
    EXPECT_TRUE(InputTriggerOf(S(), kSlot));
    // The mask looks at the trigger bit alone, so other settings kept in byte 21 do not affect the
    // check.
    EXPECT_EQ(Img().Data[21] & 4, 4);
    // Checking the other box from code must not run the sending path a second time, which would
    // show here as four commands instead of two.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{CmdSetTrigger, CmdWriteMemByte}));
    EXPECT_EQ(f.ImageStandBy.ToolTipText(), "Input Trigger Enabled: Button Disabled");
    // The record is emptied so that the next check sees only what the standby button sends.
    ClearSent();
    f.ImageStandBy.OnClick();
    EXPECT_TRUE(Sent().empty());
    ClickSeen(rt_, f, box);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(other.Value(), 0);
    EXPECT_EQ(f.ImageStandBy.ToolTipText(), "");
    // Switching the trigger off has sent commands as well. They are dropped so that the list below
    // holds just the standby frame, which the same button may send again now that the trigger no
    // longer holds it.
    ClearSent();
    f.ImageStandBy.OnClick();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(CmdSetStandby, {1})});
    EXPECT_FALSE(f.FrameBtnPage.Visible());
    EXPECT_TRUE(f.FrameStandByON.Visible());
}

INSTANTIATE_TEST_SUITE_P(Boxes, Settings, testing::Bool());

// The first click goes to the box on the standby panel and the second to its twin on the settings
// page, so each box is shown to drive the other. While mirroring is on, the line output box is
// disabled; switching it off enables the box again.
TEST_F(Editor860R, StandbyMirroringOnEitherBoxDisablesTheLineOutput) {
    Editor860RWindow& f = Open();
    ClickSeen(rt_, f, f.StandbyMirrorChecks[0]);
    EXPECT_EQ(f.StandbyMirrorChecks[1].Value(), 1);
    EXPECT_EQ(Img().Data[47], 1);
    EXPECT_FALSE(f.CheckLineOut.Enabled());
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{CmdSetTrigger, CmdWriteMemByte}));
    ClickSeen(rt_, f, f.StandbyMirrorChecks[1]);
    EXPECT_EQ(f.StandbyMirrorChecks[0].Value(), 0);
    EXPECT_TRUE(f.CheckLineOut.Enabled());
}

TEST_F(Editor860R, EachSettingSendsItsCommand) {
    Editor860RWindow& f = Open();
    rt_.UserClick(f.CheckSleepMode);
    rt_.UserClick(f.OptionMeterMode[1]);
    rt_.UserClick(f.CheckLinkOut[2]);
    rt_.UserClick(f.CheckLineOut);
    // Four clicks give five commands, because the line output setting sends its trigger command
    // together with a memory byte write. The order follows the clicks.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{CmdSetSleepMode, CmdSetLedMode, CmdSetChannelLinks, CmdSetTrigger,
                                             CmdWriteMemByte}));
    // Index 1 is the second click, the meter mode. Its payload carries the option's index, 1, in
    // the last of eight bytes.
    EXPECT_EQ(Sent()[1], Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(Editor860R, IpSettingOverTcpOnlySaysUsbOnly) {
    Editor860RWindow& f = Open();
    f.LblBtnIP.OnClick();
    ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].text, "Function available only in USB Mode");
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "IP Setting");
    // ModalOpen pauses the meter poll, so a refused dialog must not leave it set.
    EXPECT_FALSE(S().ModalOpen);
}

// ---- Toolbar -------------------------------------------------------------------------------

TEST_F(Editor860R, ToolbarHoldsModalOpenDuringEveryButtonAndSetsTheCopyDirection) {
    Editor860RWindow& f = Open();
    // The flag is recorded from inside each dialog, since it is already cleared again by the time
    // OnClick returns. The elements are int16_t, so a set flag is stored as 1.
    std::vector<int16_t> inside;
    for (int16_t i : {0, 1, 13}) {  // a cancelled "Load Prj" too
        hb_.QueueFileDialogAnswer({true, "", [&] { inside.push_back(S().ModalOpen); }, {}});
        f.ImageBtn.OnClick(i);
        EXPECT_FALSE(S().ModalOpen) << i;
    }
    // Three entries mean that each of the three buttons opened its dialog once, with the flag set
    // while it was open.
    EXPECT_EQ(inside, (std::vector<int16_t>{true, true, true}));
    for (int16_t i : {11, 8}) {
        std::string caption;
        // The queued callback plays the user's part in the modal window: it reads the caption and
        // closes the window, which lets OnClick return.
        hb_.QueueModal([&](ui::Form& w) {
            caption = w.Caption();
            w.Unload();
        });
        f.ImageBtn.OnClick(i);
        EXPECT_FALSE(S().ModalOpen) << i;
        // Button 8 copies outputs and button 11 inputs; the caption shows which direction the
        // window was given.
        EXPECT_EQ(caption, i == 8 ? "Output Copy" : "Input Copy");
    }
    EXPECT_TRUE(Sent().empty());
}

// ---- Meter points --------------------------------------------------------------------------

TEST_F(Editor860R, MeterPointPopupOfAnInputStrip) {
    Editor860RWindow& f = Open();
    f.LabelMeterSel.OnClick(2);
    ASSERT_EQ(hb_.Popups().size(), 1u);
    const ui::PopupRecord& p = hb_.Popups()[0];
    EXPECT_EQ(p.captions, (std::vector<std::string>{"BG", "AG", "AC"}));
    EXPECT_EQ(p.checked, (std::vector<bool>{true, false, false}));
    // The popup is placed from the corner of the strip that was clicked. 720 is also where the
    // meter bar begins inside its strip, so the menu lines up with the bar.
    EXPECT_EQ(p.x, f.FrameGain[2].Left() + 720);
    EXPECT_EQ(p.y, f.FrameGain[2].Top() + 3200);
}

TEST_F(Editor860R, PageLabelOnAnOutputShowsTheLongNames) {
    Editor860RWindow& f = Open();
    f.ImgNameTab.OnClick(6);
    // Strip 7 belongs to the channel page, so its popup lists the points of the selected channel,
    // here output 6, and not those of a channel 7. It also stands lower than a level strip's
    // popup, at 3500 instead of 3200.
    f.LabelMeterSel.OnClick(7);
    ASSERT_EQ(hb_.Popups().size(), 1u);
    EXPECT_EQ(hb_.Popups()[0].captions, (std::vector<std::string>{"After Mute", "Before Limiter", "After Limiter"}));
    EXPECT_EQ(hb_.Popups()[0].checked, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(hb_.Popups()[0].y, f.FrameGain[7].Top() + 3500);
}

TEST_F(Editor860R, ChoosingAnItemSetsTheChannelsMeterPointAndSendsNothing) {
    Editor860RWindow& f = Open();
    f.ImgNameTab.OnClick(2);
    // The choice is made by caption. "After Compressor" is the third entry of an input's list, so
    // the stored point is 2 and the label shows the code "AC".
    hb_.QueuePopupChoice("After Compressor");
    f.LabelMeterSel.OnClick(7);
    EXPECT_EQ(Dev().MeterPoint[2], 2);
    EXPECT_EQ(f.LabelMeterSel[7].Caption(), "AC");
    EXPECT_TRUE(Sent().empty());
    // The main window's items act only while the editor's popup is open.
    EXPECT_FALSE(main_.MeterSelItem.OnClick);
}

}  // namespace
}  // namespace sonvela
