#include "link/device_text.h"

#include <algorithm>
#include <array>

#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Code points of the bytes 0x80..0x9F; the five bytes Windows-1252 leaves unassigned keep their
// own value, as the system's conversion does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char16_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string DeviceText(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const uint8_t b : bytes) {
        const bool high = b >= 0x80 && b <= 0x9F;
        AppendUtf8(out, high ? kHigh[static_cast<size_t>(b - 0x80)] : static_cast<char16_t>(b));
    }
    return out;
}

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string DeviceRowText(const Shared& s, int16_t slot, std::string_view name, bool online) {
    const std::string state = online ? " - On-line" : " - Off-line";
    if (s.LinkMode == 0) return "USB - " + std::string(name) + state;
    const auto at = static_cast<size_t>(std::clamp<int16_t>(slot, 0, kSlots - 1));
    return "IP:" + s.LinkState[at].IpAddress + " - " + std::string(name) + state;
}

std::string OfflineRowText(const Shared& s, int16_t slot) {
    const auto at = static_cast<size_t>(std::clamp<int16_t>(slot, 0, kSlots - 1));
    const auto type = static_cast<size_t>(std::clamp<int16_t>(s.DevType[at], 0, 3));
    return DeviceRowText(s, slot, ModelName[type], false);
}

}  // namespace sonvela
