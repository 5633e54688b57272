/*
 * Converts numbers to what the device takes: four wrapped big-endian bytes, or the index of the
 * nearest Q candidate.
 */
#include "link/packing.h"

#include <cmath>

#include "shell/snap.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

std::array<uint8_t, 4> PackLongBE(double value) {
    // nearbyint rounds halves to even in the default rounding mode.
    double v = std::nearbyint(value);
    // Infinity becomes 0 as well, since fmod would turn it into NaN.
    if (!std::isfinite(v)) v = 0;
    constexpr double kWrap = 4294967296.0;
    v = std::fmod(v, kWrap);
    // fmod keeps the dividend's sign, so -1 becomes 4294967295 here; casting a negative double to
    // uint32_t is undefined.
    if (v < 0) v += kWrap;
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

int16_t NearestQIndex(double x, int16_t kind, std::span<const double, 101> bellTable) {
    return static_cast<int16_t>(NearestCandidateIndex(x, 101, [&](std::size_t i) {
        if (kind == 0) return bellTable[i];
        if (kind == 2) return static_cast<double>(i) + 4.0;
        return 0.1 + 0.05 * static_cast<double>(i);
    }));
}

int16_t NearestQIndex(double x, int16_t kind) { return NearestQIndex(x, kind, QTable); }

} // namespace sonvela
