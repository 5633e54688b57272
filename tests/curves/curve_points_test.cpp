// The points of a drawn curve: the branch-free placement the graph draws with gives, point for
// point, what the plain placement (each point rounded and held as one segment is) gives, for curves
// with gaps, infinities, values far off the graph, halves to round and both ranges of extents.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "curves/graph.h"
#include "shell/graph_scale.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Ys = std::array<double, kPointCount>;
using Points = std::array<ui::DrawPoint, kPointCount>;

// The scale of a graph of outer size w x h, as its grid sets it: 20 Hz to 20 kHz over the width.
GraphScale ScaleOf(double w, double h) {
    GraphScale g;
    g.FreqScale = w / 3.0;
    g.Y0 = h / 2;
    g.DbScale = static_cast<float>(h / 60.0);
    g.Width = w;
    g.Height = h;
    return g;
}

// A coordinate as the picture takes it: any value that is not a number alike, every other to the
// bit (so that -0 and +0 differ too).
bool SameCoord(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

struct CurveCase {
    const char* name;
    double w, h;
    std::function<double(size_t p)> y;
};

const CurveCase kCurves[] = {
    {"Flat", 12600, 3600, [](size_t) { return 1800.0; }},
    {"Wave", 12600, 3600, [](size_t p) { return 1800.0 + 1700.0 * std::sin(static_cast<double>(p) / 40.0); }},
    {"Halves", 12600, 3600, [](size_t p) { return static_cast<double>(p % 9) - 4.5; }},
    {"NegativeBelowHalf", 12600, 3600, [](size_t p) { return -0.25 * static_cast<double>(p % 3); }},
    {"FarOffBothEdges", 12600, 3600, [](size_t p) { return p % 2 == 0 ? 1e9 : -1e9; }},
    {"Gaps", 12600, 3600, [](size_t p) { return p % 97 < 3 ? kNaN : 100.0 + static_cast<double>(p); }},
    {"FirstAndLastMissing", 12600, 3600, [](size_t p) { return p == 0 || p + 1 == kPointCount ? kNaN : 10.5; }},
    {"LonePointsBetweenGaps", 12600, 3600, [](size_t p) { return p % 2 == 0 ? kNaN : 7.0; }},
    {"Infinities", 12600, 3600, [](size_t p) { return p % 5 == 0 ? kInf : p % 5 == 1 ? -kInf : 3.0; }},
    {"AllMissing", 12600, 3600, [](size_t) { return kNaN; }},
    {"TinyGraph", 3, 2, [](size_t p) { return static_cast<double>(p) * 0.01 - 4.0; }},
    {"HugeExtents", 0x1p52, 0x1p51, [](size_t p) { return p % 3 == 0 ? 0x1p53 : p % 3 == 1 ? -3.5 : 2.5; }},
    {"HugeExtentsWithGaps", 0x1p52, 0x1p51, [](size_t p) { return p % 4 == 0 ? kNaN : 1e300; }},
};

class CurvePoints : public testing::TestWithParam<CurveCase> {};

TEST_P(CurvePoints, TheFastPlacementGivesThePlainOnesPoints) {
    const CurveCase& c = GetParam();
    Ys y;
    for (size_t p = 0; p < kPointCount; ++p) y[p] = c.y(p);
    const GraphScale g = ScaleOf(c.w, c.h);
    Points fast, plain;
    // Both buffers hold the points of another curve first: every point must be written.
    fast.fill({123.0, 456.0});
    plain.fill({-7.0, 8.0});
    const size_t placedFast = PlaceCurvePoints(g, c.w, c.h, y, fast);
    const size_t placedPlain = PlaceCurvePointsPlain(g, c.w, c.h, y, plain);
    EXPECT_EQ(placedFast, placedPlain);
    for (size_t p = 0; p < kPointCount; ++p) {
        ASSERT_TRUE(SameCoord(fast[p].x, plain[p].x)) << "point " << p << ": " << fast[p].x << " " << plain[p].x;
        ASSERT_TRUE(SameCoord(fast[p].y, plain[p].y)) << "point " << p << ": " << fast[p].y << " " << plain[p].y;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurvePoints, testing::ValuesIn(kCurves),
                         [](const testing::TestParamInfo<CurveCase>& i) { return std::string(i.param.name); });

// The plain placement itself, worked out by hand on a graph 3000 twips wide and 600 high.
TEST(CurvePointsPlain, RoundsHalvesToEvenHoldsFarValuesAndMarksGaps) {
    const GraphScale g = ScaleOf(3000, 600);
    Ys y;
    y.fill(0.0);
    y[0] = 2.5;
    y[1] = 3.5;
    y[2] = -2.5;
    y[3] = 1e9;
    y[4] = -1e9;
    y[5] = kNaN;
    y[6] = kInf;
    Points out;
    EXPECT_EQ(PlaceCurvePointsPlain(g, 3000, 600, y, out), kPointCount - 2);
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[0].y, 2.0);
    EXPECT_EQ(out[1].y, 4.0);
    EXPECT_EQ(out[2].y, -2.0);
    EXPECT_EQ(out[3].y, 1200.0);  // two heights: one beyond the bottom edge
    EXPECT_EQ(out[4].y, -600.0);  // one height above the top edge
    EXPECT_TRUE(std::isnan(out[5].x));
    EXPECT_EQ(out[5].y, 0.0);
    EXPECT_TRUE(std::isnan(out[6].x));
    EXPECT_EQ(out[6].y, 0.0);
    // The last point stands at 20 kHz, the right edge.
    EXPECT_EQ(out[kPointCount - 1].x, 3000.0);
}

}  // namespace
}  // namespace sonvela
