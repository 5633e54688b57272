// The recall dialog against the simulator: the recall, the read-back, the editor refresh, and
// every way the recall ends early.
#include <gtest/gtest.h>

#include "link/commands.h"
#include "programs/dialogs.h"
#include "programs/frm_read.h"
#include "programs_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Cmd;
using testing_support::Medium;

using testing_support::kRecalledGain;

// Clicks through the recall dialog on the fixture's slot. Each test prepares the device and the
// image, calls Recall, and then judges the requests, the message boxes and the editor's controls.
class RecallTest : public testing_support::ProgramsFixture {
protected:
    // Opens the recall dialog, selects `p`, clicks Recall; questions are answered Yes.
    bool Recall(int p) {
        bool stayedOpen = false;
        Run<FrmRead>(ProgramDialog::Read, [&](FrmRead& f) {
            rt_.UserSelectItem(f.ProgramList, p);
            rt_.UserClick(f.LblShowCursor[1]);
            // Read before the closing click, so the result tells whether the recall itself ended
            // the dialog. False does not mean success: a recall that failed at the device closes
            // it as well.
            stayedOpen = f.Loaded();
            if (stayedOpen) rt_.UserClick(f.ImgBtnCursor[0]);
        });
        return stayedOpen;
    }

    // The image is read in blocks of 32, so the address divided by 32 is the block number; address
    // 480 gives 15.
    std::vector<uint8_t> ReadAddresses() const {
        std::vector<uint8_t> out;
        for (const auto& r : Sent())
            if (r[3] == CmdReadImageBlock) out.push_back(static_cast<uint8_t>((r[4] << 8 | r[5]) / 32));
        return out;
    }
};

TEST_F(RecallTest, RecallsReadsBackAndRefreshesTheEditorWithoutSending) {
    Open(0);
    StoreInDevice(2);
    // Puts the editor on the first tab and a known channel, so that the channel page is among what
    // the recall refreshes.
    test::FoundEditorControls(S(), *SlotId::Of(kSlot))->CurTab = 0;
    test::FoundEditorControls(S(), *SlotId::Of(kSlot))->CurChannel = Ch(0);
    EXPECT_FALSE(Recall(2));

    const auto sent = Sent();
    // One recall and eleven blocks, 352 / 32, and nothing more. Setting the controls from the new
    // image must not send the values back as if the user had edited them.
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent[0], Cmd(CmdRecallProgram, {2}));
    for (std::size_t b = 0; b < 11; ++b) {
        // Block 10, for example, starts at 320, which goes out as 1 and 64.
        const auto a = static_cast<uint16_t>(32 * b);
        EXPECT_EQ(sent[1 + b], Cmd(CmdReadImageBlock, {static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a & 0xFF), 32}));
    }
    const auto& boxes = hb_.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Overwrite current editing, are you sure ? ");
    EXPECT_EQ(boxes[0].title, "Recall Program");
    EXPECT_EQ(Img().Dsp[GainOfsStd[0]], kRecalledGain);
    EXPECT_EQ(Img().Dsp[ProgNumByteStd], 2);
    EXPECT_EQ(F().GainText[0].Text(), "-10");
    EXPECT_EQ(F().TxtEqFreq[0].Text(), "1234");
    EXPECT_EQ(F().Caption(), "IP:127.0.0.2  TQ4-860  - program loaded: Recalled        ");
}

