#include "shell/snap.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct GridCase {
    const char* name;
    double (*fn)(double);
    double x;
    double expected;
};

TEST(GridSnappers, TiesEndsAndNearest) {
    const GridCase cases[] = {
        {"2To32Idx", Round2To32Idx, 4, 2},
        {"2To32Idx", Round2To32Idx, 2.5, 0},
        {"2To32Idx", Round2To32Idx, 1, 0},
        {"2To32Idx", Round2To32Idx, 40, 30},
        {"M30To0By1", RoundM30To0By1, -0.5, -1},
        {"M30To0By1", RoundM30To0By1, -31, -30},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.x), c.expected) << c.name << "(" << c.x << ")";
}

TEST(GridSnappers, NonFiniteInputGivesAnEnd) {
    struct Ends {
        const char* name;
        double (*fn)(double);
        double first, last;
    };
    const Ends all[] = {
        {"2To32Idx", Round2To32Idx, 0, 30},
        {"M30To0By1", RoundM30To0By1, -30, 0},
    };
    for (const auto& e : all) {
        EXPECT_EQ(e.fn(kNaN), e.first) << e.name;
        EXPECT_EQ(e.fn(-kInf), e.first) << e.name;
        EXPECT_EQ(e.fn(kInf), e.last) << e.name;
    }
}

struct ListCase {
    const char* name;
    int16_t (*fn)(double);
    double x;
    int16_t expected;
};

TEST(ListSnappers, TiesEndsAndNearest) {
    const ListCase cases[] = {
        {"NgRelease", NearestNgReleaseIdx, 17.5, 0},  // midway 10 / 25: the lower
        {"NgRelease", NearestNgReleaseIdx, 18, 1},
        {"NgRelease", NearestNgReleaseIdx, 5000, 12},
        {"NgRelease", NearestNgReleaseIdx, -3, 0},
        {"NgAttack", NearestNgAttackIdx, 12.5, 9},  // midway 10 / 15
        {"NgAttack", NearestNgAttackIdx, 12.6, 10},
        {"CmpRelease", NearestCmpReleaseIdx, 0.16, 1},
        {"CmpRelease", NearestCmpReleaseIdx, 99, 29},
        {"CmpAttack", NearestCmpAttackIdx, 22.5, 15},  // midway 20 / 25
        {"CmpAttack", NearestCmpAttackIdx, 1, 0},
        {"LimRelease", NearestLimReleaseIdx, 0.5, 4},
        {"LimRelease", NearestLimReleaseIdx, 0.04, 0},
        {"LimRelease", NearestLimReleaseIdx, 7, 49},
        {"LimAttack", NearestLimAttackIdx, 250, 33},  // midway 200 / 300
        {"LimAttack", NearestLimAttackIdx, 1e9, 40},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.x), c.expected) << c.name << "(" << c.x << ")";
}

TEST(ListSnappers, ExactEntryGivesItsOwnIndexAndNonFiniteAnEnd) {
    auto each = [](const char* name, int16_t (*fn)(double), const auto& list, auto value) {
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(fn(value(list[i])), static_cast<int16_t>(i)) << name << i;
        EXPECT_EQ(fn(kNaN), 0) << name;
        EXPECT_EQ(fn(-kInf), 0) << name;
        EXPECT_EQ(fn(kInf), static_cast<int16_t>(list.size() - 1)) << name;
    };
    auto text = [](std::string_view s) { return ListNumber(s); };
    auto num = [](double d) { return d; };
    each("NgRelease", NearestNgReleaseIdx, NgReleaseList, text);
    each("NgAttack", NearestNgAttackIdx, NgAttackList, text);
    each("CmpRelease", NearestCmpReleaseIdx, CmpReleaseList, num);
    each("CmpAttack", NearestCmpAttackIdx, CmpAttackList, num);
    each("LimRelease", NearestLimReleaseIdx, LimReleaseList, text);
    each("LimAttack", NearestLimAttackIdx, LimAttackList, text);
}

TEST(Format2Digits, PadsBelowTen) {
    const std::pair<int16_t, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"},
                                                     {12, "12"}, {32, "32"}, {100, "100"}};
    for (const auto& [n, s] : cases) EXPECT_EQ(Format2Digits(n), s) << n;
}

}  // namespace
}  // namespace sonvela
