#pragma once
// The editors' preset and project file buttons: the file dialog, the messages, the busy pointers,
// the progress bar, the refresh and the caption around the file work of the command layer
// (commands/preset_files.h, commands/project_file.h). Both editor families use them on their slot; the
// messages and busy pointers belong to the window that is handed them.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;
namespace ui {
class Runtime;
}

// Writes the image record of the window's slot to the file chosen in the save dialog. The file is replaced
// only once the whole record is written; a failure shows " File not saved. Try again."
// (" Error") and leaves an existing file as it was. Cancelling changes nothing.
void SavePresetFile(ui::Runtime& rt, const EditorFamily& fam);

// Loads the file chosen in the open dialog into the image of the window's slot and the device
// (WritePresetToDevice) with the editor's progress bar counting the blocks, refreshes the editor
// without sending, then names the file in the editor's caption. A missing file gives " File not
// found. Try again.", one shorter than a record " File wrong." (both " Error"); either, any other
// fault of the file and a cancelled dialog leave everything as it was and return NothingSent().
// Otherwise the result of what was sent: the first failed send, which ends the load with the image
// as it was and no refresh or caption, or the apply command's. The pointers of the main window and
// the editor show the busy arrow while it runs and the default pointer after it.
SendResult LoadPresetFile(ui::Runtime& rt, const EditorFamily& fam);

// Lets the user choose a project file of the window's slot's model and reads it into the slot's program
// store (ReadProjectFile). True when it was read. A file of another model, one too short to hold
// every program and a name that does not exist give " File wrong." (" Load Project"); they,
// cancelling and any other fault give false with nothing changed. Sends nothing.
bool LoadProjectFile(ui::Runtime& rt, const EditorFamily& fam);

}  // namespace sonvela
