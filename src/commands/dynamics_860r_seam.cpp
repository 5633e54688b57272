#include "commands/dynamics.h"

namespace sonvela {

// The 860R dynamics bodies come with the 860R command layer.
void SendNoiseGate860R(Shared& /*s*/, int16_t /*k*/) {}
void SendCompressorOnOff860R(Shared& /*s*/) {}
void SendCompressor860R(Shared& /*s*/, int16_t /*k*/) {}
void SendLimiterBypass860R(Shared& /*s*/) {}
void SendLimiter860R(Shared& /*s*/) {}

}  // namespace sonvela
