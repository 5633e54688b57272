#include "link_windows/editors_ahead.h"

#include <optional>

#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "shell/state.h"
#include "ui/runtime.h"

namespace sonvela {

EditorForm* EditorOf(Shared& s, SlotId slot) {
    FamilyEditors* editors = EditorsOf(s, slot.Number());
    return editors != nullptr ? &editors->Editor(slot.Number()) : nullptr;
}

// The first build waits for the event loop's next pass: the list paints the end of its refresh,
// and what the person did meanwhile is handled, before a window is built (a paint is posted with
// a lower priority than a slice, and the toolkit's input comes after what is posted).
void EditorsAhead::Start() {
    std::weak_ptr<bool> alive = alive_;
    rt_.Post([this, alive] {
        if (!alive.expired()) Queue(0);
    });
}

void EditorsAhead::Queue(int16_t slot) {
    std::weak_ptr<bool> alive = alive_;
    rt_.Post([this, alive, slot] {
        if (!alive.expired()) From(slot);
    });
}

void EditorsAhead::From(int16_t slot) {
    for (; slot <= s_.LastDevSlot; ++slot) {
        const std::optional<SlotId> at = SlotId::Of(slot);
        if (!at) return;
        if (s_.Slot(*at).DevOffline) continue;
        EditorForm* f = EditorOf(s_, *at);
        if (f == nullptr || f->Loaded() || f->BuiltAhead()) continue;
        f->KeepBuiltAhead(true);
        f->BuildAhead();
        break;
    }
    if (slot < s_.LastDevSlot) Queue(static_cast<int16_t>(slot + 1));
}

}  // namespace sonvela
