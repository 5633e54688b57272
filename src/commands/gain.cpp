#include "commands/gain.h"

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/snap.h"

namespace sonvela {

std::string GainDbText(const Shared& s, uint8_t byte) { return NumberText(s, GainDb(byte)); }

double GainSnapDb(double x) {
    const auto db = [](std::size_t b) { return GainDb(static_cast<uint8_t>(b)); };
    return db(NearestCandidateIndex(x, kGainSteps + 1, db));
}

void StoreGain(Shared& s, int16_t slot, int16_t ch, uint8_t byte) { StoreParam(FamilyOf(s, slot), kGainParam, ch, byte); }

SendResult SetGain(Shared& s, int16_t slot, int16_t ch, uint8_t byte) { return SetParam(FamilyOf(s, slot), kGainParam, ch, byte); }

}  // namespace sonvela
