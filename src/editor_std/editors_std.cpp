/*
 * Instantiates the per-slot window templates for StdEditorWindow and publishes their owner through
 * two pointers in Shared. EditFormStd finds windows through the first.
 */
#include "editor_std/editors_std.h"

#include <stdexcept>

#include "editor/family_windows_impl.h"
#include "editor_std/std_editor_window.h"
#include "ui/runtime.h"

namespace sonvela {

template class SlotWindows<StdEditorWindow>;
template class FamilyWindows<StdEditorWindow>;

EditorsStd::EditorsStd(ui::Runtime& rt, Shared& s) : FamilyWindows(rt, s) {
    S().StdEditors = this;
    S().StdRegistry = this;
}

EditorsStd::~EditorsStd() {
    // The windows go while both pointers still stand; each is then cleared only if it still names
    // this object.
    DestroyAll();
    if (S().StdEditors == this) S().StdEditors = nullptr;
    if (S().StdRegistry == this) S().StdRegistry = nullptr;
}

EditorForm& EditorsStd::Editor(SlotId slot) { return EditFormStd(S(), slot); }

StdEditorWindow& EditFormStd(Shared& s, SlotId slot) {
    if (s.StdEditors == nullptr) throw std::logic_error("no standard editor windows");
    return s.StdEditors->Form(slot);
}

}  // namespace sonvela
