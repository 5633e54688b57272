#pragma once
// Preset files: the whole parameter image of `slot` as one raw record (1203 bytes for types
// 0-2, 1363 for the 860R), saved to a file the user names, or loaded back into the image, the
// device's working memory and the editor. Both serve every device type.

#include "link/transaction.h"

namespace sonvela {

namespace ui {
class Runtime;
}

// Writes the image record of `slot` to the file chosen in the save dialog. The file is
// replaced only once the whole record is written; a failure shows " File not saved. Try again."
// (" Error") and leaves an existing file as it was. Cancelling changes nothing.
void SavePresetFile(ui::Runtime& rt, Shared& s, int16_t slot);

// Reads the chosen file's first record into the image of `slot` (working-memory bytes and
// editor state; the device data and the spare byte stay), writes the working memory to the device
// in 32-byte blocks, applies it (49) and refreshes the editor without sending, then names the file
// in the editor's caption. A missing file gives " File not found. Try again.", one shorter than a
// record " File wrong." (both " Error"); either leaves everything as it was. The first failed send
// ends the load, puts the image back as it was and is returned. The pointers of the main window
// and the editor show the busy arrow while it runs and the default pointer after it.
SendResult LoadPresetFile(ui::Runtime& rt, Shared& s, int16_t slot);

}  // namespace sonvela
