/*
 * Pairs a slot's current family with a window's controls.
 */
#include "editor/edit.h"

#include "editor/editor_form.h"

namespace sonvela {

EditorFamily WindowFamily(const EditorForm& f) {
    const Family fam = FamilyOf(f.S(), f.Slot());
    // Layouts match by address, not contents.
    return EditorFamily(fam, &fam.L == &f.Layout() ? &f.Ctl() : nullptr);
}

}  // namespace sonvela
