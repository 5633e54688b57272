#pragma once
// The 860R bodies (device type 3) of the link routines of links.h: each repeats on the members
// that FindLinkMembers (link_members.h) gives for the 860R what its standard twin does, on the
// 860R editor, image and DevData: the same bodies over the 860R family.

#include <cstdint>

namespace sonvela {

struct Shared;

void LinkDelay860R(Shared& s, int16_t ch);
void LinkGain860R(Shared& s, int16_t ch);
void LinkPolarity860R(Shared& s, int16_t ch);
void LinkMute860R(Shared& s, int16_t ch);
void LinkSpeakerDrive860R(Shared& s, int16_t pos);
void LinkNoiseGate860R(Shared& s);
void LinkCompressor860R(Shared& s);
void LinkLimiter860R(Shared& s);
void LinkXover860R(Shared& s, int16_t f);
void LinkEqBand860R(Shared& s, int16_t row);
void LinkEqBypass860R(Shared& s);
void LinkEqFlat860R(Shared& s);

}  // namespace sonvela