TEST_F(RecallTest, EndsEarlyWhenTheDeviceHasNoSuchProgramOrStopsAnswering) {
    const struct {
        const char* what;
        bool deviceEmpty;        // the program says stored, the device says empty
        // The recall itself counts as the first request. Three answers are therefore the recall
        // and two blocks, and the third block is the fourth request, the one left open.
        std::size_t answered;    // requests answered before the device falls silent
        std::size_t requests;
    } cases[] = {
        {"reply byte 4 = 0xFF", true, 99, 1},
        {"silent at the recall", false, 0, 1},
        {"silent at block 3", false, 3, 4},
    };
    for (const bool app : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (app ? "application, " : "direct, ") << c.what);
            Open(0);
            if (app) WorkAsTheApp();
            if (c.deviceEmpty) {
                // Only the program's own list says that position 7 is stored; the device's memory
                // still has it empty. The recall therefore passes the check in the dialog and is
                // turned down by the device's reply.
                Dev().ProgState[7] = 7;
            } else {
                StoreInDevice(7);
                Sim().FallSilentAfter(c.answered, devsim::Failure::DropConnection);
            }
            // Taken after the slot is opened and before the recall, as the reference for what must
            // not change.
            const std::string gainShown = F().GainText[0].Text();
            const std::string caption = F().Caption();
            const uint8_t gain = Img().Dsp[GainOfsStd[0]];
            const std::size_t boxes = hb_.MessageBoxes().size();
            EXPECT_FALSE(Recall(7));
            // The sequence ends at the request that failed: no further block is asked for.
            EXPECT_EQ(Sent().size(), c.requests);
            // "Overwrite current editing", then one message of how it ended.
            ASSERT_EQ(hb_.MessageBoxes().size(), boxes + 2);
            // The blocks read before the device fell silent are not put into the image either.
            EXPECT_EQ(Img().Dsp[GainOfsStd[0]], gain);
            if (c.deviceEmpty) {
                EXPECT_EQ(hb_.MessageBoxes().back().text, "Program empty");
                EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Critical);
                EXPECT_EQ(F().GainText[0].Text(), gainShown);
                EXPECT_EQ(F().Caption(), caption);
                EXPECT_TRUE(EditorLoaded());
            } else {
                // The blocks read stay in the image; the editor closed with the lost device.
                EXPECT_EQ(Img().Dsp[ProgNameByteStd], DefaultImageStd()[ProgNameByteStd]);
                // Here the lost device takes the editor with it, unlike in the project transfers,
                // where the editor stays open.
                EXPECT_FALSE(EditorLoaded());
                EXPECT_EQ(Boxes().back(), testing_support::kOfflineBox);
            }
        }
    }
}

TEST_F(RecallTest, WithTheDelayOrGainPageShownTheChannelPageIsNotRefreshed) {
    Open(0);
    StoreInDevice(1);
    // Another tab than the channel pages. The gains are still refreshed, while the equaliser text
    // has to keep what it showed.
    test::FoundEditorControls(S(), *SlotId::Of(kSlot))->CurTab = 9;
    test::FoundEditorControls(S(), *SlotId::Of(kSlot))->CurChannel = Ch(0);
    const std::string freqShown = F().TxtEqFreq[0].Text();
    Recall(1);
    EXPECT_EQ(F().GainText[0].Text(), "-10");
    EXPECT_EQ(F().TxtEqFreq[0].Text(), freqShown);
}

TEST_F(RecallTest, EmptyPositionNoAnswerAndOffLineSlotSendNothing) {
    Open(0);
    // The check against the program's own list comes before the question, so no overwrite warning
    // appears and the dialog stays open for another choice.
    EXPECT_TRUE(Recall(4));  // empty as far as the program knows
    EXPECT_EQ(hb_.MessageBoxes().back().text, "Program empty");
    EXPECT_EQ(hb_.MessageBoxes().back().title, "Recall Program");

    StoreInDevice(4);
    // Queued before the recall, since the question is asked inside the click. A No leaves the
    // dialog open and the device untouched.
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    EXPECT_TRUE(Recall(4));
    EXPECT_EQ(hb_.MessageBoxes().back().text, "Overwrite current editing, are you sure ? ");

    S().Slots[kSlot].LinkState.Connected = false;
    EXPECT_TRUE(Recall(4));
    EXPECT_EQ(hb_.MessageBoxes().back().text, "Function available only in On-line mode");
    // Covers all three attempts at once: not one of them got as far as a request.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RecallTest, DemoModeRefreshesFromTheImageItHolds) {
    Open(0);
    S().Session.DemoMode = true;
    // Demo mode has to win over the missing connection; otherwise the recall would be refused as
    // off-line.
    S().Slots[kSlot].LinkState.Connected = false;
    Dev().ProgState[3] = 3;
    Dev().ProgName[3] = "Demo Program    ";
    // No read-back fills the image in demo mode, so the value the editor should show is planted
    // here. Channel 1 shows -10 afterwards although nothing was sent.
    Img().Dsp[GainOfsStd[1]] = kRecalledGain;
    Recall(3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().GainText[1].Text(), "-10");
    EXPECT_EQ(F().Caption(), "IP:127.0.0.2  TQ4-860  - program loaded: Demo Program    ");
}

TEST_F(RecallTest, An860RReadsSixteenBlocks) {
    Open(3, Medium::Pty, false);
    StoreInDevice(9);
    Recall(9);
    // The image of this type has 512 bytes, so 512 / 32 = 16 blocks are read in ascending order.
    EXPECT_EQ(ReadAddresses(), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(S().Slots[kSlot].ParamImage860R.Dsp[GainOfs860R[0]], kRecalledGain);
    EXPECT_EQ(S().Slots[kSlot].ParamImage860R.Dsp[ProgNumByte860R], 9);
}

}  // namespace
}  // namespace sonvela
