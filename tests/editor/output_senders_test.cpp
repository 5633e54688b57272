// Crossover, speaker drive and output routing: bytes, lines and frames.
#include <gtest/gtest.h>

#include "fired_controls.h"
#include "../commands/model_values.h"
#include "editor/editor_family.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "editor/routing_view.h"
#include "link/commands.h"
#include "edit_acts.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Sets the controls of an open editor, calls a sender and compares what the control then shows,
// the bytes in the slot's image and the frames sent. CurChannel has to be set before a crossover
// or routing send, because those calls take no channel of their own. A send that fails must leave
// the image as it was, while demo mode changes the image and sends no frame. The last test repeats
// the senders on a slot without an editor.
class OutputSendersTest : public testing_support::SenderFixture {
protected:
    void SetUp() override { Open(0); }
};

// The text is cut to whole hertz at a point or a comma, so "1000,7" becomes 1000. An entry above
// the range, 99999, becomes 20000, and one with no number in it, "abc", becomes 20. The box is
// then rewritten with the value that was sent.
TEST_F(OutputSendersTest, CrossoverTextAndSlopeGiveBytesFieldsAndFrame) {
    struct Case {
        int16_t ch, k;
        const char* text;
        int32_t slope;
        const char* shown;
        uint8_t hi, lo;
    } const cases[] = {
        {2, 0, "80", 7, "80", 0, 80},           // Left high-pass
        {4, 1, "120", 7, "120", 0, 120},        // Sub low-pass
        {3, 0, "1000.7", 2, "1000", 0x03, 0xE8},
        {3, 1, "1000,7", 2, "1000", 0x03, 0xE8},
        {2, 1, "20000", 0, "20000", 0x4E, 0x20},
        {4, 0, "20", 1, "20", 0x00, 0x14},
        {2, 0, "99999", 1, "20000", 0x4E, 0x20},
        {2, 0, "abc", 1, "20", 0x00, 0x14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(c.ch);
        F().TextHpLpF[c.k].SetText(c.text);
        F().ComboHpLpS[c.k].SetListIndex(c.slope);
        ClearSent();
        EXPECT_TRUE(testing_support::SendXoverAsShown(F(), c.k).Applied());
        // Two filters per output from channel 2 on, high-pass first: Sub low-pass gives 2 * (4 -
        // 2) + 1 = 5. The same index picks the model value and the offset of three image bytes:
        // frequency high byte, low byte, slope.
        const size_t filter = static_cast<size_t>(2 * (c.ch - 2) + c.k);
        const size_t base = static_cast<size_t>(XoverOfsStd[filter]);
        EXPECT_EQ(F().TextHpLpF[c.k].Text(), c.shown);
        EXPECT_EQ(XoverValue(S(), kSlot, kXoverFreqParam, static_cast<int16_t>(filter)), std::stod(c.shown));
        EXPECT_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, static_cast<int16_t>(filter)), c.slope);
        EXPECT_EQ(Img().Dsp[base], c.hi);
        EXPECT_EQ(Img().Dsp[base + 1], c.lo);
        EXPECT_EQ(Img().Dsp[base + 2], c.slope);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], Frame(CmdSetXover, {static_cast<uint8_t>(c.ch), static_cast<uint8_t>(c.k), 0, 0, 0,
                                                 c.hi, c.lo, static_cast<uint8_t>(c.slope)}));
    }
    // The Part's own frame of Left, high-pass, 80 Hz, -24dB/oct LR.
    EXPECT_EQ(Frame(CmdSetXover, {2, 0, 0, 0, 0, 0, 80, 7}),
              (Bytes{0x8D, 0x1F, 0x00, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x07, 0xF7}));
}

TEST_F(OutputSendersTest, SteeperSlopeFromAnImageStaysUntilAnotherSlopeIsPicked) {
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(3);
    Img().Dsp[XoverOfsStd[3] + 2] = 11;
    F().TextHpLpF[1].SetText("500");
    // The box stands on item 8 while the image holds 11, and this send must not write 8 over it.
    // Item 3 below is a real pick and replaces the 11.
    F().ComboHpLpS[1].SetListIndex(8);
    EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 1).Applied());
    EXPECT_EQ(Img().Dsp[XoverOfsStd[3] + 2], 11);
    EXPECT_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 3), 11);
    F().ComboHpLpS[1].SetListIndex(3);
    EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 1).Applied());
    EXPECT_EQ(Img().Dsp[XoverOfsStd[3] + 2], 3);
}

