// The trigger settings dialog: the trigger byte it builds, what it sends per family, and what it
// leaves alone.
#include <gtest/gtest.h>

#include "link/commands.h"
#include "programs/dialogs.h"
#include "programs/frm_trigger_settings.h"
#include "programs/program_support.h"
#include "programs_fixture.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using testing_support::Cmd;
using testing_support::Medium;

// Works the trigger settings dialog and checks the byte it builds at Data()[21], the standby
// mirroring flag at Data()[47], and the frames sent. The byte is a sum: 4 for input trigger on, 1
// for input active low, 2 for output active low. Confirm writes both values to the image; types 0
// and 3 then send a trigger frame and a memory write, in that order, while types 1 and 2 send
// nothing. If the device does not take them, the result depends on OfflineOnError: disarmed, the
// old values return; armed, the editor closes and the image keeps the new ones.
class TriggerTest : public testing_support::ProgramsFixture {
protected:
    // Sets the input trigger box and both line polarities as the user would, then Confirm.
    void Configure(int16_t inOn, int inLow, int outLow) {
        Run<FrmTriggerSettings>(ProgramDialog::TriggerSettings, [&](FrmTriggerSettings& f) {
            // A click toggles the box, so it is clicked only when its state differs from the one
            // wanted.
            if (f.TriggerEnableCheck.Value() != inOn) rt_.UserClick(f.TriggerEnableCheck);
            rt_.UserSelectItem(f.InputPolarityCombo, inLow);
            rt_.UserSelectItem(f.OutputPolarityCombo, outLow);
            rt_.UserClick(f.LabelCancel[1]);
        });
    }
    // Type 3 keeps its settings in an image of its own, so the tests reach the bytes through this
    // helper, with the same indexes for both families.
    auto& Data() { return S().Slots[kSlot].DevType == 3 ? S().Slots[kSlot].ParamImage860R.Data : S().Slots[kSlot].ParamImageStd.Data; }
};

