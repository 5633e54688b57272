#pragma once
// The 860R bodies (device type 3) of the link routines of links.h: each repeats on the members
// that FindLinkMembers (link_members.h) gives for the 860R what its standard twin does, on the
// 860R editor, image and DevData: the same bodies over the 860R family.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

SendResult LinkDelay860R(Shared& s, int16_t slot, int16_t ch);
SendResult LinkGain860R(Shared& s, int16_t slot, int16_t ch);
SendResult LinkPolarity860R(Shared& s, int16_t slot, int16_t ch);
SendResult LinkMute860R(Shared& s, int16_t slot, int16_t ch);
SendResult LinkNoiseGate860R(Shared& s, int16_t slot);
SendResult LinkCompressor860R(Shared& s, int16_t slot);
SendResult LinkLimiter860R(Shared& s, int16_t slot);
SendResult LinkEqBand860R(Shared& s, int16_t slot, int16_t row);
SendResult LinkEqBypass860R(Shared& s, int16_t slot);
SendResult LinkEqFlat860R(Shared& s, int16_t slot);

}  // namespace sonvela
