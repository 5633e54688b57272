#pragma once
// The program dialogs an editor opens for CurDevice, without the editors depending on the dialogs:
// the dialogs' layer implements it and start-up registers it in Shared (Shared::Dialogs). Each
// dialog is shown modally, does its whole job itself and returns once it has closed; the caller
// holds ModalOpen around it.

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

enum class ProgramDialog {
    Store,            // "Store Program"
    Read,             // "Recall Program"
    UserSavePrj,      // save or store a project (PrjLoadMode)
    IPSetting,        // "IP Settings (only USB mode)"
    TriggerSettings,  // "Trigger Settings"
};

struct ProgramDialogs {
    virtual ~ProgramDialogs() = default;
    virtual void Show(ProgramDialog which, ui::Runtime& rt, Shared& s) = 0;
};

// Opens `which` through the registered dialogs; nothing while none are registered.
void ShowProgramDialog(ProgramDialog which, ui::Runtime& rt, Shared& s);

}  // namespace sonvela
