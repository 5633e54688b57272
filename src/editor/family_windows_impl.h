#pragma once
// The bodies of FamilyWindows, for the editor folders that instantiate it with their window.

#include "editor/family_editors.h"
#include "editor/param_views.h"
#include "shell/slot.h"
#include "shell/slot_windows_impl.h"

namespace sonvela {

template <class W>
const EditorControls* FamilyWindows<W>::Found(SlotId slot) const {
    const W* f = this->Find(slot);
    return f != nullptr ? &f->Ctl() : nullptr;
}

template <class W>
bool FamilyWindows<W>::Loaded(SlotId slot) const {
    const W* f = this->Find(slot);
    return f != nullptr && f->Loaded();
}

template <class W>
void FamilyWindows<W>::Render(SlotId slot, const ModelChange& change) {
    // The registry holds the slot's window: it draws the change itself.
    if (const W* f = this->Find(slot)) RenderModelChange(WindowFamily(*f), change);
}

template <class W>
bool FamilyWindows<W>::ShowReadAgain(SlotId slot) {
    W* f = this->Find(slot);
    if (f == nullptr || !f->Loaded()) return false;
    f->ShowReadAgain();
    return true;
}

}  // namespace sonvela
