// Device-wide senders: line output and trigger, LED mode, sleep mode, standby, channel links.
#include <gtest/gtest.h>

#include "../commands/model_values.h"
#include "editor/device_wide_view.h"
#include "editor/editor_family.h"
#include "link/commands.h"
#include "edit_acts.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Frame;

// The tests on this fixture share one pattern: Open builds an editor of a given type, Put or a
// direct value sets up the edit, one sender runs, and then the stored image, the colours and the
// frames in Sent() are compared. Put alone changes neither the image nor the wire, so each test
// must call the sender itself.
class DeviceWideTest : public testing_support::SenderFixture {
protected:
    // Puts a value into a box as the editor's refresh does: its click handler does not run, and
    // the sender under test runs alone.
    void Put(ui::CheckBox& box, int16_t value) { box.SetValue(value); }
};

TEST_F(DeviceWideTest, LineOutputOnTypeZeroSendsTriggerThenTheMemoryByte) {
    Open(0);
    Img().Data[47] = 1;
    // The value 5 can be recognised in both frames: it is the last byte of the trigger frame, and
    // in the memory write it follows its own index, 21.
    Img().Data[21] = 5;
    Put(F().CheckLineOut, 1);
    EXPECT_TRUE(testing_support::SendFromControl(F(), kLineOutParam, F().CheckLineOut).Applied());
    EXPECT_EQ(Img().Dsp[TriggerByteStd], 1);
    EXPECT_EQ(F().CheckLineOut.ForeColor(), kEdOn);
    const auto sent = Sent();
    // The order matters as well as the count: the trigger goes first, and the memory byte follows
    // as a separate write.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 1, 1, 5}));
    EXPECT_EQ(sent[1], Frame(CmdWriteMemByte, {0, 21, 0, 0, 5}));
}

// Types 1 and 2 have no trigger frame: their window takes no line output edit.
TEST_F(DeviceWideTest, LineOutputOnTypesOneAndTwoIsNeverSent) {
    for (int type : {1, 2}) {
        Open(type);
        // Read after Open, so the comparison is with whatever this type starts with and not with
        // an assumed zero.
        const uint8_t stored = Img().Dsp[TriggerByteStd];
        Put(F().CheckLineOut, 2);  // greyed counts as on
        // Applied does not mean that a frame went out. The unchanged byte and the empty record
        // below are what show that the edit had no effect.
        EXPECT_TRUE(testing_support::SendFromControl(F(), kLineOutParam, F().CheckLineOut).Applied());
        EXPECT_EQ(Img().Dsp[TriggerByteStd], stored);
        EXPECT_TRUE(Sent().empty()) << type;
    }
}

TEST_F(DeviceWideTest, LostTriggerReplyClosesTheEditorAndSkipsTheSecondWrite) {
    Open(0);
    S().OfflineOnError = true;
    // Set only after Open, so the dropped connection meets the edit itself.
    sim_->SetFailure(devsim::Failure::DropConnection);
    Put(F().CheckLineOut, 1);
    EXPECT_TRUE(testing_support::SendFromControl(F(), kLineOutParam, F().CheckLineOut).Lost());
    // Byte 3 of a frame holds its command. The number of trigger frames is left open; what counts
    // is that no memory write follows the lost reply.
    for (const auto& r : Sent()) EXPECT_NE(r[3], CmdWriteMemByte);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
}

TEST_F(DeviceWideTest, LedAndSleepModes) {
    Open(0);
    EXPECT_TRUE(testing_support::SendDevice(F(), kLedModeParam, 2).Applied());
    EXPECT_EQ(F().OptionMeterMode[0].ForeColor(), kEdOff);
    EXPECT_EQ(F().OptionMeterMode[1].ForeColor(), kEdOff);
    EXPECT_EQ(F().OptionMeterMode[2].ForeColor(), kEdOn);
    EXPECT_EQ(ModelValue(S(), kSlot, kLedModeParam), 2);
    EXPECT_TRUE(testing_support::SendDevice(F(), kLedModeParam, 7).Applied());  // beyond the options: the last one
    EXPECT_EQ(ModelValue(S(), kSlot, kLedModeParam), 2);
    Put(F().CheckSleepMode, 1);
    EXPECT_TRUE(testing_support::SendFromControl(F(), kSleepModeParam, F().CheckSleepMode).Applied());
    EXPECT_EQ(ModelValue(S(), kSlot, kSleepModeParam), 1);
    EXPECT_EQ(F().CheckSleepMode.ForeColor(), kEdOn);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}));
    // This is the edit of 7. The frame carries the limited value 2, and it is sent even though the
    // model already held 2.
    EXPECT_EQ(sent[1], Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(sent[2], Frame(CmdSetSleepMode, {0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(DeviceWideTest, StandbyHidesTheStripsAndTypeTwoNeverShowsTheOutputLinks) {
    for (int type : {0, 2}) {
        SCOPED_TRACE(type);
        Open(type);
        EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 1).Applied());
        EXPECT_EQ(F().ImageStandBy.Picture(), F().ImgStandbyOn.Picture());
        // The casts give the list a single element type, since a braced list cannot mix different
        // control classes.
        for (ui::Control* c : {static_cast<ui::Control*>(&F().FrameBtnPage), static_cast<ui::Control*>(&F().FrameInLink),
                               static_cast<ui::Control*>(&F().FrameOutLink), static_cast<ui::Control*>(&F().FrameBtnIcon)})
            EXPECT_FALSE(c->Visible()) << c->Name();
        EXPECT_TRUE(F().FrameStandByON.Visible());
        EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 0).Applied());
        EXPECT_EQ(F().ImageStandBy.Picture(), F().ImgStandbyOff.Picture());
        EXPECT_TRUE(F().FrameBtnPage.Visible());
        EXPECT_TRUE(F().FrameInLink.Visible());
        // Leaving standby must not simply show everything it hid: on type 2 this frame stays
        // hidden, while the other three return.
        EXPECT_EQ(F().FrameOutLink.Visible(), type != 2);
        EXPECT_TRUE(F().FrameBtnIcon.Visible());
        EXPECT_FALSE(F().FrameStandByON.Visible());
        const auto sent = Sent();
        // Two frames are expected on each pass, so the record must not still hold those of the
        // type before.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], Frame(CmdSetStandby, {1}));
        EXPECT_EQ(sent[1], Frame(CmdSetStandby, {0}));
    }
}

