// Polarity and mute: flags, bit bytes rebuilt from every channel, colours, pictures and frames.
#include <gtest/gtest.h>

#include "fired_controls.h"
#include "../commands/model_values.h"
#include "commands/params.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Frame;

// Switches polarity and mute per channel and checks the control's look, the image byte that
// gathers the channels' bits, and the frame. SendStripParam takes polarity from its check box, so
// the box is set first, while mute is handed to SendStripValue as a value. A frame carries one
// channel and its flag, not the gathered byte.
class PolarityMuteTest : public testing_support::SenderFixture {
protected:
    void SetUp() override { Open(1); }
};

TEST_F(PolarityMuteTest, PolarityBitsFollowEveryChannelAndGreyedCountsAsInverted) {
    Img().Dsp[PolarityByteStd] = 0xE0;  // stray bits 5..7 are cleaned by the next send
    F().PolarityChecks[0].SetValue(1);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(0)).Applied());
    EXPECT_EQ(Img().Dsp[PolarityByteStd], 1);
    // The box holds 2 here, but the model and the frame both get 1; bit 1 then joins bit 0 and the
    // byte becomes 3.
    F().PolarityChecks[1].SetValue(2);  // greyed
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(1)).Applied());
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 1), 1);
    EXPECT_EQ(F().PolarityChecks[1].ForeColor(), kEdOn);
    EXPECT_EQ(Img().Dsp[PolarityByteStd], 3);
    F().PolarityChecks[0].SetValue(0);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(0)).Applied());
    EXPECT_EQ(F().PolarityChecks[0].ForeColor(), kEdOff);
    EXPECT_EQ(Img().Dsp[PolarityByteStd], 2);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Frame(CmdSetPolarity, {0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sent[1], Frame(CmdSetPolarity, {1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sent[2], Frame(CmdSetPolarity, {0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PolarityMuteTest, MuteShowsThePictureAndRebuildsTheByte) {
    for (int16_t ch = 0; ch < 5; ++ch) {
        EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(ch), 1).Applied());
        EXPECT_EQ(F().ImgMute[ch].Picture(), F().ImgMuteON.Picture());
    }
    // Channel n is bit n, so five muted channels give 1 + 2 + 4 + 8 + 16 = 31, and releasing
    // channel 4 takes off 16 and leaves 15.
    EXPECT_EQ(Img().Dsp[MuteByteStd], 31);
    ClearSent();
    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(4), 0).Applied());
    EXPECT_EQ(F().ImgMute[4].Picture(), F().ImgMuteOFF.Picture());
    EXPECT_EQ(Img().Dsp[MuteByteStd], 15);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Frame(CmdSetMute, {4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PolarityMuteTest, InDemoModeNothingIsSent) {
    S().Session.DemoMode = true;
    F().PolarityChecks[3].SetValue(1);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(3)).Applied());
    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(3), 1).Applied());
    // Only channel 3's bit, 1 << 3 = 8, is compared, so the state the other channels start in does
    // not matter.
    EXPECT_EQ(Img().Dsp[PolarityByteStd] & 8, 8);
    EXPECT_EQ(Img().Dsp[MuteByteStd] & 8, 8);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
