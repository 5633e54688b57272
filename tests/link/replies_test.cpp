/*
 * Checks both halves of an exchange without a device: hand-built reply bytes go through the
 * decoders, and each ask is compared with the code, parameters, reply length, time-out and id it
 * should carry. The payload of a reply starts at byte 4, after a length byte, 0x1F, an id and the
 * command code. Truncated input must still decode to a defined value, so the decoders have to
 * check the length before they index.
 */
#include "link/replies.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "link/asks.h"
#include "link/exchange.h"
#include "shell/device_types.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

// A 13-byte reply to `code` with `at` set to `value`.
Bytes Reply13(uint8_t code, std::size_t at, uint8_t value) {
    // 0x8D is 0x80 plus the frame length 13. `at` must stay below 13; 3 or 12 would overwrite the
    // code or the end byte.
    Bytes r{0x8D, 0x1F, 0x00, code, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7};
    r[at] = value;
    return r;
}

// Byte 8 carries the type, so a reply needs at least nine bytes; the eight-byte case stops one
// short. Type 3 is still accepted, 4 is not.
TEST(ReplyDecode, HelloNamesAKnownTypeOnly) {
    const struct {
        const char* what;
        Bytes reply;
        std::optional<int16_t> type;
    } cases[] = {
        {"type 0", Reply13(0, 8, 0), 0},
        {"type 3", Reply13(0, 8, 3), 3},
        {"type 4 is no type", Reply13(0, 8, 4), std::nullopt},
        {"type 9 is no type", Reply13(0, 8, 9), std::nullopt},
        {"0xFF is no type", Reply13(0, 8, 0xFF), std::nullopt},
        {"too short to hold byte 8", {0x8D, 0x1F, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeHello(c.reply).Type, c.type);
    }
}

// The eleven-byte case does hold a 3 in byte 8, but without byte 11 it counts as unanswered, and
// the type byte reads 0 as well.
TEST(ReplyDecode, ProbeNeedsTheFrameMarkInByte11AndGivesByte8) {
    Bytes answered = Reply13(0x77, 11, 0x1F);
    answered[8] = 2;
    const struct {
        const char* what;
        Bytes reply;
        bool answered;
        uint8_t typeByte;
    } cases[] = {
        {"mark, type 2", answered, true, 2},
        {"0x1E in byte 11", Reply13(0x77, 11, 0x1E), false, 0},
        {"too short to hold byte 11", {0x8D, 0x1F, 0, 0x77, 0, 0, 0, 0, 3, 0, 0}, false, 0},
        {"nothing", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeReply p = DecodeProbe(c.reply);
        EXPECT_EQ(p.Answered, c.answered);
        EXPECT_EQ(p.TypeByte, c.typeByte);
    }
}

TEST(ReplyDecode, BlocksNamesAndRecalls) {
    // An 8-byte read at 40: bytes 4..7 are the IP octets.
    const Bytes ip{0x8D, 0x1F, 0, 0x5F, 192, 168, 0, 100, 9, 9, 9, 9, 0xF7};
    // The count passed in decides how much is taken from byte 4 on: 4 gives the octets alone, 8
    // the whole payload without the end byte.
    EXPECT_EQ(DecodeBlock(ip, 4), (Bytes{192, 168, 0, 100}));
    EXPECT_EQ(DecodeBlock(ip, 8), (Bytes{192, 168, 0, 100, 9, 9, 9, 9}));
    // A garbled short reply: what is missing reads as 0.
    EXPECT_EQ(DecodeBlock(Bytes{0x8D, 0x1F, 0, 0x5F, 7}, 3), (Bytes{7, 0, 0}));
    EXPECT_EQ(DecodeBlock(Bytes{}, 2), (Bytes{0, 0}));

    Bytes name{0x8D, 0x1F, 0, 0x5F};
    for (char c : std::string("Stage           ")) name.push_back(static_cast<uint8_t>(c));
    name.push_back(0xF7);
    // The padding spaces are kept: 4 leading bytes, 16 characters and the end byte make 21.
    EXPECT_EQ(DecodeName(name), "Stage           ");
    // Twelve bytes still hold eight characters, yet the result is an empty string. A name is taken
    // whole or not at all, unlike a block, which is filled up with zeros.
    EXPECT_EQ(DecodeName(Bytes(name.begin(), name.begin() + 12)), "");

    // Only 0xFF in byte 4 means empty; the 0xFE case catches a test that looks at the high bits
    // alone.
    EXPECT_TRUE(DecodeRecall(Reply13(27, 4, 0xFF)).Empty);
    EXPECT_FALSE(DecodeRecall(Reply13(27, 4, 0x05)).Empty);
    EXPECT_FALSE(DecodeRecall(Reply13(27, 4, 0xFE)).Empty);
}

// The meter reply of each family, byte by byte.
TEST(ReplyDecode, MetersOfTheStandardFamily) {
    // Levels lie point after point, five channels each: channel c at point p is byte 4 + 5p + c,
    // so Right (3) at point 1 is byte 12.
    Bytes r(33, 0);
    r[4] = 0x11;        // InL, point 0
    r[4 + 5 + 3] = 0x22;  // Right, point 1
    r[4 + 10 + 4] = 0xFF; // Sub, point 2, the top byte
    r[19] = 0x61;       // bits 0, 5, 6: overload on InL, standby, sleeping
    r[20] = 0x12;       // limiter on InR and Sub
    r[21] = 0x29;       // front panel bits 0, 3, 5
    // Reductions are big-endian pairs at 22 + 2c. Here only the high byte is set, for Sub only the
    // low one, so swapped bytes would fail on both.
    r[22] = 0x40;       // InL: 0x4000
    r[22 + 2 * 3] = 0xFF;  // Right: 0xFFFF, beyond full scale
    r[23 + 2 * 3] = 0xFF;
    r[31] = 0x01;       // Sub: 0x0001
    const MeterReply m = DecodeMeters(r, TypeRow(0).Meter);
    EXPECT_EQ(m.Level[0][0], 0x11);
    EXPECT_EQ(m.Level[3][1], 0x22);
    EXPECT_EQ(m.Level[4][2], 0xFF);
    EXPECT_EQ(m.Level[1][0], 0);
    // Five channels are in use, so the last two entries stay false. Bits 5 and 6 of byte 19 are
    // set for standby and sleeping and must not turn up here as overloads of channels 5 and 6.
    EXPECT_EQ(m.Overload, (std::array<bool, kChannels>{true, false, false, false, false, false, false}));
    EXPECT_TRUE(m.Standby);
    EXPECT_TRUE(m.Sleeping);
    EXPECT_EQ(m.Dynamics, (std::array<bool, kChannels>{false, true, false, false, true, false, false}));
    EXPECT_EQ(m.Panel, (std::array<bool, 6>{true, false, false, true, false, true}));
    EXPECT_EQ(m.Reduction[0], 0x4000);
    // Read as a signed 16-bit number, 0xFFFF would come out as -1 instead.
    EXPECT_EQ(m.Reduction[3], 32767) << "clamped to full scale";
    EXPECT_EQ(m.Reduction[4], 1);
    EXPECT_EQ(m.Reduction[1], 0);
}

TEST(ReplyDecode, MetersOfThe860R) {
    // Seven channels per point here: byte 4 + 7p + c, so Left (4) at point 2 is byte 22, and the
    // flags start at byte 25 instead of 19.
    Bytes r(42, 0);
    r[4 + 6] = 0x33;      // Sub, point 0
    r[4 + 14 + 4] = 0x44;  // Left, point 2
    r[25] = 0x80;         // bit 7: sleeping, no overload
    r[26] = 0x81;         // standby and the limiter of In1L
    r[27] = 0x3F;         // clip flags: not read on the 860R
    r[28] = 0x7F;         // In1L: 0x7FFF
    r[29] = 0xFF;
    // Channel 6 starts at 28 + 2 * 6 = 40. 0x8000 is 32768, the smallest value that has to be
    // clamped.
    r[40] = 0x80;         // Sub: 0x8000, beyond full scale
    const MeterReply m = DecodeMeters(r, TypeRow(3).Meter);
    EXPECT_EQ(m.Level[6][0], 0x33);
    EXPECT_EQ(m.Level[4][2], 0x44);
    EXPECT_TRUE(m.Sleeping);
    EXPECT_TRUE(m.Standby);
    EXPECT_EQ(m.Overload, (std::array<bool, kChannels>{}));
    EXPECT_EQ(m.Dynamics, (std::array<bool, kChannels>{true, false, false, false, false, false, false}));
    // All six low bits of byte 27 are set, so a decoder that took them for panel flags would fail
    // here.
    EXPECT_EQ(m.Panel, (std::array<bool, 6>{}));
    EXPECT_EQ(m.Reduction[0], 32767);
    EXPECT_EQ(m.Reduction[6], 32767);
}

// A reply cut short (a garbled line) decodes what it holds; the rest reads as silence.
TEST(ReplyDecode, AShortMeterReplyReadsAsZeroPastItsEnd) {
    const Bytes r{0x8D, 0x1F, 0, 57, 0x10, 0x20};
    // Both layouts keep channels 0 and 1 of point 0 in bytes 4 and 5, so one six-byte reply serves
    // both types.
    for (int16_t type : {0, 3}) {
        SCOPED_TRACE(type);
        const MeterReply m = DecodeMeters(r, TypeRow(type).Meter);
        EXPECT_EQ(m.Level[0][0], 0x10);
        EXPECT_EQ(m.Level[1][0], 0x20);
        EXPECT_EQ(m.Level[2][0], 0);
        EXPECT_FALSE(m.Standby);
        EXPECT_EQ(m.Reduction[0], 0);
    }
    // Idle meters differ from a cut-off reply: the levels are 0 in both, but idle reductions stand
    // at 32767 where missing bytes give 0.
    const MeterReply idle = IdleMeters();
    EXPECT_EQ(idle.Level[0][0], 0);
    EXPECT_EQ(idle.Reduction[4], 32767);
    EXPECT_EQ(idle.Reduction[6], 32767);
}

// What goes out and what is waited for, whatever the decode.
struct Asked {
    uint8_t code;
    CommandParams p;
    ReplyRule rule;
    uint8_t id;
};
// Ask is a different type for each decoded result; leaving the decoder out gives one type that
// fits a table. Block data is not copied, so the table cannot compare it.
template <class Decoded>
Asked Shape(const Ask<Decoded>& a) {
    return {a.Req.Code, a.Req.P, a.Reply, a.Id};
}

// What each request waits for on each road.
TEST(Asks, ReplyLengthAndTimeOutOfEachRoad) {
    // The scan line changes the time-out and not the length: a hello drops from 5000 to 400 ms and
    // a name from 20000 to 10000, while a probe already waits only 400.
    const struct {
        const char* what;
        Asked got;
        Asked expected;
    } cases[] = {
        {"hello over TCP/IP", Shape(ask::Hello(1)), {0x00, {0, 0, 0, 0, 0, 0, 0, 1}, {13, 5000, true}, 0}},
        {"hello over USB", Shape(ask::Hello(0)), {0x00, {}, {13, 5000, true}, 0}},
        {"meters of a type 0", Shape(ask::Meters(0)), {0x39, {}, {33, 3000, true}, 0}},
        {"meters of a type 2", Shape(ask::Meters(2)), {0x39, {}, {33, 3000, true}, 0}},
        {"meters of a type 3", Shape(ask::Meters(3)), {0x39, {}, {42, 3000, true}, 0}},
        // A block read: p3 + 5 bytes within 20000 ms, whatever the device type.
        {"image block of 32", Shape(ask::Plain(req::ReadImageBlock(320, 32), 3)),
         {0x5D, {0x01, 0x40, 32, 0, 0, 0, 0, 0}, {37, 20000, true}, 0}},
        {"memory block of 64", Shape(ask::Plain(req::ReadMemBlock(0, 64), 0)),
         {0x5F, {0, 0, 64, 0, 0, 0, 0, 0}, {69, 20000, true}, 0}},
        {"name", Shape(ask::Name()), {0x5F, {0, 0, 16, 0, 0, 0, 0, 0}, {21, 20000, true}, 0}},
        {"recall", Shape(ask::Recall(4)), {0x1B, {4, 0, 0, 0, 0, 0, 0, 0}, {13, 20000, true}, 0}},
        {"ping", Shape(ask::Quiet(req::Ping())), {0x3A, {}, {13, 3000, true}, 0}},
        {"probe of a type 1 on USB id 5", Shape(ask::Probe(1, 5)), {0x7F, {}, {13, 400, true}, 5}},
        {"probe of a type 3", Shape(ask::Probe(3, 0)), {0x77, {}, {13, 400, true}, 0}},
        {"gain", Shape(ask::Plain(req::ChannelValue(CmdSetGain, 2, std::array<uint8_t, 1>{120}), 0)), {0x01, {2, 0, 0, 0, 0, 0, 0, 120}, {13, 5000, true}, 0}},
        {"store", Shape(ask::Plain(req::StoreProgram(3), 0)), {0x2A, {3, 0, 0, 0, 0, 0, 0, 0}, {13, 20000, true}, 0}},
        {"scan line hello", Shape(ask::OnScanLine(ask::Hello(1))), {0x00, {0, 0, 0, 0, 0, 0, 0, 1}, {13, 400, true}, 0}},
        {"scan line probe", Shape(ask::OnScanLine(ask::Probe(0, 7))), {0x77, {}, {13, 400, true}, 0}},
        {"scan line name", Shape(ask::OnScanLine(ask::Name())), {0x5F, {0, 0, 16, 0, 0, 0, 0, 0}, {21, 10000, true}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.code, c.expected.code);
        EXPECT_EQ(c.got.p, c.expected.p);
        EXPECT_EQ(c.got.rule, c.expected.rule);
        EXPECT_EQ(c.got.id, c.expected.id);
    }
}

// The probe's frame carries its id in byte 2; every other frame 0.
TEST(Asks, FramesAsTheyGoOut) {
    EXPECT_EQ(FrameOf(ask::Probe(3, 4)), (Bytes{0x8D, 0x1F, 0x04, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}));
    EXPECT_EQ(FrameOf(ask::Hello(1)), (Bytes{0x8D, 0x1F, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 1, 0xF7}));
    const Bytes data(32, 0xAB);
    const Bytes block = FrameOf(ask::Plain(req::WriteImageBlock(0x0140, data), 0));
    // 32 data bytes and 8 of framing make 40, so the first byte is 0x80 + 40 = 0xA8. The address
    // goes out high byte first, then the data length 0x20.
    ASSERT_EQ(block.size(), 40u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 7), (Bytes{0xA8, 0x1F, 0x00, 0x5C, 0x01, 0x40, 0x20}));
    EXPECT_EQ(block.back(), 0xF7);
}

}  // namespace
}  // namespace sonvela
