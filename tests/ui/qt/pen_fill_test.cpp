// Wide pen lines filled straight into an image: which pixels a pen covers, worked out by hand from
// the pen's band (width across, width / 2 beyond each end, centres on the left or top edge left out).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/qt/pen_fill.h"

namespace sonvela::ui {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kInk = 0xFF0000FF;
using Pixels = std::set<std::pair<int, int>>;  // (x, y)

QImage Blank(int w = 16, int h = 16) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhite);
  return img;
}

Pixels Inked(const QImage& img) {
  Pixels on;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == kInk) on.insert({x, y});
  return on;
}

Pixels Rect(int x0, int x1, int y0, int y1) {
  Pixels r;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) r.insert({x, y});
  return r;
}

struct SegmentCase {
  std::string name;
  double x1, y1, x2, y2, width;
  Pixels expected;
};

// A two-wide pen along the diagonal: centres within sqrt(2) of it across (|i - j| <= 1), and
// between the square ends along it (lowSum <= i + j <= highSum).
Pixels Diagonal(int lowSum, int highSum) {
  Pixels r;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j)
      if (std::abs(i - j) <= 1 && i + j >= lowSum && i + j <= highSum) r.insert({i, j});
  return r;
}

TEST(PenFill, CoversThePixelsWhoseCentresLieInThePen) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<SegmentCase> cases = {
      {"across, 2 wide", 2, 5, 8, 5, 2, Rect(1, 8, 4, 5)},
      {"down, 2 wide", 5, 2, 5, 8, 2, Rect(4, 5, 1, 8)},
      {"drawn backwards", 8, 5, 2, 5, 2, Rect(1, 8, 4, 5)},
      {"no length: a square", 5, 5, 5, 5, 2, Rect(4, 5, 4, 5)},
      {"one wide on a pixel boundary: the row below it", 0, 10, 10, 10, 1, Rect(0, 10, 10, 10)},
      {"one wide through pixel centres", 3.5, 2, 3.5, 6, 1, Rect(3, 3, 2, 6)},
      {"slanting", 2, 2, 6, 6, 2, Diagonal(2, 12)},
      // From (5, 5) on, reaching 1 back along the diagonal: (i + j + 1 - 10) / sqrt(2) >= -1.
      {"to a corner so far that a sum of its ends overflows", 5, 5, 1e308, 1e308, 2, Diagonal(8, 30)},
      {"cut at the left edge", -10, 3, 3, 3, 2, Rect(0, 3, 2, 3)},
      {"cut at the bottom right", 14, 14, 30, 14, 2, Rect(13, 15, 13, 14)},
      {"far beyond every edge", 1e12, 1e12, 2e12, 3e12, 2, {}},
      {"across the whole image from far away", -1e300, 8, 1e300, 8, 2, Rect(0, 15, 7, 8)},
      {"not finite", 2, 5, inf, 5, 2, {}},
      {"not a number", std::nan(""), 5, 8, 5, 2, {}},
      {"no width", 2, 5, 8, 5, 0, {}},
  };
  for (const SegmentCase& c : cases) {
    QImage img = Blank();
    PenFill(img).Segment(c.x1, c.y1, c.x2, c.y2, c.width, kInk);
    EXPECT_EQ(Inked(img), c.expected) << c.name;
  }
}

TEST(PenFill, AnEmptyImageIsLeftAlone) {
  QImage none;
  PenFill(none).Segment(0, 0, 10, 10, 2, kInk);
  PenFill(none).Chain(std::vector<QPointF>{{0, 0}, {5, 5}}, 2, kInk, 0.2);
  EXPECT_TRUE(none.isNull());
}

// The same image with each step of the chain drawn as its own line.
QImage StepByStep(const std::vector<QPointF>& points, QSize size) {
  QImage img = Blank(size.width(), size.height());
  PenFill fill(img);
  for (size_t k = 1; k < points.size(); ++k)
    fill.Segment(points[k - 1].x(), points[k - 1].y(), points[k].x(), points[k].y(), 2, kInk);
  return img;
}

QImage Chained(const std::vector<QPointF>& points, QSize size, double tolerance = 0.2) {
  QImage img = Blank(size.width(), size.height());
  PenFill(img).Chain(points, 2, kInk, tolerance);
  return img;
}

