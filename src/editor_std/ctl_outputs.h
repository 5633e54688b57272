#pragma once
// Crossover, speaker drive and output routing handlers of the standard editor.

#include <cstdint>

namespace sonvela {

class FrmNorvik;

// Slope chosen for filter k (0 high-pass, 1 low-pass) of the output shown; guarded by UiUpdating.
void ComboHpLpS_Click(FrmNorvik& f, int16_t k);
// Frequency box of filter k; runs also while UiUpdating is set. Enter applies the frequency.
void TextHpLpF_KeyPress(FrmNorvik& f, int16_t k, int16_t& keyAscii);
void ComboVoltage_Click(FrmNorvik& f, int16_t pos);
void ComboRout_Click(FrmNorvik& f);

void WireOutputHandlers(FrmNorvik& f);

}  // namespace sonvela
