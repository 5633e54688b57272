#pragma once
// The main window's file dialogs as the preset and project routines use them, and the pointer
// they show while they work.

#include <cstdint>
#include <optional>
#include <string>

namespace sonvela {

struct Shared;
namespace ui {
class Form;
class Runtime;
}  // namespace ui

// The file the user chose in the main window's file dialog `dialogName` ("CommonDialog1" for
// presets, "CommonDialogPrj" for projects), set up the same way for every use: explorer style,
// read-only box hidden, confirmation before a file is replaced, the one filter given and its
// folder `subFolder` under AppFolder as the starting folder. nullopt when the user cancelled, or
// when the main window (or its dialog) is not there. `title` receives the file's name without its
// folder.
std::optional<std::string> ChooseFile(ui::Runtime& rt, const Shared& s, const char* dialogName, bool save,
                                      const std::string& filter, const char* subFolder, std::string* title = nullptr);

// Sets a window's mouse pointer for a scope and the default pointer on every way out; does nothing
// for a null window, and leaves a window alone that has closed meanwhile.
class PointerScope {
public:
    PointerScope(ui::Form* window, int16_t pointer);
    ~PointerScope();
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    ui::Form* window_;
    int32_t handle_;
};

// The open editor window of CurDevice (either family), found by its window handle; nullptr when
// the slot has none.
ui::Form* CurEditorWindow(ui::Runtime& rt, const Shared& s);

}  // namespace sonvela
