#include "linking/links_support.h"

namespace sonvela {

const EditorControls* OpenLinkEditor(const Family& fam) {
    const Shared& s = fam.S();
    if (!CurSlotValid(s)) return nullptr;
    const ui::Form* f = fam.Window();
    return f != nullptr && f->Loaded() ? &fam.Ctl() : nullptr;
}

}  // namespace sonvela
