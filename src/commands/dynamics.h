#pragma once
// The dynamics blocks of a channel: the noise gate and the compressor of an input, the limiter of
// an output.
//
// Every parameter is a byte b = 0..last (its index); its hidden slider runs 1..last + 1 with
// b = last + 1 - value, so the top of the slider is the largest value. The encodings below are
// pure; the parameters are rows (commands/params_dynamics.h), set by their one body (SetParam,
// SetParamBlock). The shows and the editors' operations are in editor/dynamics_view.h.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "link/transaction.h"

namespace sonvela {

// Last byte of each parameter: noise gate threshold (5 dB steps from -90 dBV), release, attack;
// compressor threshold (0.2 dB steps from -18 dBV), ratio (2:1 ..), knee (%), release, attack,
// make-up (0.5 dB steps); limiter threshold, release, attack.
inline constexpr std::array<int32_t, 3> kNgLast = {6, 12, 28};
inline constexpr std::array<int32_t, 6> kCmpLast = {150, 30, 100, 29, 29, 24};
inline constexpr std::array<int32_t, 3> kLimLast = {150, 49, 40};
// The limiter's controls carry the indexes 1, 4 and 5 for its bytes 0, 1 and 2.
inline constexpr std::array<int16_t, 3> kLimControl = {1, 4, 5};

// A parameter byte clamped to 0..last; the byte of slider value v (clamped); the slider value of b.
constexpr uint8_t DynClamp(int32_t last, uint8_t b) { return static_cast<uint8_t>(std::min<int32_t>(b, last)); }
constexpr uint8_t DynByte(int32_t last, int32_t v) { return static_cast<uint8_t>(std::clamp(last + 1 - v, 0, last)); }
constexpr int32_t DynStep(int32_t last, uint8_t b) { return last + 1 - DynClamp(last, b); }

// The values of a byte (clamped first): the noise gate's threshold in dBV (5 dB steps from -90), the
// compressor's and the limiter's threshold in dBV (0.2 dB steps from -18), the compressor's knee in
// percent and its make-up in dB (0.5 dB steps).
constexpr double NoiseGateThresholdDb(uint8_t b) { return 5.0 * DynClamp(kNgLast[0], b) - 90; }
static_assert(kCmpLast[0] == kLimLast[0], "one threshold scale for the compressor and the limiter");
constexpr double ThresholdDb(uint8_t b) { return DynClamp(kCmpLast[0], b) / 5.0 - 18; }
constexpr double KneePercent(uint8_t b) { return DynClamp(kCmpLast[2], b); }
constexpr double MakeUpDb(uint8_t b) { return DynClamp(kCmpLast[5], b) / 2.0; }

// Shown texts of a byte (clamped first): noise gate k 0..2 ("-75", the release and attack list
// entries), compressor k 0..5 ("-17.8", "4:1", knee, the list numbers, "0.5"), limiter byte i
// 0..2 (threshold, the stored list texts).
std::string NoiseGateText(const Shared& s, int16_t k, uint8_t b);
std::string CompressorText(const Shared& s, int16_t k, uint8_t b);
std::string LimiterText(const Shared& s, int16_t i, uint8_t b);

}  // namespace sonvela
