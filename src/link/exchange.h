#pragma once
// The exchange every transaction is built on: the request gate, one request and its reply over
// the slot's medium, and the off-line marking of a device that stopped answering. What a missing
// reply leads to (message or not, link and editor closed or not) is each transaction's own policy.

#include <cstdint>
#include <span>
#include <vector>

#include "link/commands.h"
#include "link/frames.h"
#include "shell/state.h"

#include "transport/device_link.h"

namespace sonvela {

// How one exchange ended, and the reply when one came: exactly the bytes just written to the front
// of RxBuf (empty unless Outcome is Answered).
struct ExchangeResult {
    ExchangeOutcome Outcome = ExchangeOutcome::None;
    std::vector<uint8_t> Reply;
};

// The line `slot`'s device is reached by, for the medium chosen in the connection dialog: the slot's
// TCP connection over TCP/IP (LinkMode 1), else the USB serial port. Null when that transport does not
// exist.
transport::DeviceLink* SlotLink(Shared& s, int16_t slot);

// Nothing may be sent to `slot`: demo mode, link disabled, an editor refresh running, or the slot
// not connected.
bool RequestSuppressed(const Shared& s, int16_t slot);

// Writes `frame` as it is to `link` (opened with `line` when it is a closed serial port) and reads the
// reply `reply` asks for into RxBuf; the outcomes of ExchangeRequest. Every exchange of the program
// ends here, also those of TCP/IP discovery on its own connections.
ExchangeResult ExchangeFrame(Shared& s, transport::DeviceLink& link, const transport::LineSettings& line,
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

// Writes the request of `code` to the slot's line (a block frame carrying TxData for the block
// writes, else a command frame; the serial port is opened when it is closed) and reads the reply
// `reply` asks for into RxBuf. Leftover input is dropped before each request, so a late reply never
// passes for this one. After a CmdHello reply a type 0..3 in RxBuf 8 becomes
// the slot's DevType. Answered, SentNoReply (nothing to wait for), PortNotOpened or NoReply (no full
// reply in time, or a transport fault); RxBuf changes only when answered. No flag, no message.
ExchangeResult ExchangeRequest(Shared& s, int16_t slot, uint8_t code, const CommandParams& p,
                               const ReplyRule& reply);

// The same with the reply rule of the code (ReplyFor).
ExchangeResult ExchangeRequest(Shared& s, int16_t slot, uint8_t code, const CommandParams& p);

// A device stopped answering: Connected := 0 (before the message, so that link supervision leaves
// the slot alone while it is up), the message "Communication problem", the device list's off-line
// row, DevDataValid := 0 and DevOffline := -1. Neither the link nor the editor is touched.
void MarkSlotOffline(Shared& s, int16_t slot);

// Closes the slot's line (its TCP connection or the serial port) when it is up.
void CloseSlotLink(Shared& s, int16_t slot);

}  // namespace sonvela
