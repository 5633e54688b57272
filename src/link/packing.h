#pragma once
// Numeric helpers shared by the protocol and the editors: big-endian packing, the logarithm behind
// every dB value and the Q-byte lookup of an EQ band.

#include <array>
#include <cstdint>
#include <span>

#include "shell/log10.h"

namespace sonvela {

// The four big-endian bytes of `value` taken to the nearest whole number (halves to even) as a
// 32-bit two's complement number: -1 gives FF FF FF FF. Values beyond 32 bits wrap modulo 2^32;
// NaN packs as 0.
std::array<uint8_t, 4> PackLongBE(double value);

// Index 0..100 of the Q candidate nearest to x, the lower one on a tie. kind 0: the bell Q table;
// 2: 4 .. 104 in steps of 1 (notch); any other kind: 0.1 .. 5.1 in steps of 0.05.
int16_t NearestQIndex(double x, int16_t kind);

// The same scan over an explicit bell table (101 entries, ascending).
int16_t NearestQIndex(double x, int16_t kind, std::span<const double, 101> bellTable);

} // namespace sonvela
