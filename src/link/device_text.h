#pragma once
// Text the devices store (names): one byte per character in the Windows-1252 code page.

#include <cstdint>
#include <span>
#include <string>

#include "shell/state.h"

namespace sonvela {

// The bytes as UTF-8, one character per byte, nothing trimmed.
std::string DeviceText(std::span<const uint8_t> bytes);

// The 16-character name of a name read: RxBuf 4..19.
std::string NameFromReply(const Shared& s);

}  // namespace sonvela
