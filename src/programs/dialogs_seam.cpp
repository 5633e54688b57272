/*
 * Empty definitions of the dialog functions: each returns at once, opening no window and using
 * none of its arguments.
 */
#include "programs/dialogs.h"

namespace sonvela {

// Not built yet.
void ShowFrmStore(ui::Runtime&, Shared&) {}
void ShowFrmRead(ui::Runtime&, Shared&) {}
void ShowFrmUserSavePrj(ui::Runtime&, Shared&) {}
void ShowFrmSleepEdit(ui::Runtime&, Shared&) {}
void ShowFrmIPSetting(ui::Runtime&, Shared&) {}
void ShowFrmTriggerSettings(ui::Runtime&, Shared&) {}

}  // namespace sonvela
