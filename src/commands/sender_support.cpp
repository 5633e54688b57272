/*
 * Gives callers a slot's device record by reference, to read or change.
 */
#include "commands/sender_support.h"

namespace sonvela {

DevRec& SlotDevRec(Shared& s, SlotId slot) { return s.Slot(slot).DevData; }

}  // namespace sonvela
