#include "link/device_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonvela {
namespace {

TEST(DeviceText, OneWindows1252CharacterPerByte) {
    const struct {
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {
        {{'H', 'a', 'l', 'l', ' ', ' '}, "Hall  "},
        {{0x80, 0x8A, 0x99, 0x9F}, "\u20AC\u0160\u2122\u0178"},
        {{0x81, 0x8D, 0x8F, 0x90, 0x9D}, "\u0081\u008D\u008F\u0090\u009D"},  // undefined in the code page
        {{0xA0, 0xE9, 0xFF}, "\u00A0\u00E9\u00FF"},
        {{'A', 0x00, 'B'}, std::string("A\0B", 3)},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceText(c.bytes), c.text);
}

}  // namespace
}  // namespace sonvela
