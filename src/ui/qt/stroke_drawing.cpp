#include "ui/qt/stroke_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "ui/qt/pen_fill.h"
#include "ui/qt/qt_internal.h"
#include "ui/qt/stroke_chains.h"

namespace sonvela::ui {

namespace {

// How far a curve's drawn line may stray from its points, in pixels.
constexpr double kChainTolerance = 0.2;

// One body for both: `Fill` fills pixels (PenFill or its plain twin), `chainRun` makes a run of
// two-pixel lines into chains (ChainRun or ChainRunPlain, with their arguments but the run's
// bounds and the sink bound).
template <class Fill, class ChainRunOf>
bool DrawWith(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
              std::vector<QRect>* inked, ChainRunOf chainRun, bool clearVectorState) {
  const std::span<const PictureBox::Stroke> strokes = box.Strokes();
  const DrawPoint* chainTwips = box.ChainTwips().data();
  // Points far outside only waste the rasteriser's time; nothing finite is dropped.
  auto px = [perTwip](double twipsValue) { return std::clamp(twipsValue * perTwip, -1.0e5, 1.0e5); };
  Fill fill(target, inked);
  std::optional<QPainter> painter;
  std::vector<QLineF> lines;
  std::vector<QPointF> points;
  const auto finite = [](const PictureBox::TwipsSegment& s) {
    return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2);
  };
  // Each line of a stroke in turn: one item's, or a chain's from each point back to the one before.
  const auto eachLine = [chainTwips](const PictureBox::Stroke& st, auto&& f) {
    if (st.count == 0) return f(st.at);
    const DrawPoint* p = chainTwips + st.first;
    for (uint32_t k = 1; k < st.count; ++k) f(PictureBox::TwipsSegment{p[k].x, p[k].y, p[k - 1].x, p[k - 1].y});
  };
  size_t i = from;
  while (i < to) {
    // A run of items drawn with the same pen goes in one call.
    const DrawItem& first = strokes[i].item;
    const QColor colour = ToQColor(first.color);
    const int width = std::clamp<int>(first.width, 1, 100);
    // The curves' pen and the grid's straight lines are filled straight into the canvas. Up to two
    // pixels a square end and a round one differ by a corner pixel at most; a one-pixel line
    // slanting is left to the painter, whose thin lines step one pixel at a time.
    const bool line = first.type == DrawItem::Type::Line;
    const uint32_t rgb = colour.rgb();
    lines.clear();
    points.clear();
    if (line && width == 2) {
      i = chainRun(strokes, i, to, chainTwips, perTwip,
                   [&](std::span<const QPointF> chain) { fill.Chain(chain, 2, rgb, kChainTolerance); });
      continue;
    }
    for (; i < to && SamePen(strokes[i].item, first); ++i) {
      eachLine(strokes[i], [&](const PictureBox::TwipsSegment& s) {
        if (!finite(s)) return;
        const double x1 = px(s.x1), y1 = px(s.y1), x2 = px(s.x2), y2 = px(s.y2);
        if (line && width == 1 && (x1 == x2 || y1 == y2)) {
          fill.Segment(x1, y1, x2, y2, width, rgb);
        } else if (line) {
          lines.emplace_back(x1, y1, x2, y2);
        } else {
          points.emplace_back(x1, y1);
        }
      });
    }
    if (lines.empty() && points.empty()) continue;
    if (!painter) painter.emplace(&target);
    QPainter& p = *painter;
    if (line) {
      p.setPen(QPen(colour, width, Qt::SolidLine, width <= 2 ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
      p.drawLines(lines.data(), static_cast<int>(lines.size()));
    } else if (width <= 1) {
      p.setPen(colour);
      p.drawPoints(points.data(), static_cast<int>(points.size()));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      for (const QPointF& at : points) p.drawEllipse(at, width / 2.0, width / 2.0);
    }
    if (clearVectorState) ClearUpperVectorState();
  }
  return painter.has_value();
}

}  // namespace

bool DrawStrokes(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
                 std::vector<QRect>* inked, std::vector<QPointF>& room) {
  return DrawStrokesWith(target, box, from, to, perTwip, inked, room, true);
}

bool DrawStrokesWith(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
                 std::vector<QRect>* inked, std::vector<QPointF>& room, bool clearVectorState) {
  return DrawWith<PenFill>(
      target, box, from, to, perTwip, inked,
      [&room](std::span<const PictureBox::Stroke> strokes, size_t at, size_t end, const DrawPoint* chainTwips,
              double scale, const ChainSink& sink) { return ChainRun(strokes, at, end, chainTwips, scale, room, sink); },
      clearVectorState);
}

bool DrawStrokesPlain(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
                      std::vector<QRect>* inked, std::vector<QPointF>& /*room*/) {
  return DrawWith<PenFillPlain>(target, box, from, to, perTwip, inked, ChainRunPlain, true);
}

}  // namespace sonvela::ui
