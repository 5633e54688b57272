#pragma once
// The file dialogs as the editors' preset and project buttons and the project dialog use them.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/slot.h"

namespace sonvela {

// What a failed file save tells the user, whichever file it was.
inline constexpr const char* kFileNotSavedText = " File not saved. Try again.";
inline constexpr const char* kFileErrorTitle = " Error";

struct Shared;
namespace ui {
class CommonDialog;
class Form;
class Runtime;
}  // namespace ui

// The file the user chose in `dialog`, set up the same way for every use: explorer style,
// read-only box hidden, confirmation before a file is replaced, the one filter given and its
// folder `subFolder` under AppFolder as the starting folder. nullopt when the user cancelled.
// `title` receives the file's name without its folder.
std::optional<std::string> ChooseFile(ui::CommonDialog& dialog, const Shared& s, bool save, const std::string& filter,
                                      const char* subFolder, std::string* title = nullptr);

// The main window's two file dialogs.
enum class MainFileDialog { Presets, Projects };

// The same through one of the main window's file dialogs; nullopt also when there is no main window.
std::optional<std::string> ChooseFile(const Shared& s, MainFileDialog which, bool save, const std::string& filter,
                                      const char* subFolder, std::string* title = nullptr);

}  // namespace sonvela
