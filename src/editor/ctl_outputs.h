#pragma once
// Crossover and speaker drive handlers of both editor windows (the standard one's output routing
// list is its own: editor_std/std_editor_window.h). The windows name these controls alike (ComboHpLpS, TextHpLpF, ComboVoltage); the
// outputs and filter numbers come from the family of the window's slot.

#include <cstdint>

namespace sonvela {

class EditorForm;

// Slope chosen for filter k (0 high-pass, 1 low-pass) of the output shown.
void ComboHpLpS_Click(EditorForm& f, int16_t k);
// Frequency box of filter k. Enter applies the frequency.
void TextHpLpF_KeyPress(EditorForm& f, int16_t k, int16_t& keyAscii);
// Speaker drive of output pos (0 Left, 1 Right, 2 Sub).
void ComboVoltage_Click(EditorForm& f, int16_t pos);

// The crossover and speaker drive controls of either window.
void WireOutputHandlers(EditorForm& f);

}  // namespace sonvela
