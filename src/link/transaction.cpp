#include "link/transaction.h"

#include <algorithm>

#include "link/commands.h"
#include "link/device_text.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "shell/device_types.h"
#include "shell/tables.h"
#include "shell/window_hooks.h"

namespace sonvela {
namespace {

constexpr ReplyRule kQuietReply{CommandFrameLen, 3000, true};

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < static_cast<int16_t>(kSlots); }

} // namespace

ExchangeOutcome RequestGate(const Shared& s, int16_t slot) {
    if (!ValidSlot(slot)) return ExchangeOutcome::Refused;
    if (s.DemoMode) return ExchangeOutcome::Suppressed;
    if (!s.LinkEnabled || !s.Slots[slot].LinkState.Connected) return ExchangeOutcome::Refused;
    return ExchangeOutcome::None;
}

namespace {

void Tell(Shared& s, const Shared::PendingOffline& p) {
    if (s.Windows) {
        s.Windows->MsgBox(kOfflineText, MsgButtons::Ok, MsgIcon::Exclamation, kOfflineTitle);
        s.Windows->SetDeviceListRow(p.Slot, OfflineRowText(s, p.Slot));
    }
    if (!s.Slots[p.Slot].LinkState.EditorOpen || !s.Slots[p.Slot].DevOffline || !s.Windows) return;
    // DevOffline is set, so the editor closes without asking; one that stays open takes no edits
    // until the device list reconnects the device.
    if (p.CloseEditor)
        s.Windows->CloseEditor(p.Slot);
    else
        s.Windows->ShowEditorOffline(p.Slot, true);
}

} // namespace

void TakeSlotOffline(Shared& s, int16_t slot, bool closeEditor) {
    if (!ValidSlot(slot)) return;
    // Connected first: link supervision leaves the slot alone while its message is up.
    s.Slots[slot].LinkState.Connected = false;
    s.Slots[slot].DevDataValid = false;
    s.Slots[slot].DevOffline = true;
    auto same = std::find_if(s.OfflinePending.begin(), s.OfflinePending.end(),
                             [&](const Shared::PendingOffline& p) { return p.Slot == slot; });
    if (same != s.OfflinePending.end())
        same->CloseEditor = same->CloseEditor || closeEditor;
    else
        s.OfflinePending.push_back({slot, closeEditor});
    if (s.DeviceWorkDepth == 0) DecideOfflineSlots(s);
}

void DecideOfflineSlots(Shared& s) {
    // Taken out first: a message box runs events, whose work may find further silent devices.
    while (!s.OfflinePending.empty()) {
        const Shared::PendingOffline p = s.OfflinePending.front();
        s.OfflinePending.erase(s.OfflinePending.begin());
        Tell(s, p);
    }
}

void TakeSlotOfflineNow(Shared& s, int16_t slot) {
    TakeSlotOffline(s, slot, false);
    auto same = std::find_if(s.OfflinePending.begin(), s.OfflinePending.end(),
                             [&](const Shared::PendingOffline& p) { return p.Slot == slot; });
    // A closing decision taken earlier in the same work waits for its end.
    if (same == s.OfflinePending.end() || same->CloseEditor) return;
    const Shared::PendingOffline p = *same;
    s.OfflinePending.erase(same);
    Tell(s, p);
}

void DeviceWork::Decide() {
    if (s_.DeviceWorkDepth == 1) DecideOfflineSlots(s_);
}

SendResult SendCommand(Shared& s, int16_t slot, const Request& r, bool closeEditor) {
    if (const ExchangeOutcome gate = RequestGate(s, slot); gate != ExchangeOutcome::None) return {gate, {}};

    // Back on every way out; the meter poll waits for it.
    const FlagGuard<bool> idle(s.LinkIdle, false);
    Request request = r;
    if (request.Code == CmdHello) request.P[7] = static_cast<uint8_t>(s.LinkMode);
    SendResult result = ExchangeRequest(s, slot, request);
    if (result.Outcome != ExchangeOutcome::NoReply) return result;

    if (s.OfflineOnError) TakeSlotOffline(s, slot, closeEditor);
    CloseSlotLink(s, slot);
    return result;
}

SendResult SendCommandQuiet(Shared& s, int16_t slot, const Request& r) {
    if (const ExchangeOutcome gate = RequestGate(s, slot); gate != ExchangeOutcome::None) return {gate, {}};

    const FlagGuard<bool> idle(s.LinkIdle, false);
    const auto frame = CommandFrame(r.Code, r.P);
    // The caller (link supervision) does its own off-line handling.
    return ExchangeFrame(s, slot, frame, kQuietReply);
}

bool ProbeDevice(Shared& s, int16_t id, uint8_t* type) {
    if (!ValidSlot(id)) return false;
    const int16_t devType = s.Slots[id].DevType;
    if (!IsDeviceType(devType)) return false;  // no probe code for an unknown family
    // Over TCP the device id byte is 0; the connection index already picks the device.
    const auto frame = CommandFrame(TypeRow(devType).ProbeCmd, {}, s.LinkMode == 1 ? 0 : static_cast<uint8_t>(id));
    const ExchangeResult probe = ExchangeFrame(s, id, frame, kProbeReply);
    if (!ProbeAnswered(probe)) return false;
    if (type) *type = probe.Reply[8];
    return true;
}

} // namespace sonvela
