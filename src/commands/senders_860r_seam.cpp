#include "commands/senders_860r.h"

namespace sonvela {

// Filled by the 860R command layer.
void SendGain860R(Shared&, int16_t) {}
void SendDelay860R(Shared&, int16_t) {}
void ShowDelayUnit860R(Shared&, int16_t) {}
void SendPolarity860R(Shared&, int16_t) {}
void SendMute860R(Shared&, int16_t) {}
void SendTriggerSettings860R(Shared&) {}
void SendLedMode860R(Shared&, int16_t) {}
void SendSleepMode860R(Shared&) {}
void SendStandby860R(Shared&) {}
void SendChannelLinks860R(Shared&) {}
void SendXover860R(Shared&, int16_t) {}
void SendSpeakerDrive860R(Shared&) {}
void ApplyImageToEditor860R(Shared&) {}

}  // namespace sonvela
