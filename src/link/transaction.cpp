#include "link/transaction.h"

#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr ReplyRule kQuietReply{CommandFrameLen, 3000, true};

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < static_cast<int16_t>(kSlots); }

// A missing reply while the editors' off-line handling is armed: the slot goes off-line and its
// editor closes. LinkIdle stays 0 until the caller's guard ends.
void MarkOffline(Shared& s, int16_t slot) {
    MarkSlotOffline(s, slot);
    // DevOffline is already set, so the editor closes without asking.
    if (s.LinkState[slot].EditorOpen != 0 && s.Windows) s.Windows->CloseEditor(slot);
}

} // namespace

bool SendCommand(Shared& s, int16_t slot, uint8_t code, uint8_t p1, uint8_t p2, uint8_t p3,
                 uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8) {
    if (!ValidSlot(slot)) return true;
    if (RequestSuppressed(s, slot)) {
        s.LastOutcome[slot] = ExchangeOutcome::Suppressed;
        return false;
    }

    // Back to -1 on every way out; the meter poll waits for it.
    FlagGuard<int16_t> idle(s.LinkIdle, kFalse, kTrue);
    CommandParams p{p1, p2, p3, p4, p5, p6, p7, p8};
    if (code == CmdHello) p[7] = static_cast<uint8_t>(s.LinkMode);
    const ExchangeOutcome outcome = ExchangeRequest(s, slot, code, p).Outcome;
    s.LastOutcome[slot] = outcome;
    if (outcome != ExchangeOutcome::NoReply) return outcome == ExchangeOutcome::PortNotOpened;

    const bool armed = s.OfflineOnError == kTrue;
    if (armed) MarkOffline(s, slot);
    s.LinkIdle = kTrue;
    CloseSlotLink(s, slot);
    return armed;
}

bool SendCommandQuiet(Shared& s, int16_t slot, uint8_t code, uint8_t p1, uint8_t p2, uint8_t p3,
                      uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8) {
    if (!ValidSlot(slot)) return true;
    if (RequestSuppressed(s, slot)) {
        s.LastOutcome[slot] = ExchangeOutcome::Suppressed;
        return false;
    }

    FlagGuard<int16_t> idle(s.LinkIdle, kFalse, kTrue);
    const auto frame = CommandFrame(code, {p1, p2, p3, p4, p5, p6, p7, p8});
    const ExchangeOutcome outcome = ExchangeFrame(s, slot, frame, kQuietReply).Outcome;
    // The caller (link supervision) does its own off-line handling.
    s.LastOutcome[slot] = outcome;
    return outcome != ExchangeOutcome::Answered;
}

bool ProbeDevice(Shared& s, int16_t id) {
    if (!ValidSlot(id)) return false;
    const int16_t type = s.DevType[id];
    if (!IsDeviceType(type)) return false;  // no probe code for an unknown family
    // Over TCP the device id byte is 0; the connection index already picks the device.
    const auto frame = CommandFrame(TypeRow(type).ProbeCmd, {}, s.LinkMode == 1 ? 0 : static_cast<uint8_t>(id));
    return ProbeAnswered(ExchangeFrame(s, id, frame, kProbeReply));
}

} // namespace sonvela
