// The chains a picture box's two-pixel lines are filled in: the canvas's fast making of them gives
// exactly the chains of the plain one, line by line, over a table of strokes (chains whole and with
// gaps, points far off, lone points, single lines joined and not, long runs, a change of pen), with
// its room reused from stroke table to stroke table as the canvas reuses it.
#include <gtest/gtest.h>

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/qt/stroke_chains.h"

namespace sonvela::ui {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// Strokes as a picture box records them, with the chains' points beside them.
struct Strokes {
  std::vector<PictureBox::Stroke> strokes;
  std::vector<DrawPoint> twips;

  // One line from (x1, y1) to (x2, y2).
  Strokes& Line(double x1, double y1, double x2, double y2, uint32_t colour = kRed, int16_t width = 2) {
    strokes.push_back({{DrawItem::Type::Line, x1, y1, x2, y2, colour, width}, {x1, y1, x2, y2}, 0, 0, false});
    return *this;
  }
  // A chain through `points`: each point joined to the one before it.
  Strokes& Chain(const std::vector<DrawPoint>& points, uint32_t colour = kRed, int16_t width = 2) {
    const bool whole = std::all_of(points.begin(), points.end(),
                                   [](const DrawPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    strokes.push_back({{DrawItem::Type::Line, 0, 0, 0, 0, colour, width},
                       {kNaN, kNaN, kNaN, kNaN},
                       static_cast<uint32_t>(twips.size()),
                       static_cast<uint32_t>(points.size()),
                       whole});
    twips.insert(twips.end(), points.begin(), points.end());
    return *this;
  }
};

using Chains = std::vector<std::vector<std::pair<double, double>>>;

// Every run of `s` from its first stroke on, as the canvas takes them, and the chains made.
template <class Run>
Chains AllChains(const Strokes& s, size_t to, Run run) {
  Chains out;
  const ChainSink sink = [&out](std::span<const QPointF> chain) {
    out.emplace_back();
    for (const QPointF& p : chain) out.back().emplace_back(p.x(), p.y());
  };
  for (size_t i = 0; i < to;) {
    const size_t next = run(s, i, to, sink);
    EXPECT_GT(next, i);
    if (next <= i) break;
    i = next;
  }
  return out;
}

std::vector<DrawPoint> Wave(size_t n, double phase) {
  std::vector<DrawPoint> out;
  for (size_t k = 0; k < n; ++k) {
    const double x = static_cast<double>(k) * 7.5;
    out.push_back({x, 900.0 + 800.0 * std::sin(x / 300.0 + phase)});
  }
  return out;
}

std::vector<DrawPoint> WithGaps(std::vector<DrawPoint> points, size_t every) {
  for (size_t k = 0; k < points.size(); k += every) points[k].y = kNaN;
  return points;
}

struct StrokeCase {
  const char* name;
  Strokes strokes;
  double perTwip = 1.0 / 15;
};

std::vector<StrokeCase> Cases() {
  std::vector<StrokeCase> c;
  c.push_back({"LongWholeChain", Strokes{}.Chain(Wave(5000, 0.0))});
  c.push_back({"ShortWholeChainAfterTheLongOne", Strokes{}.Chain({{0, 0}, {30, 60}, {90, 45}})});
  c.push_back({"LongChainWithGaps", Strokes{}.Chain(WithGaps(Wave(3000, 1.0), 97))});
  c.push_back({"GapFirstAndLast", Strokes{}.Chain({{kNaN, 0}, {15, 15}, {30, 45}, {45, 30}, {60, kNaN}})});
  c.push_back({"LonePointsBetweenGaps",
               Strokes{}.Chain({{0, 0}, {kNaN, 1}, {30, 30}, {45, kNaN}, {60, 60}, {75, 75}, {kNaN, kNaN}, {90, 0}})});
  c.push_back({"InfinitePoints", Strokes{}.Chain({{0, 0}, {15, kInf}, {30, 30}, {-kInf, 45}, {60, 60}, {75, 15}})});
  c.push_back({"PointsFarOff", Strokes{}.Chain({{0, 0}, {1e9, -1e9}, {-3e12, 45}, {60, 4e6}, {75, 15}})});
  c.push_back({"AllMissing", Strokes{}.Chain({{kNaN, 0}, {15, kNaN}, {kNaN, kNaN}})});
  c.push_back({"SingleLinesJoined", Strokes{}.Line(30, 30, 0, 0).Line(60, 15, 30, 30).Line(90, 90, 60, 15)});
  c.push_back({"SingleLinesApart", Strokes{}.Line(30, 30, 0, 0).Line(60, 15, 31, 30).Line(90, 90, 60, 15)});
  c.push_back({"LinesOfNoLength", Strokes{}.Line(15, 15, 15, 15).Line(15, 15, 15, 15).Line(45, 0, 45, 0)});
  c.push_back({"LineWithAGap", Strokes{}.Line(30, 30, 0, 0).Line(kNaN, 15, 30, 30).Line(90, 90, 60, 15)});
  c.push_back({"LineThenWholeChainJoiningIt", Strokes{}.Line(30, 30, 0, 0).Chain({{30, 30}, {45, 60}, {60, 0}})});
  c.push_back({"LineThenWholeChainApart", Strokes{}.Line(30, 30, 0, 0).Chain({{31, 30}, {45, 60}, {60, 0}})});
  c.push_back({"ChainThenLineFromItsEnd", Strokes{}.Chain({{0, 0}, {15, 30}, {30, 15}}).Line(45, 45, 30, 15)});
  c.push_back({"GappedChainThenChainJoiningItsLastLine",
               Strokes{}.Chain({{0, 0}, {15, 30}, {kNaN, 0}, {45, 15}, {60, 30}, {75, 0}}).Chain({{75, 0}, {90, 45}})});
  c.push_back({"GapThenBackToWhereTheLinesStopped",
               Strokes{}.Chain({{0, 0}, {15, 30}, {30, 15}, {kNaN, 0}, {30, 15}, {45, 45}, {60, 0}})});
  c.push_back({"GappedChainEndingInAGapThenChain",
               Strokes{}.Chain({{0, 0}, {15, 30}, {30, 15}, {45, kNaN}}).Chain({{30, 15}, {75, 0}})});
  c.push_back({"TwoWholeChainsEndToEnd", Strokes{}.Chain(Wave(400, 0.0)).Chain({{2992.5, 900.0}, {3000, 0}})});
  c.push_back({"PenChanges", Strokes{}
                                 .Chain({{0, 0}, {15, 30}, {30, 15}})
                                 .Chain({{30, 15}, {45, 0}}, kBlue)
                                 .Line(60, 60, 45, 0, kBlue)
                                 .Line(75, 75, 60, 60, kBlue, 1)
                                 .Chain({{75, 75}, {90, 0}})});
  c.push_back({"AUserScale", Strokes{}.Chain(WithGaps(Wave(700, 2.0), 13)).Line(1, 2, 3, 4), 0.37});
  return c;
}

// Both makers run over the same table with one room kept throughout, as the canvas keeps it.
TEST(StrokeChains, TheFastChainsAreThoseOfThePlainOnes) {
  std::vector<QPointF> room(64, QPointF(-5.0, 7.0));  // holding another frame's points
  for (const StrokeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Strokes& s = c.strokes;
    const size_t to = s.strokes.size();
    const Chains fast = AllChains(s, to, [&](const Strokes& at, size_t from, size_t end, const ChainSink& sink) {
      return ChainRun(at.strokes, from, end, at.twips.data(), c.perTwip, room, sink);
    });
    const Chains plain = AllChains(s, to, [&](const Strokes& at, size_t from, size_t end, const ChainSink& sink) {
      return ChainRunPlain(at.strokes, from, end, at.twips.data(), c.perTwip, sink);
    });
    EXPECT_EQ(fast, plain);
    // A run that stops early (the canvas catching up partway) ends at the same stroke.
    if (to > 1) {
      const ChainSink none = [](std::span<const QPointF>) {};
      EXPECT_EQ(ChainRun(s.strokes, 0, to - 1, s.twips.data(), c.perTwip, room, none),
                ChainRunPlain(s.strokes, 0, to - 1, s.twips.data(), c.perTwip, none));
    }
  }
}

// The plain chains themselves, worked out by hand at 1 pixel per 16 twips.
TEST(StrokeChains, PlainChainsJoinLinesThatMeetAndBreakAtGapsAndPens) {
  const auto chains = [](const Strokes& s) {
    return AllChains(s, s.strokes.size(), [](const Strokes& at, size_t from, size_t end, const ChainSink& sink) {
      return ChainRunPlain(at.strokes, from, end, at.twips.data(), 1.0 / 16, sink);
    });
  };
  EXPECT_EQ(chains(Strokes{}.Chain({{0, 0}, {16, 32}, {kNaN, 0}, {48, 16}, {64, 32}, {3e9, 0}})),
            (Chains{{{0, 0}, {1, 2}}, {{3, 1}, {4, 2}, {1e5, 0}}}));
  EXPECT_EQ(chains(Strokes{}.Line(32, 32, 0, 0).Line(64, 16, 32, 32).Line(96, 96, 65, 16)),
            (Chains{{{0, 0}, {2, 2}, {4, 1}}, {{4.0625, 1}, {6, 6}}}));
  EXPECT_EQ(chains(Strokes{}.Chain({{0, 0}, {16, 16}}).Chain({{16, 16}, {32, 0}}, kBlue)),
            (Chains{{{0, 0}, {1, 1}}, {{1, 1}, {2, 0}}}));
}

}  // namespace
}  // namespace sonvela::ui
