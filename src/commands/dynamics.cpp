#include "commands/dynamics.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

size_t At(int32_t i) { return static_cast<size_t>(i); }

// Threshold of the compressor and the limiter: b / 5 - 18 dBV.
std::string ThresholdText(const Shared& s, uint8_t b) { return NumberText(s, ThresholdDb(b)); }

uint8_t DynFlagOf(Shared& s, int16_t slot, int16_t ch) {
    return static_cast<uint8_t>(SlotDevRec(s, slot).DynFlag[At(ch)]);
}

// The image bytes of a block of N at entry ch of a position table, as they stand.
template <size_t N>
std::array<uint8_t, N> BlockAt(const Family& fam, std::span<const int16_t> table, int16_t ch) {
    const int32_t o = Family::Entry(table, ch);
    std::array<uint8_t, N> bytes{};
    for (size_t i = 0; i < N; ++i) bytes[i] = fam.At(o + static_cast<int32_t>(i));
    return bytes;
}

uint8_t BypassFlag(uint8_t bypass) { return bypass != 0 ? 1 : 0; }

// The bypass of a dynamics block: the channel's bit of the dynamics-bypass byte and DynFlag.
void StoreDynBypass(const Family& fam, int16_t ch, uint8_t bypass) {
    uint8_t& byte = fam.At(fam.L.dynBypassByte);
    byte &= BitClear[At(ch)];
    const uint8_t flag = BypassFlag(bypass);
    if (flag != 0) byte = static_cast<uint8_t>(byte + BitMask[At(ch)]);
    SlotDevRec(fam.S(), fam.Slot()).DynFlag[At(ch)] = flag;
}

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
    const int32_t base = Family::Entry(fam.L.inBase, ch);
    NoiseGateBytes gate{TickedBit(fam.At(base)), {}};
    for (int32_t i = 0; i < 3; ++i) gate.values[At(i)] = DynClamp(kNgLast[At(i)], fam.At(base + 1 + i));
    return gate;
}

uint8_t CompressorAt(const Family& fam, int16_t ch, int16_t k) {
    return DynClamp(kCmpLast.at(At(k)), fam.At(fam.L.cmpOfs, ch, k));
}

std::array<uint8_t, 3> LimiterAt(const Family& fam, int16_t ch) {
    std::array<uint8_t, 3> bytes{};
    for (int32_t i = 0; i < 3; ++i) bytes[At(i)] = DynClamp(kLimLast[At(i)], fam.At(fam.L.limOfs, ch, i));
    return bytes;
}

namespace {

// The noise gate block as it is stored: the bypass as 0 or 1, the values held to their lasts.
std::array<uint8_t, 4> NoiseGateBlock(const NoiseGateBytes& gate) {
    std::array<uint8_t, 4> bytes = {BypassFlag(gate.bypass), 0, 0, 0};
    for (size_t i = 0; i < 3; ++i) bytes[i + 1] = DynClamp(kNgLast[i], gate.values[i]);
    return bytes;
}

// The limiter block as it is stored: each byte held to its last.
std::array<uint8_t, 3> LimiterBlock(const std::array<uint8_t, 3>& in) {
    std::array<uint8_t, 3> bytes{};
    for (size_t i = 0; i < 3; ++i) bytes[i] = DynClamp(kLimLast[i], in[i]);
    return bytes;
}

}  // namespace

void StoreNoiseGate(Shared& s, int16_t slot, int16_t ch, const NoiseGateBytes& gate) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return;
    const int32_t base = Family::Entry(fam.L.inBase, ch);
    const auto bytes = NoiseGateBlock(gate);
    for (int32_t i = 0; i < 4; ++i) fam.At(base + i) = bytes[At(i)];
}

SendResult SetNoiseGate(Shared& s, int16_t slot, int16_t ch, const NoiseGateBytes& gate) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    return SendThenStore(s, slot, req::SetNoiseGate(static_cast<uint8_t>(ch), NoiseGateBlock(gate)),
                         [&] { StoreNoiseGate(s, slot, ch, gate); });
}

void StoreCompressorBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (fam.IsInput(ch)) StoreDynBypass(fam, ch, bypass);
}

SendResult SetCompressorBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    return SendThenStore(s, slot, req::SetDynamics(static_cast<uint8_t>(ch), BypassFlag(bypass), BlockAt<6>(fam, fam.L.cmpOfs, ch)),
                         [&] { StoreCompressorBypass(s, slot, ch, bypass); });
}

void StoreCompressor(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    if (fam.IsInput(ch) && k >= 0 && k <= 5) fam.At(fam.L.cmpOfs, ch, k) = DynClamp(kCmpLast[At(k)], b);
}

SendResult SetCompressor(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    auto bytes = BlockAt<6>(fam, fam.L.cmpOfs, ch);
    if (k >= 0 && k <= 5) bytes[At(k)] = DynClamp(kCmpLast[At(k)], b);
    return SendThenStore(s, slot, req::SetDynamics(static_cast<uint8_t>(ch), DynFlagOf(s, slot, ch), bytes),
                         [&] { StoreCompressor(s, slot, ch, k, b); });
}

void StoreLimiterBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (fam.IsOutput(ch)) StoreDynBypass(fam, ch, bypass);
}

SendResult SetLimiterBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    return SendThenStore(s, slot, req::SetLimiter(static_cast<uint8_t>(ch), BypassFlag(bypass), BlockAt<3>(fam, fam.L.limOfs, ch)),
                         [&] { StoreLimiterBypass(s, slot, ch, bypass); });
}

void StoreLimiter(Shared& s, int16_t slot, int16_t ch, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return;
    const auto held = LimiterBlock(bytes);
    for (int32_t i = 0; i < 3; ++i) fam.At(fam.L.limOfs, ch, i) = held[At(i)];
}

SendResult SetLimiter(Shared& s, int16_t slot, int16_t ch, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    return SendThenStore(s, slot, req::SetLimiter(static_cast<uint8_t>(ch), DynFlagOf(s, slot, ch), LimiterBlock(bytes)),
                         [&] { StoreLimiter(s, slot, ch, bytes); });
}

SendResult SetCompressorBlock(Shared& s, int16_t slot, int16_t ch, uint8_t bypass, const std::array<uint8_t, 6>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    std::array<uint8_t, 6> held{};
    for (size_t k = 0; k < 6; ++k) held[k] = DynClamp(kCmpLast[k], bytes[k]);
    return SendThenStore(s, slot, req::SetDynamics(static_cast<uint8_t>(ch), BypassFlag(bypass), held), [&] {
        StoreCompressorBypass(s, slot, ch, bypass);
        for (int16_t k = 0; k < 6; ++k) StoreCompressor(s, slot, ch, k, bytes[At(k)]);
    });
}

SendResult SetLimiterBlock(Shared& s, int16_t slot, int16_t ch, uint8_t bypass, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    return SendThenStore(s, slot, req::SetLimiter(static_cast<uint8_t>(ch), BypassFlag(bypass), LimiterBlock(bytes)), [&] {
        StoreLimiterBypass(s, slot, ch, bypass);
        StoreLimiter(s, slot, ch, bytes);
    });
}

}  // namespace sonvela
