#pragma once
// Text the devices store (names): one byte per character in the Windows-1252 code page; and the
// row texts of the device list.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/state.h"

namespace sonvela {

// What the user is told when a device stops answering.
inline constexpr const char* kOfflineTitle = "Communication problem";
// A device lost while it was being read or reconnected (under kOfflineTitle).
inline constexpr const char* kDisconnectedText = "Device disconnected";
inline constexpr const char* kOfflineText =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";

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

// The device list's row of `slot`: "USB - " + name + " - On-line" while LinkMode is 0, else
// "IP:" + the slot's IpAddress + " - " + name + " - On-line"; " - Off-line" when not `online`.
std::string DeviceRowText(const Shared& s, SlotId slot, std::string_view name, bool online);

// The row of a slot whose device stopped answering: the off-line text with the model name of its
// type (the name keeps its blank on each side).
std::string OfflineRowText(const Shared& s, SlotId slot);

}  // namespace sonvela
