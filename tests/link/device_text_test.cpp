#include "link/device_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonvela {
namespace {

// A name the device holds, as shown: one Windows-1252 character per byte up to a NUL, a control
// character or an unassigned byte shown as a blank.
TEST(NameText, OneWindows1252CharacterPerByte) {
    const struct {
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {
        {{'H', 'a', 'l', 'l', ' ', ' '}, "Hall  "},
        {{0x80, 0x8A, 0x99, 0x9F}, "\u20AC\u0160\u2122\u0178"},
        {{0x81, 0x8D, 0x8F, 0x90, 0x9D}, "     "},  // undefined in the code page
        {{0xA0, 0xE9, 0xFF}, "\u00A0\u00E9\u00FF"},
        {{'A', 0x00, 'B'}, "A"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NameText(c.bytes), c.text);
}

TEST(DeviceBytes, EncodesBackToOneBytePerCharacter) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"Hall A", "Hall A"},
        {"\u20AC\u0160\u2122\u0178", "\x80\x8A\x99\x9F"},
        {"\u0081\u00A0\u00E9\u00FF", "\x81\xA0\xE9\xFF"},
        {"A\u2713B\u0080", "A?B?"},                // no byte in the code page
        {"\xC3(\xFF\xE2\x82", "?(???"},        // broken UTF-8: one character per stray byte
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeviceBytes(c.text), c.bytes);
    }
    // Every byte a name shows as a character of its own is stored back as that byte.
    for (int b = 1; b < 256; ++b) {
        const bool blank = b < 32 || b == 127 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        const std::string shown = NameText(std::vector<uint8_t>{static_cast<uint8_t>(b)});
        EXPECT_EQ(DeviceBytes(shown), blank ? std::string(" ") : std::string(1, static_cast<char>(b))) << b;
    }
    EXPECT_FALSE(DeviceByte(U'\u2713').has_value());
    EXPECT_EQ(TextChars("A\u00e9\u20ac"), U"A\u00e9\u20ac");
}

}  // namespace
}  // namespace sonvela
