#include "commands/sender_support.h"

namespace sonvela {

DevRec& SlotDevRec(Shared& s, int16_t slot) { return s.Slots.at(static_cast<size_t>(slot)).DevData; }

}  // namespace sonvela
