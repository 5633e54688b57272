#pragma once
// The bodies of SlotWindows; include in the one file that instantiates it for a window class.

#include <optional>
#include <stdexcept>
#include <string>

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
W& SlotWindows<W>::Form(int16_t slot) {
    const std::optional<SlotId> at = SlotId::Of(slot);
    if (!at) throw std::out_of_range("no device slot " + std::to_string(slot));
    auto& f = forms_[at->Index()];
    if (!f) f = std::make_unique<W>(rt_, s_, *at);
    return *f;
}

template <class W>
W* SlotWindows<W>::Find(int16_t slot) const {
    const std::optional<SlotId> at = SlotId::Of(slot);
    return at ? forms_[at->Index()].get() : nullptr;
}

template <class W>
void SlotWindows<W>::Close(int16_t slot) {
    W* f = Find(slot);
    // Unloading is safe from inside the window's own handlers: the window goes at once and its
    // widgets once the running handler has returned.
    if (f != nullptr && f->Loaded()) f->Unload();
}

template <class W>
void SlotWindows<W>::Discard(int16_t slot) {
    const std::optional<SlotId> at = SlotId::Of(slot);
    if (!at) return;
    auto& f = forms_[at->Index()];
    if (f && !f->Loaded()) f.reset();
}

}  // namespace sonvela
