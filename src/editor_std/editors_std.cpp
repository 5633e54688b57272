#include "editor_std/editors_std.h"

#include <stdexcept>
#include <string>

#include "editor_std/frm_norvik.h"
#include "ui/runtime.h"

namespace sonvela {

EditorsStd::EditorsStd(ui::Runtime& rt, Shared& s) : rt_(rt), s_(s) { s_.StdEditors = this; }

EditorsStd::~EditorsStd() {
    for (auto& f : forms_) f.reset();
    if (s_.StdEditors == this) s_.StdEditors = nullptr;
}

FrmNorvik& EditorsStd::Form(int16_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= kSlots) {
        throw std::out_of_range("no device slot " + std::to_string(slot));
    }
    auto& f = forms_[static_cast<size_t>(slot)];
    if (!f) f = std::make_unique<FrmNorvik>(rt_, s_, slot);
    return *f;
}

FrmNorvik* EditorsStd::Find(int16_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= kSlots) return nullptr;
    return forms_[static_cast<size_t>(slot)].get();
}

void EditorsStd::Close(int16_t slot) {
    FrmNorvik* f = Find(slot);
    // Unloading is safe from inside the window's own handlers: the window goes at once and its
    // widgets once the running handler has returned.
    if (f != nullptr && f->Loaded()) f->Unload();
}

FrmNorvik& EditFormStd(Shared& s, int16_t slot) {
    if (s.StdEditors == nullptr) throw std::logic_error("no standard editor windows");
    return s.StdEditors->Form(slot);
}

}  // namespace sonvela
