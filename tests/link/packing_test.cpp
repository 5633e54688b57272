/*
 * Pins number conversions to exact results: doubles packed into four big-endian bytes, a base-ten
 * logarithm, and the search for the nearest Q index by filter kind. Inputs sit on and just beside
 * rounding ties and range ends, where a changed rounding rule shows first. The tests share no
 * changing state.
 */
#include "link/packing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

struct PackCase {
    double value;
    std::array<uint8_t, 4> bytes;
};

// Rounding half away from zero would turn 320.5 into 321 and -2.5 into -3, so the ties tell the
// modes apart. Negative results are two's complement.
TEST(PackLongBE, PacksNearestWholeNumberBigEndian) {
    const PackCase cases[] = {
        {1232, {0x00, 0x00, 0x04, 0xD0}},
        {20000, {0x00, 0x00, 0x4E, 0x20}},
        {320.5, {0x00, 0x00, 0x01, 0x40}},   // half to even: 320
        {321.5, {0x00, 0x00, 0x01, 0x42}},   // half to even: 322
        {2.5, {0, 0, 0, 2}},
        {3.5, {0, 0, 0, 4}},
        {320.49, {0x00, 0x00, 0x01, 0x40}},
        {320.51, {0x00, 0x00, 0x01, 0x41}},
        {0, {0, 0, 0, 0}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {-2.5, {0xFF, 0xFF, 0xFF, 0xFE}},   // -2
        {-256, {0xFF, 0xFF, 0xFF, 0x00}},
        {2147483647, {0x7F, 0xFF, 0xFF, 0xFF}},
        {-2147483648.0, {0x80, 0x00, 0x00, 0x00}},
        {16909060, {0x01, 0x02, 0x03, 0x04}},
    };
    for (const auto& c : cases) EXPECT_EQ(PackLongBE(c.value), c.bytes) << "value " << c.value;
}

// 2^32 + 5 keeps only its low 32 bits, hence 5, where a saturating conversion would give 7F FF FF
// FF.
TEST(PackLongBE, OutOfRangeValuesWrapAndNaNIsZero) {
    EXPECT_EQ(PackLongBE(4294967296.0 + 5), (std::array<uint8_t, 4>{0, 0, 0, 5}));
    EXPECT_EQ(PackLongBE(std::nan("")), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(PackLongBE(INFINITY), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(Log10, IsBaseTenLogarithm) {
    EXPECT_DOUBLE_EQ(Log10(1000), 3.0);
    EXPECT_DOUBLE_EQ(Log10(1), 0.0);
    EXPECT_NEAR(20 * Log10(0.5), -6.0206, 1e-4);
}

struct QCase {
    double x;
    int16_t kind;
    int16_t index;
};

// Kinds 3 and -7 use the grid of kind 1. A tie goes to the lower index: 10.5 lies between 10 and
// 11 and gives 6. Values outside a grid clamp to 0 or 100.
TEST(NearestQIndex, FixedGrids) {
    const QCase cases[] = {
        // shelving / pass filters: 0.1 + 0.05 i
        {0.1, 1, 0}, {0.12, 1, 0}, {0.125, 1, 0}, {0.13, 1, 1}, {9, 1, 100}, {0.01, 1, 0},
        {5.1, 1, 100}, {5.2, 1, 100}, {1.0, 1, 18}, {0.3, 3, 4}, {0.3, -7, 4},
        // notch: 4 .. 104
        {3, 2, 0}, {10, 2, 6}, {10.5, 2, 6}, {10.51, 2, 7}, {200, 2, 100}, {104, 2, 100},
        {103.5, 2, 99}, {4, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestQIndex(c.x, c.kind), c.index) << "x " << c.x << " kind " << c.kind;
}

TEST(NearestQIndex, BellTable) {
    // Entries 8..10: 0.63, 0.67, 0.71; 99, 100: 121, 128.
    const QCase cases[] = {
        {0.4, 0, 0},   {0.1, 0, 0},  {0.67, 0, 9},   {0.64, 0, 8},  {0.66, 0, 9},
        {0.68, 0, 9},  {0.70, 0, 10}, {124.5, 0, 99}, {124.6, 0, 100}, {128, 0, 100},
        {500, 0, 100}, {1.0, 0, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestQIndex(c.x, c.kind), c.index) << "x " << c.x;
    // Every entry maps to itself.
    for (int16_t i = 0; i <= 100; ++i) EXPECT_EQ(NearestQIndex(QTable[i], 0), i);
}

// The table is passed in because midpoints of decimal entries need not be exact doubles; with
// entry i equal to i, 4.5 is a true tie.
TEST(NearestQIndex, TieTakesLowerIndexInBellTable) {
    std::array<double, 101> t{};
    for (int i = 0; i <= 100; ++i) t[i] = i;  // exact midpoints are representable
    EXPECT_EQ(NearestQIndex(4.5, 0, t), 4);
    EXPECT_EQ(NearestQIndex(4.5000001, 0, t), 5);
    EXPECT_EQ(NearestQIndex(-1, 0, t), 0);
    EXPECT_EQ(NearestQIndex(101, 0, t), 100);
}

} // namespace
} // namespace sonvela
