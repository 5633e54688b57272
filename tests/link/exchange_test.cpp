/*
 * Runs probe exchanges over a scripted line that needs no port, checking the outcome, the order of
 * calls on the line and the decoded answer. Each case sets the result codes of open, send and
 * read, and the exchange must stop at the first one that fails. Decoding is then tested without a
 * line, because a reply that arrived can still fail to identify a device.
 */
#include "link/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/frames.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

// A line that records what an exchange asks of it, in order, and fails where it is told to.
class ScriptedLine final : public transport::DeviceLink {
public:
    int openRc = transport::kTransportOk;
    int sendRc = transport::kTransportOk;
    int readRc = transport::kTransportOk;
    Bytes reply;

    // The order counts: stale input has to go before the send, or old bytes could be taken for the
    // reply. Close is logged too and no case expects it, so an exchange that closed the line after
    // a failure would not pass.
    std::vector<std::string> calls;
    transport::LineSettings openedWith;
    Bytes sent;
    int32_t waitedMs = -1;

    int EnsureOpen(const transport::LineSettings& line) override {
        calls.push_back("open");
        // Stored before the result is returned, so the settings can be checked even when the open
        // fails.
        openedWith = line;
        return openRc;
    }
    int DropStaleInput() override {
        calls.push_back("drop");
        return transport::kTransportOk;
    }
    int Send(std::span<const uint8_t> frame) override {
        calls.push_back("send");
        sent.assign(frame.begin(), frame.end());
        return sendRc;
    }
    int Read(std::span<uint8_t> buf, int32_t timeoutMs) override {
        calls.push_back("read");
        waitedMs = timeoutMs;
        // Copies as many bytes as the exchange asks for, so reply must hold at least that many:
        // copy_n does not check. A failed read leaves buf untouched.
        if (readRc == transport::kTransportOk) std::copy_n(reply.begin(), buf.size(), buf.begin());
        return readRc;
    }
    bool IsOpen() const override { return true; }
    void Close() override { calls.push_back("close"); }
};

// The exchange on a line handed to it, as TCP/IP discovery runs it on its own connections: every way
// it ends, what it asked of the line, and the reply it hands back.
TEST(ExchangeOnALine, EachOutcomeAndWhatItAskedOfTheLine) {
    using Calls = std::vector<std::string>;
    const Bytes reply = {0x8D, 0x1F, 0x00, 0x77, 0, 0, 0, 0, 3, 0, 0, 0x1F, 0xF7};
    const struct Case {
        const char* what;
        // A 0 here means kTransportOk; the answered case relies on that, as Read hands over the
        // reply only on that code.
        int openRc, sendRc, readRc;
        bool replyExpected;
        ExchangeOutcome outcome;
        Calls calls;
    } cases[] = {
        {"port does not open", transport::kOpenFailed, 0, 0, true, ExchangeOutcome::PortNotOpened, {"open"}},
        {"frame cannot be sent", 0, transport::kWriteFailed, 0, true, ExchangeOutcome::NoReply,
         {"open", "drop", "send"}},
        {"frame cannot be sent, no reply awaited", 0, transport::kWriteFailed, 0, false, ExchangeOutcome::NoReply,
         {"open", "drop", "send"}},
        {"no reply in time", 0, 0, transport::kTimedOut, true, ExchangeOutcome::NoReply,
         {"open", "drop", "send", "read"}},
        {"line lost while waiting", 0, 0, transport::kLinkLost, true, ExchangeOutcome::NoReply,
         {"open", "drop", "send", "read"}},
        {"sent, no reply awaited", 0, 0, 0, false, ExchangeOutcome::SentNoReply, {"open", "drop", "send"}},
        {"answered", 0, 0, 0, true, ExchangeOutcome::Answered, {"open", "drop", "send", "read"}},
    };
    const auto frame = CommandFrame(0x77, {});
    const transport::LineSettings settings{"COM5", 9600};
    const Ask<ProbeReply> probe = ask::Probe(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLine line;
        line.openRc = c.openRc;
        line.sendRc = c.sendRc;
        line.readRc = c.readRc;
        line.reply = reply;

        Ask<ProbeReply> asked = probe;
        // Only the copy is changed: with Expected off, the same probe must end after the send,
        // without a read.
        asked.Reply.Expected = c.replyExpected;
        const Answer<ProbeReply> result = Exchange(line, settings, asked);

        EXPECT_EQ(result.Outcome, c.outcome);
        EXPECT_EQ(line.calls, c.calls);
        EXPECT_EQ(line.openedWith.portName, "COM5");
        EXPECT_EQ(line.openedWith.baud, 9600);
        const bool answered = c.outcome == ExchangeOutcome::Answered;
        // A third call means the send was reached; when the port does not open, sent is still
        // empty and would not match the frame.
        if (line.calls.size() > 2) {
            EXPECT_EQ(line.sent, Bytes(frame.begin(), frame.end()));
        }
        // The probe brings its own wait of 400 ms, shorter than the 5000 ms ReplyFor gives the
        // same code, 0x77 (119).
        if (line.calls.size() > 3) {
            EXPECT_EQ(line.waitedMs, 400);
        }
        EXPECT_EQ(result.Reply, answered ? reply : Bytes{});
        EXPECT_EQ(result.Value.Answered, answered);
    }
}

// A probe reply counts as a device of these families only with the frame mark in byte 11.
TEST(ExchangeOnALine, ProbeIsAnsweredOnlyWithTheMarkInByte11) {
    const struct Case {
        // This outcome says only whether bytes came back; the decoded Answered below is the
        // stricter test and can be false when the outcome is Answered.
        ExchangeOutcome outcome;
        Bytes reply;
        bool answered;
    } cases[] = {
        {ExchangeOutcome::Answered, {0x8D, 0x1F, 0, 0x77, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0xF7}, true},
        {ExchangeOutcome::Answered, {0x8D, 0x1F, 0, 0x77, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0xF7}, false},
        {ExchangeOutcome::Answered, {0x8D, 0x1F, 0, 0x77}, false},  // too short to hold byte 11
        {ExchangeOutcome::NoReply, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reply));
        EXPECT_EQ(DecodedAnswer(SendResult{c.outcome, c.reply}, ask::Probe(0, 0)).Value.Answered, c.answered);
    }
}

}  // namespace
}  // namespace sonvela
