#include "commands/dynamics.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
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
    if (k < 0 || k > 5) return {};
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
    default: return std::string(TableAt(LimAttackList, b));
    }
}

NoiseGateBytes NoiseGateAt(const Family& fam, int16_t ch) {
    const BlockValues v = BlockValuesAt(fam, kNoiseGateBlock, ch);
    const auto b = [&](size_t i) { return static_cast<uint8_t>(v[i]); };
    return {b(0), {b(1), b(2), b(3)}};
}

namespace {

// Values 1.. of a block given as bytes, its switch first.
template <size_t N>
BlockValues ValuesOf(uint8_t bypass, const std::array<uint8_t, N>& bytes) {
    BlockValues values{bypass};
    for (size_t i = 0; i < N; ++i) values[i + 1] = bytes[i];
    return values;
}

}  // namespace

SendResult SetNoiseGate(Shared& s, int16_t slot, int16_t ch, const NoiseGateBytes& gate) {
    return SetParamBlock(FamilyOf(s, slot), kNoiseGateBlock, ch, ValuesOf(gate.bypass, gate.values));
}

SendResult SetCompressorBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    return SetParam(FamilyOf(s, slot), kCmpBypassParam, ch, bypass);
}

SendResult SetCompressor(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    if (k < 0 || k > 5) return SetParamBlock(fam, kCompressorBlock, ch, BlockValuesAt(fam, kCompressorBlock, ch));
    return SetParam(fam, *kCompressorBlock.rows[At(k + 1)], ch, b);
}

SendResult SetLimiterBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    return SetParam(FamilyOf(s, slot), kLimBypassParam, ch, bypass);
}

SendResult SetLimiter(Shared& s, int16_t slot, int16_t ch, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    return SetParamBlock(fam, kLimiterBlock, ch, ValuesOf(static_cast<uint8_t>(kLimBypassParam.value(fam, ch)), bytes));
}

}  // namespace sonvela
