#include "editor/toolbar.h"

#include "editor/copy_dialog.h"
#include "editor/file_commands.h"
#include "editor/std_editor_window.h"
#include "editor/value_control.h"
#include "shell/state.h"

namespace sonvela {
void ImageBtn_Click(StdEditorWindow& f, int16_t index) { ToolbarClick(f.Rt(), f.S(), f.Slot(), f.CurTab, index); }

void ToolbarClick(ui::Runtime& rt, Shared& s, int16_t slot, int16_t tab, int16_t index) {
    const FlagGuard<bool> modal(s.ModalOpen, true);
    switch (static_cast<Tool>(index)) {
    case Tool::LoadPreset: Handled(LoadPresetFile(rt, s, slot)); break;
    case Tool::SavePreset: SavePresetFile(rt, s, slot); break;
    case Tool::StoreProgram: if (const auto at = SlotId::Of(slot)) ShowProgramDialog(ProgramDialog::Store, s, *at); break;
    case Tool::RecallProgram: if (const auto at = SlotId::Of(slot)) ShowProgramDialog(ProgramDialog::Read, s, *at); break;
    case Tool::Version:
        if (const std::optional<SlotId> at = SlotId::Of(slot); s.Windows != nullptr && at) s.Windows->ShowAbout(*at);
        break;
    case Tool::CopyOutputs:
        ShowFrmCopyOut(rt, s, slot, kCopyOutputChannels, tab);
        break;
    case Tool::CopyInputs:
        ShowFrmCopyOut(rt, s, slot, kCopyInputChannels, tab);
        break;
    case Tool::SaveProject:
        if (const auto at = SlotId::Of(slot)) ShowProjectDialog(s, *at, kProjectSave);
        break;
    case Tool::LoadProject:
        if (LoadProjectFile(rt, s, slot)) {
            if (const auto at = SlotId::Of(slot)) ShowProjectDialog(s, *at, kProjectStore);
        }
        break;
    default: break;
    }
}

void WireToolbarHandlers(StdEditorWindow& f) {
    f.ImageBtn.OnClick = [&f](int16_t i) { ImageBtn_Click(f, i); };
}

}  // namespace sonvela
