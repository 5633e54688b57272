#pragma once
// The encoding of one EQ band, below its rows (commands/band_params.h) and its setters
// (commands/eq_band.h): the ranges and scales of its values, their shown texts and its five image
// bytes: its filter type, its frequency (whole Hz, big-endian), its Q index and its gain byte.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "shell/device_types.h"

namespace sonvela {

struct Shared;

// Filter types 0..5 (Bell, HiShQ, LoShQ, HP-Q, LP-Q, Notch); Q index 0..100; gain byte 0..60 for
// -15..+15 dB in 0.5 dB steps (30 is 0 dB; the gain slider runs 1..61, value 61 - byte);
// frequency 20..20000 Hz.
inline constexpr uint8_t kLastFilterType = 5;
inline constexpr uint8_t kLastQIndex = 100;
inline constexpr int32_t kEqGainLast = 60;
inline constexpr int32_t kEqMinHz = 20, kEqMaxHz = 20000;

inline constexpr uint8_t kEqZeroDbByte = 30;

// The EQ markers' own vertical scale, whatever the graph's height.
inline constexpr double kEqMarkerUnitsPerDb = 60;

// The control index of an output page's first band: input pages use 0..kInputBands - 1, output
// pages kFirstOutputBandIndex .. kFirstOutputBandIndex + kOutputBands - 1.
inline constexpr int16_t kFirstOutputBandIndex = kInputBands;

// One EQ band of a channel: the channel and the band's row on it (0 .. the channel's last band).
// A page's control index and the slot-wide band number are turned into it once (EqBandOfIndex,
// EqBandRow) and back by arithmetic (EqBandNumber), so a bare number never stands for a band.
struct BandRef {
    ChannelId ch;
    int16_t row;
};

// A filter type outside 0..5 counts as the nearest: past the last, the last (Notch).
constexpr int16_t EqFilterType(int32_t code) { return static_cast<int16_t>(code < 0 ? 0 : code > kLastFilterType ? kLastFilterType : code); }
// Gain byte (clamped) in dB, the byte of a gain slider value (clamped) and the slider value of a byte.
constexpr double EqGainDb(uint8_t b) { return std::min<int32_t>(b, kEqGainLast) / 2.0 - 15; }
constexpr uint8_t EqGainByte(int32_t v) { return static_cast<uint8_t>(std::clamp(kEqGainLast + 1 - v, 0, kEqGainLast)); }
constexpr int32_t EqGainStep(uint8_t b) { return kEqGainLast + 1 - std::min<int32_t>(b, kEqGainLast); }
// The byte of a gain in dB: the nearest half dB (a quarter dB rounds away from 0 dB), held to the scale.
uint8_t EqGainByteOfDb(double db);
// A frequency clamped to 20..20000 Hz and cut to whole Hz.
int32_t EqClampHz(double hz);
// Q value of Q index q (clamped) for a filter type: the bell table, 0.1 .. 5.1 in 0.05 steps for
// the shelves and the passes, q + 4 for the notch; the value its 15-digit text denotes.
double EqQValue(int16_t type, int32_t q);
// Shown texts: the gain in dB ("-14.5"), the Q value.
std::string EqGainText(const Shared& s, uint8_t b);
std::string EqQText(const Shared& s, int16_t type, int32_t q);

// The values of a band that its controls set (its filter type and on/off state are rows of their own).
struct EqBandValues {
    int32_t hz;
    uint8_t q;
    uint8_t gain;
};
// The band's five image bytes, of filter type `type` (0..5), each value held to its range.
std::array<uint8_t, 5> EqBandBytesOf(int16_t type, const EqBandValues& v);

}  // namespace sonvela
