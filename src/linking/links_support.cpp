#include "linking/links_support.h"

namespace sonvela {

FrmNorvik* OpenLinkEditorStd(Shared& s) {
    if (!CurSlotValid(s) || ExchangeLost(s)) return nullptr;
    FrmNorvik* f = FindEditorStd(s);
    return f != nullptr && f->Loaded() ? f : nullptr;
}

}  // namespace sonvela
