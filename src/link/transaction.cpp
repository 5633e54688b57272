#include "link/transaction.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/device_text.h"
#include "link/frames.h"
#include "shell/tables.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

constexpr int32_t kQuietTimeoutMs = 3000;
constexpr int32_t kProbeTimeoutMs = 400;

// Raised inside an exchange for what the transport cannot report itself (a missing transport
// object, a block too long for TxData); it takes the same road as a missing reply.
struct ExchangeError : std::exception {
    const char* what() const noexcept override { return "exchange error"; }
};

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < static_cast<int16_t>(kSlots); }

// Device type as a table index; DevType only ever holds 0..3, but never index past the tables.
size_t TypeIndex(int16_t type) { return static_cast<size_t>(std::clamp<int16_t>(type, 0, 3)); }

bool Suppressed(const Shared& s, int16_t slot) {
    return s.DemoMode == kTrue || s.LinkEnabled == kFalse || s.EditorBusy == kTrue ||
           s.LinkState[slot].Connected == kFalse;
}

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

enum class Sent { Ok, PortNotOpened };

// Writes one frame to the medium LinkMode selects, opening the serial port when needed.
Sent Transmit(Shared& s, int16_t slot, std::span<const uint8_t> frame) {
    if (s.LinkMode == 1) {
        Tcp(s).TcpSend(slot, frame);
        return Sent::Ok;
    }
    if (!EnsureSerialOpen(s, s.DevType[slot])) return Sent::PortNotOpened;
    Usb(s).SerialWrite(frame);
    return Sent::Ok;
}

bool Receive(Shared& s, int16_t slot, std::span<uint8_t> buf, int32_t timeoutMs) {
    const int rc = s.LinkMode == 1 ? Tcp(s).TcpReceive(slot, buf, timeoutMs)
                                   : Usb(s).SerialRead(buf, timeoutMs);
    return rc == transport::kTransportOk;
}

void CloseLink(Shared& s, int16_t slot) {
    if (s.LinkMode != 0) {
        if (s.TcpLink && s.TcpLink->TcpIsConnected(slot)) s.TcpLink->TcpDisconnect(slot);
    } else {
        if (s.UsbLink && s.UsbLink->SerialIsOpen()) s.UsbLink->SerialClose();
    }
}

// A missing reply while the editors' off-line handling is armed: the slot goes off-line.
// Connected is cleared before the message box so that link supervision leaves the slot alone
// while the box is up; LinkIdle stays 0 until the caller's guard ends.
void MarkOffline(Shared& s, int16_t slot) {
    s.LinkState[slot].Connected = kFalse;
    if (s.Windows) {
        s.Windows->MsgBox(kOfflineText, MsgButtons::Ok, MsgIcon::Exclamation, kOfflineTitle);
        s.Windows->SetDeviceListRow(slot, OfflineRowText(s, slot));
    }
    s.DevDataValid[slot] = kFalse;
    s.DevOffline[slot] = kTrue;
    // DevOffline is already set, so the editor closes without asking.
    if (s.LinkState[slot].EditorOpen != 0 && s.Windows) s.Windows->CloseEditor(slot);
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

} // namespace

bool SendCommand(Shared& s, int16_t slot, uint8_t code, uint8_t p1, uint8_t p2, uint8_t p3,
                 uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8) {
    if (!ValidSlot(slot)) return true;
    if (Suppressed(s, slot)) {
        s.LastOutcome[slot] = ExchangeOutcome::Suppressed;
        return false;
    }

    // Back to -1 on every way out; the meter poll waits for it.
    FlagGuard<int16_t> idle(s.LinkIdle, kFalse, kTrue);
    try {
        CommandParams p{p1, p2, p3, p4, p5, p6, p7, p8};
        if (code == CmdHello) p[7] = static_cast<uint8_t>(s.LinkMode);
        const auto frame = BuildRequest(s, code, p);

        if (Transmit(s, slot, frame) == Sent::PortNotOpened) {
            s.LastOutcome[slot] = ExchangeOutcome::PortNotOpened;
            return true;
        }

        const ReplyRule reply = ReplyFor(code, p3, s.DevType[slot]);
        if (!reply.Expected) {
            s.LastOutcome[slot] = ExchangeOutcome::SentNoReply;
            return false;
        }

        std::vector<uint8_t> buf(static_cast<size_t>(reply.Length));
        if (Receive(s, slot, buf, reply.TimeoutMs)) {
            std::copy(buf.begin(), buf.end(), s.RxBuf.begin());
            if (code == CmdHello && s.RxBuf[8] <= 3) s.DevType[slot] = s.RxBuf[8];
            s.LastOutcome[slot] = ExchangeOutcome::Answered;
            return false;
        }
    } catch (const std::exception&) {
        // Same road as a missing reply.
    }

    s.LastOutcome[slot] = ExchangeOutcome::NoReply;
    const bool armed = s.OfflineOnError == kTrue;
    if (armed) MarkOffline(s, slot);
    s.LinkIdle = kTrue;
    CloseLink(s, slot);
    return armed;
}

bool SendCommandQuiet(Shared& s, int16_t slot, uint8_t code, uint8_t p1, uint8_t p2, uint8_t p3,
                      uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8) {
    if (!ValidSlot(slot)) return true;
    if (Suppressed(s, slot)) {
        s.LastOutcome[slot] = ExchangeOutcome::Suppressed;
        return false;
    }

    FlagGuard<int16_t> idle(s.LinkIdle, kFalse, kTrue);
    try {
        const auto frame = CommandFrame(code, {p1, p2, p3, p4, p5, p6, p7, p8});
        if (Transmit(s, slot, frame) == Sent::PortNotOpened) {
            s.LastOutcome[slot] = ExchangeOutcome::PortNotOpened;
            return true;
        }
        std::array<uint8_t, CommandFrameLen> buf{};
        if (Receive(s, slot, buf, kQuietTimeoutMs)) {
            std::copy(buf.begin(), buf.end(), s.RxBuf.begin());
            s.LastOutcome[slot] = ExchangeOutcome::Answered;
            return false;
        }
    } catch (const std::exception&) {
    }
    // The caller (link supervision) does its own off-line handling.
    s.LastOutcome[slot] = ExchangeOutcome::NoReply;
    return true;
}

bool ProbeDevice(Shared& s, int16_t id) {
    if (!ValidSlot(id)) return false;
    const int16_t type = s.DevType[id];
    if (type < 0 || type > 3) return false;  // no probe code for an unknown family
    try {
        // Over TCP the device id byte is 0; the connection index already picks the device.
        const auto frame =
            CommandFrame(ProbeCmd[type], {}, s.LinkMode == 1 ? 0 : static_cast<uint8_t>(id));
        std::array<uint8_t, CommandFrameLen> buf{};
        if (Transmit(s, id, frame) == Sent::PortNotOpened) return false;
        if (!Receive(s, id, buf, kProbeTimeoutMs)) return false;
        std::copy(buf.begin(), buf.end(), s.RxBuf.begin());
        return s.RxBuf[11] == FrameMark;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace sonvela
