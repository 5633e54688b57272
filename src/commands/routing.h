#pragma once
// The routing as parameter rows (ChannelParam, commands/params.h): an output's routing (one choice
// of source where the family's layout has no routingCells, else four level cells, one per input)
// and the input mixer's cells in front of each input (the families with an inputMixer). A line of
// cells is one request frame, so each is a block (ParamBlock, commands/params.h) as the dynamics
// are: a cell's request is its line with the value in its place and the line's other cells as the
// model holds them, and StoreParam and SetParam serve them. No link moves them and a channel copy
// leaves the destination's; an output's rows are on its channel page.
//
// A cell byte holds the on bit (128) and the level code (dB + 30); an off cell keeps its code, so
// switching it on again restores its level.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "commands/params.h"
#include "link/transaction.h"
#include "shell/slot.h"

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

// Cells per line: an output's routing cells and an input's mixer cells, one per input or source.
inline constexpr int16_t kRoutingCells = 4;
// The input mixer's cells, four per input: cell idx is cell idx % 4 of input idx / 4.
inline constexpr int16_t kMixerCells = 16;

// An output's one routing choice (its block's only row: 0 "Input L", 1 "Input R", 2 "Input L+R"),
// in the first byte of the output's block, sent with CmdSetOutputRouting (p1 ch, p8 the choice).
inline constexpr int32_t kLastRoutingItem = 2;
extern const ChannelParam kRoutingChoiceParam;
// Routing cell k of an output (byte k of the output's block), its line sent with
// CmdSetOutputRouting (p1 ch, p5..p8 the four cells).
extern const std::array<ChannelParam, kRoutingCells> kRoutingCellParams;
// Mixer cell k of an input (device data mixerData + 4 ch + k), its line sent with
// CmdSetInputSource (p1 the input, p5..p8 its four cells).
extern const std::array<ChannelParam, kRoutingCells> kMixerCellParams;

extern const ParamBlock kRoutingChoiceBlock, kRoutingCellBlock, kInputMixerBlock;
// An output's routing, each family's its own: the choice or the cells.
extern const std::array<const ParamBlock*, 2> kOutputRoutingBlocks;
// Every routing block: an output's, then the input mixer.
extern const std::array<const ParamBlock*, 3> kRoutingBlocks;

// SetParam (commands/params.h) sets any of these rows; their shows and the editor's operations are
// in editor/routing_view.h.

}  // namespace sonvela
