#include "commands/page_buttons.h"

#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

void CenterName6(std::string& name, int16_t /*ch*/) {
    if (name.size() >= 6) return;
    const size_t pad = 6 - name.size();
    const size_t left = (pad + 1) / 2;
    name = std::string(left, ' ') + name + std::string(pad - left, ' ');
}

void CenterChannelNames(Shared& s, SlotId slot) {
    auto& names = s.Slot(slot).ChannelName;
    auto& tabNames = s.Slot(slot).TabName;
    for (int16_t ch = 0; ch < TypeOf(s, slot).Family.channels; ++ch) {
        CenterName6(names[static_cast<size_t>(ch)], ch);
        tabNames[static_cast<size_t>(ch)] = names[static_cast<size_t>(ch)];
    }
}

}  // namespace sonvela
