#pragma once
// The editor's side of the delay unit (encoding in commands/delay.h): the unit options
// DelayUnitOptions, the frame captions FrameDly and the delay texts DelayTextBoxes in the unit. A
// channel's delay is a strip row: its up-downs and text are its control in editor/param_views.h.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// The unit options' colours and choice, every channel's frame caption and the delay its up-downs
// hold, in the stored unit.
void ShowDelayUnit(const EditorFamily& fam);
// The window's unit option `index` chosen: stored and shown; sends nothing. Nothing without the
// window.
void ChooseDelayUnit(const EditorFamily& fam, int16_t index);

}  // namespace sonvela
