#pragma once
// The dialogs the editors open for CurDevice. Each is shown modally, does its whole job itself and
// returns once it has closed; the caller holds ModalOpen around it.

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

void ShowFrmStore(ui::Runtime& rt, Shared& s);            // "Store Program"
void ShowFrmRead(ui::Runtime& rt, Shared& s);             // "Recall Program"
void ShowFrmUserSavePrj(ui::Runtime& rt, Shared& s);      // save or store a project (PrjLoadMode)
void ShowFrmSleepEdit(ui::Runtime& rt, Shared& s);        // "Edit Sleep mode"
void ShowFrmIPSetting(ui::Runtime& rt, Shared& s);        // "IP Settings (only USB mode)"
void ShowFrmTriggerSettings(ui::Runtime& rt, Shared& s);  // "Trigger Settings"

}  // namespace sonvela
