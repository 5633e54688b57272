/*
 * Joins a slot's caption text from the shared state, changing nothing there.
 */
#include "shell/editor_caption.h"

#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

std::string EditorCaption(const Shared& s, SlotId slot, std::string_view loaded, std::string_view name) {
    const std::string text = std::string(TypeOf(s, slot).ModelName) + std::string(loaded) + std::string(name);
    // Any LinkMode other than 0 gets the IP form.
    return s.Session.LinkMode == 0 ? "USB " + text : "IP:" + s.Slot(slot).LinkState.IpAddress + " " + text;
}

}  // namespace sonvela
