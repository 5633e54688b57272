#pragma once
// The bodies of SlotWindows; include in the one file that instantiates it for a window class.

#include "shell/slot_windows.h"

namespace sonvela {

template <class W>
SlotWindows<W>::SlotWindows(ui::Runtime& rt, Shared& s) : rt_(rt), s_(s) {}

template <class W>
SlotWindows<W>::~SlotWindows() {
    DestroyAll();
}

template <class W>
void SlotWindows<W>::DestroyAll() {
    for (auto& f : forms_) f.reset();
}

template <class W>
W& SlotWindows<W>::Form(SlotId slot) {
    auto& f = forms_[slot.Index()];
    if (!f) f = std::make_unique<W>(rt_, s_, slot);
    return *f;
}

template <class W>
W* SlotWindows<W>::Find(SlotId slot) const {
    return forms_[slot.Index()].get();
}

template <class W>
void SlotWindows<W>::Close(SlotId slot) {
    W* f = Find(slot);
    // Unloading is safe from inside the window's own handlers: the window goes at once and its
    // widgets once the running handler has returned.
    if (f != nullptr && f->Loaded()) f->Unload();
}

template <class W>
void SlotWindows<W>::Discard(SlotId slot) {
    auto& f = forms_[slot.Index()];
    if (f && !f->Loaded()) f.reset();
}

}  // namespace sonvela
