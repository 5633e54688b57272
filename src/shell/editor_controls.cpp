/*
 * Looks up a slot's window controls in its device family's registry; the other functions build on
 * that lookup.
 */
#include "shell/editor_controls.h"

#include "shell/device_types.h"
#include "shell/model_change.h"
#include "shell/state.h"

namespace sonvela {

const EditorControls* FoundEditorControls(const Shared& s, int16_t slot) {
    // A slot of -1 stops here, before TypeOf is given it.
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return nullptr;
    const EditorRegistry* registry = TypeOf(s, slot).Is860R ? s.Registry860R : s.StdRegistry;
    return registry != nullptr ? registry->Found(slot) : nullptr;
}

void TellEditor(Shared& s, int16_t slot, const ModelChange& change) {
    // Found controls also prove the registry non-null for the call below.
    if (FoundEditorControls(s, slot) == nullptr) return;
    (TypeOf(s, slot).Is860R ? s.Registry860R : s.StdRegistry)->Render(slot, change);
}

bool EditorLoaded(const Shared& s, int16_t slot) {
    const EditorControls* c = FoundEditorControls(s, slot);
    // A window made but not loaded gives false.
    return c != nullptr && c->Window.Loaded();
}

}  // namespace sonvela
