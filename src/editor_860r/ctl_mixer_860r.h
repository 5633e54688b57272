#pragma once
// The 860R editor's input-source mixer cells (level page), output routing cells (output channel
// page) and noise generator switch. The mixer and the generator are device settings outside the
// channel links: nothing here calls a link operation.

#include <cstdint>

namespace sonvela {

class FrmTQ4_860;

// Mixer cell idx = 4 * input + source (0..15).
void ImgCheckRoutIn_Click(FrmTQ4_860& f, int16_t idx);  // switches the source on or off, level kept
void SliderRoutIn_Change(FrmTQ4_860& f, int16_t idx);
void TextRoutIn_MouseDown(FrmTQ4_860& f, int16_t idx, int16_t button, double y);
// While the drag goes on: one level step per move with any vertical motion, up louder.
void TextRoutIn_MouseMove(FrmTQ4_860& f, int16_t idx, int16_t button, double y);
void TextRoutIn_MouseUp(FrmTQ4_860& f);
void TextRoutIn_KeyPress(FrmTQ4_860& f, int16_t idx, int16_t& keyAscii);

// Routing cell i (input 0..3) of the output shown.
void CheckRoutOut_Click(FrmTQ4_860& f, int16_t i);
void UpDownRoutOut_Change(FrmTQ4_860& f, int16_t i);
void TextRoutOut_KeyPress(FrmTQ4_860& f, int16_t i, int16_t& keyAscii);

void CheckNoiseGenEn_Click(FrmTQ4_860& f);

// Hooks the handlers above, and the input handlers the 860R window shares with the standard one.
void WireMixerHandlers(FrmTQ4_860& f);

}  // namespace sonvela
