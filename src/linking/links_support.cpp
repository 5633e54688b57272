#include "linking/links_support.h"

namespace sonvela {

ui::Form* OpenLinkEditor(const Family& fam) {
    const Shared& s = fam.S();
    if (!CurSlotValid(s) || ExchangeLost(s)) return nullptr;
    ui::Form* f = fam.Window();
    return f != nullptr && f->Loaded() ? f : nullptr;
}

}  // namespace sonvela
