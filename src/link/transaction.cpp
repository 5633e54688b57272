#include "link/transaction.h"

#include <algorithm>

#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "shell/device_notices.h"
#include "shell/device_types.h"
#include "shell/tables.h"
#include "shell/window_hooks.h"

namespace sonvela {

ExchangeOutcome RequestGate(const Shared& s, SlotId slot) {
    if (s.Session.DemoMode) return ExchangeOutcome::Suppressed;
    if (!s.LinkEnabled || !s.Slot(slot).LinkState.Connected) return ExchangeOutcome::Refused;
    return ExchangeOutcome::None;
}

namespace {

void Tell(Shared& s, const Shared::PendingOffline& p) {
    TellDeviceLost(s, p.Slot, p.CloseEditor ? LostReason::NoReply : LostReason::NoReplyEditorStays);
}

} // namespace

void TakeSlotOffline(Shared& s, SlotId slot, bool closeEditor) {
    DeviceSlot& d = s.Slot(slot);
    // Connected first: link supervision leaves the slot alone while its message is up.
    d.LinkState.Connected = false;
    d.DevDataValid = false;
    d.DevOffline = true;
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

void TakeSlotOfflineNow(Shared& s, SlotId slot) {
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

uint8_t HelloLinkByte(const Shared& s) { return static_cast<uint8_t>(s.Session.LinkMode); }

Answer<HelloReply> SendHello(Shared& s, SlotId slot, bool closeEditor) {
    return SendCommand(s, slot, ask::Hello(HelloLinkByte(s)), closeEditor);
}

void detail::FoundSilent(Shared& s, SlotId slot, OnSilence silent) {
    switch (silent) {
    case OnSilence::CloseEditor:
    case OnSilence::KeepEditor:
        if (s.OfflineOnError) TakeSlotOffline(s, slot, silent == OnSilence::CloseEditor);
        CloseSlotLink(s, slot);
        return;
    case OnSilence::TellNow:
        TakeSlotOfflineNow(s, slot);
        return;
    case OnSilence::Nothing:
        return;
    }
}

SendResult SendCommand(Shared& s, SlotId slot, const Request& r, bool closeEditor) {
    // The caller's p8 gives way to the link kind.
    if (r.Code == CmdHello) return SendHello(s, slot, closeEditor);
    return SendCommand(s, slot, ask::Plain(r, TypeOf(s, slot).Type), closeEditor);
}

SendResult SendCommandOfflineNow(Shared& s, SlotId slot, const Request& r) {
    return Transact(s, slot, ask::Plain(r, TypeOf(s, slot).Type), OnSilence::TellNow);
}

SendResult SendCommandQuiet(Shared& s, SlotId slot, const Request& r) {
    return Transact(s, slot, ask::Quiet(r), OnSilence::Nothing);
}

bool ProbeDevice(Shared& s, SlotId slot, uint8_t* type) {
    const int16_t devType = s.Slot(slot).DevType;
    if (!IsDeviceType(devType)) return false;  // no probe code for an unknown family
    // Over TCP the device id byte is 0; the connection index already picks the device.
    const Answer<ProbeReply> probe = Exchange(s, slot, ask::Probe(devType, s.Session.LinkMode == 1 ? 0 : static_cast<uint8_t>(slot.Number())));
    if (!probe.Value.Answered) return false;
    if (type) *type = probe.Value.TypeByte;
    return true;
}

} // namespace sonvela
