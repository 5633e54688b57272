#pragma once
// The 860R's two routing matrices: the input-source mixer in front of its four inputs and the
// routing cells of each output. A cell byte holds the on bit (128) and the level code (dB + 30);
// an off cell keeps its code, so switching it on again restores its level. The editor calls these
// directly; no dispatcher leads here.

#include <algorithm>
#include <cstdint>
#include <string>

#include "link/transaction.h"

namespace sonvela {

class Family;

// A cell's level codes run 0..30: -30..0 dB.
inline constexpr int32_t kRoutingCellLevels = 30;
inline constexpr uint8_t kRoutingCellOn = 128;

// The byte of a cell switched on or off at level code `code` (held to 0..30).
constexpr uint8_t RoutingCellByte(bool on, int32_t code) {
    return static_cast<uint8_t>((on ? kRoutingCellOn : 0) + std::clamp(code, 0, kRoutingCellLevels));
}
constexpr bool RoutingCellOn(uint8_t byte) { return (byte & kRoutingCellOn) != 0; }
// The level code of a cell byte; a code past the scale stands for its top.
constexpr int32_t RoutingCellCode(uint8_t byte) { return std::min<int32_t>(byte & 127, kRoutingCellLevels); }
// The byte as it stands for itself: the on bit kept, the code held to the scale.
constexpr uint8_t RoutingCellNormal(uint8_t byte) { return RoutingCellByte(RoutingCellOn(byte), RoutingCellCode(byte)); }
// The level of code `code` in whole dB, as shown.
std::string RoutingCellText(int32_t code);

// The input mixer's cells: four per input, one per source.
inline constexpr int16_t kMixerCells = 16;
// Mixer cell `idx` (0..15) in the image: Data(mixerData + idx).
uint8_t& MixerCell(const Family& fam, int16_t idx);
// The output index 0..2 of channel ch, or -1 for an input.
int RoutingOutputOf(int16_t ch);

// Mixer cell `idx` = 4 * input + source (0..15) of `slot` takes `byte` (normalised) into
// Data(mixerData + idx); its row goes out with CmdSetInputSource (p1 the row, p5..p8 its four cells).
SendResult SetMixerCell(Shared& s, int16_t slot, int16_t idx, uint8_t byte);

// Routing cells per output: one per input.
inline constexpr int16_t kRoutingCells = 4;
// Routing cell `k` (input 0..3) of output channel ch (4..6) takes `byte` into the output's block.
// Nothing for another channel.
void StoreOutputCell(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t byte);
// The same, with the output's four cells sent first with CmdSetOutputRouting (p1 ch, p5..p8).
SendResult SetOutputCell(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t byte);
// Their shows and the editor's operations are in editor/routing_860r_view.h.

}  // namespace sonvela
