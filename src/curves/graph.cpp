#include "curves/graph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "curves/curve_store.h"
#include "link/packing.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr std::array<double, 24> kGridFreqs = {20,   30,   40,   50,   100,  200,  300,  400,
                                               500,  600,  700,  800,  900,  1000, 2000, 3000,
                                               4000, 5000, 6000, 7000, 8000, 9000, 10000, 19900};

// The grid's levels in dB: the bottom line just inside the edge, then -25 to +30 in 5 dB steps.
constexpr std::array<double, 13> GridLevels() {
    std::array<double, 13> d{};
    d[0] = -29.8;
    for (int i = 1; i <= 12; ++i) d[static_cast<size_t>(i)] = i / 12.0 * 60 - 30;
    return d;
}


// Log10(PointFreq(p) / 20) for every point, computed once.
const std::array<double, kPointCount>& PointDecades() {
    static const std::array<double, kPointCount> t = [] {
        std::array<double, kPointCount> d{};
        for (size_t p = 0; p < kPointCount; ++p) d[p] = Log10(PointFreq[p] / 20.0);
        return d;
    }();
    return t;
}

// Log10(f / 20) for every grid frequency, computed once: every redraw of a curve draws the grid.
const std::array<double, kGridFreqs.size()>& GridDecades() {
    static const std::array<double, kGridFreqs.size()> t = [] {
        std::array<double, kGridFreqs.size()> d{};
        for (size_t i = 0; i < kGridFreqs.size(); ++i) d[i] = Log10(kGridFreqs[i] / 20);
        return d;
    }();
    return t;
}

// Adding and taking away 1.5 * 2^52 rounds v, |v| < 2^51, as nearbyint does, without a library call
// per point of a curve.
double RoundSmall(double v) {
    constexpr double kRounder = 0x1.8p52;
    return (v + kRounder) - kRounder;
}

}  // namespace

GraphScale ScaleOfGraph(double w, double h) {
    GraphScale g;
    const float dbScale = static_cast<float>(h) / 60.0f;
    g.Y0 = 30.0f * dbScale;
    g.FreqScale = w / (Log10(20000.0) - Log10(20.0));
    g.MarkerFreqScale = g.FreqScale;
    g.DbSpan = 60;
    g.MidY = h / 2;
    g.DbScale = dbScale;
    g.Width = w;
    g.Height = h;
    return g;
}

std::array<ui::DrawPoint, kGridLineEnds> GridLines(const GraphScale& sc, bool fromFarEdge) {
    static_assert(kGridLineEnds == 2 * (GridLevels().size() + kGridFreqs.size()));
    std::array<ui::DrawPoint, kGridLineEnds> ends;
    size_t n = 0;
    const auto line = [&ends, &n, fromFarEdge](double x1, double y1, double x2, double y2) {
        if (fromFarEdge) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        ends[n++] = {static_cast<float>(x1), static_cast<float>(y1)};
        ends[n++] = {static_cast<float>(x2), static_cast<float>(y2)};
    };
    for (double d : GridLevels()) {
        const double y = sc.Y0 - d * sc.DbScale;
        line(0, y, sc.Width, y);
    }
    for (double decade : GridDecades()) {
        const double x = decade * sc.FreqScale;
        line(x, sc.Y0 - 30 * sc.DbScale, x, sc.Y0 + 30 * sc.DbScale);
    }
    return ends;
}

double PlotCoord(double v, double extent) {
    const double span = std::abs(extent);
    v = std::clamp(v, -span, 2 * span);
    return std::fabs(v) < 0x1p51 ? RoundSmall(v) : std::nearbyint(v);
}

namespace {
// x of point p (within the table) in scale g.
double DecadeX(const GraphScale& g, size_t p) { return PointDecades()[p] * g.FreqScale; }
}  // namespace

double PointX(const GraphScale& g, int16_t point) {
    return DecadeX(g, static_cast<size_t>(std::clamp<int16_t>(point, 0, kPointCount - 1)));
}

const Curve* StoredChanResp(Shared& s, SlotId slot, ChannelId ch) {
    return s.Slot(slot).Curves ? &ChanCurve(s, slot, ch) : nullptr;
}

size_t PlaceCurvePoints(const GraphScale& g, double w, double h, std::span<const double, kPointCount> y,
                        std::span<ui::DrawPoint, kPointCount> points) {
    // The table taken once: its guard read on every point kept the loop from running in vectors.
    const std::array<double, kPointCount>& decades = PointDecades();
    const double scale = g.FreqScale;
    // A point with a coordinate not finite is marked by an x not a number: v - v is 0 for every
    // finite v, not a number otherwise, and adding 0 leaves a placed x as it is (never -0). Within
    // these extents PlotCoord keeps every coordinate small enough for RoundSmall, and the points are
    // placed in one pass without branches (min and max clamp as std::clamp does, a value not a number
    // included).
    const bool small = std::fabs(w) < 0x1p50 && std::fabs(h) < 0x1p50;
    const double spanX = std::fabs(w), spanY = std::fabs(h);
    if (small) {
        for (size_t p = 0; p < kPointCount; ++p) {
            const double x = decades[p] * scale;
            const double v = y[p];
            points[p] = {RoundSmall(std::min(std::max(x, -spanX), 2 * spanX)) + ((x - x) + (v - v)),
                         RoundSmall(std::min(std::max(v, -spanY), 2 * spanY))};
        }
    } else {
        for (size_t p = 0; p < kPointCount; ++p) {
            const double x = decades[p] * scale;
            points[p] = {PlotCoord(x, w) + ((x - x) + (y[p] - y[p])), PlotCoord(y[p], h)};
        }
    }
    // x - x is +0 (no bit set) for every x placed, not a number for one marked.
    uint64_t marks = 0;
    for (const ui::DrawPoint& at : points) marks |= std::bit_cast<uint64_t>(at.x - at.x);
    size_t finite = kPointCount;
    if (marks != 0) {
        finite = 0;
        for (ui::DrawPoint& at : points) {
            if (at.x != at.x) at.y = 0.0;
            finite += at.x == at.x ? 1 : 0;
        }
    }
    return finite;
}

size_t PlaceCurvePointsPlain(const GraphScale& g, double w, double h, std::span<const double, kPointCount> y,
                             std::span<ui::DrawPoint, kPointCount> points) {
    size_t finite = 0;
    for (size_t p = 0; p < kPointCount; ++p) {
        const double x = PointX(g, static_cast<int16_t>(p));
        if (std::isfinite(x) && std::isfinite(y[p])) {
            points[p] = {PlotCoord(x, w), PlotCoord(y[p], h)};
            ++finite;
        } else {
            points[p] = {std::numeric_limits<double>::quiet_NaN(), 0.0};
        }
    }
    return finite;
}

namespace {
// y of every point of `curve` in scale g, 0 dB without one.
std::array<double, kPointCount> CurveY(const GraphScale& g, const Curve* curve) {
    std::array<double, kPointCount> y;
    for (size_t p = 0; p < kPointCount; ++p) y[p] = g.Y0 - g.DbScale * (curve != nullptr ? (*curve)[p] : 0.0);
    return y;
}
}  // namespace

std::array<double, kPointCount> StoredCurveY(Shared& s, const GraphScale& g, SlotId slot, ChannelId ch) {
    return CurveY(g, StoredChanResp(s, slot, ch));
}

}  // namespace sonvela
