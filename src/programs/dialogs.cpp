#include "programs/dialogs.h"

#include <map>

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

// The dialogs of kind F, one per slot, made on first use, for the runtime and Shared given (none:
// each opening gets a fresh window).
template <class F>
class KeptDialogs {
public:
    KeptDialogs(ui::Runtime* rt, Shared* s) : rt_(rt), s_(s) {}

    void Show(ui::Runtime& rt, Shared& s, SlotId slot) {
        if (&rt != rt_ || &s != s_) {
            ShowModal<F>(rt, s, slot);
            return;
        }
        std::unique_ptr<F>& f = bySlot_[slot.Number()];
        if (!f) {
            f = std::make_unique<F>(rt, s, slot);
            f->KeepBuilt(true);
        }
        if (f->Loaded()) {
            ShowModal<F>(rt, s, slot);
            return;
        }
        f->Show(ui::ShowMode::Modal);
        if (f->Loaded()) f->Unload();
    }

private:
    ui::Runtime* const rt_;
    Shared* const s_;
    std::map<int16_t, std::unique_ptr<F>> bySlot_;
};

class Opener final : public ProgramDialogs {
public:
    Opener(ui::Runtime* rt, Shared* s) : stores_(rt, s), reads_(rt, s) {}

    void Show(ProgramDialog which, ui::Runtime& rt, Shared& s, SlotId slot) override {
        switch (which) {
        case ProgramDialog::Store: stores_.Show(rt, s, slot); break;
        case ProgramDialog::Read: reads_.Show(rt, s, slot); break;
        case ProgramDialog::IPSetting: ShowFrmIPSetting(rt, s, slot); break;
        case ProgramDialog::TriggerSettings: ShowFrmTriggerSettings(rt, s, slot); break;
        }
    }
    void ShowUserSavePrj(ui::Runtime& rt, Shared& s, SlotId slot, int16_t PrjLoadMode) override {
        ShowFrmUserSavePrj(rt, s, slot, PrjLoadMode);
    }

private:
    KeptDialogs<FrmStore> stores_;
    KeptDialogs<FrmRead> reads_;
};

}  // namespace

ProgramDialogs& ProgramDialogOpener() {
    static Opener opener(nullptr, nullptr);  // keeps no state: one serves every Shared
    return opener;
}

std::unique_ptr<ProgramDialogs> MakeProgramDialogOpener(ui::Runtime& rt, Shared& s) {
    return std::make_unique<Opener>(&rt, &s);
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
