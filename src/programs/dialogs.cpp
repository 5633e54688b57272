#include "programs/dialogs.h"

#include <map>
#include <optional>
#include <set>

#include "editor/family_editors.h"
#include "programs/frm_ip_setting.h"
#include "programs/frm_read.h"
#include "programs/frm_sleep_edit.h"
#include "programs/frm_store.h"
#include "programs/frm_trigger_settings.h"
#include "programs/frm_user_save_prj.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Each opening gets a fresh window: nothing is kept from one opening to the next.
template <class F, class... Args>
void ShowModal(ui::Runtime& rt, Shared& s, Args... args) {
    F f(rt, s, args...);
    f.Show(ui::ShowMode::Modal);
    if (f.Loaded()) f.Unload();
}

// The dialogs of kind F, one per slot, made on first use and kept from one opening to the next
// while the slot's editor stays open. Each is modal, so a person cannot open a slot's dialog again
// while it is open.
template <class F>
class KeptDialogs {
public:
    KeptDialogs(ui::Runtime& rt, Shared& s) : rt_(rt), s_(s) {}

    // `editor`: the slot's editor, which opens it; a dialog kept from an earlier opening was made
    // for the same editor, since the editor's closing drops it.
    void Show(SlotId slot, const EditorControls* editor) {
        std::unique_ptr<F>& f = bySlot_[slot];
        if (!f) {
            f = std::make_unique<F>(rt_, s_, slot, editor);
            f->KeepBuilt(true);
        }
        {
            const FlagGuard showing(showing_, std::optional<SlotId>(slot));
            f->Show(ui::ShowMode::Modal);
            if (f->Loaded()) f->Unload();
        }
        if (closedWhileShown_.erase(slot) != 0) bySlot_.erase(slot);
    }
    // The slot's editor has closed. A device found lost during a recall or a store closes it before
    // its dialog's showing has returned where no outer event's work defers that: the dialog goes
    // once its showing is over.
    void Drop(SlotId slot) {
        if (showing_ == slot) {
            closedWhileShown_.insert(slot);
        } else {
            bySlot_.erase(slot);
        }
    }

private:
    ui::Runtime& rt_;
    Shared& s_;
    std::map<SlotId, std::unique_ptr<F>> bySlot_;
    std::optional<SlotId> showing_;  // the slot whose dialog's showing is under way
    std::set<SlotId> closedWhileShown_;
};

class Opener final : public ProgramDialogs {
public:
    Opener(ui::Runtime& rt, Shared& s) : rt_(rt), s_(s), stores_(rt, s), reads_(rt, s) { s_.Dialogs = this; }
    ~Opener() override {
        if (s_.Dialogs == this) s_.Dialogs = nullptr;
    }
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    void Show(ProgramDialog which, SlotId slot) override {
        // The registry hands the dialog the editor that opens it, once; the dialog draws on it.
        const FamilyEditors* editors = EditorsOf(s_, slot);
        const EditorControls* editor = editors != nullptr ? editors->Found(slot) : nullptr;
        switch (which) {
        case ProgramDialog::Store: stores_.Show(slot, editor); break;
        case ProgramDialog::Read: reads_.Show(slot, editor); break;
        case ProgramDialog::IPSetting: ShowModal<FrmIPSetting>(rt_, s_, slot); break;
        case ProgramDialog::TriggerSettings: ShowModal<FrmTriggerSettings>(rt_, s_, slot, editor); break;
        }
    }
    void ShowUserSavePrj(SlotId slot, int16_t PrjLoadMode) override {
        ShowModal<FrmUserSavePrj>(rt_, s_, slot, PrjLoadMode);
    }
    void EditorClosed(SlotId slot) override {
        stores_.Drop(slot);
        reads_.Drop(slot);
    }

private:
    ui::Runtime& rt_;
    Shared& s_;
    KeptDialogs<FrmStore> stores_;
    KeptDialogs<FrmRead> reads_;
};

}  // namespace

std::unique_ptr<ProgramDialogs> MakeProgramDialogOpener(ui::Runtime& rt, Shared& s) {
    return std::make_unique<Opener>(rt, s);
}

void ShowFrmSleepEdit(ui::Runtime& rt, Shared& s, SlotId slot) { ShowModal<FrmSleepEdit>(rt, s, slot); }

}  // namespace sonvela
