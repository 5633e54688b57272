#include "shell/device_notices.h"

#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

std::string DeviceRowText(const Shared& s, SlotId slot, std::string_view name, bool online) {
    const std::string state = online ? " - On-line" : " - Off-line";
    if (s.Session.LinkMode == 0) return "USB - " + std::string(name) + state;
    return "IP:" + s.Slot(slot).LinkState.IpAddress + " - " + std::string(name) + state;
}

std::string OfflineRowText(const Shared& s, SlotId slot) {
    return DeviceRowText(s, slot, TypeOf(s, slot).ModelName, false);
}

void TellDeviceLost(Shared& s, SlotId slot, LostReason why) {
    if (s.Windows == nullptr) return;
    s.Windows->MsgBox(why == LostReason::Disconnected ? kDisconnectedText : kOfflineText, MsgButtons::Ok,
                      MsgIcon::Exclamation, kOfflineTitle);
    s.Windows->SetDeviceListRow(slot, OfflineRowText(s, slot));
    // The box ran events: the device may be back, or its editor closed, by now.
    const DeviceSlot& d = s.Slot(slot);
    if (why == LostReason::Disconnected || !d.LinkState.EditorOpen || !d.DevOffline) return;
    // DevOffline is set, so the editor closes without asking.
    if (why == LostReason::NoReply)
        s.Windows->CloseEditor(slot);
    else
        s.Windows->ShowEditorOffline(slot, true);
}

}  // namespace sonvela
