#pragma once
// The editor's side of the audio source, the input choices and the noise generator (encodings and
// setters in commands/input_source.h): the option groups InputSourceOptions, OptionAnalMode, OptionDigMode and
// OptionNoiseLev, the level slider, text and knob, and the 860R's generator switch.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// The source and input options from the image: each group's stored option chosen; of the active
// source its choice orange, every other option grey (860R: the stored receiver orange).
void ShowInputModes(const EditorFamily& fam);
// The editor's choices: stored, shown and sent; nothing without an editor.
SendResult SendInputSource(Shared& s, SlotId slot, int16_t index);
SendResult SendAnalogInput(Shared& s, SlotId slot, int16_t index);
SendResult SendDigitalInput(Shared& s, SlotId slot, int16_t index);

// The noise controls from DevData: type options and colours, level slider, text and knob; on the
// 860R the switch and the generator's lines in place of the mixer's.
void ShowNoiseGenerator(const EditorFamily& fam);
// The editor's noise generator: its switch, type option and level slider, stored, shown and sent.
SendResult SendNoiseGenerator(Shared& s, SlotId slot);

}  // namespace sonvela
