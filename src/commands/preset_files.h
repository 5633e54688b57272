#pragma once
// Preset files: the whole parameter image of `slot` as one raw record (1203 bytes for types
// 0-2, 1363 for the 860R), written to a file, or read back into the image and the device's
// working memory. Both serve every device type. No window: the editor's toolbar chooses the file
// and tells the user (editor/file_commands.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// Makes the image record of `slot` the whole content of the file at `path`. The file is replaced
// only once the whole record is written; false leaves an existing file as it was. Sends nothing.
bool WritePresetFile(const Shared& s, SlotId slot, const std::string& path);

// What reading a preset file for `slot`'s family found.
enum class PresetFileRead {
    Ok,        // a whole record: the file's first one
    NotFound,  // no file has that name
    Failed,    // any other fault (a folder, a pipe, no read permission ...)
    Short,     // shorter than one record: it would leave part of the image undefined
};

struct PresetFile {
    PresetFileRead Read = PresetFileRead::Failed;
    std::vector<uint8_t> Record;  // the file's first record, whole, when Read is Ok; else empty
};

// Reads the first record of the file at `path` for the family of `slot`. Changes nothing.
PresetFile ReadPresetFile(const Shared& s, SlotId slot, const std::string& path);

// The 32-byte blocks a load writes for the slot's family (11, or 16 for the 860R).
size_t PresetBlocks(const Shared& s, SlotId slot);

// Takes the record's working-memory bytes and editor state into the image of `slot` (the device
// data and the spare byte stay), holds each parameter to its row's range (HoldWorkingMemory,
// commands/hold_image.h), writes the working memory to the device in 32-byte blocks in
// address order and applies it (49); `step` runs after each block and after the apply command.
// Returns the apply command's result. The first failed send ends the load: nothing more is sent,
// the image is put back as it was and that failed result is returned. A file that was not read
// whole for this family is taken by no one: Refused, nothing sent or changed.
SendResult WritePresetToDevice(Shared& s, SlotId slot, const PresetFile& file, const std::function<void()>& step);

}  // namespace sonvela
