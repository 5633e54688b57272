#pragma once
// Working-memory bytes a file may bring outside their parameters' ranges, and the byte each is held
// to before it goes to the device: the nearest legal value of its row (never 0 for a byte past the
// top). Bytes no row describes stay as the file has them. Positions and ranges as the image layout
// and the controls give them, by hand.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sonvela::testing_support {

struct HeldByte {
    const char* what;
    std::size_t at;    // working-memory address
    uint8_t file;      // the byte in the file
    uint8_t held;      // what the device, the image and a save hold afterwards
};

// TQ4-860 (type 0): input delays 0..960 ms (960 = 3 x 256 + 192), output delays 0..540 ms; gain
// byte 0..144 (+12 dB); EQ filter types 0..5, Q index 0..100, gain byte 0..60, 20..20000 Hz; routing
// 0..2 (Input L+R); crossover 20..20000 Hz; noise gate threshold index 0..6, release 0..12;
// compressor ratio byte 0..30; limiter threshold byte 0..150; two-bit drive fields 0..1 (bits 6, 7
// clear: 0x15); mute bits of channels 0..4 (0x1F); source 0..2, analog and digital mode 0..1; line
// output 0..1; link byte bit 0 and bits 2..4 (0x1D).
inline const std::vector<HeldByte> kHeldStd = {
    {"InL gain", 4, 255, 144},
    {"InL delay, ms high", 5, 0xFF, 3},
    {"InL delay, ms low", 6, 0xFF, 192},
    {"InL delay, fine steps", 7, 0xFF, 48},
    {"InL band 0 filter type", 14, 200, 5},
    {"InL band 1 filter type", 19, 0, 0},  // a Bell, in range
    {"InL band 1 Q", 22, 255, 100},
    {"InL band 2 gain", 28, 255, 60},
    {"InL band 3 Hz high", 30, 0xFF, 0x4E},  // 20000 Hz
    {"InL band 3 Hz low", 31, 0xFF, 0x20},
    {"InL noise gate threshold", 1, 0xFF, 6},
    {"InL noise gate release", 2, 0xFF, 12},
    {"InL compressor ratio", 9, 0xFF, 30},
    {"Left routing", 160, 9, 2},
    {"Left limiter threshold", 165, 0xFF, 150},
    {"Left high-pass Hz high", 168, 0, 0},  // 0 Hz: 20 Hz
    {"Left high-pass Hz low", 169, 0, 20},
    {"Right delay, ms high", 210, 0xFF, 2},  // 540 ms
    {"Right delay, ms low", 211, 0xFF, 28},
    {"speaker drive", 343, 0xFF, 0x15},
    {"mute bits", 344, 0xFF, 0x1F},
    {"analog input", 341, 7, 1},
    {"digital input", 342, 7, 1},
    {"input source", 348, 9, 2},
    {"line output", 349, 5, 1},
    {"link byte", 350, 0xFF, 0x1D},
    {"InL spare", 76, 0xEE, 0xEE},
    {"program name", 320, 0xFF, 0xFF},
    {"EQ bypass bits", 347, 0xFF, 0xFF},
};

// The 860R (type 3): input delays 0..850 ms (3 x 256 + 82), output delays 0..540 ms; routing cells
// bit 7 on and level code 0..30 (255: on at 30 = 158; 127: off at 30 = 30); mute bits of channels
// 0..6 (0x7F); link bits 0..6 (0x7F); the rest as on the standard models.
inline const std::vector<HeldByte> kHeld860R = {
    {"In1L gain", 4, 255, 144},
    {"In1L delay, ms high", 5, 0xFF, 3},
    {"In1L delay, ms low", 6, 0xFF, 82},
    {"In1L delay, fine steps", 7, 0xFF, 48},
    {"In1L band 0 filter type", 14, 200, 5},
    {"In1L band 1 filter type", 19, 0, 0},
    {"In1L band 1 Q", 22, 255, 100},
    {"In1L noise gate threshold", 1, 0xFF, 6},
    {"In2R compressor ratio", 249, 0xFF, 30},
    {"Left routing cell In1L", 320, 255, 158},
    {"Left routing cell In1R", 321, 127, 30},
    {"Left limiter threshold", 328, 0xFF, 150},
    {"Left high-pass Hz high", 331, 0, 0},
    {"Left high-pass Hz low", 332, 0, 20},
    {"Left band 0 Hz high", 338, 0, 0},
    {"Left band 0 Hz low", 339, 0, 20},
    {"speaker drive", 503, 0xFF, 0x15},
    {"mute bits", 504, 0xFF, 0x7F},
    {"line output", 509, 5, 1},
    {"link byte", 510, 0xFF, 0x7F},
    {"In1L spare", 76, 0xEE, 0xEE},
    {"spare", 480, 0xEE, 0xEE},
    {"program name", 464, 0xFF, 0xFF},
};

inline const std::vector<HeldByte>& HeldBytes(int type) { return type == 3 ? kHeld860R : kHeldStd; }

// Whether a case names working-memory address `at`.
inline bool Listed(const std::vector<HeldByte>& cases, std::size_t at) {
    for (const HeldByte& c : cases) {
        if (c.at == at) return true;
    }
    return false;
}

// Puts each case's file byte at its place in `dsp`.
inline void PutFileBytes(std::span<uint8_t> dsp, const std::vector<HeldByte>& cases) {
    for (const HeldByte& c : cases) dsp[c.at] = c.file;
}

}  // namespace sonvela::testing_support
