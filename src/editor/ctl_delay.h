#pragma once
// Delay page handlers of both editor windows: the unit options, the two up-downs of each channel
// and its delay box. The windows name these controls alike (DelayUnitOptions, DelayAdjUpDown, DelayFineUpDown, DelayTextBoxes); the channel count and the limits come from the family
// and the device type of the window's own slot.

#include <cstdint>
#include <string>

#include "shell/slot.h"

namespace sonvela {

struct Shared;
class EditorForm;

void DelayUnitOptions_Click(EditorForm& f, int16_t unit);
void DelayAdjUpDown_Change(EditorForm& f, int16_t index);
void DelayFineUpDown_Change(EditorForm& f, int16_t index);
void DelayTextBoxes_KeyPress(EditorForm& f, int16_t index, int16_t& keyAscii);

// The delay of a typed text on channel ch of `slot` (TypedDelaySteps, in metres when the slot shows
// its delays in metres, DelayInMetres). Only the text before the first blank counts; false when it
// is no finite number.
bool TypedDelay(Shared& s, SlotId slot, ChannelId ch, const std::string& text, int32_t& whole, int32_t& fine);

void WireDelayHandlers(EditorForm& f);

}  // namespace sonvela
