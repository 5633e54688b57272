#include "ui/qt/pen_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonvela::ui {

namespace {

// Coordinates are held within this distance of the image, where every index below still converts
// and nothing inside changes.
constexpr double kFar = 1.0e6;

// floor(v) for |v| well below kFar + 2^20: truncation of a number made positive.
int FloorIndex(double v) { return static_cast<int>(v + 2 * kFar) - static_cast<int>(2 * kFar); }
// The first and last index whose pixel centre i + 0.5 lies in (lo, hi].
int FirstCentreAfter(double lo) { return FloorIndex(lo - 0.5) + 1; }
int LastCentreUpTo(double hi) { return FloorIndex(hi - 0.5); }

}  // namespace

PenFill::PenFill(QImage& image, std::vector<QRect>* inked)
    : bits_(reinterpret_cast<uint32_t*>(image.bits())),
      stride_(image.bytesPerLine() / 4),
      w_(image.width()),
      h_(image.height()),
      inked_(inked) {}

void PenFill::Fill(const QRect& area, uint32_t colour) {
  if (bits_ == nullptr) return;
  const QRect in = area & QRect(0, 0, w_, h_);
  if (in.isEmpty()) return;
  if (inked_ != nullptr) inked_->push_back(in);
  uint32_t* at = bits_ + in.top() * stride_;
  if (in.width() == 1) {
    // A grid's upright line: one pixel a row.
    at += in.left();
    for (int row = in.top(); row <= in.bottom(); ++row, at += stride_) *at = colour;
    return;
  }
  for (int row = in.top(); row <= in.bottom(); ++row, at += stride_)
    std::fill(at + in.left(), at + in.right() + 1, colour);
}

