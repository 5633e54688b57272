/*
 * Shows a file dialog for opening or saving and turns the outcome into an optional path. The
 * overload that takes a MainFileDialog picks one of the main window's two dialogs and passes it to
 * the other overload. That one sets flags, filter and starting folder before each showing, because
 * the same dialog serves several uses.
 */
#include "editor/file_dialog.h"

#include <filesystem>

#include "editor/main_controls.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

// OFN_EXPLORER + OFN_HIDEREADONLY + OFN_OVERWRITEPROMPT, for opening as for saving.
constexpr int32_t kFileDialogFlags = 0x80006;

}  // namespace

std::optional<std::string> ChooseFile(ui::CommonDialog& dialog, const Shared& s, bool save, const std::string& filter,
                                      const char* subFolder, std::string* title) {
    // Makes a cancel arrive as DialogCancelled, caught below; a false return or an empty name ends
    // the same way, with title left untouched.
    dialog.SetCancelError(true);
    dialog.SetFlags(kFileDialogFlags);
    dialog.SetFilter(filter);
    dialog.SetFilterIndex(0);
    dialog.SetInitDir((std::filesystem::path(s.AppFolder) / subFolder).string());
    try {
        if (!(save ? dialog.ShowSave() : dialog.ShowOpen()) || dialog.FileName().empty()) return std::nullopt;
    } catch (const ui::DialogCancelled&) {
        return std::nullopt;
    }
    if (title != nullptr) *title = dialog.FileTitle();
    return dialog.FileName();
}

std::optional<std::string> ChooseFile(const Shared& s, MainFileDialog which, bool save, const std::string& filter,
                                      const char* subFolder, std::string* title) {
    MainControls* main = s.MainWindow;
    if (main == nullptr) return std::nullopt;
    ui::CommonDialog& dialog = which == MainFileDialog::Presets ? main->PresetFileDialog : main->CommonDialogPrj;
    return ChooseFile(dialog, s, save, filter, subFolder, title);
}

}  // namespace sonvela
