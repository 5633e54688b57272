#pragma once
// The editor's side of the 860R's two routing matrices: the input-source mixer and the routing
// cells of each output. The shows put the slot's model on the editor and send nothing; the
// operations read the controls, set through commands/routing_860r.h and show.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// Mixer cell `idx` from the image: its picture, level slider and text, and its line in the block
// diagram (hidden while the noise generator is on).
void ShowMixerCell(const EditorFamily& fam, int16_t idx);
// Every mixer line of the block diagram from the image and the noise generator's switch.
void ShowMixerLines(const EditorFamily& fam);
// Mixer cell `idx` of `slot`: its on bit from the image, its level from SliderRoutIn(idx); stored,
// shown and sent.
SendResult SendInputRouting(Shared& s, int16_t slot, int16_t idx);
// Switches mixer cell `idx` of `slot` on or off, keeping its level, then SendInputRouting.
SendResult ToggleMixerCell(Shared& s, int16_t slot, int16_t idx);

// Routing cell `k` of output channel ch from the image: CheckRoutOut(k), UpDownRoutOut(k), the
// level text and the cell's lines on the three pages.
void ShowOutputCell(const EditorFamily& fam, int16_t ch, int16_t k);
// Routing cell `k` of the output on the channel page: on from CheckRoutOut(k), level code from
// UpDownRoutOut(k); stored, shown and sent. Does nothing while the page shows an input.
SendResult SendOutputRouting860R(Shared& s, int16_t slot, int16_t k);

}  // namespace sonvela