void PenFill::Segment(double x1, double y1, double x2, double y2, double width, uint32_t colour) {
  // Each end on its own: a sum of the coordinates would overflow for two finite ones far out and
  // leave a line into the image undrawn.
  if (bits_ == nullptr || w_ <= 0 || h_ <= 0 || !(width > 0) || !std::isfinite(x1) || !std::isfinite(y1) ||
      !std::isfinite(x2) || !std::isfinite(y2))
    return;
  const double half = std::min(width, 1000.0) / 2;
  x1 = std::clamp(x1, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
  x2 = std::clamp(x2, -kFar, kFar), y2 = std::clamp(y2, -kFar, kFar);
  const double dx = x2 - x1, dy = y2 - y1;
  const int lastCol = w_ - 1;
  if (dx == 0 || dy == 0) {
    // Along an axis (or no length at all): a rectangle.
    const int col0 = std::max(0, FirstCentreAfter(std::min(x1, x2) - half));
    const int col1 = std::min(lastCol, LastCentreUpTo(std::max(x1, x2) + half));
    const int row0 = std::max(0, FirstCentreAfter(std::min(y1, y2) - half));
    const int row1 = std::min(h_ - 1, LastCentreUpTo(std::max(y1, y2) + half));
    if (col0 <= col1 && row0 <= row1) Fill(QRect(QPoint(col0, row0), QPoint(col1, row1)), colour);
    return;
  }
  // The columns and rows set, for the rectangle recorded.
  int inkLeft = w_, inkRight = -1, inkTop = h_, inkBottom = -1;
  const auto span = [&](int row, double left, double right) {
    const int col0 = std::max(0, FirstCentreAfter(left));
    const int col1 = std::min(lastCol, LastCentreUpTo(right));
    if (col0 > col1) return;
    uint32_t* at = bits_ + row * stride_;
    for (int col = col0; col <= col1; ++col) at[col] = colour;
    inkLeft = std::min(inkLeft, col0), inkRight = std::max(inkRight, col1);
    inkTop = std::min(inkTop, row), inkBottom = row;
  };
  // The band is { (x1, y1) + u (dx, dy) + v (-dy, dx) : u in [-half, length + half] / length,
  // v in [-half, half] / length }: on the row through y = y1 + oy, u bounds x - x1 between
  // (-reach - oy dy) / dx and (length^2 + reach - oy dy) / dx, and v between (oy dx - reach) / dy and
  // (oy dx + reach) / dy, with reach = half length. One division serves the three quotients.
  const double length = std::sqrt(dx * dx + dy * dy);
  const double inverse = 1 / (dx * dy * length);
  const double perDx = dy * length * inverse, perDy = dx * length * inverse, perLength = dx * dy * inverse;
  const double reach = half * length, far = length * length + reach;
  const double reachY = half * (std::fabs(dx) + std::fabs(dy)) * perLength;
  const int row0 = std::max(0, FirstCentreAfter(std::min(y1, y2) - reachY));
  const int row1 = std::min(h_ - 1, LastCentreUpTo(std::max(y1, y2) + reachY));
  for (int row = row0; row <= row1; ++row) {
    const double oy = row + 0.5 - y1;
    const double u1 = (-reach - oy * dy) * perDx, u2 = (far - oy * dy) * perDx;
    const double v1 = (oy * dx - reach) * perDy, v2 = (oy * dx + reach) * perDy;
    const double lo = std::max(std::min(u1, u2), std::min(v1, v2));
    const double hi = std::min(std::max(u1, u2), std::max(v1, v2));
    if (lo <= hi) span(row, x1 + lo, x1 + hi);
  }
  if (inked_ != nullptr && inkBottom >= 0) inked_->emplace_back(QPoint(inkLeft, inkTop), QPoint(inkRight, inkBottom));
}

void PenFill::Chain(std::span<const QPointF> points, double width, uint32_t colour, double tolerance) {
  if (points.size() == 1) Segment(points[0].x(), points[0].y(), points[0].x(), points[0].y(), width, colour);
  if (points.size() < 2) return;
  size_t first = 0;
  while (first + 1 < points.size()) {
    // The slopes from the run's first point whose line passes within the tolerance of every point
    // taken so far, measured upright (which is never farther than across): [low, high]. A run goes
    // one way across; a point back, level with the first, or whose slope lies outside ends it.
    const double sx = points[first].x(), sy = points[first].y();
    const double way = points[first + 1].x() - sx;
    double low = -std::numeric_limits<double>::infinity(), high = std::numeric_limits<double>::infinity();
    size_t last = first + 1;
    if (way != 0) {
      for (size_t k = first + 1; k < points.size(); ++k) {
        const double vx = points[k].x() - sx, vy = points[k].y() - sy;
        if (vx * way <= 0) break;
        const double per = 1 / vx;
        const double slope = vy * per;
        if (slope < low || slope > high) break;
        last = k;
        const double a = (vy - tolerance) * per, b = (vy + tolerance) * per;
        low = std::max(low, std::min(a, b));
        high = std::min(high, std::max(a, b));
      }
    }
    Segment(sx, sy, points[last].x(), points[last].y(), width, colour);
    first = last;
  }
}

// ---- The plain twin ----------------------------------------------------------------------------

namespace {

// Positions count on the grid that adding 2e6 puts them on (2^-32 pixel near the image), as
// PenFill's indexes do: an edge meant to lie on a pixel boundary lies on it though a rounding put it
// a hair off.
double OnGrid(double v) { return (v + 2 * kFar) - 2 * kFar; }
// A pixel whose centre lies after lo and up to hi.
bool CentreIn(int index, double lo, double hi) { return index > OnGrid(lo - 0.5) && index <= OnGrid(hi - 0.5); }

}  // namespace

PenFillPlain::PenFillPlain(QImage& image, std::vector<QRect>* inked) : image_(image), inked_(inked) {}

void PenFillPlain::Fill(const QRect& area, uint32_t colour) {
  const QRect in = area & image_.rect();
  if (image_.isNull() || in.isEmpty()) return;
  if (inked_ != nullptr) inked_->push_back(in);
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) reinterpret_cast<uint32_t*>(image_.scanLine(y))[x] = colour;
}