TEST_F(TriggerTest, ConfirmBuildsTheTriggerByteAndATQ4860SendsIt) {
    const struct {
        int16_t inOn;
        int inLow, outLow;
        uint8_t byte;
    } cases[] = {{1, 1, 0, 5}, {1, 1, 1, 7}, {0, 0, 0, 0}, {0, 0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        Open(0);
        // Starts from the complement, so all three bits have to change: for 5 the image begins at
        // 2, for 0 at 7. A bit the dialog failed to write would show.
        Data()[21] = static_cast<uint8_t>(7 - c.byte);
        // With standby mirroring on, the output polarity box is locked and Configure could not
        // choose from it.
        Data()[47] = 0;
        Img().Dsp[TriggerByteStd] = 1;
        Configure(c.inOn, c.inLow, c.outLow);
        EXPECT_EQ(Data()[21], c.byte);
        // The last three bytes of the trigger frame are the mirroring flag, the line output byte
        // set to 1 above, and the trigger byte. The second frame writes the same trigger byte to
        // address 21, its index in Data().
        EXPECT_EQ(Sent(), (std::vector<testing_support::Bytes>{Cmd(CmdSetTrigger, {0, 0, 0, 0, 0, 0, 1, c.byte}),
                                                              Cmd(CmdWriteMemByte, {0, 21, 0, 0, c.byte})}));
    }
}

TEST_F(TriggerTest, OpeningShowsTheImageAndStandbyMirroringLocksTheOutputPolarity) {
    Open(0);
    // 5 is 4 + 1: input trigger on and input active low, with the output left active high.
    Data()[21] = 5;
    Data()[47] = 1;
    Run<FrmTriggerSettings>(ProgramDialog::TriggerSettings, [&](FrmTriggerSettings& f) {
        EXPECT_EQ(f.TriggerEnableCheck.Value(), 1);
        EXPECT_EQ(f.TriggerEnableCheck.ForeColor(), kOrange);
        EXPECT_EQ(f.StandbyMirrorCheck.Value(), 1);
        EXPECT_EQ(f.InputPolarityCombo.ListIndex(), 1);
        EXPECT_EQ(f.InputPolarityCombo.Text(), "External Input line active Low");
        EXPECT_EQ(f.OutputPolarityCombo.ListIndex(), 0);
        EXPECT_FALSE(f.OutputPolarityCombo.Enabled());
        EXPECT_FALSE(f.ModeCaptions[1].Enabled());
        // Mirroring goes off and, further down, on again, because the output polarity can be
        // changed only while it is off.
        rt_.UserClick(f.StandbyMirrorCheck);
        EXPECT_TRUE(f.OutputPolarityCombo.Enabled());
        EXPECT_TRUE(f.ModeCaptions[1].Enabled());
        rt_.UserSelectItem(f.OutputPolarityCombo, 1);
        rt_.UserClick(f.StandbyMirrorCheck);
        EXPECT_FALSE(f.OutputPolarityCombo.Enabled());
        EXPECT_EQ(f.OutputPolarityCombo.ListIndex(), 1);  // kept, and stored
        rt_.UserClick(f.LabelCancel[1]);
    });
    // The locked choice still counts: 5 plus 2 for output active low gives 7.
    EXPECT_EQ(Data()[21], 7);
    EXPECT_EQ(Data()[47], 1);
    EXPECT_EQ(Sent().front(), Cmd(CmdSetTrigger, {0, 0, 0, 0, 0, 1, Img().Dsp[TriggerByteStd], 7}));
}

TEST_F(TriggerTest, TheOtherStandardModelsKeepItInTheImage) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        Open(type);
        Configure(1, 0, 1);
        // 4 for the enabled input plus 2 for the output active low; the input polarity adds
        // nothing.
        EXPECT_EQ(Data()[21], 6);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(TriggerTest, CancelLeavesEverythingAlone) {
    Open(3, Medium::Tcp, false);
    Data()[21] = 3;  // input trigger off
    Run<FrmTriggerSettings>(ProgramDialog::TriggerSettings, [&](FrmTriggerSettings& f) {
        rt_.UserClick(f.TriggerEnableCheck);
        rt_.UserClick(f.StandbyMirrorCheck);
        rt_.UserClick(f.LabelCancel[0]);
    });
    // Confirm would have left 7 and 1 here; after Cancel both bytes are as they were.
    EXPECT_EQ(Data()[21], 3);
    EXPECT_EQ(Data()[47], 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TriggerTest, An860RTakesTheStateAndSendsItsLineOutputByte) {
    Open(3, Medium::Pty, false);
    S().Slots[kSlot].ParamImage860R.Dsp[TriggerByte860R] = 1;
    Run<FrmTriggerSettings>(ProgramDialog::TriggerSettings, [&](FrmTriggerSettings& f) {
        rt_.UserClick(f.TriggerEnableCheck);
        rt_.UserClick(f.StandbyMirrorCheck);
        rt_.UserClick(f.LabelCancel[1]);
    });
    EXPECT_EQ(Data()[21], 4);
    EXPECT_EQ(Data()[47], 1);
    const auto sent = Sent();
    // Only the first two frames are fixed here; more may follow them.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], Cmd(CmdSetTrigger, {0, 0, 0, 0, 0, 1, 1, 4}));
    EXPECT_EQ(sent[1], Cmd(CmdWriteMemByte, {0, 21, 0, 0, 4}));
}

// Settings the device did not take are not kept while the editor stays open: the image (and the
// 860R's copies) go back to what they were.
TEST_F(TriggerTest, SettingsTheDeviceDidNotTakeAreNotKept) {
    const struct {
        const char* what;
        int type;
        bool connected;
        // With one request answered, the trigger frame is acknowledged and the memory write is
        // not, so two are sent and the settings are still taken back. A slot that is not connected
        // sends none.
        std::size_t answered;  // requests answered before the device falls silent
        std::size_t sent;
    } cases[] = {
        {"TQ4-860 not connected", 0, false, 0, 0},
        {"TQ4-860 silent at the memory write", 0, true, 1, 2},
        {"860R not connected", 3, false, 0, 0},
        {"860R silent at the trigger", 3, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.type, Medium::Tcp, c.type != 3);
        // Disarmed so that the editor stays open; otherwise losing the device would close it and
        // the image would keep the new settings.
        S().OfflineOnError = false;
        S().Slots[kSlot].LinkState.Connected = c.connected;
        Sim().FallSilentAfter(c.answered, devsim::Failure::DropConnection);
        Data()[21] = 2;  // input trigger off
        Data()[47] = 0;
        Run<FrmTriggerSettings>(ProgramDialog::TriggerSettings, [&](FrmTriggerSettings& f) {
            rt_.UserClick(f.TriggerEnableCheck);
            rt_.UserClick(f.StandbyMirrorCheck);
            rt_.UserClick(f.LabelCancel[1]);
        });
        EXPECT_EQ(Sent().size(), c.sent);
        // Confirm had built 6 and set the mirroring flag, so both bytes must be restored, not just
        // the trigger byte.
        EXPECT_EQ(Data()[21], 2);
        EXPECT_EQ(Data()[47], 0);
        EXPECT_TRUE(hb_.MessageBoxes().empty());
    }
}

TEST_F(TriggerTest, ALostDeviceStopsTheSending) {
    Open(0);
    Sim().FallSilentAfter(0, devsim::Failure::DropConnection);
    Configure(1, 0, 0);
    // The trigger frame goes unanswered, and the memory write that would follow is not sent.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_FALSE(EditorLoaded());
    EXPECT_EQ(Data()[21], 4);  // the image keeps what was confirmed
}

}  // namespace
}  // namespace sonvela
