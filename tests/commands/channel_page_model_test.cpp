// The channel page's model on a slot with no editor: image bytes outside the ranges of the page's
// controls are held to them and sent, so that the image and the device hold the same.
#include "commands/channel_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <utility>
#include <vector>

#include "shell/tables.h"
#include "slot_fixture.h"
#include "model_values.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

using At = std::pair<std::size_t, uint8_t>;  // image position, byte

struct PageCase {
    const char* name;
    int16_t ch;
    std::vector<At> image;  // bytes put in image and device first
    std::vector<At> kept;   // what image and device hold afterwards
    int16_t dynFlag = 0;    // the channel's dynamics bypass first, any value but 0 its bit set
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const std::size_t kBandInL = static_cast<std::size_t>(EqBandOfsStd[0]);
const std::size_t kBandLeft = static_cast<std::size_t>(EqBandOfsStd[24]);

// The ranges of the page's controls: noise gate sliders 1..7, 1..13, 1..29; compressor sliders
// 1..151, 1..31, 1..101, 1..30, 1..30, 1..25; limiter sliders 1..151, 1..50, 1..41 (byte = N - value);
// EQ gain slider 1..61, Q up-down 0..100, frequencies 20..20000 Hz, filter types 0..5 (past the
// last, the last); slope list
// 0..8 (codes 9..12 stay, a code past 12 is held to 12), routing list 0..2.
const PageCase kCases[] = {
    {"NoiseGate", 0, {{0, 7}, {1, 0xFF}, {2, 13}, {3, 29}}, {{0, 1}, {1, 6}, {2, 12}, {3, 28}}},
    {"Compressor", 0, {{8, 151}, {9, 31}, {10, 101}, {11, 30}, {12, 30}, {13, 25}}, {{8, 150}, {9, 30}, {10, 100}, {11, 29}, {12, 29}, {13, 24}}},
    {"CompressorBypass", 0, {}, {{kFamilyStd.dynBypassByte, 0x01}}, 7},
    {"InputBandHigh", 0, {{kBandInL, 6}, {kBandInL + 1, 0xFF}, {kBandInL + 2, 0xFF}, {kBandInL + 3, 101}, {kBandInL + 4, 61}},
     {{kBandInL, 5}, {kBandInL + 1, 0x4E}, {kBandInL + 2, 0x20}, {kBandInL + 3, 100}, {kBandInL + 4, 60}}},
    {"InputBandLow", 0, {{kBandInL + 1, 0}, {kBandInL + 2, 5}}, {{kBandInL + 1, 0}, {kBandInL + 2, 20}}},
    {"Limiter", 2, {{165, 151}, {166, 50}, {167, 41}}, {{165, 150}, {166, 49}, {167, 40}}},
    {"CrossoverSlopes", 2, {{170, 9}, {173, 13}}, {{170, 9}, {173, 12}}},
    {"CrossoverFrequencies", 2, {{168, 0}, {169, 0}, {171, 0xFF}, {172, 0xFF}}, {{168, 0}, {169, 20}, {171, 0x4E}, {172, 0x20}}},
    {"Routing", 2, {{160, 3}}, {{160, 2}}},
    {"OutputBandGain", 2, {{kBandLeft + 4, 200}}, {{kBandLeft + 4, 60}}},
};

class ChannelPageModelTest : public testing_support::SlotFixture, public testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override {
        Open(0);
        const PageCase& c = GetParam();
        // The channel's bit of the dynamics-bypass byte, in image and device.
        Put(kFamilyStd.dynBypassByte, static_cast<uint8_t>(c.dynFlag != 0 ? 1U << c.ch : 0U));
        for (const auto& [at, b] : c.image) Put(at, b);
        ClearSent();
    }
    void Put(std::size_t at, uint8_t b) {
        Img().Dsp[at] = b;
        sim_->WithDevice([&](devsim::Device& d) { d.WorkMem()[at] = b; });
    }
    Bytes DeviceWork() {
        return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }
    void ExpectKept() {
        const PageCase& c = GetParam();
        for (const auto& [at, b] : c.kept) EXPECT_EQ(Img().Dsp[at], b) << "at " << at;
        EXPECT_EQ(DynFlagOf(S(), kSlot, c.ch), c.dynFlag != 0 ? 1 : 0);
    }
};

TEST_P(ChannelPageModelTest, SentPagesLeaveTheDeviceHoldingWhatIsKept) {
    ASSERT_TRUE(SendChannelPage(S(), kSlot, Ch(GetParam().ch)).Applied());
    ExpectKept();
    EXPECT_EQ(Sent().size(), GetParam().ch < 2 ? 22u : 10u);
    const Bytes device = DeviceWork();
    for (const auto& [at, b] : GetParam().kept) EXPECT_EQ(device[at], b) << "at " << at;
    EXPECT_TRUE(std::equal(device.begin(), device.begin() + kDspStdUsed, Img().Dsp.begin()));
}

INSTANTIATE_TEST_SUITE_P(Bytes, ChannelPageModelTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

TEST(ChannelPageModel, AChannelOutsideTheFamilyDoesNothing) {
    Shared s;
    const ImageStdRec before = s.Slots[2].ParamImageStd;
    EXPECT_TRUE(SendChannelPage(s, *SlotId::Of(2), Ch(5)).Applied());
    EXPECT_EQ(s.Slots[2].ParamImageStd.Dsp, before.Dsp);
}

}  // namespace
}  // namespace sonvela
