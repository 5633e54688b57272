// Channel copy of the 860R against the simulated 860R, which makes the same copy on the copy
// command: the program's image and the simulator's working memory must agree afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "../editor/fired_controls.h"
#include "../commands/model_values.h"
#include "../editor/copy_cases.h"
#include "commands/channel_copy.h"
#include "commands/delay.h"
#include "commands/gain.h"
#include "commands/params.h"
#include "editor/device_wide_view.h"
#include "editor/editor_family.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "../editor/edit_acts.h"
#include "sender_860r_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// OnView treats tab numbers below 7 as channel pages and shows that channel. Tabs 8 and 9 belong
// to no single channel, so copies made with them on view have no destination page to refresh.
constexpr int16_t kLevelTab = 9;
constexpr int16_t kDelayTab = 8;
// The per-channel bit bytes mute .. EQ bypass.
constexpr std::array<size_t, 4> kBitBytes = {MuteByte860R, PolarityByte860R, DynBypassByte860R, EqBypassByte860R};

class ChannelCopy860RTest : public testing_support::Sender860RFixture {
protected:
    template <class Write>
    void Quietly(Write write) {
        testing_support::Quietly(write);
    }

    // Writes the byte to the image and the simulator's working memory together, so that setup
    // leaves the two equal and a difference found afterwards comes from the copy.
    void PutWork(size_t at, uint8_t v) {
        Img().Dsp[at] = v;
        sim_->WithDevice([&](devsim::Device& d) { d.WorkMem()[at] = v; });
    }
    // Positions where the simulator's working memory and the image differ.
    std::vector<size_t> DeviceDiffers() {
        const Bytes work = DeviceWork();
        std::vector<size_t> at;
        // A work memory of another size yields a one-element list. The comparison with an empty
        // list then fails, and the loop below never indexes with a wrong length.
        if (work.size() != 512) return {work.size()};
        for (size_t i = 0; i < work.size(); ++i)
            if (work[i] != Img().Dsp[i]) at.push_back(i);
        return at;
    }
    // The range is half open: Block(240, 316) gives 76 bytes, 240 to 315.
    Bytes Block(int16_t from, int16_t to) const {
        const auto& dsp = s_->Slot(kSlot).ParamImage860R.Dsp;
        return Bytes(dsp.begin() + from, dsp.begin() + to);
    }

    // Gives channel ch settings of its own, in image, DevData, controls and device alike.
    void MakeDistinct(int16_t ch, uint8_t seed) {
        // PutWork is handed over as the byte writer, which keeps image and device in step.
        // Clearing the requests afterwards lets Sent() hold just what the test's own action sends.
        testing_support::MakeDistinctOf({kFamily860R, S(), kSlot, F(), Img().Dsp, Dev(), [&](size_t at, uint8_t v) { PutWork(at, v); }},
                                        ch, seed);
        ClearSent();
    }

    void OnView(int16_t tab) {
        test::FoundEditorControls(S(), kSlot)->CurTab = tab;
        if (tab < 7) ShowChannel(tab);
    }

    // The bytes of the other channels' bits in the per-channel bit bytes and the speaker-drive byte.
    std::vector<int> OthersBits(int16_t dst) const {
        // Taken before and after a copy, the two lists must be equal: a copy may change the
        // destination's bits in these shared bytes but not its neighbours'.
        const auto& dsp = s_->Slot(kSlot).ParamImage860R.Dsp;
        std::vector<int> bits;
        for (size_t at : kBitBytes) bits.push_back(dsp[at] & ~BitMask[static_cast<size_t>(dst)]);
        // Each output has a two-bit field in the speaker-drive byte: channel 4 in bits 0-1,
        // channel 5 in bits 2-3, channel 6 in bits 4-5. For channel 6 the mask is 3 << 4 = 48.
        // Inputs have no field, so for them the whole byte must stay.
        const int field = dst >= 4 ? 3 << (2 * (dst - 4)) : 0;
        bits.push_back(dsp[VoltageByte860R] & ~field);
        return bits;
    }
};

// Which page is on view while copying; none of them is the destination's.
class InputCopy860RTabTest : public ChannelCopy860RTest, public testing::WithParamInterface<int16_t> {};

