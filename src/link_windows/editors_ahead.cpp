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
    return slot.Number() <= s_.LastDevSlot && !s_.Slot(slot).DevOffline;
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

void EditorsAhead::Choose(SlotId selected) {
    if (Listed(selected)) Prepare(selected);
    for (const FamilyLayout* family : kFamilyLayouts) {
        if (Listed(selected) && &TypeOf(s_, selected).Family == family) continue;
        for (const SlotId slot : kAllSlots) {
            if (!Listed(slot) || &TypeOf(s_, slot).Family != family) continue;
            Prepare(slot);
            break;
        }
    }
}

void EditorsAhead::Closed(SlotId slot) {
    Later([this, slot] {
        if (slot.Number() <= s_.LastDevSlot) Prepare(slot);
    });
}

std::optional<SlotId> EditorsAhead::PreparedOf(const FamilyLayout& family) const {
    return prepared_[FamilyIndex(family)];
}

void EditorsAhead::Prepare(SlotId slot) {
    const FamilyLayout& family = TypeOf(s_, slot).Family;
    FamilyEditors* editors = EditorsOf(s_, family);
    if (editors == nullptr) return;
    std::optional<SlotId>& prepared = prepared_[FamilyIndex(family)];
    // The window prepared before goes unless it has been opened since.
    if (prepared && *prepared != slot) editors->DiscardEditor(*prepared);
    prepared = slot;
    editors->Editor(slot).BuildAheadInIdle();
}

}  // namespace sonvela
