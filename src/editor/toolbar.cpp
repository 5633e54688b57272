/*
 * Maps a click on a toolbar button to its file command or dialog, for the slot of the editor that
 * was clicked. The page and slot are taken once at the start and handed on, and one guard spans
 * the whole switch, so a new case is covered by ModalOpen without code of its own.
 */
#include "editor/toolbar.h"

#include "editor/copy_dialog.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "editor/file_commands.h"
#include "editor/value_control.h"
#include "shell/state.h"

namespace sonvela {

void ToolbarClick(ui::Runtime& rt, const EditorFamily& fam, int16_t index) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    // Read before any dialog opens, so that the copy dialogs get the page that was on view at the
    // click.
    const int16_t tab = PageTab(fam);
    const FlagGuard<bool> modal(s.ModalOpen, true);
    switch (static_cast<Tool>(index)) {
    case Tool::LoadPreset: Handled(LoadPresetFile(rt, fam)); break;
    case Tool::SavePreset: SavePresetFile(rt, fam); break;
    case Tool::StoreProgram: ShowProgramDialog(ProgramDialog::Store, s, slot); break;
    case Tool::RecallProgram: ShowProgramDialog(ProgramDialog::Read, s, slot); break;
    case Tool::Version:
        if (s.Windows != nullptr) s.Windows->ShowAbout(slot);
        break;
    case Tool::CopyOutputs:
        ShowFrmCopyOut(rt, s, slot, kCopyOutputChannels, tab);
        break;
    case Tool::CopyInputs:
        ShowFrmCopyOut(rt, s, slot, kCopyInputChannels, tab);
        break;
    case Tool::SaveProject:
        ShowProjectDialog(s, slot, kProjectSave);
        break;
    case Tool::LoadProject:
        if (LoadProjectFile(rt, fam)) {
            ShowProjectDialog(s, slot, kProjectStore);
        }
        break;
    default: break;
    }
}

}  // namespace sonvela
