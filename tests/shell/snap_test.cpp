#include "shell/snap.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace sonvela {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The 860R routing levels' grid, -30 .. 0 by 1: a tie to the lower, the ends hold the rest, NaN
// the first.
TEST(RoundM30To0By1, TiesEndsAndNearest) {
    const std::pair<double, double> cases[] = {{-0.5, -1}, {-0.4, 0}, {-12, -12}, {-31, -30}, {3, 0},
                                               {kNaN, -30}, {-kInf, -30}, {kInf, 0}};
    for (const auto& [x, expected] : cases) EXPECT_EQ(RoundM30To0By1(x), expected) << x;
}

TEST(Format2Digits, PadsBelowTen) {
    const std::pair<int16_t, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"},
                                                     {12, "12"}, {32, "32"}, {100, "100"}};
    for (const auto& [n, s] : cases) EXPECT_EQ(Format2Digits(n), s) << n;
}

}  // namespace
}  // namespace sonvela
