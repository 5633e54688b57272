#include "commands/gain.h"

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"

namespace sonvela {

std::string GainDbText(const Shared& s, uint8_t byte) { return NumberText(s, GainDb(byte)); }

void StoreGain(Shared& s, int16_t slot, int16_t ch, uint8_t byte) {
    const Family fam = FamilyOf(s, slot);
    fam.At(fam.L.gainOfs, ch) = GainByte(GainStep(byte));
}

SendResult SetGain(Shared& s, int16_t slot, int16_t ch, uint8_t byte) {
    const Family fam = FamilyOf(s, slot);
    uint8_t& stored = fam.At(fam.L.gainOfs, ch);
    const uint8_t held = GainByte(GainStep(byte));
    return SendThenStore(s, slot, req::SetGain(static_cast<uint8_t>(ch), held), [&] { stored = held; });
}

}  // namespace sonvela
