// Number texts of the text boxes: 15 significant digits, shortest form, locale separator.
#include <gtest/gtest.h>

#include <memory>

#include "commands/number_text.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// A zero before the separator uses up one of the fifteen digits, so 1/3 shows fourteen 3s and
// 100/3 fifteen. The first case depends on it: in doubles it is about 0.19999999999999929, which
// is 0.2 at 14 decimals but 0.199999999999999 at 15. Values that round to zero lose their minus
// sign.
TEST(NumberText, ShortestFormOfFifteenDigitsWithTheLocaleSeparator) {
    auto s = std::make_unique<Shared>();
    struct Case {
        double v;
        const char* dot;
        const char* comma;
    } const cases[] = {
        {(151.0 - 60) / 5 - 18, "0.2", "0,2"},
        {0.1 + 0.05, "0.15", "0,15"},
        {0.34 * 1.02, "0.3468", "0,3468"},
        {-59.5, "-59.5", "-59,5"},
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {-1e-20, "0", "0"},
        {12.0, "12", "12"},
        {-60.0, "-60", "-60"},
        {20000.0, "20000", "20000"},
        {999.99999999999999, "1000", "1000"},
        {0.0208, "0.0208", "0,0208"},
        {1.0 / 3, "0.33333333333333", "0,33333333333333"},
        {100.0 / 3, "33.3333333333333", "33,3333333333333"},
        {-17.8, "-17.8", "-17,8"},
    };
    for (const auto& c : cases) {
        s->DecimalIsComma = false;
        EXPECT_EQ(NumberText(*s, c.v), c.dot) << c.dot;
        s->DecimalIsComma = true;
        EXPECT_EQ(NumberText(*s, c.v), c.comma) << c.dot;
    }
}

TEST(NumberText, ScaledIntegersAreExact) {
    auto s = std::make_unique<Shared>();
    struct Case {
        int64_t units;
        int decimals;
        const char* dot;
    } const cases[] = {
        {8104, 3, "8.104"}, {960998, 3, "960.998"}, {1020, 3, "1.02"}, {0, 3, "0"},
        {34680, 5, "0.3468"}, {32673932, 5, "326.73932"}, {5, 5, "0.00005"}, {-2500, 3, "-2.5"},
        {7, 0, "7"},
    };
    // The value is units / 10^decimals, with trailing zeros dropped: 1020 at 3 is "1.02". 32673932
    // is 960998 * 34, the metres of a 960.998 ms delay.
    for (const auto& c : cases) {
        s->DecimalIsComma = false;
        EXPECT_EQ(ScaledText(*s, c.units, c.decimals), c.dot);
    }
    s->DecimalIsComma = true;
    EXPECT_EQ(ScaledText(*s, 8104, 3), "8,104");
}

TEST(NumberText, ParsesOnlyTheLocaleForm) {
    auto s = std::make_unique<Shared>();
    struct Case {
        const char* text;
        int32_t comma;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1234.9", 0, true, 1234.9}, {" -15 ", 0, true, -15}, {"+7", 0, true, 7},
        {".5", 0, true, 0.5},        {"1234,9", 1, true, 1234.9}, {"1234.9", 1, false, 0},
        {"1234,9", 0, false, 0},     {"abc", 0, false, 0},      {"", 0, false, 0},
        {"-", 0, false, 0},          {"1e3", 0, false, 0},      {"1.2.3", 0, false, 0},
        {"inf", 0, false, 0},        {"12 3", 0, false, 0},
    };
    // Outer blanks and a plus sign are accepted; an inner blank, an exponent, "inf" or the other
    // locale's separator is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s->DecimalIsComma = c.comma;
        // A marker no case parses to: after a rejected text it must still be there, so a caller's
        // value survives bad input.
        double v = -99;
        EXPECT_EQ(ParseNumberText(*s, c.text, v), c.ok);
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -99);
    }
}

}  // namespace
}  // namespace sonvela
