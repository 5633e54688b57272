// The picture box widget. A response graph redraws thousands of segments per change: the model only
// marks the widget dirty, and painting brings a cached canvas up to date in one pass over what was
// drawn since, from each item's points as fixed in twips when it was drawn.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/controls.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui {

bool PictureBoxWidget::ChildMappingChanged() {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const double cw = pb.ClientWidthTwips(), ch = pb.ClientHeightTwips();
  const std::array<double, 5> now{cw > 0 ? pb.ScaleWidth() / cw : 1.0, ch > 0 ? pb.ScaleHeight() / ch : 1.0,
                                   pb.ScaleLeft(), pb.ScaleTop(), pb.ClientInsetTwips()};
  if (now == mapping_) return false;
  mapping_ = now;
  return true;
}

void PictureBoxWidget::ModelChanged(Prop what) {
  if (what == Prop::Drawing && paintPending_) return;
  paintPending_ = true;
  update();
}

void PictureBoxWidget::Paint(QPainter& p) {
  paintPending_ = false;
  auto& pb = static_cast<PictureBox&>(Ctl());
  const QRect client = ClientRectPx();
  p.fillRect(client, ToQColor(pb.BackColor()));
  const ui::Picture& pic = pb.Picture();
  if (!pic.Empty()) {
    const QSizeF size =
        pic.widthPx > 0 && pic.heightPx > 0 ? QSizeF(pic.widthPx, pic.heightPx) : QSizeF(client.size());
    PaintPicture(p, QRectF(client.topLeft(), size), pic.key);
  }
  CatchUp();
  p.drawImage(client.topLeft(), canvas_);
  if (pb.BorderStyle() != 0) SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
}

void PictureBoxWidget::CatchUp() {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const auto& items = pb.DrawnItems();
  const auto& twips = pb.DrawnTwips();
  const QSize size = ClientRectPx().size().expandedTo(QSize(1, 1));
  if (canvas_.size() != size || pb.DrawEpoch() != epoch_ || items.size() < drawn_) {
    // Cleared, or a new size: everything again from the first item.
    if (canvas_.size() != size) canvas_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    drawn_ = 0;
    epoch_ = pb.DrawEpoch();
  }
  const size_t count = std::min(items.size(), twips.size());
  if (drawn_ >= count) return;

  const double tpp = D().Tpp();
  // Points far outside only waste the rasteriser's time; nothing finite is dropped.
  auto px = [tpp](double twipsValue, double& out) {
    out = std::clamp(twipsValue / tpp, -1.0e5, 1.0e5);
    return std::isfinite(twipsValue);
  };
  QPainter p(&canvas_);
  std::vector<QLineF> lines;
  std::vector<QPointF> points;
  size_t i = drawn_;
  while (i < count) {
    // A run of items drawn with the same pen goes in one call.
    const DrawItem& first = items[i];
    const QColor colour = ToQColor(first.color);
    const int width = std::clamp<int>(first.width, 1, 100);
    lines.clear();
    points.clear();
    for (; i < count; ++i) {
      const DrawItem& it = items[i];
      if (it.type != first.type || it.color != first.color || it.width != first.width) break;
      const PictureBox::TwipsSegment& s = twips[i];
      double x1, y1, x2, y2;
      if (!px(s.x1, x1) || !px(s.y1, y1) || !px(s.x2, x2) || !px(s.y2, y2)) continue;
      if (it.type == DrawItem::Type::Point) {
        points.emplace_back(x1, y1);
      } else {
        lines.emplace_back(x1, y1, x2, y2);
      }
    }
    if (first.type == DrawItem::Type::Line) {
      // Up to two pixels wide a round end and a square one differ by a corner pixel at most; the
      // square one is rasterised directly, the round one through a stroked outline per line.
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
  }
  drawn_ = count;
}

}  // namespace sonvela::ui