TEST_P(InputCopy860RTabTest, In1LOntoIn2RCopiesTheInputBlockWithOneCommand) {
    MakeDistinct(0, 33);
    OnView(GetParam());
    const auto data = Img().Data;
    const std::vector<int> others = OthersBits(3);

    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(0), Ch(3), test::PageTab(S(), kSlot)).Applied());

    // The fourth byte, 0x37, is the copy command. Its data begin with 0 for an input copy (1 for
    // an output copy) and end with the source and destination channels, here 0 and 3.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x8D, 0x1F, 0x00, 0x37, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xF7}}));
    EXPECT_EQ(DeviceDiffers(), std::vector<size_t>{});
    // The whole input block, gain and delay included; the input mixer stays.
    EXPECT_EQ(Block(240, 316), Block(0, 76));
    EXPECT_EQ(Img().Data, data);
    EXPECT_EQ(OthersBits(3), others);
    // OthersBits leaves out the destination's own bit, so this checks that it arrived set in each
    // of the four bytes.
    for (size_t at : kBitBytes) EXPECT_NE(Img().Dsp[at] & BitMask[3], 0) << at;
    EXPECT_EQ(F().GainText[3].Text(), F().GainText[0].Text());
    EXPECT_EQ(F().DelayAdjUpDown[3].Value(), 33);
    EXPECT_EQ(F().PolarityChecks[3].Value(), 1);
    // Bands are numbered through the channels, 12 to an input, so channel 3 starts at 3 * 12 = 36.
    for (size_t k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(36 + k)),
                                                     BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(k)));
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 3), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 3), 1);
}

INSTANTIATE_TEST_SUITE_P(OtherPages, InputCopy860RTabTest, testing::Values(kLevelTab, kDelayTab, int16_t{1}, int16_t{5}));

TEST_F(ChannelCopy860RTest, LeftOntoSubKeepsSubsRoutingAndTheOtherOutputsDrive) {
    MakeDistinct(4, 60);
    PutWork(static_cast<size_t>(OutBase860R[2]) + 1, 158);  // Sub's routing cells stay
    Quietly([&] {
        F().ComboVoltage[1].SetListIndex(1);
        F().ComboVoltage[2].SetListIndex(0);
    });
    // The lists were set quietly, so this one send brings the drive byte in image and device to
    // what they show. Sub's field is 0 here, which makes the copied value visible later.
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(4)).Applied());
    ClearSent();
    OnView(kLevelTab);
    const Bytes subRouting = Block(416, 420);
    const std::vector<int> others = OthersBits(6);

    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(4), Ch(6), test::PageTab(S(), kSlot)).Applied());

    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back(), (Bytes{0x8D, 0x1F, 0x00, 0x37, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x06, 0xF7}));
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(DeviceDiffers(), std::vector<size_t>{});
    // Output blocks lie 48 bytes apart, Left's at 320 and Sub's at 416. The copy starts four bytes
    // in, behind the routing cells.
    EXPECT_EQ(Block(420, 460), Block(324, 364));
    EXPECT_EQ(Block(416, 420), subRouting);
    EXPECT_EQ(OthersBits(6), others);
    // Left and Right keep 1 and 1 << 2 = 4; Sub takes over Left's 1 as 1 << 4 = 16.
    EXPECT_EQ(Img().Dsp[VoltageByte860R], 1 + 4 + 16);
    EXPECT_EQ(F().ComboVoltage[2].ListIndex(), 1);
    // The outputs' bands follow the 48 input bands, five to an output: Left starts at 48 and Sub
    // at 48 + 2 * 5 = 58.
    for (size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(58 + k)),
                                                    BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(48 + k)));
    // Crossover filters are numbered 2 * (channel - 4) + f, with f 0 for high-pass and 1 for
    // low-pass. Sub therefore has 4 and 5, Left 0 and 1.
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 5), XoverValue(S(), kSlot, kXoverFreqParam, 1));
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 4), XoverValue(S(), kSlot, kXoverSlopeParam, 0));
}

