#pragma once
// The editor's side of the routing rows (commands/routing.h): an output's routing choice or routing
// cells on its channel page, the input mixer's cells. The shows put the slot's model on the editor
// and send nothing; the operations read the controls, set through the row and show.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct ParamBlock;
struct Shared;

// Channel ch's rows of block b on their controls and the block diagram's lines; nothing for a
// channel without the block. An output's controls are its channel page's.
void ShowRouting(const EditorFamily& fam, const ParamBlock& b, ChannelId ch);
// Output ch's routing, the block its family has, on the page's controls and its lines.
void ShowPageRouting(const EditorFamily& fam, ChannelId ch);
// What the refresh shows of every channel's routing: the block diagram's lines of every output,
// and every mixer cell whole.
void ShowRoutingDiagram(const EditorFamily& fam);
// Every mixer line of the block diagram from the image and the noise generator's switch.
void ShowMixerLines(const EditorFamily& fam);

// Row k of the routing of the output on the channel page (the choice k 0; a cell k 0..3) as its
// controls hold it (the choice box; a cell's box and spinner): sent, stored when the device took
// it, and shown. Nothing while the page shows an input.
SendResult SendOutputRouting(Shared& s, SlotId slot, int16_t k);
// Mixer cell `idx` (4 * input + source) of `slot`: its on bit from the image, its level from
// SliderRoutIn(idx); sent, stored when the device took it, and shown.
SendResult SendInputRouting(Shared& s, SlotId slot, int16_t idx);
// The same with the cell switched on or off, its level kept.
SendResult ToggleMixerCell(Shared& s, SlotId slot, int16_t idx);

}  // namespace sonvela
