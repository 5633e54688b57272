#include "editor/toolbar.h"

#include "editor/copy_dialog.h"
#include "editor/file_commands.h"
#include "editor/std_editor_window.h"
#include "editor/value_control.h"
#include "shell/state.h"

namespace sonvela {
void ImageBtn_Click(StdEditorWindow& f, int16_t index) { ToolbarClick(f.Rt(), f.S(), f.Slot(), f.CurTab, index); }

void ToolbarClick(ui::Runtime& rt, Shared& s, SlotId slot, int16_t tab, int16_t index) {
    const FlagGuard<bool> modal(s.ModalOpen, true);
    switch (static_cast<Tool>(index)) {
    case Tool::LoadPreset: Handled(LoadPresetFile(rt, s, slot)); break;
    case Tool::SavePreset: SavePresetFile(rt, s, slot); break;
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
        if (LoadProjectFile(rt, s, slot)) {
            ShowProjectDialog(s, slot, kProjectStore);
        }
        break;
    default: break;
    }
}

void WireToolbarHandlers(StdEditorWindow& f) {
    f.ImageBtn.OnClick = [&f](int16_t i) { ImageBtn_Click(f, i); };
}

}  // namespace sonvela
