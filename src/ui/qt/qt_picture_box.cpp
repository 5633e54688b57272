// The picture box widget. A response graph redraws thousands of segments per change: the model only
// marks the widget dirty, and painting brings a cached canvas (background, picture and items) up to
// date in one pass over what was drawn since, from each item's points as fixed in twips when it was
// drawn, then shows it in one copy. A frame after a Cls does not start from a blank canvas: only the
// pixels the last frame set are put back, from the ground or from a kept copy of the first items
// when every frame begins with them (a graph's grid).
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <vector>

#include "ui/controls.h"
#include "ui/qt/pen_fill.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"
#include "ui/qt/stroke_chains.h"
#include "ui/qt/stroke_drawing.h"

namespace sonvela::ui {

namespace {
// Beyond this many rectangles of ink, clearing them is no cheaper than clearing the canvas.
constexpr size_t kInkedRectsKept = 4096;
// How many of a frame's first items are remembered to find them again in the next: a grid's lines.
constexpr size_t kLeadKept = 256;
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

bool PictureBoxWidget::Restart() {
  // The model's reset started a new drawing epoch, so the next paint starts a new frame; the
  // mapping is told afresh, as to a new widget.
  paintPending_ = false;
  mapping_ = {};
  return ControlWidget::Restart();
}

void PictureBoxWidget::ModelChanged(Prop what) {
  if (what == Prop::Drawing && paintPending_) return;
  paintPending_ = true;
  update();
}

void PictureBoxWidget::Paint(QPainter& p) {
  paintPending_ = false;
  if (!PaintFrameInPlace(p)) {
    CatchUp();
    p.drawImage(ClientRectPx().topLeft(), canvas_);
  }
  // The border fills the two pixel rows around the canvas: the widget paints every pixel it has.
  if (static_cast<PictureBox&>(Ctl()).BorderStyle() != 0) SunkenFrame(p, rect(), palette());
}

namespace {

// What decides an item's pixels.
bool SamePixels(const DrawItem& a, const PictureBox::TwipsSegment& at, const PictureBoxWidget::Drawn& b) {
  return SamePen(a, b.item) && at.x1 == b.at.x1 && at.y1 == b.at.y1 && at.x2 == b.at.x2 && at.y2 == b.at.y2;
}

qsizetype AreaOf(std::span<const QRect> rects) {
  return std::accumulate(rects.begin(), rects.end(), qsizetype{0},
                         [](qsizetype a, const QRect& r) { return a + qsizetype{r.width()} * r.height(); });
}

void CopyRect(const QImage& from, QImage& to, const QRect& r) {
  const qsizetype bytes = qsizetype{r.width()} * 4;
  for (int y = r.top(); y <= r.bottom(); ++y)
    std::memcpy(to.scanLine(y) + qsizetype{r.left()} * 4, from.constScanLine(y) + qsizetype{r.left()} * 4,
                static_cast<size_t>(bytes));
}

}  // namespace

void PictureBoxWidget::PaintGround(QImage& target, uint32_t back, const ui::Picture& picture) const {
  // Qt's fill leaves the upper halves of the vector registers in use: the lines drawn next, the
  // program's own arithmetic, would run at a fraction of their speed (a View All graph's five curves
  // took twice as long).
  target.fill(ToQColor(back).rgb());
  if (!picture.Empty()) {
    const QSizeF shown = picture.widthPx > 0 && picture.heightPx > 0 ? QSizeF(picture.widthPx, picture.heightPx)
                                                                     : QSizeF(target.size());
    QPainter p(&target);
    PaintPicture(p, QRectF(QPointF(0, 0), shown), picture.key);
  }
  AfterPaint(D());
}

void PictureBoxWidget::Restart(const QSize& size, double perTwip) {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const auto& strokes = pb.Strokes();
  const size_t count = strokes.size();
  const bool sameGround = canvas_.size() == size && pb.BackColor() == canvasBack_ &&
                          pb.Picture() == canvasPicture_ && perTwip == canvasPerTwip_;
  canvasBack_ = pb.BackColor();
  canvasPicture_ = pb.Picture();
  canvasPerTwip_ = perTwip;
  epoch_ = pb.DrawEpoch();
  drawn_ = 0;
  // The frame before's first items, the new frame's to come (each vector keeps its room).
  std::swap(lead_, leadBefore_);
  lead_.clear();
  const std::vector<Drawn>& lead = leadBefore_;
  // How many first items are the same as those kept, ending where a run of one pen ends: a run
  // split there would be drawn as two chains, not as a fresh frame draws it.
  const auto leading = [&](std::span<const Drawn> kept) {
    size_t n = 0;
    while (n < kept.size() && n < count && SamePixels(strokes[n].item, strokes[n].at, kept[n])) ++n;
    while (n > 0 && n < count && SamePen(strokes[n - 1].item, strokes[n].item)) --n;
    return n;
  };
  if (!sameGround) {
    // Neither the kept copy nor the canvas holds anything of the new ground.
    if (canvas_.size() != size) canvas_ = QImage(size, QImage::Format_RGB32);
    kept_ = QImage();
    keptItems_.clear();
    inkedUnknown_ = true;
  }
  if (!keptItems_.empty() && leading(keptItems_) == keptItems_.size()) {
    // The frame begins as the last did (a graph's grid): only what was inked over the kept state
    // is put back from it.
    if (inkedUnknown_ || AreaOf(inked_) >= qsizetype{size.width()} * size.height()) {
      CopyRect(kept_, canvas_, canvas_.rect());
    } else {
      for (const QRect& r : inked_) CopyRect(kept_, canvas_, r);
    }
    drawn_ = keptItems_.size();
  } else if (const size_t common = leading(lead); common > 0) {
    // The first items repeat those of the frame before: they are drawn once, kept, and from now on
    // put back where the rest of a frame inked over them.
    kept_ = QImage(size, QImage::Format_RGB32);
    PaintGround(kept_, canvasBack_, canvasPicture_);
    DrawOnto(kept_, 0, common, perTwip, nullptr);
    keptItems_.assign(lead.begin(), lead.begin() + static_cast<std::ptrdiff_t>(common));
    CopyRect(kept_, canvas_, canvas_.rect());
    drawn_ = common;
  } else if (keptItems_.empty() && canvasPicture_.Empty() && !inkedUnknown_ &&
             AreaOf(inked_) < qsizetype{size.width()} * size.height()) {
    // A plain ground with a few lines on it: only those are cleared.
    PenFill clear(canvas_);
    const uint32_t back = ToQColor(canvasBack_).rgb();
    for (const QRect& r : inked_) clear.Fill(r, back);
  } else {
    kept_ = QImage();
    keptItems_.clear();
    PaintGround(canvas_, canvasBack_, canvasPicture_);
  }
  inked_.clear();
  inkedUnknown_ = false;
}

bool PictureBoxWidget::NewFrameDue(const QSize& size, double perTwip) const {
  const auto& pb = static_cast<const PictureBox&>(Ctl());
  return canvas_.size() != size || pb.DrawEpoch() != epoch_ || pb.Strokes().size() < drawn_ ||
         pb.BackColor() != canvasBack_ || pb.Picture() != canvasPicture_ || perTwip != canvasPerTwip_;
}

bool PictureBoxWidget::PaintFrameInPlace(QPainter& p) {
  const QRect client = ClientRectPx();
  const QSize size = client.size().expandedTo(QSize(1, 1));
  const double perTwip = 1 / D().Tpp();
  if (!NewFrameDue(size, perTwip) || p.hasClipping()) return false;
  // Only where this paint reaches every pixel of the client in an image, one pixel to one.
  QPaintEngine* engine = p.paintEngine();
  QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  auto& image = *static_cast<QImage*>(device);
  // Shared, its pixels would be copied away from under the painter at the first write.
  if (!image.isDetached()) return false;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) return false;
  const QTransform& t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) return false;
  const QRect at = client.translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  if (!image.rect().contains(at) || size != client.size()) return false;
  const QRegion clip = engine->systemClip();
  if (!clip.isEmpty() && !clip.contains(at)) return false;
  // The client's pixels inside the image, drawn as a new canvas would be. The canvas is left as it
  // was, still behind the model: the next paint that needs it starts a new frame there.
  const qsizetype stride = image.bytesPerLine();
  QImage target(image.bits() + qsizetype{at.top()} * stride + qsizetype{at.left()} * 4, at.width(), at.height(),
                stride, image.format());
  const auto& pb = static_cast<const PictureBox&>(Ctl());
  PaintGround(target, pb.BackColor(), pb.Picture());
  DrawOnto(target, 0, pb.Strokes().size(), perTwip, nullptr);
  return true;
}

