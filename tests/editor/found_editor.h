#pragma once
// A test looks a slot's editor up in its registry to see what a person sees, or to act as the
// window would. The program never does: each operation is handed the window it works on.

#include <cstdint>

#include "commands/family.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "editor/family_editors.h"
#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela::test {

// The controls of the slot's window of its device's family when it was ever made, else nullptr.
inline const EditorControls* FoundEditorControls(const Shared& s, SlotId slot) {
    const FamilyEditors* editors = EditorsOf(s, slot);
    return editors != nullptr ? editors->Found(slot) : nullptr;
}

// The family of the slot's device with that window, as the window hands itself to an operation.
inline EditorFamily EditorFamilyOf(Shared& s, SlotId slot) {
    return EditorFamily(FamilyOf(s, slot), FoundEditorControls(s, slot));
}

// The page that window shows (0, the first channel, without one).
inline int16_t PageTab(Shared& s, SlotId slot) { return sonvela::PageTab(EditorFamilyOf(s, slot)); }
inline ChannelId PageChannel(Shared& s, SlotId slot) { return sonvela::PageChannel(EditorFamilyOf(s, slot)); }

}  // namespace sonvela::test
