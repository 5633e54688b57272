#include "commands/preset_files.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "commands/apply_image.h"
#include "commands/channel_page.h"
#include "commands/file_dialog.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
#include "link/commands.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/editor_controls.h"
#include "shell/file_io.h"
#include "shell/tables.h"
#include "ui/pointer_scope.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

constexpr const char* kErrorTitle = " Error";
constexpr const char* kNotFoundText = " File not found. Try again.";
constexpr const char* kWrongText = " File wrong.";
constexpr const char* kNotSavedText = " File not saved. Try again.";
constexpr size_t kBlockLen = 32;
constexpr int16_t kFirstPageTab = 8;  // CurTab below this shows a channel page


// The working-memory bytes and the editor state of the file's record; the device data and the
// spare byte of the image stay as they are.
template <class Rec>
void TakeRecord(std::span<const uint8_t> bytes, Rec& image, size_t used) {
    Rec file{};
    FromBytes(bytes, file);
    std::copy_n(file.Dsp.begin(), used, image.Dsp.begin());
    image.UiState = file.UiState;
}

// The editor's progress bar for the length of a load: shown from 0, hidden again on every way
// out unless the editor has closed meanwhile.
class ProgressScope {
public:
    ProgressScope(Shared& s, ui::Form* editor, double max)
        : editor_(editor), handle_(editor != nullptr ? editor->Handle() : 0), bar_(BarOf(s, editor)) {
        if (bar_ == nullptr) return;
        bar_->SetValue(0);
        bar_->SetVisible(true);
        bar_->SetMax(max);
    }
    ~ProgressScope() {
        if (EditorStillOpen()) bar_->SetVisible(false);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void Step() {
        if (EditorStillOpen()) bar_->SetValue(bar_->Value() + 1);
    }

private:
    static ui::ProgressBar* BarOf(const Shared& s, const ui::Form* editor) {
        const EditorControls* c = FoundEditorControls(s, s.CurDevice);
        return c != nullptr && &c->Window == editor ? &c->ProgressBar1 : nullptr;
    }
    bool EditorStillOpen() const { return bar_ != nullptr && editor_->Loaded() && editor_->Handle() == handle_; }
    ui::Form* editor_;
    int32_t handle_;
    ui::ProgressBar* bar_;
};

// A request of the load that went unanswered: the device link has reported it (and closes the
// editor), so the load goes no further.
bool Lost(Shared& s, bool failed) { return failed || ExchangeLost(s); }

}  // namespace

void SavePresetFile(ui::Runtime& rt, Shared& s) {
    const size_t slot = static_cast<size_t>(s.CurDevice);
    const DeviceType& kind = TypeRow(s.DevType.at(slot));
    const auto path = ChooseFile(s, MainFileDialog::Presets, true, kind.PresetFilter.data(), kind.PresetFolder.data());
    if (!path) return;
    const bool saved = kind.Is860R ? ReplaceFile(*path, ToBytes(s.ParamImage860R[slot]))
                                 : ReplaceFile(*path, ToBytes(s.ParamImageStd[slot]));
    if (!saved) rt.MsgBox(kNotSavedText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, CurEditorWindow(rt, s));
}

void LoadPresetFile(ui::Runtime& rt, Shared& s) {
    const int16_t cur = s.CurDevice;
    const size_t slot = static_cast<size_t>(cur);
    const DeviceType& kind = TypeRow(s.DevType.at(slot));
    std::string title;
    const auto path = ChooseFile(s, MainFileDialog::Presets, false, kind.PresetFilter.data(), kind.PresetFolder.data(), &title);
    if (!path) return;
    const ui::PointerScope mainBusy(rt.MdiMain(), ui::kPointerArrowHourglass);
    ui::Form* editor = CurEditorWindow(rt, s);
    const int32_t editorHandle = editor != nullptr ? editor->Handle() : 0;

    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(*path, kind.PresetRecord, bytes);
    if (read == FileRead::NotFound) {
        rt.MsgBox(kNotFoundText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, editor);
        return;
    }
    if (read != FileRead::Ok) return;
    // A short file would leave part of the record undefined: it is refused whole.
    if (bytes.size() < kind.PresetRecord) {
        rt.MsgBox(kWrongText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, editor);
        return;
    }
    uint8_t* dsp = nullptr;
    if (kind.Is860R) {
        TakeRecord(bytes, s.ParamImage860R[slot], kind.PresetUsed);
        dsp = s.ParamImage860R[slot].Dsp.data();
    } else {
        TakeRecord(bytes, s.ParamImageStd[slot], kind.PresetUsed);
        dsp = s.ParamImageStd[slot].Dsp.data();
    }

    {
        const ui::PointerScope editorBusy(editor, ui::kPointerArrowHourglass);
        ProgressScope progress(s, editor, static_cast<double>(kind.PresetUsed / kBlockLen + 3));
        for (size_t a = 0; a < kind.PresetUsed; a += kBlockLen) {
            std::copy_n(dsp + a, kBlockLen, s.TxData.begin());
            PutLongBE(s, static_cast<double>(a), 0);
            if (Lost(s, SendCommand(s, cur, CmdWriteImageBlock, s.BeBytes[2], s.BeBytes[3], kBlockLen))) return;
            progress.Step();
        }
        if (Lost(s, SendCommand(s, cur, CmdApplyImage))) return;
        progress.Step();
        // The device has the bytes: the refresh only shows them.
        const FlagGuard<int16_t> busy(s.EditorBusy, kTrue, kFalse);
        ApplyImageToEditor(s);
        const int16_t tab = s.CurTab[slot];
        if (tab < kFirstPageTab) {
            ShowChannelPage(s);
            RedrawChannelResp(s, tab);
        }
    }
    if (editor == nullptr || !editor->Loaded() || editor->Handle() != editorHandle) return;
    const std::string loaded = std::string(kind.ModelName) + " - file loaded: " + title;
    editor->SetCaption(s.LinkMode == 0 ? "USB " + loaded : "IP:" + s.LinkState[slot].IpAddress + " " + loaded);
}

}  // namespace sonvela
