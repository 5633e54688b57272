#pragma once
// The channel page on the editor: the blocks of the channel on the page shown from the image.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// The page of CurChannel shown from the image: an input page shows the noise gate, compressor,
// channel EQ bypass and rows 0..11; an output page the limiter, both crossover filters, the
// routing, the channel EQ bypass and rows 12..16; then the markers. Each value shows held to its
// control's range; the image keeps its bytes as they are and nothing is sent. One body for both
// families; nothing without an editor.
void ShowChannelPage(const EditorFamily& fam);

}  // namespace sonvela
