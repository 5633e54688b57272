#pragma once
// The editor's side of the audio source, the input choices and the noise generator (encodings and
// setters in commands/input_source.h): the option groups InputSourceOptions, OptionAnalMode, OptionDigMode and
// OptionNoiseLev, the level slider, text and knob, and the 860R's generator switch.

#include <cstdint>

#include "commands/input_source.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// The source and input options from the image: each group's stored option chosen; of the active
// source its choice orange, every other option grey (860R: the stored receiver orange).
void ShowInputModes(const EditorFamily& fam);
// The window's choices, each the index of the option clicked: stored, shown and sent; nothing
// without the window (Refused).
SendResult SendInputSource(const EditorFamily& fam, int16_t index);
SendResult SendAnalogInput(const EditorFamily& fam, int16_t index);
SendResult SendDigitalInput(const EditorFamily& fam, int16_t index);

// The noise controls from DevData: type options and colours, level slider, text and knob; on the
// 860R the switch and the generator's lines in place of the mixer's.
void ShowNoiseGenerator(const EditorFamily& fam);
// The noise generator as the edit of its switch, type option or level slider leaves it (the
// switch off for a family without one): stored, shown and sent; nothing without the window.
SendResult SendNoiseGenerator(const EditorFamily& fam, const NoiseSettings& noise);

}  // namespace sonvela
