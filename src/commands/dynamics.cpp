/*
 * Turns parameter bytes of the noise gate, compressor and limiter into their shown text. Each
 * function picks the parameter by index, then either formats a computed number or takes an entry
 * from a list. Nothing here changes the slot's values.
 */
#include "commands/dynamics.h"

#include <algorithm>
#include <string>

#include "commands/number_text.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

size_t At(int32_t i) { return static_cast<size_t>(i); }

// Threshold of the compressor and the limiter: b / 5 - 18 dBV.
std::string ThresholdText(const Shared& s, uint8_t b) { return NumberText(s, ThresholdDb(b)); }

}  // namespace

std::string NoiseGateText(const Shared& s, int16_t k, uint8_t b) {
    switch (k) {
    case 0: return NumberText(s, NoiseGateThresholdDb(b));
    case 1: return std::string(TableAt(NgReleaseList, b));
    default: return std::string(TableAt(NgAttackList, b));
    }
}

std::string CompressorText(const Shared& s, int16_t k, uint8_t b) {
    // Has to come before the kCmpLast lookup, which has six entries; any other index gives an
    // empty text.
    if (k < 0 || k > 5) return {};
    // One clamp serves each case below: for the ratio (k 1), byte 200 is cut to 30 and shown as
    // "32:1".
    b = DynClamp(kCmpLast[At(k)], b);
    switch (k) {
    case 0: return ThresholdText(s, b);
    case 1: return NumberText(s, b + 2) + ":1";
    case 2: return NumberText(s, KneePercent(b));
    case 3: return NumberText(s, TableAt(CmpReleaseList, b));
    case 4: return NumberText(s, TableAt(CmpAttackList, b));
    default: return NumberText(s, MakeUpDb(b));
    }
}

std::string LimiterText(const Shared& s, int16_t i, uint8_t b) {
    switch (i) {
    case 0: return ThresholdText(s, DynClamp(kLimLast[0], b));
    case 1: return std::string(TableAt(LimReleaseList, b));
    // Any index other than 0 or 1 is shown as the attack, not as an empty text.
    default: return std::string(TableAt(LimAttackList, b));
    }
}

}  // namespace sonvela
