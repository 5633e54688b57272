// The device-wide controls and link boxes of the standard editor, clicked as a user does, against
// the device simulator.
#include <gtest/gtest.h>

#include "../commands/model_values.h"
#include "editor/ctl_device_wide.h"
#include "link/commands.h"
#include "sender_fixture.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using testing_support::Frame;

// Clicks the controls that act on the whole device, such as links, line output, meter mode, sleep,
// standby and the setting dialogs, and checks the frames sent along with the model or the window.
// A test opens and shows an editor for a device type first, then acts and reads the frames
// received since. Clicks by the simulated user send, while values set by code stay silent, and
// several tests rest on that difference.
class DeviceWideControls : public testing_support::SenderFixture {
protected:
    // A fatal assertion inside Open only leaves Open itself, so the failure is checked here before
    // the window is touched.
    void OpenShown(int type) {
        Open(type);
        if (HasFatalFailure()) return;
        F().Show();
    }
};

TEST_F(DeviceWideControls, LinkBoxesSendTheLinkByte) {
    OpenShown(0);
    rt_.UserClick(F().CheckLinkOut[2]);
    rt_.UserClick(F().CheckLinkOut[4]);
    // Every click sends the complete link byte, not just the changed link. Output box n is bit n
    // and the input box is bit 0: 4 + 16 = 20, then + 1 = 21, and clearing box 2 leaves 17.
    EXPECT_EQ(Sent().back(), Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 20}));
    rt_.UserClick(F().CheckLinkIn);
    EXPECT_EQ(Sent().back(), Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 21}));
    EXPECT_TRUE(InputsLinkedOf(S(), kSlot));
    EXPECT_EQ(Img().Dsp[LinkByteStd], 21);
    rt_.UserClick(F().CheckLinkOut[2]);
    EXPECT_EQ(Sent().back(), Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 17}));
    EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(DeviceWideControls, LineOutputSendsOnATq860Only) {
    OpenShown(0);
    rt_.UserClick(F().CheckLineOut);
    // One click sends two frames, the trigger command first with its value in byte 10. The second
    // click's trigger frame is therefore at index 2.
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0][3], CmdSetTrigger);
    EXPECT_EQ(Sent()[0][10], 1);
    EXPECT_EQ(F().CheckLineOut.ForeColor(), kEdOn);
    rt_.UserClick(F().CheckLineOut);
    EXPECT_EQ(Sent()[2][10], 0);
    EXPECT_EQ(F().CheckLineOut.ForeColor(), kEdOff);
    for (int type : {1, 2}) {
        OpenShown(type);
        const uint8_t stored = Img().Dsp[TriggerByteStd];
        // Inverts whatever was loaded, so the assignment is a real change for either stored state.
        F().CheckLineOut.SetValue(F().CheckLineOut.Value() != 0 ? 0 : 1);  // its frame is hidden on these
        EXPECT_TRUE(Sent().empty()) << type;
        EXPECT_EQ(Img().Dsp[TriggerByteStd], stored) << type;
    }
}

TEST_F(DeviceWideControls, LedAndSleepModes) {
    OpenShown(0);
    // Mode 2 goes first so that picking mode 0 afterwards is a change and sends its own frame.
    rt_.UserClick(F().OptionMeterMode[2]);
    rt_.UserClick(F().OptionMeterMode[0]);
    rt_.UserClick(F().CheckSleepMode);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(sent[1], Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[2], Frame(CmdSetSleepMode, {0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(ModelValue(S(), kSlot, kLedModeParam), 0);
    EXPECT_EQ(ModelValue(S(), kSlot, kSleepModeParam), 1);
}

TEST_F(DeviceWideControls, NothingIsSentWhenCodeSetsTheControls) {
    OpenShown(0);
    F().CheckLineOut.SetValue(1);
    F().CheckSleepMode.SetValue(1);
    F().OptionMeterMode[1].SetValue(true);
    F().CheckLinkIn.SetValue(1);
    F().CheckLinkOut[3].SetValue(1);
    EXPECT_TRUE(Sent().empty());
    // The input link box now shows 1, but the model must still say unlinked: setting a box from
    // code doesn't reach it.
    EXPECT_FALSE(InputsLinkedOf(S(), kSlot));
}

TEST_F(DeviceWideControls, TwoStandbyClicksSendOnThenOff) {
    OpenShown(0);
    // Remembered because the pointer must be back to this value once both clicks are done.
    const int16_t pointer = F().ImageStandBy.MousePointer();
    rt_.UserClick(F().ImageStandBy);
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), 1);
    EXPECT_TRUE(F().FrameStandByON.Visible());
    // Standby swaps the window's content: its own frame appears while the button and input link
    // frames are hidden.
    EXPECT_FALSE(F().FrameBtnIcon.Visible());
    EXPECT_FALSE(F().FrameInLink.Visible());
    rt_.UserClick(F().ImageStandBy);
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), 0);
    EXPECT_FALSE(F().FrameStandByON.Visible());
    EXPECT_EQ(F().ImageStandBy.MousePointer(), pointer);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Standby carries its value in the first data byte, unlike the LED and sleep commands, which
    // use the last.
    EXPECT_EQ(sent[0], Frame(CmdSetStandby, {1}));
    EXPECT_EQ(sent[1], Frame(CmdSetStandby, {0}));
}

TEST_F(DeviceWideControls, IpSettingOverTcpOnlyExplains) {
    OpenShown(0);
    rt_.UserClick(F().LblBtnIP);
    ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
    const auto& box = hb_.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Function available only in USB Mode");
    EXPECT_EQ(box.title, "IP Setting");
    EXPECT_EQ(box.icon, ui::MsgIcon::Information);
    EXPECT_EQ(box.buttons, ui::MsgButtons::OK);
    EXPECT_FALSE(S().ModalOpen);
    EXPECT_TRUE(Sent().empty());
}

// The dialogs behind "Setting" run with ModalOpen held (seen from inside the dialog, once it
// exists) and lowered after.
TEST_F(DeviceWideControls, SettingDialogsHoldModalOpen) {
    OpenShown(0);
    // Link mode 0 lets the IP button open its dialog; without this line it would show the USB-only
    // message box.
    S().Session.LinkMode = 0;
    std::vector<int16_t> inside;
    for (ui::Control* c : {static_cast<ui::Control*>(&F().LblBtnIP), static_cast<ui::Control*>(&F().LabelTrigger)}) {
        // The queued function runs inside the dialog during the click below. It has to unload the
        // form, as that ends the modal run and lets UserClick return.
        hb_.QueueModal([&](ui::Form& w) {
            inside.push_back(S().ModalOpen);
            w.Unload();
        });
        rt_.UserClick(*c);
        EXPECT_FALSE(S().ModalOpen) << c->Name();
    }
    for (int16_t m : inside) EXPECT_EQ(m, true);
    // Shows that neither button fell back to an explaining message box in place of its dialog.
    EXPECT_TRUE(hb_.MessageBoxes().empty());
}

}  // namespace
}  // namespace sonvela
