#include "editor/editor_controls.h"

#include "editor/family_editors.h"
#include "shell/state.h"

namespace sonvela {

const EditorControls* FoundEditorControls(const Shared& s, int16_t slot) {
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return nullptr;
    const FamilyEditors* editors = EditorsOf(s, slot);
    return editors != nullptr ? editors->Found(slot) : nullptr;
}

}  // namespace sonvela
