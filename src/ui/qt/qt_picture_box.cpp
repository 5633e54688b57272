// The picture box widget. A response graph redraws thousands of segments per change: the model only
// marks the widget dirty, and painting brings a cached canvas (background, picture and items) up to
// date in one pass over what was drawn since, from each item's points as fixed in twips when it was
// drawn, then shows it in one copy.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "ui/controls.h"
#include "ui/qt/pen_fill.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui {

namespace {
// How far a curve's drawn line may stray from its points, in pixels.
constexpr double kChainTolerance = 0.2;
}  // namespace

bool PictureBoxWidget::ChildMappingChanged() {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const double cw = pb.ClientWidthTwips(), ch = pb.ClientHeightTwips();
  const std::array<double, 5> now{cw > 0 ? pb.ScaleWidth() / cw : 1.0, ch > 0 ? pb.ScaleHeight() / ch : 1.0,
                                   pb.ScaleLeft(), pb.ScaleTop(), pb.ClientInsetTwips()};
  if (now == mapping_) return false;
  mapping_ = now;
  return true;
}

PictureBoxWidget::PictureBoxWidget(QtControlPeer& peer, QWidget* parent) : ControlWidget(peer, parent) {
  // Every pixel is painted (the border's two rings, the opaque canvas inside), so what lies under
  // the box is never painted first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxWidget::ModelChanged(Prop what) {
  if (what == Prop::Drawing && paintPending_) return;
  paintPending_ = true;
  update();
}

void PictureBoxWidget::Paint(QPainter& p) {
  paintPending_ = false;
  CatchUp();
  p.drawImage(ClientRectPx().topLeft(), canvas_);
  if (static_cast<PictureBox&>(Ctl()).BorderStyle() != 0) SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
}

void PictureBoxWidget::CatchUp() {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const auto& items = pb.DrawnItems();
  const auto& twips = pb.DrawnTwips();
  const QSize size = ClientRectPx().size().expandedTo(QSize(1, 1));
  if (canvas_.size() != size || pb.DrawEpoch() != epoch_ || items.size() < drawn_ || pb.BackColor() != canvasBack_ ||
      pb.Picture() != canvasPicture_) {
    // Cleared, a new size or a new background: everything again from the first item.
    if (canvas_.size() != size) canvas_ = QImage(size, QImage::Format_RGB32);
    canvasBack_ = pb.BackColor();
    canvasPicture_ = pb.Picture();
    canvas_.fill(ToQColor(canvasBack_));
    if (!canvasPicture_.Empty()) {
      const QSizeF shown = canvasPicture_.widthPx > 0 && canvasPicture_.heightPx > 0
                               ? QSizeF(canvasPicture_.widthPx, canvasPicture_.heightPx)
                               : QSizeF(size);
      QPainter p(&canvas_);
      PaintPicture(p, QRectF(QPointF(0, 0), shown), canvasPicture_.key);
    }
    drawn_ = 0;
    epoch_ = pb.DrawEpoch();
  }
  const size_t count = std::min(items.size(), twips.size());
  if (drawn_ >= count) return;
  ClearUpperVectorState();  // the fills below are the program's own arithmetic

  const double perTwip = 1 / D().Tpp();
  // Points far outside only waste the rasteriser's time; nothing finite is dropped.
  auto px = [perTwip](double twipsValue) { return std::clamp(twipsValue * perTwip, -1.0e5, 1.0e5); };
  PenFill fill(canvas_);
  std::optional<QPainter> painter;
  std::vector<QLineF> lines;
  std::vector<QPointF> points;
  // A chain of two-pixel lines, each drawn from where the one before ended (a curve records each
  // line from its later point back to its earlier one): its points from the last back to the first.
  std::vector<QPointF>& chain = chain_;
  size_t chained = 0;  // points in it
  const auto endChain = [&](uint32_t rgb) {
    fill.Chain(std::span<const QPointF>(chain.data(), chained), 2, rgb, kChainTolerance);
    chained = 0;
  };
  // Written coordinate by coordinate: a point built first and copied in stalled on every point.
  const auto addToChain = [&](double x, double y) {
    chain[chained].setX(x);
    chain[chained].setY(y);
    ++chained;
  };
  // v - v is 0 for every finite v, not a number otherwise.
  const auto finite = [](const PictureBox::TwipsSegment& s) {
    return (s.x1 - s.x1) + (s.y1 - s.y1) + (s.x2 - s.x2) + (s.y2 - s.y2) == 0;
  };
  size_t i = drawn_;
  while (i < count) {
    // A run of items drawn with the same pen goes in one call.
    const DrawItem& first = items[i];
    const QColor colour = ToQColor(first.color);
    const int width = std::clamp<int>(first.width, 1, 100);
    // The curves' pen and the grid's straight lines are filled straight into the canvas, where the
    // painter's stroker would cost many times more. Up to two pixels a square end and a round one
    // differ by a corner pixel at most; a one-pixel line slanting is left to the painter, whose
    // thin lines step one pixel at a time.
    const bool line = first.type == DrawItem::Type::Line;
    const uint32_t rgb = colour.rgb();
    lines.clear();
    points.clear();
    const auto sameRun = [&first](const DrawItem& it) {
      return it.type == first.type && it.color == first.color && it.width == first.width;
    };
    if (line && width == 2) {
      // Each point of a chain is taken once: a line that starts where the one before ended adds
      // only its other end.
      // A chain holds one point more than its lines, and its lines are at most those left.
      if (chain.size() < count - i + 1) chain.resize(count - i + 1);
      const PictureBox::TwipsSegment* before = nullptr;
      for (; i < count && sameRun(items[i]); ++i) {
        const PictureBox::TwipsSegment& s = twips[i];
        if (!finite(s)) continue;
        if (before == nullptr || s.x2 != before->x1 || s.y2 != before->y1) {
          if (chained > 0) endChain(rgb);
          addToChain(px(s.x2), px(s.y2));
        }
        addToChain(px(s.x1), px(s.y1));
        before = &s;
      }
      if (chained > 0) endChain(rgb);
      continue;
    }
    for (; i < count && sameRun(items[i]); ++i) {
      const PictureBox::TwipsSegment& s = twips[i];
      if (!finite(s)) continue;
      const double x1 = px(s.x1), y1 = px(s.y1), x2 = px(s.x2), y2 = px(s.y2);
      if (line && width == 1 && (x1 == x2 || y1 == y2)) {
        fill.Segment(x1, y1, x2, y2, width, rgb);
      } else if (line) {
        lines.emplace_back(x1, y1, x2, y2);
      } else {
        points.emplace_back(x1, y1);
      }
    }
    if (lines.empty() && points.empty()) continue;
    if (!painter) painter.emplace(&canvas_);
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
    ClearUpperVectorState();
  }
  drawn_ = count;
}

}  // namespace sonvela::ui
