#pragma once
// The whole-editor refresh: the device-wide controls and channel strips of the slot's editor
// from its parameter image (the parameters with a setter only shown, the others through their
// senders).

#include <cstdint>

namespace sonvela {

struct Shared;

// Decodes the image of `slot` into DevData (channel flags, EQ bands, crossover filters, delay
// unit, noise generator), sets the device-wide and channel-strip controls and calls their senders,
// draws the empty graph, recomputes every curve and sets the channel names. The caller holds
// EditorBusy, so nothing is sent. Bytes outside a control's range are clamped into it and the
// image then holds what the editor shows; UiUpdating ends as it was on entry. The first failed
// send ends it, and false tells it (true when every step stood). One body for both families.
bool ApplyImageToEditor(Shared& s, int16_t slot);

}  // namespace sonvela