TEST_F(ChannelCopy860RTest, ACopyOntoALinkedDestinationLeavesItsPartnerAlone) {
    F().CheckLinkOut[2].SetValue(1);
    F().CheckLinkOut[3].SetValue(1);
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
    MakeDistinct(0, 77);
    int loudScrolls = 0;
    // The counter is set after MakeDistinct, so that the setup's slider changes don't count. It
    // must stay at zero: the copy has to write the destination's slider without raising a change.
    F().GainSliders.OnChange = [&](int16_t) { ++loudScrolls; };
    const Bytes partner = Block(160, 236);
    const int32_t partnerSlider = F().GainSliders[2].Value();
    OnView(kLevelTab);

    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(0), Ch(3), test::PageTab(S(), kSlot)).Applied());

    EXPECT_EQ(Img().Dsp[static_cast<size_t>(GainOfs860R[3])], Img().Dsp[static_cast<size_t>(GainOfs860R[0])]);
    EXPECT_EQ(Block(160, 236), partner);
    EXPECT_EQ(F().GainSliders[2].Value(), partnerSlider);
    EXPECT_EQ(loudScrolls, 0);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(DeviceDiffers(), std::vector<size_t>{});
}

TEST_F(ChannelCopy860RTest, DemoModeCopiesInTheProgramOnly) {
    MakeDistinct(5, 45);
    // Taken before the copy, since in demo mode the image moves on while the device must stay as
    // it was.
    const Bytes device = DeviceWork();
    S().Session.DemoMode = true;
    OnView(kDelayTab);
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(5), Ch(4), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(DeviceWork(), device);
    EXPECT_EQ(Block(328, 364), Block(376, 412));
    EXPECT_EQ(F().DelayAdjUpDown[4].Value(), 45);
}

TEST_F(ChannelCopy860RTest, ChannelsOfTheOtherKindOrOutsideDoNothing) {
    const Image860RRec before = Img();
    // A refused copy also reports Applied(), so the result alone proves nothing; the empty request
    // list and the unchanged image do.
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(3), Ch(4), test::PageTab(S(), kSlot)).Applied());
    EXPECT_FALSE(ChannelId::Of(7));   // a channel number out of range never reaches the copy
    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(0), Ch(4), test::PageTab(S(), kSlot)).Applied());
    EXPECT_FALSE(ChannelId::Of(-1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

TEST_F(ChannelCopy860RTest, NoLoadedEditorNoCopy) {
    MakeDistinct(0, 21);
    const Image860RRec before = Img();
    F().Unload();
    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(0), Ch(1), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

TEST_F(ChannelCopy860RTest, WithTheDestinationsPageOnViewItsCommandsComeBeforeTheCopy) {
    MakeDistinct(4, 90);
    OnView(6);
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(4), Ch(6), test::PageTab(S(), kSlot)).Applied());
    const auto sent = Sent();
    ASSERT_GT(sent.size(), 1u);
    // Leaves out the last request, which must be the copy itself. A copy command sent earlier
    // would fail here.
    for (size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_NE(sent[i][3], CmdCopyChannel) << i;
    EXPECT_EQ(sent.back(), Frame(CmdCopyChannel, {1, 0, 0, 0, 0, 0, 4, 6}));
    EXPECT_EQ(DeviceDiffers(), std::vector<size_t>{});
    // The page must show the source's settings: 90 is the seed given to MakeDistinct for Left.
    EXPECT_EQ(F().TextHpLpF[0].Text(), "90");
    EXPECT_EQ(F().ComboHpLpS[1].ListIndex(), 2);
    EXPECT_EQ(F().CheckLimByp.Value(), 1);
    EXPECT_EQ(F().CheckEqByp.Value(), 1);
}

TEST_F(ChannelCopy860RTest, ALostDeviceDuringThePageRefreshEndsTheCopy) {
    OnView(5);
    // The destination's own page is on view, so a refresh command goes out first and meets the
    // dropped connection. The copy must then report Lost() and send nothing more.
    S().OfflineOnError = true;
    sim_->SetFailure(devsim::Failure::DropConnection);
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(4), Ch(5), test::PageTab(S(), kSlot)).Lost());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_NE(Sent()[0][3], CmdCopyChannel);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
}

}  // namespace
}  // namespace sonvela
