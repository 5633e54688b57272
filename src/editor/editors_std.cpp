/*
 * Keeps the standard editor windows, one per slot, and registers itself in Shared for as long as
 * it lives. Lookups through Find make no window, while Editor goes through EditFormStd and the
 * registration.
 */
#include "editor/editors_std.h"

#include <stdexcept>

#include "editor/param_views.h"
#include "editor/std_editor_window.h"
#include "shell/slot_windows_impl.h"
#include "ui/runtime.h"

namespace sonvela {

template class SlotWindows<StdEditorWindow>;

EditorsStd::EditorsStd(ui::Runtime& rt, Shared& s) : SlotWindows(rt, s) {
    S().StdEditors = this;
    S().StdRegistry = this;
}

EditorsStd::~EditorsStd() {
    // The windows go first, while both pointers in Shared still lead here, so teardown code can
    // still look them up.
    DestroyAll();
    // Cleared only if still ours, so a registry that has since taken the place stays registered.
    if (S().StdEditors == this) S().StdEditors = nullptr;
    if (S().StdRegistry == this) S().StdRegistry = nullptr;
}

const EditorControls* EditorsStd::Found(int16_t slot) const {
    const StdEditorWindow* f = Find(slot);
    return f != nullptr ? &f->Ctl() : nullptr;
}

void EditorsStd::Render(int16_t slot, const ModelChange& change) { RenderModelChange(S(), slot, change); }

EditorForm& EditorsStd::Editor(int16_t slot) { return EditFormStd(S(), slot); }

EditorForm* EditorsStd::FoundEditor(int16_t slot) const { return Find(slot); }

bool EditorsStd::ShowReadAgain(int16_t slot) {
    StdEditorWindow* f = Find(slot);
    if (f == nullptr || !f->Loaded()) return false;
    f->ShowReadAgain();
    return true;
}

StdEditorWindow& EditFormStd(Shared& s, int16_t slot) {
    // The result is a reference and cannot express absence, hence the exception.
    if (s.StdEditors == nullptr) throw std::logic_error("no standard editor windows");
    return s.StdEditors->Form(slot);
}

}  // namespace sonvela