void PenFillPlain::Segment(double x1, double y1, double x2, double y2, double width, uint32_t colour) {
  if (image_.isNull() || !(width > 0)) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const double half = std::min(width, 1000.0) / 2;
  x1 = std::clamp(x1, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
  x2 = std::clamp(x2, -kFar, kFar), y2 = std::clamp(y2, -kFar, kFar);
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double reach = half * length, far = length * length + reach;
  // Whether the centre of pixel (col, row) lies in the band: along an axis, the rectangle; slanting,
  // the stretch of the band's row between the two pairs of its edges, each found from
  // -reach <= (x - x1) dx + (y - y1) dy <= length^2 + reach (between the ends) and
  // -reach <= (y - y1) dx - (x - x1) dy <= reach (across).
  const auto inBand = [&](int col, int row) {
    if (dx == 0 || dy == 0) {
      return CentreIn(col, std::min(x1, x2) - half, std::max(x1, x2) + half) &&
             CentreIn(row, std::min(y1, y2) - half, std::max(y1, y2) + half);
    }
    const double oy = row + 0.5 - y1;
    const double u1 = (-reach - oy * dy) / dx, u2 = (far - oy * dy) / dx;
    const double v1 = (oy * dx - reach) / dy, v2 = (oy * dx + reach) / dy;
    const double lo = std::max(std::min(u1, u2), std::min(v1, v2));
    const double hi = std::min(std::max(u1, u2), std::max(v1, v2));
    return lo <= hi && CentreIn(col, x1 + lo, x1 + hi);
  };
  // The band lies within `width` of its ends.
  const QRect around(QPoint(static_cast<int>(std::floor(std::min(x1, x2) - width)),
                            static_cast<int>(std::floor(std::min(y1, y2) - width))),
                     QPoint(static_cast<int>(std::ceil(std::max(x1, x2) + width)),
                            static_cast<int>(std::ceil(std::max(y1, y2) + width))));
  const QRect look = around & image_.rect();
  QRect set;
  for (int row = look.top(); row <= look.bottom(); ++row) {
    for (int col = look.left(); col <= look.right(); ++col) {
      if (!inBand(col, row)) continue;
      reinterpret_cast<uint32_t*>(image_.scanLine(row))[col] = colour;
      set |= QRect(col, row, 1, 1);
    }
  }
  if (inked_ != nullptr && !set.isEmpty()) inked_->push_back(set);
}

void PenFillPlain::Chain(std::span<const QPointF> points, double width, uint32_t colour, double tolerance) {
  if (points.size() == 1) Segment(points[0].x(), points[0].y(), points[0].x(), points[0].y(), width, colour);
  size_t first = 0;
  while (first + 1 < points.size()) {
    const QPointF start = points[first];
    const double way = points[first + 1].x() - start.x();
    // Point k ends the run's line when it lies the same way across as the next point, and the
    // line's slope from the first lies between the slopes of the lines passing `tolerance` above
    // and below each point before it (slopes as PenFill computes them: a difference times the
    // reciprocal of a difference).
    const auto reaches = [&](size_t k) {
      const double vx = points[k].x() - start.x(), vy = points[k].y() - start.y();
      if (vx * way <= 0) return false;
      const double slope = vy * (1 / vx);
      for (size_t j = first + 1; j < k; ++j) {
        const double jx = points[j].x() - start.x(), jy = points[j].y() - start.y();
        const double a = (jy - tolerance) * (1 / jx), b = (jy + tolerance) * (1 / jx);
        if (slope < std::min(a, b) || slope > std::max(a, b)) return false;
      }
      return true;
    };
    size_t last = first + 1;
    if (way != 0)
      while (last + 1 < points.size() && reaches(last + 1)) ++last;
    Segment(start.x(), start.y(), points[last].x(), points[last].y(), width, colour);
    first = last;
  }
}

}  // namespace sonvela::ui
