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

// "Edit Sleep mode" (the editors hide its button and open it nowhere).
void ShowFrmSleepEdit(ui::Runtime& rt, Shared& s, SlotId slot);

// "Store Program", "Recall Program", the project dialog, "IP Settings (only USB mode)" and
// "Trigger Settings" as the editors open them (ProgramDialogs), in `rt` for `s`, registered as
// `s.Dialogs` for the opener's life (start-up makes one): each slot's store and recall dialog is
// kept from one opening to the next (ui::Form::KeepBuilt) until the slot's editor closes, each
// opening starting as a fresh window would; the others open in a fresh window.
std::unique_ptr<ProgramDialogs> MakeProgramDialogOpener(ui::Runtime& rt, Shared& s);

}  // namespace sonvela
