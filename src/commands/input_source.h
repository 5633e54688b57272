#pragma once
// The device's audio source (analog, digital, noise generator), the analog input pair, the digital
// receiver and the noise generator's type and level.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// Source option `index` 0..2 chosen; type 3 does nothing. CmdSetInputSource carries Dsp 341, 342, 348.
SendResult SendInputSource(Shared& s, int16_t slot, int16_t index);
SendResult SendInputSourceStd(Shared& s, int16_t slot, int16_t index);
// Analog input option `index` 0..1 chosen; type 3 does nothing.
SendResult SendAnalogInput(Shared& s, int16_t slot, int16_t index);
SendResult SendAnalogInputStd(Shared& s, int16_t slot, int16_t index);
// Digital input option `index` 0..1 chosen; type 3 goes to SendDigitalInput860R.
SendResult SendDigitalInput(Shared& s, int16_t slot, int16_t index);
SendResult SendDigitalInputStd(Shared& s, int16_t slot, int16_t index);
// Noise type and level from the editor (level code 41 - SliderNoiseLev); type 3 goes to
// SendNoiseGenerator860R.
SendResult SendNoiseGenerator(Shared& s, int16_t slot);

}  // namespace sonvela