TEST_F(DeviceWideTest, LinkBoxesGiveFlagsColoursAndTheLinkByte) {
    Open(0);
    // All boxes are set before the single send, because SendLinkBoxes takes them together and
    // packs them into one byte.
    Put(F().CheckLinkIn, 1);
    Put(F().CheckLinkOut[2], 2);  // greyed counts as linked
    Put(F().CheckLinkOut[3], 0);
    Put(F().CheckLinkOut[4], 1);
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
    EXPECT_TRUE(InputsLinkedOf(S(), kSlot));
    EXPECT_TRUE(ChannelLinkedOf(S(), kSlot, 2));
    EXPECT_FALSE(ChannelLinkedOf(S(), kSlot, 3));
    EXPECT_TRUE(ChannelLinkedOf(S(), kSlot, 4));
    EXPECT_EQ(F().LblLinkIn.ForeColor(), kEdOn);
    EXPECT_EQ(F().LblLinkOut[2].ForeColor(), kEdOn);
    EXPECT_EQ(F().LblLinkOut[3].ForeColor(), kEdOff);
    // 21 is 1 + 4 + 16, one bit for each of the three linked boxes: the inputs, 2 and 4. The
    // greyed box adds a bit just as a ticked one does, and the cleared box 3 adds none.
    EXPECT_EQ(Img().Dsp[LinkByteStd], 21);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 21}));
}

TEST_F(DeviceWideTest, InDemoModeTheDisplayFollowsAndNothingIsSent) {
    Open(0);
    // Switched on after Open, so the editor is already up when the five edits below run.
    S().Session.DemoMode = true;
    Put(F().CheckLineOut, 1);
    EXPECT_TRUE(testing_support::SendFromControl(F(), kLineOutParam, F().CheckLineOut).Applied());
    EXPECT_TRUE(testing_support::SendDevice(F(), kLedModeParam, 1).Applied());
    EXPECT_TRUE(testing_support::SendFromControl(F(), kSleepModeParam, F().CheckSleepMode).Applied());
    EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 1).Applied());
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
    EXPECT_EQ(F().OptionMeterMode[1].ForeColor(), kEdOn);
    // Covers all five edits at once: each reported Applied, yet none of them left a frame.
    EXPECT_TRUE(Sent().empty());
}

// A slot with no editor, as the setters' tests have it.
class DeviceWideWithoutEditorTest : public testing_support::SlotFixture {};

TEST_F(DeviceWideWithoutEditorTest, TheEditorOperationsAreRefusedWithoutAWindow) {
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        // Taken after Open, so that it reflects the type of this pass.
        const EditorFamily fam = test::EditorFamilyOf(S(), kSlot);
        for (const DeviceParam* p : {&kLedModeParam, &kSleepModeParam, &kStandbyParam, &kChannelLinksParam, &kLineOutParam,
                                     &kStbyMirrorParam, &kTriggerBitsParam}) {
            EXPECT_EQ(SendDeviceEdit(fam, {p, 1}).Outcome, ExchangeOutcome::Refused) << p->name;
        }
        // With no window to draw on, both display calls must simply return, and they must not send
        // anything either.
        ShowDeviceWide(fam);
        ShowDeviceRow(test::EditorFamilyOf(S(), kSlot), kStandbyParam);
        EXPECT_TRUE(Sent().empty());
        // The refused edits carried 1, so a stored 1 here would mean that the model was written
        // before the refusal.
        EXPECT_NE(ModelValue(S(), kSlot, kLedModeParam), 1);
    }
}

}  // namespace
}  // namespace sonvela
