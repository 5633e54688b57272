#include "editor/editor_controls.h"

#include "editor/family_editors.h"

namespace sonvela {

// A number outside 0..32 finds no window: the registry's Find makes nothing of it.
const EditorControls* FoundEditorControls(const Shared& s, SlotId slot) {
    const FamilyEditors* editors = EditorsOf(s, slot);
    return editors != nullptr ? editors->Found(slot) : nullptr;
}

}  // namespace sonvela