TEST_F(OutputSendersTest, SpeakerDriveByteFromTheThreeCombos) {
    Img().Dsp[VoltageByteStd] = 0xC0 | 16;  // Sub on item 1; bits 6 and 7 are lost at the next send
    F().ComboVoltage[1].SetListIndex(1);  // Right
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(3)).Applied());
    // The outputs lie two bits apart, Left lowest: Right's item 1 adds 1 << 2 = 4 to the Sub's 16
    // and gives 20, then Left's adds 1 for 21.
    EXPECT_EQ(Img().Dsp[VoltageByteStd], 20);
    F().ComboVoltage[0].SetListIndex(1);  // Left
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(2)).Applied());
    EXPECT_EQ(Img().Dsp[VoltageByteStd], 21);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The frame names no channel; its last data byte is the whole drive byte, so a send for Right
    // repeats the Sub's bits too: 16 + 4 = 0x14.
    EXPECT_EQ(sent[0], (Bytes{0x8D, 0x1F, 0x00, 0x19, 0, 0, 0, 0, 0, 0, 0, 0x14, 0xF7}));
    EXPECT_EQ(sent[1], Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 21}));
}

TEST_F(OutputSendersTest, RoutingShowsTheLinesOfItsSource) {
    struct Case {
        int32_t r;
        bool left, right;
    } const cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(3);  // Right
    for (const auto& c : cases) {
        F().ComboRout.SetListIndex(c.r);
        ClearSent();
        EXPECT_TRUE(SendOutputRouting(S(), kSlot, 0).Applied());
        EXPECT_EQ(Img().Dsp[OutBaseStd[1]], c.r);
        EXPECT_EQ(F().LineRoutL[1].Visible(), c.left);
        EXPECT_EQ(F().LineRoutL[4].Visible(), c.left);
        EXPECT_EQ(F().LineRoutR[1].Visible(), c.right);
        EXPECT_EQ(F().LineRoutR[4].Visible(), c.right);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], Frame(CmdSetOutputRouting, {3, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(c.r)}));
    }
}

// A choice the device never took stays off the model, and the box shows the device's again.
TEST_F(OutputSendersTest, ARoutingChoiceTheDeviceDidNotTakeIsTakenBack) {
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(4);  // Sub
    const uint8_t before = Img().Dsp[OutBaseStd[2]];
    // Item 0 is picked next, so the routing before it must differ, or a choice taken back would
    // look the same as one that was kept.
    ASSERT_NE(before, 0);
    F().ComboRout.SetListIndex(0);
    sim_->SetFailure(devsim::Failure::DropConnection);
    EXPECT_TRUE(SendOutputRouting(S(), kSlot, 0).Failed());
    EXPECT_EQ(Img().Dsp[OutBaseStd[2]], before);
    EXPECT_EQ(F().ComboRout.ListIndex(), before);
    EXPECT_EQ(F().LineRoutR[2].Visible(), before != 0);
}

TEST_F(OutputSendersTest, InDemoModeEverythingChangesAndNothingIsSent) {
    S().Session.DemoMode = true;
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(2);
    F().TextHpLpF[0].SetText("80.5");
    F().ComboHpLpS[0].SetListIndex(7);
    EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 0).Applied());
    F().ComboRout.SetListIndex(1);
    EXPECT_TRUE(SendOutputRouting(S(), kSlot, 0).Applied());
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(2)).Applied());
    EXPECT_EQ(F().TextHpLpF[0].Text(), "80");
    EXPECT_EQ(Img().Dsp[OutBaseStd[0]], 1);
    // Left has index 0, so its second right line is 0 + 3.
    EXPECT_TRUE(F().LineRoutR[3].Visible());
    EXPECT_TRUE(Sent().empty());
}

// A slot with no editor, as the setters' tests have it.
class OutputsWithoutEditorTest : public testing_support::SlotFixture {};

TEST_F(OutputsWithoutEditorTest, TheEditorOperationsSendNothingWithoutAnEditor) {
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        const auto std = Img().Dsp;
        const auto r860 = Img860R().Dsp;
        const BandEdit slope[] = {{&kXoverSlopeParam, 1}};
        EXPECT_TRUE(SendXover(test::EditorFamilyOf(S(), kSlot), 0, slope).Failed());
        EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(type == 3 ? 4 : 2)).Failed());
        EXPECT_TRUE(SendOutputRouting(S(), kSlot, 0).Failed());
        // Rendering gives no result to check; without an editor it must simply return, send
        // nothing and leave both images alone.
        RenderModelChange(S(), kSlot, ChangeOf(kSpeakerDriveParam, Ch(type == 3 ? 4 : 2)));
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Img().Dsp, std);
        EXPECT_EQ(Img860R().Dsp, r860);
    }
}

}  // namespace
}  // namespace sonvela
