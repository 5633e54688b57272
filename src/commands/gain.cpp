#include "commands/gain.h"

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"

namespace sonvela {

std::string GainDbText(const Shared& s, uint8_t byte) { return NumberText(s, GainDb(byte)); }

SendResult SetGain(Shared& s, SlotId slot, ChannelId ch, uint8_t byte) { return SetParam(FamilyOf(s, slot), kGainParam, ch, byte); }

}  // namespace sonvela
