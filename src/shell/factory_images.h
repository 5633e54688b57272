#pragma once
// Factory parameter images of both families and the 860R's factory input
// mixer: the preset a demo device starts from, the start value of every
// stored program of the standard models and the image of an empty program.

#include <array>
#include <cstdint>

namespace sonvela {

// Working memory 0..351 of device types 0-2.
const std::array<uint8_t, 352>& DefaultImageStd();
// Working memory 0..511 of the 860R.
const std::array<uint8_t, 512>& DefaultImage860R();
// Device-memory bytes 608..623 of the 860R: the input-source mixer cells.
const std::array<uint8_t, 16>& DefaultMixer860R();

}  // namespace sonvela
