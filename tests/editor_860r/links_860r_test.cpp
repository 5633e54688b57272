// The 860R links: a change on one channel reaches the other ticked members of its group (four
// inputs, three outputs) and no one else, one command per member; a lost member ends the link.
#include <gtest/gtest.h>

#include "../editor/fired_controls.h"
#include "../commands/model_values.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "editor/device_wide_view.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "linking/links.h"
#include "../editor/edit_acts.h"
#include "sender_860r_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Checks how an edit on one 860R channel spreads to the channels linked with it. Each test ticks
// link boxes through Tick, shows a channel, sets its controls, sends that channel's own command
// and then calls the matching Link function. The link step copies what the first command left in
// the image, so the order of the two calls matters. Results are read from the frames sent and from
// the image bytes of the target channels.
class Links860RTest : public testing_support::Sender860RFixture {
protected:
    void Tick(std::initializer_list<int16_t> channels) {
        for (int16_t ch : channels) F().CheckLinkOut[ch].SetValue(1);
        EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
        // Drops the frames sent for the boxes, so a test can count its own from zero: index 0 is
        // the edited channel, the linked ones follow.
        ClearSent();
    }
    // Sets a box as the page refresh does: its handler does not run.
    void SetQuietly(ui::CheckBox& box, int16_t v) { box.SetValue(v); }
    Bytes ImageBytes(int32_t at, int n) {
        return Bytes(Img().Dsp.begin() + at, Img().Dsp.begin() + at + n);
    }
};

TEST_F(Links860RTest, AnInputChangeReachesTheTickedInputsOnly) {
    Tick({0, 3});
    ShowChannel(0);

    F().GainSliders[0].SetValue(40);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(0)).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kGainParam, Ch(0)).Applied());
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The gain byte is 145 minus the slider step: 145 - 40 = 105. Step 25 is 0 dB and a step is
    // half a dB, so 40 reads -7.5.
    EXPECT_EQ(sent[1], Frame(CmdSetGain, {3, 0, 0, 0, 0, 0, 0, 105}));
    EXPECT_EQ(F().GainSliders[3].Value(), 40);
    EXPECT_EQ(F().GainText[3].Text(), "-7.5");
    EXPECT_EQ(Img().Dsp[GainOfs860R[3]], 105);
    EXPECT_NE(Img().Dsp[GainOfs860R[2]], 105);

    ClearSent();
    SetQuietly(F().CheckNGByp, 1);
    F().SliderNG[2].SetValue(5);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 2).Applied());
    EXPECT_TRUE(LinkNoiseGate(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ImageBytes(240, 4), ImageBytes(0, 4));
    EXPECT_EQ(sent[1], Frame(CmdSetNoiseGate, {3, 0, 0, 0, Img().Dsp[0], Img().Dsp[1], Img().Dsp[2], Img().Dsp[3]}));

    ClearSent();
    Img().Dsp[DynBypassByte860R] = 0;  // the factory image bypasses every block
    SetQuietly(F().CheckCmp, 1);
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Applied());
    F().SliderCmp[2].SetValue(60);
    EXPECT_TRUE(SendCompressor(S(), kSlot, 2).Applied());
    EXPECT_TRUE(LinkCompressor(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    sent = Sent();
    // Three frames: the on/off command, the compressor settings of input 0, then one linked frame
    // for input 3 that carries both settings and flag.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(ImageBytes(CmpOfs860R[3], 6), ImageBytes(CmpOfs860R[0], 6));
    EXPECT_EQ(DynFlagOf(S(), kSlot, 3), 1);
    // One bit for each input: 1 << 0 for the edited input plus 1 << 3 for the linked one gives
    // 0x09. Inputs 1 and 2 stay clear.
    EXPECT_EQ(Img().Dsp[DynBypassByte860R] & 0x0F, 0x09);
    EXPECT_EQ(sent[2][4], 3);
    EXPECT_EQ(sent[2][5], 1);

    ClearSent();
    F().TxtEqFreq[5].SetText("2500");
    F().EqGainSliders[5].SetValue(20);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 5).Applied());
    EXPECT_TRUE(LinkEqBand(S(), kSlot, PageBandOf(WindowFamily(F()), 5).value()).Applied());
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Band 41 is band 5 of input 3 (3 * 12 + 5). The frame names it by channel 3 and band 5
    // instead.
    EXPECT_EQ(ImageBytes(EqBandOfs860R[41], 5), ImageBytes(EqBandOfs860R[5], 5));
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, 41), 2500);
    EXPECT_EQ(sent[1][4], 3);
    EXPECT_EQ(sent[1][5], 5);
}

TEST_F(Links860RTest, SubsLowPassReachesLeftsLowPass) {
    Tick({4, 6});
    ShowChannel(6);
    F().TextHpLpF[1].SetText("3000");
    F().ComboHpLpS[1].SetListIndex(6);  // chosen as the page refresh chooses: the list's handler does not run
    EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 1).Applied());
    EXPECT_TRUE(LinkXover(S(), kSlot, test::PageChannel(S(), kSlot), 1).Applied());
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Channel 4, filter 1, then the three bytes also held in the image: 3000 as 0x0B 0xB8, high
    // byte first, and slope 6.
    EXPECT_EQ(sent[1], Frame(CmdSetXover, {4, 1, 0, 0, 0, 0x0B, 0xB8, 6}));
    EXPECT_EQ(ImageBytes(334, 3), ImageBytes(430, 3));
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 1), 3000);
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 1), 6);
}

TEST_F(Links860RTest, ALostMemberEndsTheLink) {
    Tick({0, 2, 3});
    ShowChannel(0);
    S().OfflineOnError = true;
    const uint8_t before = Img().Dsp[GainOfs860R[3]];
    // The device answers one more command, the edit of input 0, and drops the connection on the
    // next, which is the first linked one.
    sim_->FallSilentAfter(1, devsim::Failure::DropConnection);
    F().GainSliders[0].SetValue(50);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(0)).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kGainParam, Ch(0)).Lost());
    // The edit and one linked frame. With two members ticked besides input 0, a third frame would
    // mean the link went on after the loss.
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Img().Dsp[GainOfs860R[3]], before);
}

}  // namespace
}  // namespace sonvela
