#pragma once
// The program dialogs an editor opens for its own slot, without the editors depending on the dialogs:
// the dialogs' layer implements it for one runtime and Shared, where start-up registers it
// (Shared::Dialogs). Each dialog is shown modally, does its whole job itself and returns once it has
// closed; the caller holds ModalOpen around it.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

enum class ProgramDialog {
    Store,            // "Store Program"
    Read,             // "Recall Program"
    IPSetting,        // "IP Settings (only USB mode)"
    TriggerSettings,  // "Trigger Settings"
};

// The project dialog's PrjLoadMode: save the device's programs to a file, or store a loaded
// project into the device.
inline constexpr int16_t kProjectSave = 0;
inline constexpr int16_t kProjectStore = 1;

struct ProgramDialogs {
    virtual ~ProgramDialogs() = default;
    virtual void Show(ProgramDialog which, SlotId slot) = 0;
    virtual void ShowUserSavePrj(SlotId slot, int16_t PrjLoadMode) = 0;
    // The slot's editor has closed: nothing is kept for the slot any longer.
    virtual void EditorClosed(SlotId slot) = 0;
};

// Open through the registered dialogs for `slot`, the opening editor's; nothing while none are
// registered.
void ShowProgramDialog(ProgramDialog which, Shared& s, SlotId slot);
void ShowProjectDialog(Shared& s, SlotId slot, int16_t PrjLoadMode);

}  // namespace sonvela
