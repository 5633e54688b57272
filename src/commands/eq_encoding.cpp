/*
 * Converts an EQ band between control values, display text and image bytes. Every function depends
 * only on its arguments, apart from the texts, which NumberText forms with Shared. Out-of-range
 * frequencies, Q indexes and gains are clamped, not rejected.
 */
#include "commands/eq_encoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "commands/number_text.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

size_t At(int32_t i) { return static_cast<size_t>(i); }

// The number the 15-digit decimal text of x denotes: 0.1 + 0.05 gives exactly 0.15.
double Round15(double x) {
    std::array<char, 40> buf{};
    // Fifteen significant digits with sign and exponent fit easily in 40 characters, so the
    // conversion cannot run out of room.
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::general, 15).ptr;
    double r = x;
    std::from_chars(buf.data(), end, r);
    return r;
}

}  // namespace

uint8_t EqGainByteOfDb(double db) {
    // For example, -14.5 dB gives 30 - 29 = 1, and 0.25 dB rounds up to 31.
    return static_cast<uint8_t>(std::clamp<long>(kEqZeroDbByte + std::lround(2 * db), 0, kEqGainLast));
}

int32_t EqClampHz(double hz) { return static_cast<int32_t>(std::floor(std::clamp<double>(hz, kEqMinHz, kEqMaxHz))); }

double EqQValue(int16_t type, int32_t q) {
    // Clamped first because q indexes QTable for type 0.
    q = std::clamp<int32_t>(q, 0, kLastQIndex);
    if (type == 0) return QTable[At(q)];
    if (type == 5) return q + 4.0;
    return Round15(0.1 + 0.05 * q);
}

std::string EqGainText(const Shared& s, uint8_t b) { return NumberText(s, EqGainDb(b)); }

std::string EqQText(const Shared& s, int16_t type, int32_t q) { return NumberText(s, EqQValue(type, q)); }

std::array<uint8_t, 5> EqBandBytesOf(int16_t type, const EqBandValues& v) {
    // 1000 Hz is 0x03E8, stored as 3 then 232.
    const int32_t hz = EqClampHz(v.hz);
    return {static_cast<uint8_t>(type), static_cast<uint8_t>(hz >> 8), static_cast<uint8_t>(hz & 0xFF),
            std::min(v.q, kLastQIndex), static_cast<uint8_t>(std::min<int32_t>(v.gain, kEqGainLast))};
}

}  // namespace sonvela
