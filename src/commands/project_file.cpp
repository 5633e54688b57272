#include "commands/project_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commands/hold_image.h"
#include "shell/device_types.h"
#include "shell/file_io.h"
#include "shell/state.h"

namespace sonvela {
ProjectFileRead ReadProjectFile(Shared& s, SlotId slot, const std::string& path) {
    const DeviceType& kind = TypeRow(s.Slot(slot).DevType);
    const auto programs = static_cast<size_t>(kind.LastProgram) + 1;
    DeviceSlot& d = s.Slot(slot);
    // A program's record in the file is its record in the slot.
    const size_t record = kind.Family.storedProgram(d, 0).size();
    const size_t full = 1 + programs * record;
    std::vector<uint8_t> bytes;
    const FileRead read = ReadFilePrefix(path, full, bytes);
    if (read == FileRead::Failed) return ProjectFileRead::Failed;
    // A missing name reads as an empty file; a short file would leave programs undefined.
    if (read == FileRead::NotFound || bytes.size() < full || bytes[0] != kind.ProjectModel) return ProjectFileRead::Wrong;
    const std::span<const uint8_t> records = std::span<const uint8_t>(bytes).subspan(1);
    for (size_t p = 0; p < programs; ++p) {
        const auto from = records.subspan(p * record, record);
        const std::span<uint8_t> to = kind.Family.storedProgram(d, p);
        std::copy(from.begin(), from.end(), to.begin());
        // A stored program goes to the device whole (an empty one only by its status byte): its
        // parameters held to their rows' ranges, as the editor would show them.
        if (to[static_cast<size_t>(kind.Programs.numberAt)] < kFirstEmptyProgramStatus) HoldWorkingMemory(s, slot, to);
    }
    return ProjectFileRead::Ok;
}

}  // namespace sonvela
