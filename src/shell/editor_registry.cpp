#include "shell/editor_registry.h"

#include "shell/device_types.h"
#include "shell/model_change.h"
#include "shell/state.h"

namespace sonvela {

namespace {

// The registry of the slot's family; nullptr in a program without one.
EditorRegistry* RegistryOf(const Shared& s, SlotId slot) { return s.*TypeOf(s, slot).Family.editors; }

}  // namespace

void TellEditor(Shared& s, SlotId slot, const ModelChange& change) {
    if (EditorRegistry* registry = RegistryOf(s, slot)) registry->Render(slot, change);
}

bool EditorLoaded(const Shared& s, SlotId slot) {
    const EditorRegistry* registry = RegistryOf(s, slot);
    return registry != nullptr && registry->Loaded(slot);
}

}  // namespace sonvela
