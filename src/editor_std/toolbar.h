#pragma once
// The toolbar of the standard editor: preset and project files, the program, copy and project
// dialogs and the About box, each run to its end with ModalOpen held, so that the meter poll and
// the link supervision keep off the device meanwhile.

#include <cstdint>

namespace sonvela {

class FrmNorvik;
struct Shared;
namespace ui {
class Runtime;
}

// Buttons by index: 0 "Load" (preset), 1 "Save" (preset), 2 "Store", 3 "Recall", 6 " Version",
// 8 "Copy" outputs, 11 "Copy" inputs, 12 "Save Prj", 13 "Load Prj" (the project dialog opens in
// store mode only when a project was read). Any other index does nothing. ModalOpen is -1 for the
// whole click and 0 after it, however it ends.
void ImageBtn_Click(FrmNorvik& f, int16_t index);
// The same for the editor of either family, on CurDevice.
void ToolbarClick(ui::Runtime& rt, Shared& s, int16_t index);

// Hooks the toolbar's handler to ImageBtn.
void WireToolbarHandlers(FrmNorvik& f);

}  // namespace sonvela
