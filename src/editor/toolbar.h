#pragma once
// The toolbar of both editors: preset and project files, the program, copy and project
// dialogs and the About box, each run to its end with ModalOpen held, so that the meter poll and
// the link supervision keep off the device meanwhile.

#include <array>
#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;
namespace ui {
class Runtime;
}

// A toolbar button of either editor: the caption under its image, the image's tooltip and the key
// of its picture.
struct ToolbarButton {
    const char* caption;
    const char* tip;
    const char* picture;
    // What assistive technology calls it where its caption is another's too (empty: the caption).
    const char* name = "";
};
// The toolbar's buttons by their index in ImageBtn. Lock, Password, User, Setup and Default have
// no action and wait out of sight.
enum class Tool : int16_t {
    LoadPreset = 0,
    SavePreset = 1,
    StoreProgram = 2,
    RecallProgram = 3,
    Lock = 4,
    Password = 5,
    Version = 6,
    User = 7,
    CopyOutputs = 8,
    Setup = 9,
    Default = 10,
    CopyInputs = 11,
    SaveProject = 12,
    LoadProject = 13,
};
inline constexpr int16_t ToolIndex(Tool t) { return static_cast<int16_t>(t); }

// By Tool.
inline constexpr std::array<ToolbarButton, 14> kToolbarButtons = {{
    {"Load", "Load Program from PC", "tool_load"},
    {"Save", "Save Program to PC", "tool_save"},
    {"Store", "Store Program to device", "tool_store"},
    {"Recall", "Recall Program from device", "tool_recall"},
    {"Lock", "Lock Interface", "button"},
    {"Password", "Lock Interface with password", "button"},
    {" Version", "Info version", "tool_version"},
    {"User", "Set new Password", "button"},
    {"Copy", "Copy output's channel", "tool_copy_out", "Copy outputs"},
    {"Setup", "Output Limiter/Compressor Setup", "button"},
    {"Default", "Set Default Program", "button"},
    {"Copy", "Copy Input's channel", "tool_copy_in", "Copy inputs"},
    {"Save Prj", "Save Program to PC", "tool_save_prj"},
    {"Load Prj", "Load Program from PC", "tool_load_prj"},
}};
// Left-to-right order of the buttons in the toolbar frame; the version button stands alone.
inline constexpr std::array<int16_t, 8> kToolbarOrder = {
    ToolIndex(Tool::LoadPreset), ToolIndex(Tool::SavePreset), ToolIndex(Tool::StoreProgram),
    ToolIndex(Tool::RecallProgram), ToolIndex(Tool::CopyInputs), ToolIndex(Tool::CopyOutputs),
    ToolIndex(Tool::LoadProject), ToolIndex(Tool::SaveProject)};
inline constexpr int16_t kVersionButton = ToolIndex(Tool::Version);
inline constexpr const char* kPicViewAll = "tool_view_all";

// Runs the Tool of `index` for the editor of either family, on its slot (the copy dialogs take the
// page that editor shows; the project dialog opens in store mode only when a project was read); a button without an
// action and any other index do nothing. ModalOpen is true for the whole click and 0 after it,
// however it ends.
void ToolbarClick(ui::Runtime& rt, const EditorFamily& fam, int16_t index);

}  // namespace sonvela
