#pragma once
// Project files: a model byte, then every stored program of one device model in program order.
// Reading one fills the program store of `slot`; the project dialog stores it into the device.

#include <cstdint>

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

// Lets the user choose a project file of `slot`'s model and reads its records into programs
// 0..LastProgram of the slot's store (ProgImageStd, or ProgImage860R for type 3). True when they
// were read. A file of another model, or one too short to hold every program, and a name that does
// not exist give " File wrong." (" Load Project") and change nothing; bytes after the last record
// are ignored. Cancelling or any other failure: false, nothing changed. Sends nothing.
bool LoadProjectFile(ui::Runtime& rt, Shared& s, int16_t slot);

}  // namespace sonvela
