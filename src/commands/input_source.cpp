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

// In a family that keeps the input choices in working memory, the byte `at` names takes `index`,
// then the three bytes go out; a family without that byte sends nothing.
SendResult SetSourceByte(Shared& s, int16_t slot, int16_t FamilyLayout::*at, int16_t index) {
    const FamilyLayout& L = LayoutOf(s, slot);
    if (L.*at == kNoByte) return NothingSent();
    const Family fam = FamilyOf(s, slot);
    const auto held = static_cast<uint8_t>(index);
    const auto byte = [&](int16_t pos) { return pos == L.*at ? held : fam.At(pos); };
    return SendThenStore(s, slot, req::SetInputSource(0, {0, byte(L.analogModeByte), byte(L.digitalModeByte), byte(L.sourceByte)}),
                         [&] { fam.At(L.*at) = held; });
}

}  // namespace

std::string NoiseLevelText(uint8_t code) { return std::to_string(static_cast<int32_t>(NoiseLevelDb(code))); }

SendResult SetInputSource(Shared& s, int16_t slot, int16_t index) { return SetSourceByte(s, slot, &FamilyLayout::sourceByte, index); }

SendResult SetAnalogInput(Shared& s, int16_t slot, int16_t index) { return SetSourceByte(s, slot, &FamilyLayout::analogModeByte, index); }

SendResult SetDigitalInput(Shared& s, int16_t slot, int16_t index) {
    const FamilyLayout& L = LayoutOf(s, slot);
    if (L.digitalInputData == kNoByte) return SetSourceByte(s, slot, &FamilyLayout::digitalModeByte, index);
    uint8_t& stored = FamilyOf(s, slot).DataAt(L.digitalInputData);
    const auto held = static_cast<uint8_t>(index);
    return SendThenStore(s, slot, req::SetDigitalInput(held), [&] { stored = held; });
}

void StoreNoiseGenerator(Shared& s, int16_t slot, const NoiseSettings& noise) {
    const Family fam = FamilyOf(s, slot);
    DevRec& d = fam.Dev();
    d.NoiseType = std::clamp<int16_t>(noise.type, 0, 1);
    d.NoiseLevel = static_cast<int16_t>(std::clamp(noise.level, 0, kNoiseLevels));
    fam.DataAt(fam.L.noiseTypeData) = static_cast<uint8_t>(d.NoiseType);
    fam.DataAt(fam.L.noiseLevelData) = static_cast<uint8_t>(d.NoiseLevel);
    if (fam.L.noiseSwitch) {
        d.NoiseGenOn = noise.on ? 1 : 0;
        fam.DataAt(fam.L.noiseOnData) = static_cast<uint8_t>(d.NoiseGenOn);
    }
}

SendResult SetNoiseGenerator(Shared& s, int16_t slot, const NoiseSettings& noise) {
    // A family without the switch sends 0 in its place.
    const uint8_t on = LayoutOf(s, slot).noiseSwitch && noise.on ? 1 : 0;
    const auto type = static_cast<uint8_t>(std::clamp<int16_t>(noise.type, 0, 1));
    const auto level = static_cast<uint8_t>(std::clamp(noise.level, 0, kNoiseLevels));
    return SendThenStore(s, slot, req::SetNoiseGenerator({on, type, level}), [&] { StoreNoiseGenerator(s, slot, noise); });
}

}  // namespace sonvela
