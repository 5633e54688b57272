#include "commands/project_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commands/file_dialog.h"
#include "shell/device_types.h"
#include "shell/file_io.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

constexpr const char* kWrongText = " File wrong.";
constexpr const char* kTitle = " Load Project";

template <class Rec, size_t N>
void TakePrograms(std::span<const uint8_t> records, size_t count, std::array<Rec, N>& store) {
    for (size_t p = 0; p < count; ++p) FromBytes(records.subspan(p * sizeof(Rec), sizeof(Rec)), store[p]);
}

}  // namespace

bool LoadProjectFile(ui::Runtime& rt, Shared& s, int16_t cur) {
    const size_t slot = static_cast<size_t>(cur);
    const DeviceType& kind = TypeRow(s.Slots.at(slot).DevType);
    const auto path = ChooseFile(s, MainFileDialog::Projects, false, kind.ProjectLoadFilter.data(), kind.ProjectFolder.data());
    if (!path) return false;
    const auto programs = static_cast<size_t>(kind.LastProgram) + 1;
    const size_t record = kind.Is860R ? sizeof(ProgRec860R) : sizeof(ProgRecStd);
    const size_t full = 1 + programs * record;
    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(*path, full, bytes);
    if (read == FileRead::Failed) return false;
    // A missing name reads as an empty file; a short file would leave programs undefined.
    if (read == FileRead::NotFound || bytes.size() < full || bytes[0] != kind.ProjectModel) {
        rt.MsgBox(kWrongText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kTitle, EditorWindowOf(rt, s, cur));
        return false;
    }
    const std::span<const uint8_t> records = std::span<const uint8_t>(bytes).subspan(1);
    if (kind.Is860R) {
        TakePrograms(records, programs, s.Slots[slot].ProgImage860R);
    } else {
        TakePrograms(records, programs, s.Slots[slot].ProgImageStd);
    }
    return true;
}

}  // namespace sonvela
