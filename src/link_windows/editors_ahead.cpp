#include "link_windows/editors_ahead.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ui/runtime.h"

#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "shell/state.h"

namespace sonvela {
namespace {

size_t FamilyIndex(const FamilyLayout& family) {
    const auto at = std::find(kFamilyLayouts.begin(), kFamilyLayouts.end(), &family);
    return static_cast<size_t>(std::distance(kFamilyLayouts.begin(), at));
}

}  // namespace

EditorForm* EditorOf(Shared& s, SlotId slot) {
    FamilyEditors* editors = EditorsOf(s, slot);
    return editors != nullptr ? &editors->Editor(slot) : nullptr;
}

bool EditorsAhead::Listed(SlotId slot) const {
    return slot.Number() < s_.ListedSlots() && !s_.Slot(slot).DevOffline;
}

// The choice is made in idle time too: no window is made or destroyed inside the handler that
// asks (the list's refresh, an editor's closing).
void EditorsAhead::Later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    rt_.PostIdle([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void EditorsAhead::Start(SlotId selected) {
    Later([this, selected] { Choose(selected); });
}

// Each family's window in a piece of its own.
void EditorsAhead::Choose(SlotId selected) {
    if (Listed(selected)) Later([this, selected] { Prepare(selected); });
    for (const FamilyLayout* family : kFamilyLayouts) {
        if (Listed(selected) && &TypeOf(s_, selected).Family == family) continue;
        for (const SlotId slot : kAllSlots) {
            if (!Listed(slot) || &TypeOf(s_, slot).Family != family) continue;
            Later([this, slot] {
                if (Listed(slot)) Prepare(slot);
            });
            break;
        }
    }
}

// Rows passed over by keys held down cost nothing: only the row current when the idle time comes
// is prepared.
void EditorsAhead::Selected(SlotId slot) {
    selected_ = slot;
    if (std::exchange(followQueued_, true)) return;
    Later([this] {
        followQueued_ = false;
        const SlotId slot = *selected_;
        if (!Listed(slot) || PreparedOf(TypeOf(s_, slot).Family) == slot) return;
        const EditorForm* open = FoundEditorOf(s_, TypeOf(s_, slot).Family, slot);
        if (open == nullptr || !open->Loaded()) Prepare(slot);
    });
}

void EditorsAhead::Closed(SlotId slot) {
    Later([this, slot] {
        if (slot.Number() < s_.ListedSlots()) Prepare(slot);
    });
}

std::optional<SlotId> EditorsAhead::PreparedOf(const FamilyLayout& family) const {
    return prepared_[FamilyIndex(family)];
}

void EditorsAhead::Prepare(SlotId slot) {
    const FamilyLayout& family = TypeOf(s_, slot).Family;
    FamilyEditors* editors = EditorsOf(s_, family);
    if (editors == nullptr) return;
    const size_t index = FamilyIndex(family);
    std::optional<SlotId>& prepared = prepared_[index];
    // The window prepared before goes unless it has been opened since.
    if (prepared && *prepared != slot) editors->DiscardEditor(*prepared);
    prepared = slot;
    // Making a window takes some ms, as dropping one does: not in the same piece.
    Later([this, slot, index] {
        // Another took its place meanwhile, or the device is of another family now.
        if (prepared_[index] != slot || &TypeOf(s_, slot).Family != kFamilyLayouts[index]) return;
        if (FamilyEditors* editors = EditorsOf(s_, *kFamilyLayouts[index])) editors->Editor(slot).BuildAheadInIdle();
    });
}

}  // namespace sonvela
