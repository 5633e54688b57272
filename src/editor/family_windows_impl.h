#pragma once
// The bodies of FamilyWindows, for the editor folders that instantiate it with their window.

#include "editor/family_editors.h"
#include "editor/param_views.h"
#include "shell/slot.h"
#include "shell/slot_windows_impl.h"

namespace sonvela {

template <class W>
const EditorControls* FamilyWindows<W>::Found(SlotId slot) const {
    const W* f = this->Find(slot.Number());
    return f != nullptr ? &f->Ctl() : nullptr;
}

template <class W>
bool FamilyWindows<W>::Loaded(int16_t slot) const {
    const W* f = this->Find(slot);
    return f != nullptr && f->Loaded();
}

template <class W>
void FamilyWindows<W>::Render(int16_t slot, const ModelChange& change) {
    if (const std::optional<SlotId> at = SlotId::Of(slot)) RenderModelChange(this->S(), *at, change);
}

template <class W>
bool FamilyWindows<W>::ShowReadAgain(SlotId slot) {
    W* f = this->Find(slot.Number());
    if (f == nullptr || !f->Loaded()) return false;
    f->ShowReadAgain();
    return true;
}

}  // namespace sonvela
