#include "commands/sender_support.h"

namespace sonvela {

ImageStdRec& SlotImageStd(Shared& s, int16_t slot) { return s.Slots.at(static_cast<size_t>(slot)).ParamImageStd; }

DevRec& SlotDevRec(Shared& s, int16_t slot) { return s.Slots.at(static_cast<size_t>(slot)).DevData; }

}  // namespace sonvela
