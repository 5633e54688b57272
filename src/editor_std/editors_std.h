#pragma once
// The standard editor windows, one StdEditorWindow per device slot, created on first use and kept for
// the rest of the run (loading and unloading it opens and closes the window).

#include <cstdint>

#include "editor/family_editors.h"
#include "shell/slot.h"
#include "shell/slot_windows.h"

namespace sonvela {

class StdEditorWindow;

class EditorsStd : public FamilyWindows<StdEditorWindow> {
public:
    // Registers itself as s.StdEditors and s.StdRegistry for its lifetime.
    EditorsStd(ui::Runtime& rt, Shared& s);
    ~EditorsStd();

    EditorForm& Editor(SlotId slot) override;
};

// The editor window of `slot` (see SlotWindows::Form). Throws std::logic_error when no
// EditorsStd is registered in `s`.
StdEditorWindow& EditFormStd(Shared& s, SlotId slot);

}  // namespace sonvela
