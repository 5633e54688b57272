#pragma once
// The 860R bodies (device type 3) of the link routines of links.h: each repeats on the members
// that FindLinkMembers (link_members.h) gives for the 860R what its standard twin does, on the
// 860R editor, image and DevData: the same bodies over the 860R family.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

SendResult LinkSpeakerDrive860R(Shared& s, int16_t slot, int16_t pos);
SendResult LinkXover860R(Shared& s, int16_t slot, int16_t f);

}  // namespace sonvela
