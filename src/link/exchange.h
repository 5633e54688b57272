#pragma once
// The exchange every transaction is built on: the request gate, one request and its reply over
// the slot's medium, and the off-line marking of a device that stopped answering. What a missing
// reply leads to (message or not, link and editor closed or not) is each transaction's own policy.

#include <cstdint>
#include <span>
#include <vector>

#include "link/commands.h"
#include "link/frames.h"
#include "link/requests.h"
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
    // Reply byte k, 0 where the reply is shorter (or absent).
    uint8_t At(size_t k) const { return k < Reply.size() ? Reply[k] : 0; }
};

// The exchange's own name for it.
using ExchangeResult = SendResult;

// The line `slot`'s device is reached by, for the medium chosen in the connection dialog: the slot's
// TCP connection over TCP/IP (LinkMode 1), else the USB serial port. Null when that transport does not
// exist.
transport::DeviceLink* SlotLink(Shared& s, int16_t slot);

// Writes `frame` as it is to `link` (opened with `line` when it is a closed serial port) and reads the
// reply `reply` asks for; the outcomes of ExchangeRequest. Every exchange of the program ends here,
// also those of TCP/IP discovery on its own connections.
ExchangeResult ExchangeFrame(transport::DeviceLink& link, const transport::LineSettings& line,
                             std::span<const uint8_t> frame, const ReplyRule& reply);

// The same on the slot's line; the serial port opens at the rate of the slot's DevType.
ExchangeResult ExchangeFrame(Shared& s, int16_t slot, std::span<const uint8_t> frame, const ReplyRule& reply);

// Opens the slot's line when it is closed, as an exchange would: the serial port of InitCfg at the
// rate of the slot's DevType (a TCP connection is only made by connecting, so it is left as it is).
// A TransportResult, 0 = open.
int OpenSlotLink(Shared& s, int16_t slot);

// The identification probe's reply: 13 bytes within 400 ms.
inline constexpr ReplyRule kProbeReply{CommandFrameLen, 400, true};

// A probe was answered by a device of these families: a reply whose byte 11 is the frame mark.
bool ProbeAnswered(const ExchangeResult& probe);

// Writes the frame of `r` to the slot's line (the serial port is opened when it is closed) and reads
// the reply `reply` asks for (by default the one of its code, ReplyFor) into the result.
// Leftover input is dropped before each request, so a late reply never passes for this one. After a
// CmdHello reply a known type in its byte 8 becomes the slot's DevType. Answered, SentNoReply (nothing
// to wait for), PortNotOpened or NoReply (no full reply in time, the frame not written, a transport
// fault, a block beyond MaxBlockLen). No flag, no message.
ExchangeResult ExchangeRequest(Shared& s, int16_t slot, const Request& r, const ReplyRule& reply);
ExchangeResult ExchangeRequest(Shared& s, int16_t slot, const Request& r);

// Closes the slot's line (its TCP connection or the serial port) when it is up.
void CloseSlotLink(Shared& s, int16_t slot);

}  // namespace sonvela
