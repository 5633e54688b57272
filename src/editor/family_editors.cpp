/*
 * Finds a family's editor registry in Shared through the member pointer its layout carries.
 */
#include "editor/family_editors.h"

#include "shell/state.h"

namespace sonvela {

FamilyEditors* EditorsOf(const Shared& s, const FamilyLayout& family) {
    // The cast gives nullptr for an empty registration and for a registry that is no
    // FamilyEditors.
    return dynamic_cast<FamilyEditors*>(s.*family.editors);
}

FamilyEditors* EditorsOf(const Shared& s, SlotId slot) { return EditorsOf(s, TypeOf(s, slot).Family); }

EditorForm* FoundEditorOf(const Shared& s, const FamilyLayout& family, SlotId slot) {
    const FamilyEditors* editors = EditorsOf(s, family);
    return editors != nullptr ? editors->FoundEditor(slot) : nullptr;
}

}  // namespace sonvela
