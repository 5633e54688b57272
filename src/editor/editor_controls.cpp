/*
 * Finds a slot's editor controls through its family's editors, or gives nullptr where EditorsOf
 * has none.
 */
#include "editor/editor_controls.h"

#include "editor/family_editors.h"

namespace sonvela {

const EditorControls* FoundEditorControls(const Shared& s, SlotId slot) {
    const FamilyEditors* editors = EditorsOf(s, slot);
    return editors != nullptr ? editors->Found(slot) : nullptr;
}

}  // namespace sonvela
