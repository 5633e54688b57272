/*
 * Converts names between the devices' one-byte characters and UTF-8. NameText maps each byte to a
 * code point and encodes it; DeviceBytes decodes the text and searches the same table backwards.
 * The round trip can lose characters, since controls turn into blanks and unmappable characters
 * into question marks. Nothing but the constant table is shared, so calls need no order.
 */
#include "link/device_text.h"

#include <algorithm>
#include <array>

#include "shell/tables.h"

namespace sonvela {
namespace {

// Code points of 0x80..0x9F; the five unassigned bytes keep their own value, as Windows maps them.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough because no code point from CharOf exceeds 0x2122; 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t CharOf(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t{b}; }

}  // namespace

std::string NameText(std::span<const uint8_t> bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        if (b == 0) break;
        const char32_t c = CharOf(b);
        // Tests the decoded character, not the byte: 0x80 has become 0x20AC and stays, while 0x81
        // maps to itself and turns blank.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        AppendUtf8(out, control ? U' ' : c);
    }
    return out;
}

std::optional<uint8_t> DeviceByte(char32_t c) {
    // 0x80..0x9F must go through the table: 0x81 is found there, 0x80 is not.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::u32string TextChars(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // The length check comes first, so a sequence cut off at the end is never read past the
        // text.
        bool ok = n != 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto cb = static_cast<unsigned char>(text[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        // A stray byte stands for a character the code page cannot have.
        out += ok ? c : char32_t{0xFFFD};
        i += ok ? n : 1;
    }
    return out;
}

std::string DeviceBytes(std::string_view text) {
    std::string out;
    for (char32_t c : TextChars(text)) out += static_cast<char>(DeviceByte(c).value_or('?'));
    return out;
}

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Without this return, substr would throw on empty or all-blank text.
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace sonvela
