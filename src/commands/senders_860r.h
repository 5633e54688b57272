#pragma once
// The 860R bodies (device type 3) of the senders of gain, delay, inputs, polarity, mute, the
// device-wide settings, the outputs and the whole-editor refresh. Each does on the 860R editor and
// image what its standard twin does.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// The editor shows the trigger settings of the image and sends them; how the sends ended.
SendResult SendTriggerSettings860R(Shared& s, int16_t slot);
SendResult SendLedMode860R(Shared& s, int16_t slot, int16_t index);
SendResult SendSleepMode860R(Shared& s, int16_t slot);
SendResult SendStandby860R(Shared& s, int16_t slot);
SendResult SendChannelLinks860R(Shared& s, int16_t slot);
SendResult SendXover860R(Shared& s, int16_t slot, int16_t k);
SendResult SendSpeakerDrive860R(Shared& s, int16_t slot);

}  // namespace sonvela
