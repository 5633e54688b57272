// A transaction's requests and replies against the simulator, over TCP and a pseudo-terminal alike:
// the bytes of each request, the reply's length, blocks written and read back, a hello's type.
#include "link/transaction.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace sonvela {
namespace {

using namespace link_test;

// Runs once for each medium. The same bytes are expected on both, so the third byte of an ordinary
// command stays 0 over the serial line too, unlike in a probe.
TEST_P(LinkTest, RequestBytesAndReplyLengths) {
    // The first byte is 0x80 plus the frame's length: a plain request has 13 bytes, hence 0x8D. A
    // block write of 32 has 7 bytes of header, 32 of data and the closing 0xF7, 40 in all, hence
    // 0xA8; one of 16 has 24, hence 0x98. In a block write the data follows the third parameter
    // directly, so the 9s in that row never reach the line. Two-byte values go high byte first:
    // 850 is 0x03, 0x52.
    const RequestCase cases[] = {
        {"gain ch2 byte 120", CmdSetGain, {2, 0, 0, 0, 0, 0, 0, 120}, false,
         {0x8D, 0x1F, 0x00, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0x78, 0xF7}, 13},
        {"delay 850 ms + 7 steps", CmdSetDelay, {1, 0, 0, 0, 0, 0x03, 0x52, 7}, false,
         {0x8D, 0x1F, 0x00, 0x02, 0x01, 0, 0, 0, 0, 0x03, 0x52, 0x07, 0xF7}, 13},
        {"eq band", CmdSetEqBand, {0, 3, 1, 5, 0x03, 0xE8, 9, 31}, false,
         {0x8D, 0x1F, 0x00, 0x05, 0, 3, 1, 5, 0x03, 0xE8, 9, 31, 0xF7}, 13},
        {"eq bypass (20 s row)", CmdSetEqBypass, {4, 0, 0, 0, 0, 0, 0, 1}, false,
         {0x8D, 0x1F, 0x00, 0x06, 4, 0, 0, 0, 0, 0, 0, 1, 0xF7}, 13},
        {"image block write 32 at 0x0140", CmdWriteImageBlock, {0x01, 0x40, 32, 9, 9, 9, 9, 9}, true,
         WithBlock({0xA8, 0x1F, 0x00, 0x5C, 0x01, 0x40, 0x20}, 32), 13},
        {"mem block write 16 at 0x0200", CmdWriteMemBlock, {0x02, 0x00, 16, 0, 0, 0, 0, 0}, true,
         WithBlock({0x98, 0x1F, 0x00, 0x5E, 0x02, 0x00, 0x10}, 16), 13},
        {"image block read 32 at 0x0140", CmdReadImageBlock, {0x01, 0x40, 32, 0, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x5D, 0x01, 0x40, 0x20, 0, 0, 0, 0, 0, 0xF7}, 37},
        {"mem block read 8 at 40", CmdReadMemBlock, {0, 40, 8, 0, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x5F, 0x00, 0x28, 0x08, 0, 0, 0, 0, 0, 0xF7}, 13},
        {"mem block read 64 at 0", CmdReadMemBlock, {0, 0, 64, 0, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x5F, 0, 0, 0x40, 0, 0, 0, 0, 0, 0xF7}, 69},
        {"meters of a type 0", CmdReadMeters, {}, false,
         {0x8D, 0x1F, 0x00, 0x39, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}, 33},
        {"ip address", CmdSetIpAddress, {10, 1, 2, 3, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x78, 10, 1, 2, 3, 0, 0, 0, 0, 0xF7}, 13},
    };
    Shared& s = *s_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that a row which sent nothing cannot be compared with the frame
        // of the row before.
        sim_->ClearRequests();
        Request r{c.code, c.p, {}};
        // The third parameter is the block's size, so it also sets how many data bytes are made:
        // 1, 4, 7 and so on, up to 94 for 32 bytes. No two neighbours are equal, so a shifted or
        // dropped byte shows.
        if (c.blockData)
            for (size_t i = 0; i < c.p[2]; ++i) r.Data.push_back(static_cast<uint8_t>(3 * i + 1));
        const SendResult sent = SendCommand(s, Id(), r);
        EXPECT_TRUE(sent.Answered());
        EXPECT_EQ(LastRequest(), c.request);
        // Short replies have 13 bytes. A block read returns 4 bytes of header, the block and an
        // end byte: 32 gives 37, 64 gives 69, and 8 gives 13, the same as a plain reply.
        ExpectReplyLength(sent, c.replyLen);
        EXPECT_EQ(sent.Reply.at(3), c.code);
        EXPECT_TRUE(s.LinkIdle);
        EXPECT_TRUE(LinkOpen());
    }
}

