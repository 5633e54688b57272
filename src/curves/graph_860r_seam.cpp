// Where the 860R editor's graph is reached: its Picture1(0) of the loaded window (it has no axis
// label arrays to move).
#include "curves/graph.h"
#include "editor_860r/editors_860r.h"
#include "editor_860r/frm_tq4_860.h"

namespace sonvela {

GraphView EditorGraph860R(Shared& s) {
    FrmTQ4_860* f = s.Windows860R != nullptr ? s.Windows860R->Find(s.CurDevice) : nullptr;
    if (f == nullptr || !f->Loaded()) return {};
    return {&f->Picture1[0], nullptr, nullptr};
}

}  // namespace sonvela
