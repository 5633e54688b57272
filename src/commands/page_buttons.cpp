#include "commands/page_buttons.h"

#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

void CenterName6(std::string& name, ChannelId /*ch*/) {
    if (name.size() >= 6) return;
    const size_t pad = 6 - name.size();
    const size_t left = (pad + 1) / 2;
    name = std::string(left, ' ') + name + std::string(pad - left, ' ');
}

void CenterChannelNames(Shared& s, SlotId slot) {
    auto& names = s.Slot(slot).ChannelName;
    auto& tabNames = s.Slot(slot).TabName;
    for (const ChannelId ch : ChannelsOf(TypeOf(s, slot).Family)) {
        CenterName6(names[ch.Index()], ch);
        tabNames[ch.Index()] = names[ch.Index()];
    }
}

}  // namespace sonvela
