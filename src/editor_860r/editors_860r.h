#pragma once
// The 860R editor windows, one Editor860RWindow per device slot, created on first use and kept for the
// rest of the run (loading and unloading it opens and closes the window).

#include <cstdint>

#include "editor/family_editors.h"
#include "shell/slot.h"
#include "shell/slot_windows.h"

namespace sonvela {

class Editor860RWindow;

class Editors860R : public FamilyWindows<Editor860RWindow> {
public:
    // Registers itself as s.Windows860R and s.Registry860R for its lifetime.
    Editors860R(ui::Runtime& rt, Shared& s);
    ~Editors860R();

    EditorForm& Editor(SlotId slot) override;
};

}  // namespace sonvela
