/*
 * Turns typed delays into whole milliseconds and fine steps, turns those back into shown text, and
 * keeps the slot's display unit. TypedDelaySteps works in doubles and rounds, while DelayText
 * stays in integers. Both take the unit as an argument instead of reading it from the slot.
 */
#include "commands/delay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "shell/tables.h"

namespace sonvela {

int32_t DelayWholeMax(const Shared& s, SlotId slot, ChannelId ch) {
    const DeviceType& type = TypeOf(s, slot);
    return ch.Number() < type.Family.firstOutput ? type.DelayInMs : type.DelayOutMs;
}

DelaySteps TypedDelaySteps(double x, bool metres, int32_t wholeMax) {
    x = std::max(x, 0.0);
    if (metres) x = std::min(x, (wholeMax + 0.998) * kMetresPerMs) / kMetresPerMs;
    x = std::min(x, wholeMax + 0.9981);
    const double a = std::floor(x);
    // The whole part is fixed before rounding, so a fraction near the top stops at step 48 and
    // never carries: 3.9999 ms gives 0.9999 / 0.0208 = 48.07, hence 3 and 48, not 4 and 0.
    const double steps = std::nearbyint((x - a) / kDelayFineStepMs);
    return {std::clamp(static_cast<int32_t>(a), 0, wholeMax), std::clamp(static_cast<int32_t>(steps), 0, kDelayFineSteps)};
}

std::string DelayText(const Shared& s, int32_t w, int32_t f, bool metres) {
    const int64_t thousandths = (10000 * static_cast<int64_t>(w) + kDelayFineStepE4 * static_cast<int64_t>(f)) / 10;
    // Thousandths of a ms times the hundredths of a metre per ms are hundred-thousandths of a metre.
    return metres ? ScaledText(s, thousandths * kCentimetresPerMs, 5) : ScaledText(s, thousandths, 3);
}

void SetDelayUnit(Shared& s, SlotId slot, int16_t index) {
    // DelayUnit has two entries: anything but 0 is metres.
    const Family fam = FamilyOf(s, slot);
    fam.DataAt(fam.L.delayUnitData) = index == 0 ? 0 : 1;
}

bool DelayInMetres(const Family& fam) { return fam.DataAt(fam.L.delayUnitData) != 0; }

}  // namespace sonvela