// The hello carries the link kind and returns the type byte 8 names; the link leaves the slot's
// type to its caller, however the hello is sent.
TEST_P(LinkTest, HelloCarriesLinkKindAndReturnsTheTypeOfByte8) {
    Shared& s = *s_;
    const uint8_t kind = medium_ == Medium::Tcp ? 1 : 0;
    // Set apart from the types reported below, 3, 9 and 1, so that a hello that wrote the slot's
    // type would be seen.
    s.Slots[slot_].DevType = 0;

    sim_->WithDevice([](devsim::Device& d) { d.SetReportedType(3); });
    Request hello = req::Hello();
    hello.P[7] = 0x55;  // replaced by the link kind
    EXPECT_TRUE(SendCommand(s, Id(), hello).Answered());
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, kind, 0xF7}));
    const Answer<HelloReply> named = SendHello(s, Id());
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, kind, 0xF7}));
    EXPECT_EQ(named.Value.Type, std::optional<int16_t>(3));
    EXPECT_EQ(s.Slots[slot_].DevType, 0);

    // A type byte outside the table names none.
    sim_->WithDevice([](devsim::Device& d) { d.SetReportedType(9); });
    const Answer<HelloReply> unknown = SendHello(s, Id());
    // The raw reply still holds the 9; only the decoded type is empty, so a caller has to test it
    // before use.
    EXPECT_EQ(unknown.Reply.at(8), 9);
    EXPECT_FALSE(unknown.Value.Type.has_value());

    sim_->WithDevice([](devsim::Device& d) { d.SetReportedType(1); });
    // P[7] travels as byte 11 of the frame. Over serial the link kind is 0 as well, so only the
    // TCP run tells this variant from SendCommand.
    EXPECT_EQ(SendCommandQuiet(s, Id(), req::Hello()).Reply.at(8), 1);
    EXPECT_EQ(LastRequest()[11], 0);  // the quiet variant sends p8 as given
    EXPECT_EQ(s.Slots[slot_].DevType, 0);
}

TEST_P(LinkTest, SetCommandReachesTheDevice) {
    Shared& s = *s_;
    EXPECT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetGain, 2, 120)).Applied());
    // Applied() is also true for a request held back in demo mode, so the device's own memory is
    // read to prove that the gain arrived.
    EXPECT_EQ(sim_->WithDevice([](devsim::Device& d) { return d.WorkMem()[GainOfsStd[2]]; }), 120);
    EXPECT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetGain, 2, 97)).Applied());
    EXPECT_EQ(sim_->WithDevice([](devsim::Device& d) { return d.WorkMem()[GainOfsStd[2]]; }), 97);
    EXPECT_EQ(sim_->Requests().size(), 2u);
}

TEST_P(LinkTest, BlockWriteThenReadBack) {
    Shared& s = *s_;
    struct Space {
        Request (*write)(int32_t, std::span<const uint8_t>);
        Request (*read)(int32_t, uint8_t);
        int address;
    };
    for (const Space sp : {Space{req::WriteImageBlock, req::ReadImageBlock, 0x0140},
                           Space{req::WriteMemBlock, req::ReadMemBlock, 832}}) {
        SCOPED_TRACE(sp.address);
        Bytes data(32);
        // The value changes with the index, so bytes out of place are noticed: at 0x0140 the block
        // starts 0x80, 0x85.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xC0 ^ (i * 5) ^ sp.address);
        EXPECT_TRUE(SendCommand(s, Id(), sp.write(sp.address, data)).Answered());
        const SendResult back = SendCommand(s, Id(), sp.read(sp.address, 32));
        ExpectReplyLength(back, 37);
        EXPECT_EQ(Part(back, 4, 32), data);
    }
}

TEST_P(LinkTest, MeterReplyLengthFollowsDeviceType) {
    struct MeterCase {
        int type;
        size_t length;
        size_t subAtPoint2;
    };
    // The offset is 4 bytes of header, two whole points, then the Sub's index within the third: 4
    // + 2 * 5 + 4 = 18 for types 0 and 1, and 4 + 2 * 7 + 6 = 24 for type 3.
    for (const MeterCase c : {MeterCase{0, 33, 18}, MeterCase{1, 33, 18}, MeterCase{3, 42, 24}}) {
        SCOPED_TRACE(c.type);
        // The shared state is looked up through s_ after this call, and no reference to it is kept
        // from one row to the next.
        Attach(c.type);
        const size_t sub = c.type == 3 ? 6 : 4;
        sim_->WithDevice([&](devsim::Device& d) {
            d.Meters().level[2][sub] = 0x5A;
            // Two different bytes, so the check below also fixes their order in the reply, high
            // byte first.
            d.Meters().gainReduction[sub] = 0x1234;
        });
        const SendResult meters = SendCommand(*s_, Id(), req::ReadMeters());
        // Asserted, because the offsets read below are valid only in a reply of this length.
        ASSERT_EQ(meters.Reply.size(), c.length);
        EXPECT_EQ(meters.Reply.at(c.subAtPoint2), 0x5A);
        // The 860R reply ends with the Sub gain-reduction word; the others carry an end byte.
        EXPECT_EQ(Part(meters, c.length - (c.type == 3 ? 2 : 3), 2), (Bytes{0x12, 0x34}));
    }
}

