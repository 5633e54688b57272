/*
 * Finds the editor a link may write into, checking the slot before asking for its window.
 */
#include "linking/links_support.h"

namespace sonvela {

const EditorControls* OpenLinkEditor(const Family& fam) {
    if (!IsSlot(fam.Slot())) return nullptr;
    const ui::Form* f = fam.Window();
    return f != nullptr && f->Loaded() ? &fam.Ctl() : nullptr;
}

}  // namespace sonvela
