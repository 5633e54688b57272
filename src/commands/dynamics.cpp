#include "commands/dynamics.h"

#include <algorithm>
#include <array>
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

Request CompressorRequest(const Family& fam, int16_t ch) {
    const int32_t c = Family::Entry(fam.L.cmpOfs, ch);
    const std::array<uint8_t, 6> bytes = {fam.At(c),     fam.At(c + 1), fam.At(c + 2),
                                          fam.At(c + 3), fam.At(c + 4), fam.At(c + 5)};
    return req::SetDynamics(static_cast<uint8_t>(ch), DynFlagOf(fam.S(), fam.Slot(), ch), bytes);
}

Request LimiterRequest(const Family& fam, int16_t ch) {
    const int32_t l = Family::Entry(fam.L.limOfs, ch);
    return req::SetLimiter(static_cast<uint8_t>(ch), DynFlagOf(fam.S(), fam.Slot(), ch), {fam.At(l), fam.At(l + 1), fam.At(l + 2)});
}

// The bypass of a dynamics block: the channel's bit of the dynamics-bypass byte and DynFlag.
void StoreDynBypass(const Family& fam, int16_t ch, uint8_t bypass) {
    uint8_t& byte = fam.At(fam.L.dynBypassByte);
    byte &= BitClear[At(ch)];
    const uint8_t flag = bypass != 0 ? 1 : 0;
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

void StoreNoiseGate(Shared& s, int16_t slot, int16_t ch, const NoiseGateBytes& gate) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return;
    const int32_t base = Family::Entry(fam.L.inBase, ch);
    fam.At(base) = gate.bypass != 0 ? 1 : 0;
    for (int32_t i = 0; i < 3; ++i) fam.At(base + 1 + i) = DynClamp(kNgLast[At(i)], gate.values[At(i)]);
}

SendResult SetNoiseGate(Shared& s, int16_t slot, int16_t ch, const NoiseGateBytes& gate) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    const int32_t base = Family::Entry(fam.L.inBase, ch);
    return SendThenStore(s, slot, [&] { StoreNoiseGate(s, slot, ch, gate); }, [&] {
        const std::array<uint8_t, 4> bytes = {fam.At(base), fam.At(base + 1), fam.At(base + 2), fam.At(base + 3)};
        return req::SetNoiseGate(static_cast<uint8_t>(ch), bytes);
    });
}

void StoreCompressorBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (fam.IsInput(ch)) StoreDynBypass(fam, ch, bypass);
}

SendResult SetCompressorBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    return SendThenStore(s, slot, [&] { StoreCompressorBypass(s, slot, ch, bypass); }, [&] { return CompressorRequest(fam, ch); });
}

void StoreCompressor(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    if (fam.IsInput(ch) && k >= 0 && k <= 5) fam.At(fam.L.cmpOfs, ch, k) = DynClamp(kCmpLast[At(k)], b);
}

SendResult SetCompressor(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    return SendThenStore(s, slot, [&] { StoreCompressor(s, slot, ch, k, b); }, [&] { return CompressorRequest(fam, ch); });
}

void StoreLimiterBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (fam.IsOutput(ch)) StoreDynBypass(fam, ch, bypass);
}

SendResult SetLimiterBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    return SendThenStore(s, slot, [&] { StoreLimiterBypass(s, slot, ch, bypass); }, [&] { return LimiterRequest(fam, ch); });
}

void StoreLimiter(Shared& s, int16_t slot, int16_t ch, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return;
    for (int32_t i = 0; i < 3; ++i) fam.At(fam.L.limOfs, ch, i) = DynClamp(kLimLast[At(i)], bytes[At(i)]);
}

SendResult SetLimiter(Shared& s, int16_t slot, int16_t ch, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    return SendThenStore(s, slot, [&] { StoreLimiter(s, slot, ch, bytes); }, [&] { return LimiterRequest(fam, ch); });
}

SendResult SetCompressorBlock(Shared& s, int16_t slot, int16_t ch, uint8_t bypass, const std::array<uint8_t, 6>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    const auto store = [&] {
        StoreCompressorBypass(s, slot, ch, bypass);
        for (int16_t k = 0; k < 6; ++k) StoreCompressor(s, slot, ch, k, bytes[At(k)]);
    };
    return SendThenStore(s, slot, store, [&] { return CompressorRequest(fam, ch); });
}

SendResult SetLimiterBlock(Shared& s, int16_t slot, int16_t ch, uint8_t bypass, const std::array<uint8_t, 3>& bytes) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    const auto store = [&] {
        StoreLimiterBypass(s, slot, ch, bypass);
        StoreLimiter(s, slot, ch, bytes);
    };
    return SendThenStore(s, slot, store, [&] { return LimiterRequest(fam, ch); });
}

}  // namespace sonvela
