#pragma once
// A family's editor windows as the code above the editors opens, finds and closes them. Each
// family names the registry of its editor (FamilyLayout::editors); the registry each editor folder
// registers there is one of these, so the device list, the main window and App reach a slot's
// window through its device's family, never by asking which family it is:
//
//   for (const FamilyLayout* family : kFamilyLayouts)
//       if (EditorForm* f = FoundEditorOf(s, *family, slot); f != nullptr && f->Loaded()) ...

#include <cstdint>

#include "editor/editor_controls.h"
#include "shell/device_types.h"
#include "shell/editor_registry.h"
#include "shell/slot.h"
#include "shell/slot_windows.h"

namespace sonvela {

class EditorForm;
struct Shared;

class FamilyEditors : public EditorRegistry {
public:
    // The controls of the slot's window when it was ever made, else nullptr. Never makes one.
    virtual const EditorControls* Found(SlotId slot) const = 0;
    // The slot's window, made (not loaded) on first use. The slot is valid by construction.
    virtual EditorForm& Editor(SlotId slot) = 0;
    // The slot's window when it was ever made, else nullptr. Never makes one.
    virtual EditorForm* FoundEditor(SlotId slot) const = 0;
    // Closes the slot's window (see SlotWindows::Close).
    virtual void CloseEditor(SlotId slot) = 0;
    // Destroys the slot's window unless it is loaded (see SlotWindows::Discard).
    virtual void DiscardEditor(SlotId slot) = 0;
    // The slot's loaded window shows again what was read anew from its device; false (nothing
    // done) without one.
    virtual bool ShowReadAgain(SlotId slot) = 0;
};

// One family's editor windows, one W per slot: the registry's operations over SlotWindows, one
// body for both families (family_windows_impl.h; each editor folder instantiates its own). Editor
// is each family's own: it makes the window through the family's registration in Shared.
template <class W>
class FamilyWindows : public SlotWindows<W>, public FamilyEditors {
public:
    const EditorControls* Found(SlotId slot) const override;
    bool Loaded(SlotId slot) const override;
    void Render(SlotId slot, const ModelChange& change) override;
    EditorForm* FoundEditor(SlotId slot) const override { return this->Find(slot); }
    void CloseEditor(SlotId slot) override { this->Close(slot); }
    void DiscardEditor(SlotId slot) override { this->Discard(slot); }
    bool ShowReadAgain(SlotId slot) override;

protected:
    using SlotWindows<W>::SlotWindows;
};

// The editors of `family`, and of the family of the slot's device; nullptr while none are
// registered in `s`.
FamilyEditors* EditorsOf(const Shared& s, const FamilyLayout& family);
FamilyEditors* EditorsOf(const Shared& s, SlotId slot);
// The slot's window of `family` when it was ever made, else nullptr. Never makes one.
EditorForm* FoundEditorOf(const Shared& s, const FamilyLayout& family, SlotId slot);

}  // namespace sonvela
