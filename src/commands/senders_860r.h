#pragma once
// The 860R bodies (device type 3) of the senders of gain, delay, inputs, polarity, mute, the
// device-wide settings, the outputs and the whole-editor refresh. Each does on the 860R editor and
// image what its standard twin does.

#include <cstdint>

namespace sonvela {

struct Shared;

void SendGain860R(Shared& s, int16_t ch);
void SendDelay860R(Shared& s, int16_t ch);
void ShowDelayUnit860R(Shared& s, int16_t index);
void SendDigitalInput860R(Shared& s, int16_t index);
void SendNoiseGenerator860R(Shared& s);
void SendPolarity860R(Shared& s, int16_t ch);
void SendMute860R(Shared& s, int16_t ch);
void SendTriggerSettings860R(Shared& s);
void SendLedMode860R(Shared& s, int16_t index);
void SendSleepMode860R(Shared& s);
void SendStandby860R(Shared& s);
void SendChannelLinks860R(Shared& s);
void SendXover860R(Shared& s, int16_t k);
void SendSpeakerDrive860R(Shared& s);
void ApplyImageToEditor860R(Shared& s);

}  // namespace sonvela