TEST(PenFill, ChainDrawsStraightRunsAsOneLineAndKeepsItsCorners) {
  const QSize size(24, 16);
  // In a line: the same pixels as the line from end to end.
  std::vector<QPointF> straight;
  for (int x = 2; x <= 20; ++x) straight.emplace_back(x, 7);
  QImage line = Blank(24, 16);
  PenFill(line).Segment(2, 7, 20, 7, 2, kInk);
  EXPECT_EQ(Inked(Chained(straight, size)), Inked(line));

  // Wobbling by 0.1 pixel about that line, inside the tolerance: still the one line.
  std::vector<QPointF> wobble = straight;
  for (size_t k = 1; k + 1 < wobble.size(); ++k) wobble[k].ry() += k % 2 == 0 ? 0.1 : -0.1;
  EXPECT_EQ(Inked(Chained(wobble, size)), Inked(line));

  // A peak far beyond the tolerance: both sides drawn as they are, the peak included.
  const std::vector<QPointF> peak = {{2, 12}, {10, 2}, {18, 12}};
  EXPECT_EQ(Inked(Chained(peak, size)), Inked(StepByStep(peak, size)));
  EXPECT_TRUE(Inked(Chained(peak, size)).count({10, 2}));

  // One point: a square; none: nothing.
  EXPECT_EQ(Inked(Chained({{5, 5}}, size)), Rect(4, 5, 4, 5));
  EXPECT_TRUE(Inked(Chained({}, size)).empty());
}

TEST(PenFill, ChainNeverLeavesAPointOfACurveUncovered) {
  // A response-like curve of sub-pixel steps, rising and falling steeply in places: whatever the
  // chain merges, the pixel under every point is inked, and it inks nothing far from the curve.
  const QSize size(200, 160);
  std::vector<QPointF> curve;
  for (int k = 0; k < 597; ++k) {
    const double x = k / 3.0;
    curve.emplace_back(x, 60 + 40 * std::sin(x / 9) * std::cos(x / 23) + (k % 50 == 25 ? 30 : 0));
  }
  const QImage chained = Chained(curve, size);
  for (const QPointF& p : curve) {
    EXPECT_EQ(chained.pixel(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))), kInk)
        << p.x() << ", " << p.y();
  }
  const Pixels stepped = Inked(StepByStep(curve, size));
  for (const auto& [x, y] : Inked(chained)) {
    // Within a pixel of what the steps drawn one by one cover.
    bool near = false;
    for (int dx = -1; dx <= 1 && !near; ++dx)
      for (int dy = -1; dy <= 1 && !near; ++dy) near = stepped.count({x + dx, y + dy}) > 0;
    EXPECT_TRUE(near) << x << ", " << y;
  }
}

// The plain twin fills what the pen fill fills, one segment each, out to where no scale's clamp
// lets a coordinate reach.
TEST(PenFillPlain, FillsWhatPenFillFills) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, width;
  };
  const Case cases[] = {
      {"flat", 2, 5.5, 30, 6.5, 2},        {"steep", 10, 1, 11, 30, 2},
      {"across on a boundary", 0, 10, 31, 10, 1}, {"down through centres", 3.5, -4, 3.5, 40, 3},
      {"to a far corner", 5, 5, 1e308, 1e308, 2}, {"from far left to far right", -1e300, 8, 1e300, 9, 2},
      {"wide", 4, 4, 20, 12, 7},            {"not a number", std::nan(""), 3, 10, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage fast(32, 24, QImage::Format_RGB32), plain(32, 24, QImage::Format_RGB32);
    fast.fill(kWhite), plain.fill(kWhite);
    std::vector<QRect> fastInk, plainInk;
    PenFill(fast, &fastInk).Segment(c.x1, c.y1, c.x2, c.y2, c.width, kInk);
    PenFillPlain(plain, &plainInk).Segment(c.x1, c.y1, c.x2, c.y2, c.width, kInk);
    EXPECT_EQ(Inked(fast), Inked(plain));
    EXPECT_EQ(fastInk, plainInk);
  }
}

}  // namespace
}  // namespace sonvela::ui
