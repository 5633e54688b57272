#pragma once
// The whole-editor refresh: the device-wide controls and channel strips of the slot's editor
// shown from its parameter image.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

// Keeps the model of `slot` as the whole image left it (KeepImage, commands/keep_image.h: bytes
// held to their ranges, curves recomputed, channel names set), then shows the
// device-wide and channel-strip controls and draws the empty graph; nothing is sent. A slot
// without an editor does nothing. One body for both families.
void ApplyImageToEditor(Shared& s, SlotId slot);

}  // namespace sonvela
