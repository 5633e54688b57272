#pragma once
// Project files: a model byte, then every stored program of one device model in program order.
// Reading one fills the program store of `slot`; the project dialog stores it into the device. No
// window: the editor's toolbar chooses the file and tells the user (editor/file_commands.h).

#include <cstdint>
#include <string>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

// What reading a project file into a slot's program store found.
enum class ProjectFileRead {
    Ok,      // every program of the slot's model was read
    Wrong,   // another model's file, one too short to hold every program, or a name that does not
             // exist (read as an empty file)
    Failed,  // any other fault (a folder, a pipe, no read permission ...)
};

// Reads the project file at `path` for `slot`'s model into programs 0..LastProgram of the slot's
// store (ProgImageStd, or ProgImage860R for type 3); bytes after the last record are ignored. Only
// Ok changes the store. Sends nothing.
ProjectFileRead ReadProjectFile(Shared& s, SlotId slot, const std::string& path);

}  // namespace sonvela
