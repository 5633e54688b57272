#pragma once
// The editor's side of the channel delays (encoding and setter in commands/delay.h): the up-downs
// DelayAdjUpDown (whole ms) and DelayFineUpDown (fine steps), the text DelayTextBoxes, the unit options DelayUnitOptions and the
// frame captions FrameDly.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// Puts the stored delay of channel ch on the editor: DelayAdjUpDown, DelayFineUpDown and DelayTextBoxes in the slot's unit.
void ShowDelay(const EditorFamily& fam, ChannelId ch);
// The editor's delay of channel ch from its up-down controls: stored, shown and sent. A channel the
// model does not have sends nothing (NothingSent); without an editor nothing is sent (Refused).
SendResult SendDelay(Shared& s, SlotId slot, ChannelId ch);

// The unit options' colours and choice, every channel's frame caption and the delay its up-downs
// hold, in the stored unit.
void ShowDelayUnit(const EditorFamily& fam);
// The editor's unit option `index` chosen: stored and shown; sends nothing.
void ShowDelayUnit(Shared& s, SlotId slot, int16_t index);

}  // namespace sonvela
