#include "editor_std/editors_std.h"

#include <stdexcept>

#include "editor_std/frm_norvik.h"
#include "shell/slot_windows_impl.h"
#include "ui/runtime.h"

namespace sonvela {

template class SlotWindows<FrmNorvik>;

EditorsStd::EditorsStd(ui::Runtime& rt, Shared& s) : SlotWindows(rt, s) { S().StdEditors = this; }

EditorsStd::~EditorsStd() {
    DestroyAll();
    if (S().StdEditors == this) S().StdEditors = nullptr;
}

FrmNorvik& EditFormStd(Shared& s, int16_t slot) {
    if (s.StdEditors == nullptr) throw std::logic_error("no standard editor windows");
    return s.StdEditors->Form(slot);
}

}  // namespace sonvela
