#pragma once
// The 860R's two routing matrices: the input-source mixer in front of its four inputs and the
// routing cells of each output. A cell byte holds the on bit (128) and the level code (dB + 30);
// an off cell keeps its code, so switching it on again restores its level. The editor calls these
// directly; no dispatcher leads here.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// A cell's level codes run 0..30: -30..0 dB.
inline constexpr int32_t kRoutingCellLevels = 30;

// Mixer cell `idx` = 4 * input + source (0..15) of `slot`: the caller has set the on bit of
// Data(608 + idx) and the cell's level slider. Shows the cell (picture, level text, its line in the
// block diagram unless the noise generator is on), stores the byte and sends the cell's row with
// CmdSetInputSource (p1 the row, p5..p8 its four cells).
SendResult SendInputRouting(Shared& s, int16_t slot, int16_t idx);
// Switches mixer cell `idx` of `slot` on or off, keeping its level, then SendInputRouting.
SendResult ToggleMixerCell(Shared& s, int16_t slot, int16_t idx);

// Routing cell `k` (input 0..3) of the output on the channel page: on from CheckRoutOut(k), level
// code from UpDownRoutOut(k). Shows the level text and the cell's lines on the three pages, stores
// the byte in the output's block and sends CmdSetOutputRouting (p1 the output channel, p5..p8 its
// four cells). Does nothing while the page shows an input.
SendResult SendOutputRouting860R(Shared& s, int16_t slot, int16_t k);

}  // namespace sonvela
