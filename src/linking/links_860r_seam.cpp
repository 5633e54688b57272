/*
 * Defines link routines with empty bodies: a call returns at once, sends nothing, and being void
 * gives its caller no result to test.
 */
#include "linking/links_860r.h"

namespace sonvela {

// Filled with the 860R command layer.
void LinkDelay860R(Shared&, int16_t) {}
void LinkGain860R(Shared&, int16_t) {}
void LinkPolarity860R(Shared&, int16_t) {}
void LinkMute860R(Shared&, int16_t) {}
void LinkSpeakerDrive860R(Shared&, int16_t) {}
void LinkNoiseGate860R(Shared&) {}
void LinkCompressor860R(Shared&) {}
void LinkLimiter860R(Shared&) {}
void LinkXover860R(Shared&, int16_t) {}
void LinkEqBand860R(Shared&, int16_t) {}
void LinkEqBypass860R(Shared&) {}
void LinkEqFlat860R(Shared&) {}

}  // namespace sonvela
