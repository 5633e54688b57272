#pragma once
// The device's audio source (analog, digital, noise generator), the analog input pair, the digital
// receiver and the noise generator's switch, type and level. The standard models hold the source
// and both input choices in Dsp 348, 341 and 342 and send them together; the 860R has only the
// digital receiver (Data 38, a command of its own) and feeds its inputs through the mixer. Both
// hold the noise type and level in Data 32 and 33, the 860R its switch in Data 34.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class Family;

// Noise level codes run 0..kNoiseLevels: code - 40 dB. The level slider runs 1..kNoiseLevels + 1.
inline constexpr int32_t kNoiseLevels = 40;
constexpr uint8_t NoiseLevelByte(int32_t step) {
    return static_cast<uint8_t>(std::clamp(kNoiseLevels + 1 - step, 0, kNoiseLevels));
}
constexpr int32_t NoiseLevelStep(uint8_t code) { return kNoiseLevels + 1 - std::min<int32_t>(code, kNoiseLevels); }
// The level of `code` in dB.
constexpr double NoiseLevelDb(uint8_t code) { return static_cast<double>(code) - kNoiseLevels; }
// The level of `code` in whole dB, as shown.
std::string NoiseLevelText(uint8_t code);

// The standard models' source byte (Dsp 348); the 860R's digital receiver, Data 38.
enum InputSourceCode : uint8_t { kSourceAnalog = 0, kSourceDigital = 1, kSourceNoise = 2 };
// The last option of the analog pair and of the digital receiver.
inline constexpr uint8_t kLastInputMode = 1;
// An input choice's byte as it counts: past the group's `last` option, the last (the nearest).
constexpr uint8_t HeldInputChoice(uint8_t byte, uint8_t last) { return byte > last ? last : byte; }

// Source `index` 0 analog, 1 digital, 2 noise generator (standard models; the 860R does nothing):
// stored in Dsp 348, then CmdSetInputSource with Dsp 341, 342 and 348 in p6..p8.
SendResult SetInputSource(Shared& s, SlotId slot, int16_t index);
// Analog input pair `index` into Dsp 341, then the same command (standard models only).
SendResult SetAnalogInput(Shared& s, SlotId slot, int16_t index);
// Digital receiver `index`: standard models Dsp 342 and the same command; the 860R Data 38 and
// CmdSetDigitalInput (p8). An index past the options goes as the last (each setter here holds its
// index so).
SendResult SetDigitalInput(Shared& s, SlotId slot, int16_t index);

// The noise generator's settings: switched on (860R only), type 0 white / 1 pink, level code.
struct NoiseSettings {
    bool on = false;
    int16_t type = 0;
    int32_t level = 0;
};
// The settings as the image holds them (Data 32..34, their one home), held as they are stored: the
// switch on for any byte but 0 (off in a family without it), type to 0..1, level to 0..kNoiseLevels.
NoiseSettings NoiseGenerator(const Family& fam);
// The model part of SetNoiseGenerator: the image, nothing sent.
void StoreNoiseGenerator(Shared& s, SlotId slot, const NoiseSettings& noise);
// Stores the settings (type held to 0..1, level to 0..kNoiseLevels) in Data 32..34 and sends
// CmdSetNoiseGenerator (p6 the switch on the 860R, else 0; p7 type; p8 level).
SendResult SetNoiseGenerator(Shared& s, SlotId slot, const NoiseSettings& noise);

}  // namespace sonvela
