#include "shell/editor_registry.h"

#include "shell/device_types.h"
#include "shell/model_change.h"
#include "shell/state.h"

namespace sonvela {

namespace {

// The registry of the slot's family; nullptr for a slot outside 0..32 or a program without one.
EditorRegistry* RegistryOf(const Shared& s, int16_t slot) {
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return nullptr;
    return s.*TypeOf(s, slot).Family.editors;
}

}  // namespace

void TellEditor(Shared& s, int16_t slot, const ModelChange& change) {
    EditorRegistry* registry = RegistryOf(s, slot);
    if (registry != nullptr && registry->Made(slot)) registry->Render(slot, change);
}

bool EditorLoaded(const Shared& s, int16_t slot) {
    const EditorRegistry* registry = RegistryOf(s, slot);
    return registry != nullptr && registry->Loaded(slot);
}

}  // namespace sonvela
