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

namespace sonvela::transport {
class DeviceLink;
}  // namespace sonvela::transport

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

// Writes `frame` as it is to the slot's line and reads the reply `reply` asks for into RxBuf; the
// outcomes of ExchangeRequest.
ExchangeResult ExchangeFrame(Shared& s, int16_t slot, std::span<const uint8_t> frame, const ReplyRule& reply);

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
