#pragma once
// Texts a device stores as bytes (its name, program names): one Windows-1252 character per byte.

#include <cstdint>
#include <span>
#include <string>

namespace sonvela {

// The UTF-8 text of `bytes`, one character per byte, nothing trimmed or dropped (a 0 byte stays a
// character). The five bytes Windows-1252 leaves undefined stand for the control characters of
// the same number.
std::string DeviceText(std::span<const uint8_t> bytes);

}  // namespace sonvela
