#include "link_windows/discovery.h"

#include "link/commands.h"
#include "link/device_text.h"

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
        link.LinkId = 255;
    }
}

void TakeFoundSlot(Shared& s, int16_t slot, int16_t linkId, bool viaTcp) {
    s.LastDevSlot = slot;
    LinkRec& link = s.LinkState[static_cast<std::size_t>(slot)];
    link.InUse = kTrue;
    link.Connected = kTrue;
    link.EditorOpen = kFalse;
    link.ViaTcp = viaTcp ? 1 : 0;
    link.LinkId = linkId;
}

bool ReadDeviceName(Shared& s, int16_t slot, const AskDevice& ask) {
    constexpr uint8_t kNameLength = 16;
    std::string& name = s.DevName[static_cast<std::size_t>(slot)];
    name.clear();
    const SendResult read = ask(req::ReadMemBlock(0, kNameLength));
    if (!read.Answered()) return false;
    name = NameFromReply(read.Reply);
    return true;
}

}  // namespace sonvela
