#include "link/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "link/commands.h"

namespace sonvela {
namespace {

TEST(CommandFrame, LayoutIsHeaderCodeParamsEnd) {
    EXPECT_EQ(CommandFrame(CmdSetGain, {2, 0, 0, 0, 0, 0, 0, 120}),
              (CommandBytes{0x8D, 0x1F, 0x00, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0x78, 0xF7}));
    EXPECT_EQ(CommandFrame(CmdProbe240, {}, 7),
              (CommandBytes{0x8D, 0x1F, 0x07, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}));
    EXPECT_EQ(CommandFrame(0xFF, {1, 2, 3, 4, 5, 6, 7, 8}),
              (CommandBytes{0x8D, 0x1F, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7}));
}

TEST(BlockFrame, CarriesNDataBytesAndNoTrailingParams) {
    std::array<uint8_t, 65> data{};
    std::iota(data.begin(), data.end(), uint8_t{0x10});

    const auto f = BlockFrame(CmdWriteImageBlock, 0x01, 0x40, 32, data);
    ASSERT_EQ(f.size(), 40u);
    EXPECT_EQ((std::vector<uint8_t>(f.begin(), f.begin() + 7)),
              (std::vector<uint8_t>{0xA8, 0x1F, 0x00, 0x5C, 0x01, 0x40, 0x20}));
    EXPECT_TRUE(std::equal(f.begin() + 7, f.begin() + 39, data.begin()));
    EXPECT_EQ(f.back(), 0xF7);

    const auto f16 = BlockFrame(CmdWriteMemBlock, 0x02, 0x00, 16, data);
    ASSERT_EQ(f16.size(), 24u);
    EXPECT_EQ(f16[0], 0x98);
    EXPECT_EQ(f16[3], 0x5E);

    const auto f65 = BlockFrame(CmdWriteImageBlock, 0, 0, 65, data);
    ASSERT_EQ(f65.size(), 73u);
    EXPECT_EQ(f65[0], 65 + 8 + 128);
    EXPECT_EQ(f65[71], data[64]);

    const auto f0 = BlockFrame(CmdWriteImageBlock, 0, 0, 0, data);
    EXPECT_EQ(f0, (std::vector<uint8_t>{0x88, 0x1F, 0, 0x5C, 0, 0, 0, 0xF7}));
}

TEST(BlockFrame, RejectsLengthsBeyondTheDataBuffer) {
    std::array<uint8_t, 65> data{};
    EXPECT_TRUE(BlockFrame(CmdWriteImageBlock, 0, 0, 66, data).empty());
    EXPECT_TRUE(BlockFrame(CmdWriteImageBlock, 0, 0, 255, data).empty());
    EXPECT_TRUE(BlockFrame(CmdWriteImageBlock, 0, 0, 17, std::span(data).first(16)).empty());
}

struct ReplyCase {
    uint8_t code;
    uint8_t p3;
    int16_t devType;
    ReplyRule rule;
};

TEST(ReplyFor, LengthAndTimeoutByCode) {
    const ReplyCase cases[] = {
        {CmdReadImageBlock, 32, 0, {37, 20000, true}},
        {CmdReadMemBlock, 64, 3, {69, 20000, true}},
        {CmdReadMemBlock, 8, 0, {13, 20000, true}},
        {CmdReadMeters, 0, 0, {33, 3000, true}},
        {CmdReadMeters, 0, 2, {33, 3000, true}},
        {CmdReadMeters, 0, 3, {42, 3000, true}},
        {CmdSetEqBypass, 0, 0, {13, 20000, true}},
        {CmdBye, 0, 0, {13, 20000, true}},
        {24, 0, 0, {13, 20000, true}},
        {CmdWriteImageBlock, 32, 0, {13, 20000, true}},   // p3 is the written length
        {CmdWriteMemBlock, 32, 0, {13, 20000, true}},
        {CmdStoreProgram, 0, 0, {13, 20000, true}},
        {CmdProbe860, 0, 0, {13, 5000, true}},
        {CmdProbe240, 0, 0, {13, 5000, true}},
        {CmdHello, 0, 0, {13, 5000, true}},
        {CmdPing, 0, 0, {13, 5000, true}},
        {CmdNoReply, 0, 0, {0, 0, false}},
        {18, 0, 0, {13, 2000, true}},
        {39, 0, 0, {13, 2000, true}},
        {CmdSetGain, 0, 0, {13, 5000, true}},
        {CmdSetIpAddress, 0, 0, {13, 5000, true}},
        {200, 0, 0, {13, 5000, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyFor(c.code, c.p3, c.devType), c.rule) << "code " << int(c.code);
}

} // namespace
} // namespace sonvela
