#include "commands/project_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/device_types.h"
#include "shell/file_io.h"
#include "shell/image.h"
#include "shell/state.h"

namespace sonvela {
namespace {

template <class Rec, size_t N>
void TakePrograms(std::span<const uint8_t> records, size_t count, std::array<Rec, N>& store) {
    for (size_t p = 0; p < count; ++p) FromBytes(records.subspan(p * sizeof(Rec), sizeof(Rec)), store[p]);
}

}  // namespace

ProjectFileRead ReadProjectFile(Shared& s, int16_t cur, const std::string& path) {
    const size_t slot = static_cast<size_t>(cur);
    const DeviceType& kind = TypeRow(s.Slots.at(slot).DevType);
    const auto programs = static_cast<size_t>(kind.LastProgram) + 1;
    // The families' program records are different types.
    const size_t record = kind.Is860R ? sizeof(ProgRec860R) : sizeof(ProgRecStd);
    const size_t full = 1 + programs * record;
    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(path, full, bytes);
    if (read == FileRead::Failed) return ProjectFileRead::Failed;
    // A missing name reads as an empty file; a short file would leave programs undefined.
    if (read == FileRead::NotFound || bytes.size() < full || bytes[0] != kind.ProjectModel) return ProjectFileRead::Wrong;
    const std::span<const uint8_t> records = std::span<const uint8_t>(bytes).subspan(1);
    if (kind.Is860R) {
        TakePrograms(records, programs, s.Slots[slot].ProgImage860R);
    } else {
        TakePrograms(records, programs, s.Slots[slot].ProgImageStd);
    }
    return ProjectFileRead::Ok;
}

}  // namespace sonvela
