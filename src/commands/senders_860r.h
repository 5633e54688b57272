#pragma once
// The 860R bodies (device type 3) of the senders of gain, delay, inputs, polarity, mute, the
// device-wide settings, the outputs and the whole-editor refresh. Each does on the 860R editor and
// image what its standard twin does.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

SendResult SendGain860R(Shared& s, int16_t slot, int16_t ch);
SendResult SendDelay860R(Shared& s, int16_t slot, int16_t ch);
void ShowDelayUnit860R(Shared& s, int16_t slot, int16_t index);
SendResult SendDigitalInput860R(Shared& s, int16_t slot, int16_t index);
SendResult SendNoiseGenerator860R(Shared& s, int16_t slot);
SendResult SendPolarity860R(Shared& s, int16_t slot, int16_t ch);
SendResult SendMute860R(Shared& s, int16_t slot, int16_t ch);
bool ApplyImageToEditor860R(Shared& s, int16_t slot);

}  // namespace sonvela
