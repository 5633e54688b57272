#include "link_windows/editors_ahead.h"

#include <optional>
#include <span>

#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "shell/state.h"
#include "ui/runtime.h"

namespace sonvela {

EditorForm* EditorOf(Shared& s, SlotId slot) {
    FamilyEditors* editors = EditorsOf(s, slot);
    return editors != nullptr ? &editors->Editor(slot) : nullptr;
}

// The first build waits for the event loop's next pass: the list paints the end of its refresh,
// and what the person did meanwhile is handled, before a window is built (a paint is posted with
// a lower priority than a slice, and the toolkit's input comes after what is posted).
void EditorsAhead::Start() {
    std::weak_ptr<bool> alive = alive_;
    rt_.Post([this, alive] {
        if (!alive.expired()) Queue(kAllSlots.front());
    });
}

void EditorsAhead::Queue(SlotId slot) {
    std::weak_ptr<bool> alive = alive_;
    rt_.Post([this, alive, slot] {
        if (!alive.expired()) From(slot);
    });
}

void EditorsAhead::From(SlotId first) {
    for (const SlotId slot : std::span(kAllSlots).subspan(first.Index())) {
        if (slot.Number() > s_.LastDevSlot) return;
        if (s_.Slot(slot).DevOffline) continue;
        EditorForm* f = EditorOf(s_, slot);
        if (f == nullptr || f->Loaded() || f->BuiltAhead()) continue;
        f->KeepBuilt(true);
        f->BuildAhead();
        const std::optional<SlotId> next = SlotId::Of(slot.Number() + 1);
        if (next && slot.Number() < s_.LastDevSlot) Queue(*next);
        return;
    }
}

}  // namespace sonvela