TEST_P(LinkTest, NoReplyCodeIsWrittenAndNotAwaited) {
    Shared& s = *s_;
    // Armed, so that waiting for a reply by mistake would take the slot off-line and the mute
    // below would be refused.
    s.OfflineOnError = true;
    const SendResult sent = SendCommand(s, Id(), Request{CmdNoReply, {1, 2, 0, 0, 0, 0, 0, 0}, {}});
    EXPECT_EQ(sent.Outcome, ExchangeOutcome::SentNoReply);
    EXPECT_TRUE(sent.Applied());
    EXPECT_TRUE(sent.Reply.empty());
    // SendCommand returns once the request is written, perhaps before the device has read it, so
    // the test waits before looking at it.
    ASSERT_TRUE(sim_->WaitForRequests(1, 10000));
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, 0, 143, 1, 2, 0, 0, 0, 0, 0, 0, 0xF7}));
    EXPECT_TRUE(s.LinkIdle);
    EXPECT_TRUE(LinkOpen());  // no read was attempted, so none failed
    const SendResult mute = SendCommand(s, Id(), ChannelByte(CmdSetMute, 0, 1));
    EXPECT_TRUE(mute.Answered());
    EXPECT_EQ(mute.Reply.at(3), CmdSetMute);
}

// The link takes a slot, never a bare number: a number outside 0..32 is stopped where it becomes a
// SlotId, before any line is chosen by it.
template <class N>
concept SendsToNumber = requires(Shared& s, N n) { SendCommand(s, n, req::Ping()); } ||
                        requires(Shared& s, N n) { SendCommandQuiet(s, n, req::Ping()); } ||
                        requires(Shared& s, N n) { ProbeDevice(s, n); } ||
                        requires(Shared& s, N n) { TakeSlotOffline(s, n); };
// The concept joins four calls with "or", so its negation proves that none of them takes a plain
// number. The check with SlotId shows that it is not false for some other reason.
static_assert(!SendsToNumber<int16_t> && !SendsToNumber<int> && SendsToNumber<SlotId>);

TEST_P(LinkTest, BlockBeyondAFrameFailsWithoutSending) {
    Shared& s = *s_;
    // A block longer than a frame carries takes the missing-reply road.
    EXPECT_EQ(SendCommand(s, Id(), req::WriteImageBlock(0, Bytes(66, 1))).Outcome, ExchangeOutcome::NoReply);
    // Nothing was sent, yet the ending is that of a lost reply: the exchange is over and the link
    // is closed, which is why Reconnect comes before the second block.
    EXPECT_TRUE(s.LinkIdle);
    EXPECT_FALSE(LinkOpen());
    Reconnect();
    // Armed only now: had the first block taken the slot off-line, the second would be refused
    // instead of lost.
    s.OfflineOnError = true;
    EXPECT_TRUE(SendCommand(s, Id(), req::WriteMemBlock(0, Bytes(200, 1))).Lost());
    EXPECT_TRUE(s.Slots[slot_].DevOffline);
    EXPECT_EQ(windows_->boxes.size(), 1u);
    EXPECT_TRUE(sim_->Requests().empty());
}

// The exchange hands its caller the whole reply; a failed one none.
TEST_P(LinkTest, ExchangeReturnsTheWholeReply) {
    struct Case {
        const char* name;
        uint8_t code;
        CommandParams p;
        size_t replyLen;
    };
    const Case cases[] = {
        {"gain", CmdSetGain, {2, 0, 0, 0, 0, 0, 0, 120}, 13},
        {"image block read 32", CmdReadImageBlock, {0x01, 0x40, 32, 0, 0, 0, 0, 0}, 37},
        {"meters of a type 0", CmdReadMeters, {}, 33},
    };
    Shared& s = *s_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device type is passed along because the length of a meter reply depends on it.
        const SendResult r = Exchange(s, Id(), ask::Plain(Request{c.code, c.p, {}}, s.Slots[slot_].DevType));
        EXPECT_EQ(r.Outcome, ExchangeOutcome::Answered);
        ASSERT_EQ(r.Reply.size(), c.replyLen);
        EXPECT_EQ(r.Reply[3], c.code);
        // This holds for the rows above; a type 3 meter reply ends with a data word and would not
        // fit here.
        EXPECT_EQ(r.Reply.back(), 0xF7);
    }

    sim_->SetFailure(Failure::Silent);
    const SendResult silent = Exchange(s, Id(), ask::Plain(Request{kCmd2000ms, {}, {}}, s.Slots[slot_].DevType));
    EXPECT_EQ(silent.Outcome, ExchangeOutcome::NoReply);
    EXPECT_TRUE(silent.Reply.empty());
}

// GoogleTest runs a TEST_P only through an instantiation, so each test of this suite above runs
// twice, once per medium.
INSTANTIATE_TEST_SUITE_P(Media, LinkTest, testing::Values(Medium::Tcp, Medium::Serial),
                         [](const testing::TestParamInfo<Medium>& i) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return i.param == Medium::Tcp ? "Tcp" : "Serial";
                         });

}  // namespace
}  // namespace sonvela
