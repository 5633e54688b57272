#pragma once
// Channel gain: one byte per channel, b = 0..144 for -60..+12 dB in 0.5 dB steps (0 dB is 120).

#include <algorithm>
#include <cstdint>
#include <string>

#include "commands/byte_scale.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// The gain scale: byte b = kGainSteps + 1 - slider step, the slider running 1..kGainSteps + 1.
inline constexpr int32_t kGainSteps = 144;
inline constexpr uint8_t kGainZeroDbByte = 120;

// Byte of slider step `step`, held to 0..kGainSteps.
constexpr uint8_t GainByte(int32_t step) { return static_cast<uint8_t>(std::clamp(kGainSteps + 1 - step, 0, kGainSteps)); }
// Slider step of byte `byte`; a byte past the scale stands for its top.
constexpr int32_t GainStep(uint8_t byte) { return kGainSteps + 1 - std::min<int32_t>(byte, kGainSteps); }
// The gain of `byte` in dB: b / 2 - 60.
constexpr double GainDb(uint8_t byte) { return byte / 2.0 - 60; }
// The same as shown, with the locale's decimal separator.
std::string GainDbText(const Shared& s, uint8_t byte);
// The gain scale as the row, the typed entry and the slider read it; a typed gain snaps to the
// nearest GainDb(b) (a tie to the lower), -60 below the scale and +12 above it.
inline constexpr ByteScale kGainScale{kGainSteps, GainDb, GainDbText, GainStep, GainByte, SnapToScale<kGainSteps, GainDb>};

// The gain is the strip row kGainParam (commands/params.h): set through SetParam, shown and sent
// by the editor as the strip's controls (editor/param_views.h).

}  // namespace sonvela
