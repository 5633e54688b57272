#pragma once
// Input source, analog and digital input choice, noise type, polarity and mute handlers of the
// standard editor. Each returns at once while UiUpdating is set.

#include <cstdint>

namespace sonvela {

class FrmNorvik;

void Option2_Click(FrmNorvik& f, int16_t index);
void OptionAnalMode_Click(FrmNorvik& f, int16_t index);
void OptionDigMode_Click(FrmNorvik& f, int16_t index);
void OptionNoiseLev_Click(FrmNorvik& f, int16_t index);
void Check2_Click(FrmNorvik& f, int16_t ch);
void ImgMute_Click(FrmNorvik& f, int16_t ch);

// Hooks the handlers above to the window's controls.
void WireInputHandlers(FrmNorvik& f);

}  // namespace sonvela
