#pragma once
// Text the devices store (names): one byte per character in the Windows-1252 code page. The row
// texts of the device list and the lost device's words are the shell's (shell/device_notices.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/device_notices.h"
#include "shell/state.h"

namespace sonvela {

// A name the device stores (device name, program names), as it is shown: a NUL ends it, and a
// byte that would be a control character (below 32, 127, the code page's unassigned bytes) shows
// as a blank. The stored bytes themselves are never changed.
std::string NameText(std::span<const uint8_t> bytes);

// The byte of character `c` in the same code page; nothing when the code page has no such
// character.
std::optional<uint8_t> DeviceByte(char32_t c);

// The characters of UTF-8 `text` (code points; an invalid sequence counts as one character per
// byte).
std::u32string TextChars(std::string_view text);

// `text` as the device stores it: one byte per character, "?" for a character the code page
// does not have. NameText shows the result as the device will.
std::string DeviceBytes(std::string_view text);

// `text` without leading and trailing blanks (spaces only).
std::string TrimBlanks(std::string_view text);

}  // namespace sonvela
