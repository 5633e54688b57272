#include "editor/file_commands.h"

#include <optional>
#include <string>

#include "commands/preset_files.h"
#include "commands/project_file.h"
#include "commands/sender_support.h"
#include "editor/apply_image_view.h"
#include "editor/channel_page_view.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "editor/editor_window.h"
#include "editor/file_dialog.h"
#include "editor/graph_view.h"
#include "shell/device_types.h"
#include "shell/editor_caption.h"
#include "shell/state.h"
#include "ui/pointer_scope.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

constexpr const char* kNotFoundText = " File not found. Try again.";
constexpr const char* kWrongText = " File wrong.";
constexpr const char* kProjectTitle = " Load Project";

// The window handed to a file command while it is open: it owns the messages and shows the busy
// pointer, the bar and the caption; a closed one takes none of them.
ui::Form* OpenWindow(const EditorFamily& fam) {
    ui::Form* window = fam.Window();
    return window != nullptr && window->Loaded() ? window : nullptr;
}

// The editor's progress bar for the length of a load: shown from 0, hidden again on every way
// out (a closed editor ignores both).
class ProgressScope {
public:
    explicit ProgressScope(const EditorFamily& fam, double max) : bar_(BarOf(fam)) {
        if (bar_ == nullptr) return;
        bar_->SetValue(0);
        bar_->SetVisible(true);
        bar_->SetMax(max);
    }
    ~ProgressScope() {
        if (bar_ != nullptr) bar_->SetVisible(false);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void Step() {
        if (bar_ != nullptr) bar_->SetValue(bar_->Value() + 1);
    }

private:
    static ui::ProgressBar* BarOf(const EditorFamily& fam) {
        return OpenWindow(fam) != nullptr ? &fam.Ctl().PresetProgress : nullptr;
    }
    ui::ProgressBar* bar_;
};

// The editor shows what the device now holds; the refresh only shows, so it cannot fail.
void ShowLoadedImage(const EditorFamily& fam) {
    ApplyImageToEditor(fam);
    const int16_t tab = PageTab(fam);
    if (tab < kTabDelays) {
        ShowChannelPage(fam);
        RedrawChannelResp(fam, ChannelId::Of(tab));
    }
}

void ShowFileError(ui::Runtime& rt, const char* text, const char* title, ui::Form* editor) {
    rt.MsgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, title, editor);
}

}  // namespace

void SavePresetFile(ui::Runtime& rt, const EditorFamily& fam) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    const DeviceType& kind = TypeRow(s.Slot(slot).DevType);
    const auto path = ChooseFile(s, MainFileDialog::Presets, true, kind.PresetFilter.data(), kind.PresetFolder.data());
    if (!path) return;
    if (!WritePresetFile(s, slot, *path)) ShowFileError(rt, kFileNotSavedText, kFileErrorTitle, OpenWindow(fam));
}

SendResult LoadPresetFile(ui::Runtime& rt, const EditorFamily& fam) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    const DeviceType& kind = TypeRow(s.Slot(slot).DevType);
    std::string title;
    const auto path = ChooseFile(s, MainFileDialog::Presets, false, kind.PresetFilter.data(), kind.PresetFolder.data(), &title);
    if (!path) return NothingSent();
    const ui::PointerScope mainBusy(rt.MdiMain(), ui::kPointerArrowHourglass);
    ui::Form* editor = OpenWindow(fam);

    const PresetFile file = ReadPresetFile(s, slot, *path);
    switch (file.Read) {
    case PresetFileRead::Ok: break;
    case PresetFileRead::NotFound: ShowFileError(rt, kNotFoundText, kFileErrorTitle, editor); return NothingSent();
    case PresetFileRead::Short: ShowFileError(rt, kWrongText, kFileErrorTitle, editor); return NothingSent();
    case PresetFileRead::Failed: return NothingSent();
    }
    SendResult sent;
    {
        const ui::PointerScope editorBusy(editor, ui::kPointerArrowHourglass);
        // The bar counts the blocks and the apply command, and is hidden before it is full.
        ProgressScope progress(fam, static_cast<double>(PresetBlocks(s, slot) + 3));
        sent = WritePresetToDevice(s, slot, file, [&progress] { progress.Step(); });
        if (sent.Failed()) return sent;
        ShowLoadedImage(fam);
    }
    if (editor != nullptr) {
        editor->SetCaption(EditorCaption(s, slot, kFileLoaded, title));
    }
    return sent;
}

bool LoadProjectFile(ui::Runtime& rt, const EditorFamily& fam) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    const DeviceType& kind = TypeRow(s.Slot(slot).DevType);
    const auto path = ChooseFile(s, MainFileDialog::Projects, false, kind.ProjectLoadFilter.data(), kind.ProjectFolder.data());
    if (!path) return false;
    switch (ReadProjectFile(s, slot, *path)) {
    case ProjectFileRead::Ok: return true;
    case ProjectFileRead::Wrong: ShowFileError(rt, kWrongText, kProjectTitle, OpenWindow(fam)); return false;
    case ProjectFileRead::Failed: return false;
    }
    return false;
}

}  // namespace sonvela
