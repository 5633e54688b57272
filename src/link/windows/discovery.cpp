/*
 * Closes a discovery window and reports how the search ended, and resets the per-slot arrays
 * before a search.
 */
#include "link/windows/discovery.h"

namespace sonvela {

void EndDiscovery(ui::Form& window, const DiscoveryHooks& hooks, ConnectOutcome outcome) {
    window.Unload();
    if (outcome == ConnectOutcome::DeviceList && hooks.ShowDeviceList) hooks.ShowDeviceList();
    if (hooks.Finished) hooks.Finished(outcome);
}

void ClearSlots(Shared& s, bool usb) {
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        s.DevOffline[slot] = kTrue;
        s.DevDataValid[slot] = kFalse;
        LinkRec& link = s.LinkState[slot];
        link.InUse = kFalse;
        link.Connected = kFalse;
        link.EditorOpen = kFalse;
        if (usb) link.ViaTcp = 0;
        // The value 255 marks a slot that has no link id.
        link.LinkId = 255;
    }
}

}  // namespace sonvela
