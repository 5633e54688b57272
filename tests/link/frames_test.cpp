/*
 * Pins the bytes of outgoing frames and the reply to wait for after each command code. Both kinds
 * of frame start with their total length plus 128, carry the code in byte 3 and end in 0xF7. The
 * reply rules are checked by chosen examples and again by a table run over all codes, so a changed
 * rule may need an edit in both.
 */
#include "link/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "link/commands.h"

namespace sonvela {
namespace {

// The frame is 13 bytes whatever is passed, so byte 0 is 13 + 128 = 141 = 0x8D. Parameters fill
// bytes 4 to 11: in the first case 2 lands in byte 4 and 120 (0x78) in byte 11. Missing ones go
// out as zeros, and the optional third argument goes into byte 2.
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
    // The values run from 0x10 to 0x50 without repeating, so data copied from a wrong offset would
    // show.
    std::iota(data.begin(), data.end(), uint8_t{0x10});

    // 32 data bytes and the 8 around them make 40, and 40 + 128 = 168 = 0xA8. The data fill bytes
    // 7 to 38 and the end byte follows at once; the rest of the buffer is not sent.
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

    // With 65 data bytes the last one is in byte 71 and the end byte in byte 72; the length byte
    // is 201, which still fits.
    const auto f65 = BlockFrame(CmdWriteImageBlock, 0, 0, 65, data);
    ASSERT_EQ(f65.size(), 73u);
    EXPECT_EQ(f65[0], 65 + 8 + 128);
    EXPECT_EQ(f65[71], data[64]);

    // A count of 0 is accepted and gives a frame without data, unlike a count that is too large,
    // which gives no frame.
    const auto f0 = BlockFrame(CmdWriteImageBlock, 0, 0, 0, data);
    EXPECT_EQ(f0, (std::vector<uint8_t>{0x88, 0x1F, 0, 0x5C, 0, 0, 0, 0xF7}));
}

TEST(BlockFrame, RejectsLengthsBeyondTheDataBuffer) {
    std::array<uint8_t, 65> data{};
    EXPECT_TRUE(BlockFrame(CmdWriteImageBlock, 0, 0, 66, data).empty());
    EXPECT_TRUE(BlockFrame(CmdWriteImageBlock, 0, 0, 255, data).empty());
    // The span handed over is a limit too: 17 is well under 65 but more than the 16 bytes there
    // are to read.
    EXPECT_TRUE(BlockFrame(CmdWriteImageBlock, 0, 0, 17, std::span(data).first(16)).empty());
}

struct ReplyCase {
    uint8_t code;
    uint8_t p3;
    int16_t devType;
    ReplyRule rule;
};

TEST(ReplyFor, LengthAndTimeoutByCode) {
    // A block read is answered with p3 + 5 bytes, so 32 gives 37 and 64 gives 69, while a block
    // write gets 13 whatever its p3. The meter reply is 42 bytes for type 3 and 33 for types 0 and
    // 2.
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

// The reply rule of every code 0..255, for each device type and several block lengths.
TEST(ReplyFor, EveryCode) {
    struct Row {
        std::vector<int> codes;
        int16_t length;  // 0: the block length p3 + 5 (block reads), or the meter reply by type
        int32_t timeoutMs;
    };
    // Tested in this order; a code in no row gets 13 bytes within 5000 ms.
    const Row rows[] = {
        {{93, 95}, 0, 20000},
        {{57}, 0, 3000},
        {{6, 15, 24, 27, 30, 31, 33, 34, 36, 37, 41, 42, 49, 54, 55, 92, 94}, 13, 20000},
        {{119, 127, 0, 50, 51, 52, 53, 56, 58}, 13, 5000},
        {{18, 19, 20, 23, 39}, 13, 2000},
    };
    // Counted in an int: a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code <= 255; ++code) {
        for (int16_t type = 0; type <= 3; ++type) {
            for (uint8_t p3 : {0, 8, 16, 32, 64}) {
                SCOPED_TRACE(testing::Message() << "code " << code << ", type " << type << ", p3 " << int(p3));
                const ReplyRule got = ReplyFor(static_cast<uint8_t>(code), p3, type);
                if (code == 143) {
                    EXPECT_FALSE(got.Expected);  // written, never answered
                    continue;
                }
                int16_t length = 13;
                int32_t timeout = 5000;
                for (const Row& r : rows) {
                    // No code stands in two rows, so the first match decides; a code in no row
                    // keeps the 13 bytes and 5000 ms set above.
                    if (std::find(r.codes.begin(), r.codes.end(), code) == r.codes.end()) continue;
                    length = r.length;
                    timeout = r.timeoutMs;
                    // Replaces the 0 the row gives as length: a p3 of 0 makes it 5, a p3 of 64
                    // makes it 69.
                    if (code == 93 || code == 95) length = static_cast<int16_t>(p3 + 5);
                    if (code == 57) length = type == 3 ? 42 : 33;
                    break;
                }
                EXPECT_TRUE(got.Expected);
                EXPECT_EQ(got.Length, length);
                EXPECT_EQ(got.TimeoutMs, timeout);
            }
        }
    }
}

TEST(CommandCodes, EveryNamedCode) {
    // The numbers are written out because they are what goes into byte 3 of a frame: a renumbered
    // constant would send a different command, and a test that uses only its name might not
    // notice.
    const std::pair<uint8_t, int> codes[] = {
        {CmdHello, 0},             {CmdSetGain, 1},          {CmdSetDelay, 2},          {CmdSetPolarity, 3},
        {CmdSetXover, 4},          {CmdSetEqBand, 5},        {CmdSetEqBypass, 6},       {CmdSetDynamics, 7},
        {CmdSetOutputRouting, 8},  {CmdSetMute, 9},          {CmdBye, 15},              {CmdWriteMemByte, 17},
        {CmdSetSpeakerDrive, 25},  {CmdSetNoiseGate, 26},    {CmdRecallProgram, 27},    {CmdSetInputSource, 28},
        {CmdSetNoiseGenerator, 29}, {CmdReadProgramStates, 31}, {CmdReadVersions, 34},  {CmdSetDigitalInput, 36},
        {CmdWriteImage4, 40},      {CmdStoreProgram, 42},    {CmdSetStandby, 44},       {CmdSetTrigger, 46},
        {CmdApplyImage, 49},       {CmdSetSleepMode, 50},    {CmdSetSleepGroup, 52},    {CmdSetLedMode, 53},
        {CmdSetChannelLinks, 54},  {CmdCopyChannel, 55},     {CmdReadMeters, 57},       {CmdPing, 58},
        {CmdWriteImageBlock, 92},  {CmdReadImageBlock, 93},  {CmdWriteMemBlock, 94},    {CmdReadMemBlock, 95},
        {CmdProbe860, 119},        {CmdProbe240, 127},       {CmdSetIpAddress, 120},    {CmdNoReply, 143},
    };
    for (const auto& [named, code] : codes) EXPECT_EQ(named, code);
    EXPECT_EQ(MaxBlockLen, 65);
}

} // namespace
} // namespace sonvela
