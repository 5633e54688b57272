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
#include "shell/file_io.h"
#include "shell/tables.h"
#include "ui/pointer_scope.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

constexpr const char* kPresetDialog = "CommonDialog1";
constexpr const char* kErrorTitle = " Error";
constexpr const char* kNotFoundText = " File not found. Try again.";
constexpr const char* kWrongText = " File wrong.";
constexpr const char* kNotSavedText = " File not saved. Try again.";
constexpr size_t kBlockLen = 32;
constexpr int16_t kFirstPageTab = 8;  // CurTab below this shows a channel page

// What differs between the preset files of the device types.
struct PresetKind {
    const char* filter;
    const char* folder;
    size_t record;  // bytes of one image record
    size_t used;    // working-memory bytes the device has (the last Dsp byte is a spare)
};

constexpr std::array<PresetKind, 4> kKinds = {{
    {"file preset (*.860)|*.860", "preset_860", kImageStdSize, kDspStdUsed},
    {"file preset (*.240)|*.240", "preset_240", kImageStdSize, kDspStdUsed},
    {"file preset (*.254)|*.254", "preset_5400", kImageStdSize, kDspStdUsed},
    {"file preset (*.86r)|*.86r", "preset_860R", kImage860RSize, kDsp860RUsed},
}};

size_t TypeIndex(int16_t type) { return static_cast<size_t>(std::clamp<int16_t>(type, 0, 3)); }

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
    ProgressScope(ui::Form* editor, double max)
        : editor_(editor), handle_(editor != nullptr ? editor->Handle() : 0),
          bar_(editor != nullptr ? dynamic_cast<ui::ProgressBar*>(editor->FindControl("ProgressBar1")) : nullptr) {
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
    const int16_t type = s.DevType.at(slot);
    const PresetKind& kind = kKinds[TypeIndex(type)];
    const auto path = ChooseFile(rt, s, kPresetDialog, true, kind.filter, kind.folder);
    if (!path) return;
    const bool saved = type == 3 ? ReplaceFile(*path, ToBytes(s.ParamImage860R[slot]))
                                 : ReplaceFile(*path, ToBytes(s.ParamImageStd[slot]));
    if (!saved) rt.MsgBox(kNotSavedText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, CurEditorWindow(rt, s));
}

void LoadPresetFile(ui::Runtime& rt, Shared& s) {
    const int16_t cur = s.CurDevice;
    const size_t slot = static_cast<size_t>(cur);
    const int16_t type = s.DevType.at(slot);
    const PresetKind& kind = kKinds[TypeIndex(type)];
    std::string title;
    const auto path = ChooseFile(rt, s, kPresetDialog, false, kind.filter, kind.folder, &title);
    if (!path) return;
    const ui::PointerScope mainBusy(rt.MdiMain(), ui::kPointerArrowHourglass);
    ui::Form* editor = CurEditorWindow(rt, s);
    const int32_t editorHandle = editor != nullptr ? editor->Handle() : 0;

    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(*path, kind.record, bytes);
    if (read == FileRead::NotFound) {
        rt.MsgBox(kNotFoundText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, editor);
        return;
    }
    if (read != FileRead::Ok) return;
    // A short file would leave part of the record undefined: it is refused whole.
    if (bytes.size() < kind.record) {
        rt.MsgBox(kWrongText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, editor);
        return;
    }
    uint8_t* dsp = nullptr;
    if (type == 3) {
        TakeRecord(bytes, s.ParamImage860R[slot], kind.used);
        dsp = s.ParamImage860R[slot].Dsp.data();
    } else {
        TakeRecord(bytes, s.ParamImageStd[slot], kind.used);
        dsp = s.ParamImageStd[slot].Dsp.data();
    }

    {
        const ui::PointerScope editorBusy(editor, ui::kPointerArrowHourglass);
        ProgressScope progress(editor, static_cast<double>(kind.used / kBlockLen + 3));
        for (size_t a = 0; a < kind.used; a += kBlockLen) {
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
    const std::string loaded = std::string(ModelName[TypeIndex(type)]) + " - file loaded: " + title;
    editor->SetCaption(s.LinkMode == 0 ? "USB " + loaded : "IP:" + s.LinkState[slot].IpAddress + " " + loaded);
}

}  // namespace sonvela
