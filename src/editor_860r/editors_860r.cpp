/*
 * Instantiates the window templates for Editor860RWindow and publishes the collection in the
 * shared state while it lives.
 */
#include "editor_860r/editors_860r.h"

#include "editor/family_windows_impl.h"
#include "editor_860r/editor_860r_window.h"
#include "ui/runtime.h"

namespace sonvela {

template class SlotWindows<Editor860RWindow>;
template class FamilyWindows<Editor860RWindow>;

Editors860R::Editors860R(ui::Runtime& rt, Shared& s) : FamilyWindows(rt, s) {
    S().Windows860R = this;
    S().Registry860R = this;
}

Editors860R::~Editors860R() {
    DestroyAll();
    // Cleared only if it still points here, so a collection registered later keeps its entry.
    if (S().Windows860R == this) S().Windows860R = nullptr;
    if (S().Registry860R == this) S().Registry860R = nullptr;
}

EditorForm& Editors860R::Editor(SlotId slot) { return Form(slot); }

}  // namespace sonvela
