#include "link/exchange.h"

#include <exception>
#include <span>
#include <string>
#include <vector>

#include "shell/device_types.h"
#include "shell/tables.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

// Raised inside an exchange for what the transport cannot report itself (a reply length no request
// has); it takes the same road as a missing reply.
struct ExchangeError : std::exception {
    const char* what() const noexcept override { return "exchange error"; }
};

// Where the serial port is opened when it is closed; an open port keeps the rate it was opened with.
transport::LineSettings SerialLine(const Shared& s, int16_t type) {
    return {"COM" + std::to_string(s.InitCfg.ComPort), TypeRow(type).BaudRate};
}

}  // namespace

transport::DeviceLink* SlotLink(Shared& s, SlotId slot) {
    // The one place a line is chosen by the medium; everything after works on the line it gives.
    if (s.Session.LinkMode == 1) return s.TcpLink ? s.TcpLink->Connection(slot.Number()) : nullptr;
    return s.UsbLink.get();
}

SendResult ExchangeFrame(transport::DeviceLink& link, const transport::LineSettings& line,
                         std::span<const uint8_t> frame, const ReplyRule& reply) {
    try {
        if (link.EnsureOpen(line) != transport::kTransportOk) return {ExchangeOutcome::PortNotOpened, {}};
        // Stale input that cannot be dropped shows in the reply below; a frame that did not go out
        // fails here, also where no reply is awaited.
        link.DropStaleInput();
        if (link.Send(frame) != transport::kTransportOk) return {ExchangeOutcome::NoReply, {}};
        if (!reply.Expected) return {ExchangeOutcome::SentNoReply, {}};
        if (reply.Length < 0 || reply.Length > kMaxReplyLen) throw ExchangeError{};
        std::vector<uint8_t> buf(static_cast<size_t>(reply.Length));
        if (link.Read(buf, reply.TimeoutMs) != transport::kTransportOk) return {ExchangeOutcome::NoReply, {}};
        return {ExchangeOutcome::Answered, std::move(buf)};
    } catch (const std::exception&) {
        return {ExchangeOutcome::NoReply, {}};  // same road as a missing reply
    }
}

SendResult ExchangeFrame(Shared& s, SlotId slot, std::span<const uint8_t> frame, const ReplyRule& reply) {
    transport::DeviceLink* link = SlotLink(s, slot);
    if (!link) return {ExchangeOutcome::NoReply, {}};  // no transport: the missing reply's road
    return ExchangeFrame(*link, SerialLine(s, s.Slot(slot).DevType), frame, reply);
}

int OpenSlotLink(Shared& s, SlotId slot) {
    transport::DeviceLink* link = SlotLink(s, slot);
    if (!link) return transport::kNotOpen;
    return link->EnsureOpen(SerialLine(s, s.Slot(slot).DevType));
}

void CloseSlotLink(Shared& s, SlotId slot) {
    transport::DeviceLink* link = SlotLink(s, slot);
    if (link && link->IsOpen()) link->Close();
}

}  // namespace sonvela
