#pragma once
// The whole-editor refresh: the device-wide controls and channel strips of the slot's editor
// shown from its parameter image.

#include <cstdint>

namespace sonvela {

struct Shared;

// Decodes the image of `slot` into DevData (channel flags, EQ bands, crossover filters, delay
// unit, noise generator), shows the device-wide and channel-strip controls, draws the empty graph,
// recomputes every curve and sets the channel names; nothing is sent. Bytes outside a control's
// range are clamped into it and the image then holds what the editor shows. A slot without an
// editor does nothing. One body for both families.
void ApplyImageToEditor(Shared& s, int16_t slot);

}  // namespace sonvela
