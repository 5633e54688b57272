#include "commands/project_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commands/file_dialog.h"
#include "shell/file_io.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

constexpr const char* kProjectDialog = "CommonDialogPrj";
constexpr const char* kWrongText = " File wrong.";
constexpr const char* kTitle = " Load Project";

struct ProjectKind {
    const char* filter;
    const char* folder;
    uint8_t model;  // the file's first byte
    size_t record;  // bytes of one program
};

constexpr std::array<ProjectKind, 4> kKinds = {{
    {"file project (*.Pj8)|*.pj8", "Project_860", 61, sizeof(ProgRecStd)},
    {"file preset (*.Pj4)|*.pj4", "Project_240", 60, sizeof(ProgRecStd)},
    {"file preset (*.Pj5)|*.pj5", "Project_5400", 59, sizeof(ProgRecStd)},
    {"file project (*.PjR)|*.pjr", "Project_860R", 62, sizeof(ProgRec860R)},
}};

template <class Rec, size_t N>
void TakePrograms(std::span<const uint8_t> records, size_t count, std::array<Rec, N>& store) {
    for (size_t p = 0; p < count; ++p) FromBytes(records.subspan(p * sizeof(Rec), sizeof(Rec)), store[p]);
}

}  // namespace

bool LoadProjectFile(ui::Runtime& rt, Shared& s) {
    const size_t slot = static_cast<size_t>(s.CurDevice);
    const auto type = static_cast<size_t>(std::clamp<int16_t>(s.DevType.at(slot), 0, 3));
    const ProjectKind& kind = kKinds[type];
    const auto path = ChooseFile(rt, s, kProjectDialog, false, kind.filter, kind.folder);
    if (!path) return false;
    const auto programs = static_cast<size_t>(LastProgram[type]) + 1;
    const size_t full = 1 + programs * kind.record;
    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(*path, full, bytes);
    if (read == FileRead::Failed) return false;
    // A missing name reads as an empty file; a short file would leave programs undefined.
    if (read == FileRead::NotFound || bytes.size() < full || bytes[0] != kind.model) {
        rt.MsgBox(kWrongText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kTitle, CurEditorWindow(rt, s));
        return false;
    }
    const std::span<const uint8_t> records = std::span<const uint8_t>(bytes).subspan(1);
    if (type == 3) {
        TakePrograms(records, programs, s.ProgImage860R[slot]);
    } else {
        TakePrograms(records, programs, s.ProgImageStd[slot]);
    }
    return true;
}

}  // namespace sonvela