void PictureBoxWidget::CatchUp() {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const auto& strokes = pb.Strokes();
  const QSize size = ClientRectPx().size().expandedTo(QSize(1, 1));
  const double perTwip = 1 / D().Tpp();
  AfterPaint(D());  // the fills below are the program's own arithmetic
  if (NewFrameDue(size, perTwip)) {
    // Cleared, a new size or a new background, or a frame drawn past the canvas: a new frame.
    Restart(size, perTwip);
  }
  const size_t count = strokes.size();
  // The first items of every frame are remembered, to be found again in the next (a chain's
  // twips, not a number, match none).
  for (size_t k = lead_.size(); k < std::min(count, kLeadKept); ++k) lead_.push_back({strokes[k].item, strokes[k].at});
  if (drawn_ >= count) return;
  // Ink is recorded while it is known; a box drawn on for long without clearing stops keeping it.
  if (inked_.size() > kInkedRectsKept) {
    inked_.clear();
    inkedUnknown_ = true;
  }
  if (DrawOnto(canvas_, drawn_, count, perTwip, inkedUnknown_ ? nullptr : &inked_)) inkedUnknown_ = true;
  drawn_ = count;
}

bool PictureBoxWidget::DrawOnto(QImage& target, size_t from, size_t to, double perTwip, std::vector<QRect>* inked) {
  return DrawStrokesWith(target, static_cast<PictureBox&>(Ctl()), from, to, perTwip, inked, chain_,
                         D().tricks.clearVectorState);
}

}  // namespace sonvela::ui
