/*
 * Formats a gain byte as its dB number: 120 shows 0, 0 shows -60.
 */
#include "commands/gain.h"

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"

namespace sonvela {

std::string GainDbText(const Shared& s, uint8_t byte) { return NumberText(s, GainDb(byte)); }

}  // namespace sonvela
