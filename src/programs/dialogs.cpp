#include "programs/dialogs.h"

#include "programs/frm_ip_setting.h"
#include "programs/frm_read.h"
#include "programs/frm_sleep_edit.h"
#include "programs/frm_store.h"
#include "programs/frm_trigger_settings.h"
#include "programs/frm_user_save_prj.h"

namespace sonvela {
namespace {

// Each opening gets a fresh window: nothing is kept from one opening to the next.
template <class F, class... Args>
void ShowModal(ui::Runtime& rt, Shared& s, Args... args) {
    F f(rt, s, args...);
    f.Show(ui::ShowMode::Modal);
    if (f.Loaded()) f.Unload();
}

struct Opener final : ProgramDialogs {
    void Show(ProgramDialog which, ui::Runtime& rt, Shared& s, SlotId slot) override {
        switch (which) {
        case ProgramDialog::Store: ShowFrmStore(rt, s, slot); break;
        case ProgramDialog::Read: ShowFrmRead(rt, s, slot); break;
        case ProgramDialog::IPSetting: ShowFrmIPSetting(rt, s, slot); break;
        case ProgramDialog::TriggerSettings: ShowFrmTriggerSettings(rt, s, slot); break;
        }
    }
    void ShowUserSavePrj(ui::Runtime& rt, Shared& s, SlotId slot, int16_t PrjLoadMode) override {
        ShowFrmUserSavePrj(rt, s, slot, PrjLoadMode);
    }
};

}  // namespace

ProgramDialogs& ProgramDialogOpener() {
    static Opener opener;  // keeps no state: one serves every Shared
    return opener;
}

void ShowFrmStore(ui::Runtime& rt, Shared& s, SlotId slot) { ShowModal<FrmStore>(rt, s, slot); }
void ShowFrmRead(ui::Runtime& rt, Shared& s, SlotId slot) { ShowModal<FrmRead>(rt, s, slot); }
void ShowFrmUserSavePrj(ui::Runtime& rt, Shared& s, SlotId slot, int16_t PrjLoadMode) {
    ShowModal<FrmUserSavePrj>(rt, s, slot, PrjLoadMode);
}
void ShowFrmSleepEdit(ui::Runtime& rt, Shared& s, SlotId slot) { ShowModal<FrmSleepEdit>(rt, s, slot); }
void ShowFrmIPSetting(ui::Runtime& rt, Shared& s, SlotId slot) { ShowModal<FrmIPSetting>(rt, s, slot); }
void ShowFrmTriggerSettings(ui::Runtime& rt, Shared& s, SlotId slot) { ShowModal<FrmTriggerSettings>(rt, s, slot); }

}  // namespace sonvela
