#include "link/exchange.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "link/device_text.h"
#include "shell/tables.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

// Raised inside an exchange for what the transport cannot report itself (a missing transport
// object, a block too long for TxData); it takes the same road as a missing reply.
struct ExchangeError : std::exception {
    const char* what() const noexcept override { return "exchange error"; }
};

// Device type as a table index; DevType only ever holds 0..3, but never index past the tables.
size_t TypeIndex(int16_t type) { return static_cast<size_t>(std::clamp<int16_t>(type, 0, 3)); }

std::string PortName(const Shared& s) { return "COM" + std::to_string(s.InitCfg.ComPort); }

transport::SerialLink& Usb(Shared& s) {
    if (!s.UsbLink) throw ExchangeError{};
    return *s.UsbLink;
}

transport::TcpLink& Tcp(Shared& s) {
    if (!s.TcpLink) throw ExchangeError{};
    return *s.TcpLink;
}

// Opens the serial port when it is closed; an open port keeps the rate it was opened with.
bool EnsureSerialOpen(Shared& s, int16_t type) {
    auto& usb = Usb(s);
    if (usb.SerialIsOpen()) return true;
    return usb.SerialOpen(PortName(s), BaudRate[TypeIndex(type)]) == transport::kTransportOk;
}

// Writes one frame to the medium LinkMode selects, opening the serial port when needed; false
// when the port would not open.
bool Transmit(Shared& s, int16_t slot, std::span<const uint8_t> frame) {
    if (s.LinkMode == 1) {
        Tcp(s).TcpSend(slot, frame);
        return true;
    }
    if (!EnsureSerialOpen(s, s.DevType[slot])) return false;
    Usb(s).SerialWrite(frame);
    return true;
}

bool Receive(Shared& s, int16_t slot, std::span<uint8_t> buf, int32_t timeoutMs) {
    const int rc = s.LinkMode == 1 ? Tcp(s).TcpReceive(slot, buf, timeoutMs)
                                   : Usb(s).SerialRead(buf, timeoutMs);
    return rc == transport::kTransportOk;
}

std::vector<uint8_t> BuildRequest(const Shared& s, uint8_t code, const CommandParams& p) {
    if (IsBlockWrite(code)) {
        auto frame = BlockFrame(code, p[0], p[1], p[2], s.TxData);
        if (frame.empty()) throw ExchangeError{};  // length beyond TxData
        return frame;
    }
    const auto frame = CommandFrame(code, p);
    return {frame.begin(), frame.end()};
}

}  // namespace

bool RequestSuppressed(const Shared& s, int16_t slot) {
    return s.DemoMode == kTrue || s.LinkEnabled == kFalse || s.EditorBusy == kTrue ||
           s.LinkState[slot].Connected == kFalse;
}

ExchangeOutcome ExchangeFrame(Shared& s, int16_t slot, std::span<const uint8_t> frame, const ReplyRule& reply) {
    try {
        if (!Transmit(s, slot, frame)) return ExchangeOutcome::PortNotOpened;
        if (!reply.Expected) return ExchangeOutcome::SentNoReply;
        std::vector<uint8_t> buf(static_cast<size_t>(reply.Length));
        if (!Receive(s, slot, buf, reply.TimeoutMs)) return ExchangeOutcome::NoReply;
        std::copy(buf.begin(), buf.end(), s.RxBuf.begin());
        return ExchangeOutcome::Answered;
    } catch (const std::exception&) {
        return ExchangeOutcome::NoReply;  // same road as a missing reply
    }
}

ExchangeOutcome ExchangeRequest(Shared& s, int16_t slot, uint8_t code, const CommandParams& p,
                                const ReplyRule& reply) {
    std::vector<uint8_t> frame;
    try {
        frame = BuildRequest(s, code, p);
    } catch (const std::exception&) {
        return ExchangeOutcome::NoReply;
    }
    const ExchangeOutcome outcome = ExchangeFrame(s, slot, frame, reply);
    if (outcome == ExchangeOutcome::Answered && code == CmdHello && s.RxBuf[8] <= 3) s.DevType[slot] = s.RxBuf[8];
    return outcome;
}

ExchangeOutcome ExchangeRequest(Shared& s, int16_t slot, uint8_t code, const CommandParams& p) {
    return ExchangeRequest(s, slot, code, p, ReplyFor(code, p[2], s.DevType[slot]));
}

void MarkSlotOffline(Shared& s, int16_t slot) {
    s.LinkState[slot].Connected = kFalse;
    if (s.Windows) {
        s.Windows->MsgBox(kOfflineText, MsgButtons::Ok, MsgIcon::Exclamation, kOfflineTitle);
        s.Windows->SetDeviceListRow(slot, OfflineRowText(s, slot));
    }
    s.DevDataValid[slot] = kFalse;
    s.DevOffline[slot] = kTrue;
}

void CloseSlotLink(Shared& s, int16_t slot) {
    if (s.LinkMode != 0) {
        if (s.TcpLink && s.TcpLink->TcpIsConnected(slot)) s.TcpLink->TcpDisconnect(slot);
    } else {
        if (s.UsbLink && s.UsbLink->SerialIsOpen()) s.UsbLink->SerialClose();
    }
}

}  // namespace sonvela
