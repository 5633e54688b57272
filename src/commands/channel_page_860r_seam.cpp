#include "commands/channel_page.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"

namespace sonvela {

// The 860R bodies of the channel page's routines come with the 860R command layer.
void SendNoiseGate860R(Shared& /*s*/, int16_t /*k*/) {}
void SendCompressorOnOff860R(Shared& /*s*/) {}
void SendCompressor860R(Shared& /*s*/, int16_t /*k*/) {}
void SendLimiterBypass860R(Shared& /*s*/) {}
void SendLimiter860R(Shared& /*s*/) {}
void SendEqBand860R(Shared& /*s*/, int16_t /*index*/) {}
void ShowEqCursor860R(Shared& /*s*/) {}
void ShowEqBandLabels860R(Shared& /*s*/) {}
void RecalcEqCurves860R(Shared& /*s*/) {}
void FlattenEq860R(Shared& /*s*/) {}
void ToggleEqBandBypass860R(Shared& /*s*/, int16_t /*index*/) {}
void ShowEqBandsBypass860R(Shared& /*s*/, int16_t /*index*/) {}
void SendEqBypass860R(Shared& /*s*/) {}
void ShowEqChannelBypass860R(Shared& /*s*/) {}
void ShowChannelPage860R(Shared& /*s*/) {}

}  // namespace sonvela
