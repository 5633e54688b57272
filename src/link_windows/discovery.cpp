/*
 * Keeps the slot table in step with a search: ClearSlots empties it, TakeFoundSlot enters one
 * device, and EndDiscovery closes the window and passes the outcome on.
 */
#include "link_windows/discovery.h"


namespace sonvela {

void EndDiscovery(ui::Form& window, const DiscoveryHooks& hooks, ConnectOutcome outcome) {
    window.Unload();
    if (outcome == ConnectOutcome::DeviceList && hooks.ShowDeviceList) hooks.ShowDeviceList();
    if (hooks.Finished) hooks.Finished(outcome);
}

void ClearSlots(Shared& s, bool usb) {
    for (const SlotId slot : kAllSlots) {
        DeviceSlot& device = s.Slot(slot);
        device.DevOffline = true;
        device.DevDataValid = false;
        LinkRec& link = device.LinkState;
        link.InUse = false;
        link.Connected = false;
        link.EditorOpen = false;
        if (usb) link.ViaTcp = 0;
        link.LinkId = std::nullopt;
    }
}

// DevOffline is left true; the discovery windows clear it themselves after asking the device for
// its name.
void TakeFoundSlot(Shared& s, SlotId slot, int16_t linkId, bool viaTcp) {
    s.LastDevSlot = slot;
    LinkRec& link = s.Slot(slot).LinkState;
    link.InUse = true;
    link.Connected = true;
    link.EditorOpen = false;
    link.ViaTcp = viaTcp ? 1 : 0;
    link.LinkId = linkId;
}

}  // namespace sonvela
