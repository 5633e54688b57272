/*
 * Turns a toolbar click into the matching file command, dialog or About box. The button's handler
 * passes on the form's runtime, shared state, slot and current tab, and one switch picks the
 * action by button index. A modal flag in the shared state is held while the action runs.
 */
#include "editor_std/toolbar.h"

#include "editor_std/file_commands.h"
#include "editor_std/frm_norvik.h"
#include "editor_std/value_control.h"
#include "linking/copy_dialog.h"
#include "shell/state.h"

namespace sonvela {
void ImageBtn_Click(FrmNorvik& f, int16_t index) { ToolbarClick(f.Rt(), f.S(), f.Slot(), f.CurTab, index); }

void ToolbarClick(ui::Runtime& rt, Shared& s, int16_t slot, int16_t tab, int16_t index) {
    const FlagGuard<bool> modal(s.ModalOpen, true);
    switch (index) {
    case 0: Handled(LoadPresetFile(rt, s, slot)); break;
    case 1: SavePresetFile(rt, s, slot); break;
    case 2: ShowProgramDialog(ProgramDialog::Store, rt, s, slot); break;
    case 3: ShowProgramDialog(ProgramDialog::Read, rt, s, slot); break;
    case 6:
        if (s.Windows != nullptr) s.Windows->ShowAbout(slot);
        break;
    case 8:
        ShowFrmCopyOut(rt, s, slot, kCopyOutputChannels, tab);
        break;
    case 11:
        ShowFrmCopyOut(rt, s, slot, kCopyInputChannels, tab);
        break;
    case 12:
        ShowProjectDialog(rt, s, slot, kProjectSave);
        break;
    case 13:
        if (LoadProjectFile(rt, s, slot)) {
            ShowProjectDialog(rt, s, slot, kProjectStore);
        }
        break;
    default: break;
    }
}

void WireToolbarHandlers(FrmNorvik& f) {
    // The handler keeps a reference to the form, so the form must stay in place for as long as
    // ImageBtn can fire.
    f.ImageBtn.OnClick = [&f](int16_t i) { ImageBtn_Click(f, i); };
}

}  // namespace sonvela
