#pragma once
// The exchange every request to a device goes through: one request and its reply over a line, the
// reply read by the length and time-out its Ask carries and handed back decoded. No gate, no flag,
// no message: the request gate, the LinkIdle interlock and what a missing reply leads to (message
// or not, link and editor closed or not) are the policy of each transaction built on it.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "link/asks.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/requests.h"
#include "shell/slot.h"
#include "shell/state.h"

#include "transport/device_link.h"

namespace sonvela {

// How one request ended, and the reply when one came. Callers decide from this value alone.
struct [[nodiscard]] SendResult {
    ExchangeOutcome Outcome = ExchangeOutcome::None;
    std::vector<uint8_t> Reply;  // the whole reply when Outcome is Answered, else empty

    // What the editor shows may stand: the device took the request, or nothing was meant to go out
    // (demo mode, nothing to send).
    bool Applied() const {
        return Outcome == ExchangeOutcome::Answered || Outcome == ExchangeOutcome::SentNoReply ||
               Outcome == ExchangeOutcome::Suppressed;
    }
    bool Failed() const { return !Applied(); }
    bool Answered() const { return Outcome == ExchangeOutcome::Answered; }
    // The device was found silent, or its serial port would not open.
    bool Lost() const { return Outcome == ExchangeOutcome::NoReply || Outcome == ExchangeOutcome::PortNotOpened; }
};

// How an Ask ended, with its decoded reply; Value is the decode's default unless Answered.
template <class Decoded>
struct [[nodiscard]] Answer : SendResult {
    Decoded Value{};
};

// The line `slot`'s device is reached by, for the medium chosen in the connection dialog: the slot's
// TCP connection over TCP/IP (LinkMode 1), else the USB serial port. Null when that transport does not
// exist.
transport::DeviceLink* SlotLink(Shared& s, SlotId slot);

// Opens the slot's line when it is closed, as an exchange would: the serial port of InitCfg at the
// rate of the slot's DevType (a TCP connection is only made by connecting, so it is left as it is).
// A TransportResult, 0 = open.
int OpenSlotLink(Shared& s, SlotId slot);

// Closes the slot's line (its TCP connection or the serial port) when it is up.
void CloseSlotLink(Shared& s, SlotId slot);

// The byte level under Exchange, which alone calls it: writes `frame` to `link` (opened with `line`
// when it is a closed serial port) and reads the reply `reply` asks for. Leftover input is dropped
// first, so a late reply never passes for this one.
SendResult ExchangeFrame(transport::DeviceLink& link, const transport::LineSettings& line,
                         std::span<const uint8_t> frame, const ReplyRule& reply);
// The same on the slot's line; the serial port opens at the rate of the slot's DevType.
SendResult ExchangeFrame(Shared& s, SlotId slot, std::span<const uint8_t> frame, const ReplyRule& reply);

// `result` with its reply decoded by `ask`; the decode's default unless it was answered.
template <class Decoded>
Answer<Decoded> DecodedAnswer(SendResult result, const Ask<Decoded>& ask) {
    Answer<Decoded> a{std::move(result)};
    if (a.Answered() && ask.Decode) a.Value = ask.Decode(a.Reply);
    return a;
}

namespace detail {
// A request that has no frame (a block beyond MaxBlockLen) sends nothing and fails as a missing reply.
template <class Decoded, class Line>
Answer<Decoded> Run(const Ask<Decoded>& ask, const Line& exchangeFrame) {
    const std::vector<uint8_t> frame = FrameOf(ask);
    return DecodedAnswer(frame.empty() ? SendResult{ExchangeOutcome::NoReply, {}} : exchangeFrame(frame), ask);
}
}  // namespace detail

// The exchange: writes the frame of `ask`, reads the reply it asks for and decodes it. Answered,
// SentNoReply (nothing to wait for), PortNotOpened or NoReply (no full reply in time, the frame not
// written, a transport fault, a block beyond MaxBlockLen). No flag, no message. Every request to a
// device goes through it: on a line handed to it (TCP/IP discovery's own connections) ...
template <class Decoded>
Answer<Decoded> Exchange(transport::DeviceLink& link, const transport::LineSettings& line, const Ask<Decoded>& ask) {
    return detail::Run(ask, [&](std::span<const uint8_t> frame) { return ExchangeFrame(link, line, frame, ask.Reply); });
}

// ... or on the slot's line.
template <class Decoded>
Answer<Decoded> Exchange(Shared& s, SlotId slot, const Ask<Decoded>& ask) {
    return detail::Run(ask, [&](std::span<const uint8_t> frame) { return ExchangeFrame(s, slot, frame, ask.Reply); });
}

}  // namespace sonvela
