#include "editor_std/toolbar.h"

#include "commands/preset_files.h"
#include "commands/project_file.h"
#include "editor_std/frm_norvik.h"
#include "editor_std/value_control.h"
#include "linking/copy_dialog.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr int16_t kCopyOutputChannels = 1, kCopyInputChannels = 0;
constexpr int16_t kProjectSave = 0, kProjectStore = 1;

}  // namespace

void ImageBtn_Click(FrmNorvik& f, int16_t index) { ToolbarClick(f.Rt(), f.S(), f.Slot(), index); }

void ToolbarClick(ui::Runtime& rt, Shared& s, int16_t slot, int16_t index) {
    const FlagGuard<int16_t> modal(s.ModalOpen, kTrue, kFalse);
    switch (index) {
    case 0: Handled(LoadPresetFile(rt, s, slot)); break;
    case 1: SavePresetFile(rt, s, slot); break;
    case 2: ShowProgramDialog(ProgramDialog::Store, rt, s); break;
    case 3: ShowProgramDialog(ProgramDialog::Read, rt, s); break;
    case 6:
        if (s.Windows != nullptr) s.Windows->ShowAbout();
        break;
    case 8:
        s.CopyOutputs = kCopyOutputChannels;
        ShowFrmCopyOut(rt, s, slot);
        break;
    case 11:
        s.CopyOutputs = kCopyInputChannels;
        ShowFrmCopyOut(rt, s, slot);
        break;
    case 12:
        s.PrjLoadMode = kProjectSave;
        ShowProgramDialog(ProgramDialog::UserSavePrj, rt, s);
        break;
    case 13:
        if (LoadProjectFile(rt, s, slot)) {
            s.PrjLoadMode = kProjectStore;
            ShowProgramDialog(ProgramDialog::UserSavePrj, rt, s);
        }
        break;
    default: break;
    }
}

void WireToolbarHandlers(FrmNorvik& f) {
    f.ImageBtn.OnClick = [&f](int16_t i) { ImageBtn_Click(f, i); };
}

}  // namespace sonvela
