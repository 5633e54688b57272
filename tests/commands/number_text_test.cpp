// Number texts of the editors' text boxes.
#include "commands/number_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "shell/state.h"

namespace sonvela {
namespace {

TEST(NumberText, ShortestFormWithoutTheNoiseOfTheArithmetic) {
    auto s = std::make_unique<Shared>();
    struct Case {
        double v;
        const char* point;
        const char* comma;
    };
    const Case cases[] = {
        {(151 - 60) / 5.0 - 18, "0.2", "0,2"},
        {0.1 + 0.05, "0.15", "0,15"},
        {0.1 + 0.05 * 100, "5.1", "5,1"},
        {144 / 2.0 - 60, "12", "12"},
        {1 / 2.0 - 60, "-59.5", "-59,5"},
        {(151 - 151) / 5.0 - 18, "-18", "-18"},
        {-0.0, "0", "0"},
        {18.2 - 18.2 - 1e-15, "0", "0"},
        {20000, "20000", "20000"},
        {1234.5678, "1234.5678", "1234,5678"},
        {0.0208 * 5 + 8, "8.104", "8,104"},
        {-17.8, "-17.8", "-17,8"},
        {8.104, "8.104", "8,104"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        s->DecimalIsComma = 0;
        EXPECT_EQ(NumberText(*s, c.v), c.point);
        s->DecimalIsComma = 1;
        EXPECT_EQ(NumberText(*s, c.v), c.comma);
    }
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s->DecimalIsComma = c.comma;
        double v = -99;
        EXPECT_EQ(ParseNumberText(*s, c.text, v), c.ok);
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -99);
    }
}

}  // namespace
}  // namespace sonvela
