#include "editor_std/editors_std.h"

#include <stdexcept>

#include "editor_std/frm_norvik.h"
#include "editor_std/param_views.h"
#include "shell/slot_windows_impl.h"
#include "ui/runtime.h"

namespace sonvela {

template class SlotWindows<FrmNorvik>;

EditorsStd::EditorsStd(ui::Runtime& rt, Shared& s) : SlotWindows(rt, s) {
    S().StdEditors = this;
    S().StdRegistry = this;
}

EditorsStd::~EditorsStd() {
    DestroyAll();
    if (S().StdEditors == this) S().StdEditors = nullptr;
    if (S().StdRegistry == this) S().StdRegistry = nullptr;
}

const EditorControls* EditorsStd::Found(int16_t slot) const {
    const FrmNorvik* f = Find(slot);
    return f != nullptr ? &f->Ctl() : nullptr;
}

void EditorsStd::Render(int16_t slot, const ModelChange& change) { RenderModelChange(S(), slot, change); }

FrmNorvik& EditFormStd(Shared& s, int16_t slot) {
    if (s.StdEditors == nullptr) throw std::logic_error("no standard editor windows");
    return s.StdEditors->Form(slot);
}

}  // namespace sonvela
