#include "commands/input_source.h"

#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/model_change.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr size_t kNoiseTypeAt = 32, kNoiseLevelAt = 33, kNoiseOnAt = 34;

bool Is860RFamily(const Family& fam) { return &fam.L == &kFamily860R; }

Request SourceBytesRequest(Shared& s, int16_t slot) {
    const auto& dsp = SlotImageStd(s, slot).Dsp;
    return req::SetInputSource(0, {0, dsp[AnalogModeByteStd], dsp[DigitalModeByteStd], dsp[InputSourceByteStd]});
}

// A standard model's source byte `at` takes `index`, then the three bytes go out.
SendResult SetSourceByte(Shared& s, int16_t slot, int16_t at, int16_t index) {
    if (Is860R(s, slot)) return NothingSent();
    return SendThenStore(s, slot, [&] { SlotImageStd(s, slot).Dsp[static_cast<size_t>(at)] = static_cast<uint8_t>(index); },
                         [&] { return SourceBytesRequest(s, slot); });
}

}  // namespace

std::string NoiseLevelText(uint8_t code) { return std::to_string(static_cast<int32_t>(NoiseLevelDb(code))); }

SendResult SetInputSource(Shared& s, int16_t slot, int16_t index) { return SetSourceByte(s, slot, InputSourceByteStd, index); }

SendResult SetAnalogInput(Shared& s, int16_t slot, int16_t index) { return SetSourceByte(s, slot, AnalogModeByteStd, index); }

SendResult SetDigitalInput(Shared& s, int16_t slot, int16_t index) {
    if (!Is860R(s, slot)) return SetSourceByte(s, slot, DigitalModeByteStd, index);
    uint8_t& stored = FamilyOf(s, slot).Data()[kDigitalInputAt];
    return SendThenStore(s, slot, [&] { stored = static_cast<uint8_t>(index); }, [&] { return req::SetDigitalInput(stored); });
}

void StoreNoiseGenerator(Shared& s, int16_t slot, const NoiseSettings& noise) {
    const Family fam = FamilyOf(s, slot);
    DevRec& d = fam.Dev();
    d.NoiseType = std::clamp<int16_t>(noise.type, 0, 1);
    d.NoiseLevel = static_cast<int16_t>(std::clamp(noise.level, 0, kNoiseLevels));
    auto data = fam.Data();
    data[kNoiseTypeAt] = static_cast<uint8_t>(d.NoiseType);
    data[kNoiseLevelAt] = static_cast<uint8_t>(d.NoiseLevel);
    if (Is860RFamily(fam)) {
        d.NoiseGenOn = noise.on ? 1 : 0;
        data[kNoiseOnAt] = static_cast<uint8_t>(d.NoiseGenOn);
    }
}

SendResult SetNoiseGenerator(Shared& s, int16_t slot, const NoiseSettings& noise) {
    return SendThenStore(s, slot, [&] { StoreNoiseGenerator(s, slot, noise); }, [&] {
        const auto data = FamilyOf(s, slot).Data();
        // Only the 860R has the switch; the standard models send 0 in its place.
        const uint8_t on = Is860R(s, slot) ? data[kNoiseOnAt] : 0;
        return req::SetNoiseGenerator({on, data[kNoiseTypeAt], data[kNoiseLevelAt]});
    });
}

}  // namespace sonvela
