#include "editor/editor_form.h"

#include "shell/state.h"

namespace sonvela {

void EditorForm::LoadUnseen() {
    const FlagGuard<bool> unseen(unseen_, true);
    Load();
}

// The window's top-level controls hold all the others: disabling a container disables what it
// holds without touching their own state, so the lock and standby states below stay as they are.
void EditorForm::ShowOffline(bool offline) {
    if (offline == offline_) return;
    offline_ = offline;
    if (!offline) {
        for (ui::Control* c : offlineDisabled_) c->SetEnabled(true);
        offlineDisabled_.clear();
        return;
    }
    for (ui::Control* c : Controls()) {
        if (c->Container() != nullptr || c == tabBar_ || !c->Enabled()) continue;
        // The meter timer keeps running (it rests by itself); menus and dialogs are not touched here.
        const ui::ControlKind kind = c->Kind();
        if (kind == ui::ControlKind::Timer || kind == ui::ControlKind::Menu ||
            kind == ui::ControlKind::CommonDialog)
            continue;
        c->SetEnabled(false);
        offlineDisabled_.push_back(c);
    }
}

}  // namespace sonvela
