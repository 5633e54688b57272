#include "commands/preset_files.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "commands/apply_image.h"
#include "commands/channel_page.h"
#include "commands/file_dialog.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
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
// out (a closed editor ignores both).
class ProgressScope {
public:
    ProgressScope(Shared& s, int16_t slot, ui::Form* editor, double max) : bar_(BarOf(s, slot, editor)) {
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
    static ui::ProgressBar* BarOf(const Shared& s, int16_t slot, const ui::Form* editor) {
        const EditorControls* c = FoundEditorControls(s, slot);
        return c != nullptr && &c->Window == editor ? &c->ProgressBar1 : nullptr;
    }
    ui::ProgressBar* bar_;
};

}  // namespace

void SavePresetFile(ui::Runtime& rt, Shared& s, int16_t slot) {
    const size_t at = static_cast<size_t>(slot);
    const DeviceType& kind = TypeRow(s.Slots.at(at).DevType);
    const auto path = ChooseFile(s, MainFileDialog::Presets, true, kind.PresetFilter.data(), kind.PresetFolder.data());
    if (!path) return;
    const bool saved = kind.Is860R ? ReplaceFile(*path, ToBytes(s.Slots.at(at).ParamImage860R))
                                 : ReplaceFile(*path, ToBytes(s.Slots.at(at).ParamImageStd));
    if (!saved) rt.MsgBox(kNotSavedText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, EditorWindowOf(rt, s, slot));
}

SendResult LoadPresetFile(ui::Runtime& rt, Shared& s, int16_t cur) {
    const size_t slot = static_cast<size_t>(cur);
    const DeviceType& kind = TypeRow(s.Slots.at(slot).DevType);
    std::string title;
    const auto path = ChooseFile(s, MainFileDialog::Presets, false, kind.PresetFilter.data(), kind.PresetFolder.data(), &title);
    if (!path) return NothingSent();
    const ui::PointerScope mainBusy(rt.MdiMain(), ui::kPointerArrowHourglass);
    ui::Form* editor = EditorWindowOf(rt, s, cur);

    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(*path, kind.PresetRecord, bytes);
    if (read == FileRead::NotFound) {
        rt.MsgBox(kNotFoundText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, editor);
        return NothingSent();
    }
    if (read != FileRead::Ok) return NothingSent();
    // A short file would leave part of the record undefined: it is refused whole.
    if (bytes.size() < kind.PresetRecord) {
        rt.MsgBox(kWrongText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kErrorTitle, editor);
        return NothingSent();
    }
    // What the device holds, put back into the image when it does not take the file.
    const ImageStdRec stdBefore = s.Slots[slot].ParamImageStd;
    const Image860RRec before860R = s.Slots[slot].ParamImage860R;
    const auto refused = [&](SendResult r) {
        s.Slots[slot].ParamImageStd = stdBefore;
        s.Slots[slot].ParamImage860R = before860R;
        return r;
    };
    uint8_t* dsp = nullptr;
    if (kind.Is860R) {
        TakeRecord(bytes, s.Slots[slot].ParamImage860R, kind.PresetUsed);
        dsp = s.Slots[slot].ParamImage860R.Dsp.data();
    } else {
        TakeRecord(bytes, s.Slots[slot].ParamImageStd, kind.PresetUsed);
        dsp = s.Slots[slot].ParamImageStd.Dsp.data();
    }

    {
        const ui::PointerScope editorBusy(editor, ui::kPointerArrowHourglass);
        ProgressScope progress(s, cur, editor, static_cast<double>(kind.PresetUsed / kBlockLen + 3));
        for (size_t a = 0; a < kind.PresetUsed; a += kBlockLen) {
            const auto block = std::span<const uint8_t>(dsp + a, kBlockLen);
            SendResult r = SendCommand(s, cur, req::WriteImageBlock(static_cast<int32_t>(a), block));
            if (r.Failed()) return refused(std::move(r));
            progress.Step();
        }
        if (SendResult r = SendCommand(s, cur, req::ApplyImage()); r.Failed()) return refused(std::move(r));
        progress.Step();
        // The device has the bytes: the refresh only shows them and cannot fail.
        const FlagGuard<bool> busy(s.EditorBusy, true);
        ApplyImageToEditor(s, cur);
        const int16_t tab = s.Slots[slot].CurTab;
        if (tab < kFirstPageTab) {
            ShowChannelPage(s, cur);
            RedrawChannelResp(s, cur, tab);
        }
    }
    if (editor != nullptr) {
        const std::string loaded = std::string(kind.ModelName) + " - file loaded: " + title;
        editor->SetCaption(s.LinkMode == 0 ? "USB " + loaded : "IP:" + s.Slots[slot].LinkState.IpAddress + " " + loaded);
    }
    return NothingSent();
}

}  // namespace sonvela
