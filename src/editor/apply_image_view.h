#pragma once
// The whole-editor refresh: the device-wide controls and channel strips of the slot's editor
// shown from its parameter image.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// Takes the model of `slot` from its whole image (TakeImage, commands/hold_image.h: curves
// recomputed from the held values, channel names set), then shows the device-wide and channel-strip
// controls, each value held to its range, and draws the empty graph. The image keeps every byte as
// it is and nothing is sent. A slot without an editor does nothing. One body for both families.
void ApplyImageToEditor(const EditorFamily& fam);

}  // namespace sonvela
