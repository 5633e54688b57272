#pragma once
// The 860R editor's input-source mixer cells (level page), output routing cells (output channel
// page) and noise generator switch. The mixer and the generator are device settings outside the
// channel links: nothing here calls a link operation.

#include <cstdint>

namespace sonvela {

class Editor860RWindow;

// Mixer cell idx = 4 * input + source (0..15).
void ImgCheckRoutIn_Click(Editor860RWindow& f, int16_t idx);  // switches the source on or off, level kept
void SliderRoutIn_Change(Editor860RWindow& f, int16_t idx);
void TextRoutIn_MouseDown(Editor860RWindow& f, int16_t idx, int16_t button, double y);
// While the drag goes on: one level step per move with any vertical motion, up louder.
void TextRoutIn_MouseMove(Editor860RWindow& f, int16_t idx, int16_t button, double y);
void TextRoutIn_MouseUp(Editor860RWindow& f);
void TextRoutIn_KeyPress(Editor860RWindow& f, int16_t idx, int16_t& keyAscii);

// Routing cell i (input 0..3) of the output shown.
void CheckRoutOut_Click(Editor860RWindow& f, int16_t i);
void UpDownRoutOut_Change(Editor860RWindow& f, int16_t i);
void TextRoutOut_KeyPress(Editor860RWindow& f, int16_t i, int16_t& keyAscii);

void CheckNoiseGenEn_Click(Editor860RWindow& f);

// Hooks the handlers above, and the input handlers the 860R window shares with the standard one.
void WireMixerHandlers(Editor860RWindow& f);

}  // namespace sonvela
