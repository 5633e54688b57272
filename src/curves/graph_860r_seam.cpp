// Where the 860R editor's graph is reached: Picture1(0) of the loaded window and its axis labels.
#include "curves/graph.h"
#include "editor_860r/editors_860r.h"
#include "editor_860r/frm_tq4_860.h"

namespace sonvela {

GraphView EditorGraph860R(Shared& s) {
    FrmTQ4_860* f = s.Windows860R != nullptr ? s.Windows860R->Find(s.CurDevice) : nullptr;
    if (f == nullptr || !f->Loaded()) return {};
    return {&f->Picture1[0], &f->LblFreqGraph, &f->LblAmpGraph};
}

}  // namespace sonvela
