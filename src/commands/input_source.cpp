#include "commands/input_source.h"

#include <algorithm>
#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/model_change.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// An option index held to its group's options 0..last, the nearest.
uint8_t HeldIndex(int16_t index, uint8_t last) { return HeldInputChoice(static_cast<uint8_t>(std::clamp<int16_t>(index, 0, 255)), last); }

// In a family that keeps the input choices in working memory, the byte `at` names takes `index`
// (held to 0..last), then the three bytes go out; a family without that byte sends nothing.
SendResult SetSourceByte(Shared& s, SlotId slot, int16_t FamilyLayout::*at, int16_t index, uint8_t last) {
    const FamilyLayout& L = LayoutOf(s, slot);
    if (L.*at == kNoByte) return NothingSent();
    const Family fam = FamilyOf(s, slot);
    const uint8_t held = HeldIndex(index, last);
    const auto byte = [&](int16_t pos) { return pos == L.*at ? held : fam.At(pos); };
    return SendThenStore(s, slot, req::SetInputSource(0, {0, byte(L.analogModeByte), byte(L.digitalModeByte), byte(L.sourceByte)}),
                         [&] { fam.At(L.*at) = held; });
}

}  // namespace

std::string NoiseLevelText(uint8_t code) { return std::to_string(static_cast<int32_t>(NoiseLevelDb(code))); }

SendResult SetInputSource(Shared& s, SlotId slot, int16_t index) {
    return SetSourceByte(s, slot, &FamilyLayout::sourceByte, index, kSourceNoise);
}

SendResult SetAnalogInput(Shared& s, SlotId slot, int16_t index) {
    return SetSourceByte(s, slot, &FamilyLayout::analogModeByte, index, kLastInputMode);
}

SendResult SetDigitalInput(Shared& s, SlotId slot, int16_t index) {
    const FamilyLayout& L = LayoutOf(s, slot);
    if (L.digitalInputData == kNoByte) return SetSourceByte(s, slot, &FamilyLayout::digitalModeByte, index, kLastInputMode);
    uint8_t& stored = FamilyOf(s, slot).DataAt(L.digitalInputData);
    const uint8_t held = HeldIndex(index, kLastInputMode);
    return SendThenStore(s, slot, req::SetDigitalInput(held), [&] { stored = held; });
}

namespace {

// The settings as they are stored: the switch off in a family without it, type 0..1, level
// 0..kNoiseLevels.
NoiseSettings HeldNoise(const FamilyLayout& L, const NoiseSettings& noise) {
    return {L.noiseSwitch && noise.on, std::clamp<int16_t>(noise.type, 0, 1), std::clamp(noise.level, 0, kNoiseLevels)};
}

}  // namespace

NoiseSettings NoiseGenerator(const Family& fam) {
    const bool on = fam.L.noiseSwitch && fam.DataAt(fam.L.noiseOnData) != 0;
    return HeldNoise(fam.L, {on, fam.DataAt(fam.L.noiseTypeData), fam.DataAt(fam.L.noiseLevelData)});
}

void StoreNoiseGenerator(Shared& s, SlotId slot, const NoiseSettings& noise) {
    const Family fam = FamilyOf(s, slot);
    const NoiseSettings held = HeldNoise(fam.L, noise);
    fam.DataAt(fam.L.noiseTypeData) = static_cast<uint8_t>(held.type);
    fam.DataAt(fam.L.noiseLevelData) = static_cast<uint8_t>(held.level);
    if (fam.L.noiseSwitch) fam.DataAt(fam.L.noiseOnData) = held.on ? 1 : 0;
}

SendResult SetNoiseGenerator(Shared& s, SlotId slot, const NoiseSettings& noise) {
    // A family without the switch sends 0 in its place.
    const NoiseSettings held = HeldNoise(LayoutOf(s, slot), noise);
    const auto on = static_cast<uint8_t>(held.on ? 1 : 0);
    return SendThenStore(s, slot, req::SetNoiseGenerator({on, static_cast<uint8_t>(held.type), static_cast<uint8_t>(held.level)}),
                         [&] { StoreNoiseGenerator(s, slot, held); });
}

}  // namespace sonvela
