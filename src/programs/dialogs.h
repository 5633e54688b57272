#pragma once
// The dialogs an editor opens for its own slot. Each is shown modally, does its whole job itself and
// returns once it has closed; the caller holds ModalOpen around it.

#include <memory>

#include "shell/program_dialogs.h"
#include "shell/slot.h"

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

void ShowFrmStore(ui::Runtime& rt, Shared& s, SlotId slot);// "Store Program"
void ShowFrmRead(ui::Runtime& rt, Shared& s, SlotId slot);// "Recall Program"
// Saves (kProjectSave) or stores (kProjectStore) a project.
void ShowFrmUserSavePrj(ui::Runtime& rt, Shared& s, SlotId slot, int16_t PrjLoadMode);
void ShowFrmSleepEdit(ui::Runtime& rt, Shared& s, SlotId slot);// "Edit Sleep mode"
void ShowFrmIPSetting(ui::Runtime& rt, Shared& s, SlotId slot);// "IP Settings (only USB mode)"
void ShowFrmTriggerSettings(ui::Runtime& rt, Shared& s, SlotId slot);// "Trigger Settings"

// The dialogs above as the editors open them (shell/program_dialogs.h), each opening in a fresh
// window.
ProgramDialogs& ProgramDialogOpener();
// The same in `rt` for `s`, as start-up makes and registers it: each slot's store and recall dialog
// is kept from one opening to the next (ui::Form::KeepBuilt), each opening starting as a fresh
// window would; for another runtime or Shared, or while the slot's dialog is open already, a fresh
// window opens.
std::unique_ptr<ProgramDialogs> MakeProgramDialogOpener(ui::Runtime& rt, Shared& s);

}  // namespace sonvela
