// Widgets of the kinds that only show something: labels, images, frames, shapes, lines and
// progress bars.
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ui/controls.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui {

namespace {

// BorderStyle values of shapes and lines: none, solid, dash, dot, dash-dot, dash-dot-dot, inside.
Qt::PenStyle PenStyleFor(int16_t borderStyle) {
  static const Qt::PenStyle pens[] = {Qt::NoPen,      Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                      Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
  return borderStyle >= 0 && borderStyle < 7 ? pens[borderStyle] : Qt::SolidLine;
}

}  // namespace

// ---- Labels and pictures -------------------------------------------------------------------------

bool StaticWidget::ActsAsButton() const { return Attached() && StaticControl::IsButton(Ctl()); }

// ---- Label ---------------------------------------------------------------------------------------

LabelWidget::LabelWidget(QtControlPeer& peer, QWidget* parent) : StaticWidget(peer, parent) { MarkOpaque(); }

void LabelWidget::MarkOpaque() {
  bool covers = false;
  if (Attached() && Ctl().Kind() == ControlKind::Label) {
    const auto& l = static_cast<const Label&>(Ctl());
    covers = l.BackStyle() == 1 && ToQColor(l.BackColor()).alpha() == 255;
  }
  setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void LabelWidget::ModelChanged(Prop what) {
  // Only the back style and colour decide whether the label covers its ground.
  if (what != Prop::Caption) MarkOpaque();
  // A label grown about its centre follows its caption, font and border.
  if ((what == Prop::Caption || what == Prop::Font || what == Prop::Style) && Attached() &&
      (static_cast<const Label&>(Ctl()).GrowAboutCentre() || !modelCorner_.isNull())) {
    Place();
  }
  ControlWidget::ModelChanged(what);
}

void LabelWidget::Place() {
  ControlWidget::Place();
  modelCorner_ = {};
  const auto& l = static_cast<const Label&>(Ctl());
  if (!l.GrowAboutCentre()) return;
  const QRect box = geometry();
  const QFontMetrics fm(font());
  const int edge = (l.BorderStyle() == 1 ? Label::kLabelBorderPx : 0) + Label::kLabelGrowPadPx;
  const QSize text = fm.boundingRect(QRect(0, 0, 1 << 16, 1 << 16), AlignFlags(l.Alignment()), ShownText(l.Caption())).size();
  const QSize need(text.width() + 2 * edge, std::max(text.height(), fm.height()) + 2 * edge);
  const QSize size = box.size().expandedTo(need);
  QRect shown(QPoint(0, 0), size);
  // Centred on the box as the model places it, whole pixels: an odd growth goes right and down.
  shown.moveTopLeft(box.topLeft() - QPoint((size.width() - box.width()) / 2, (size.height() - box.height()) / 2));
  // Kept within the container, where it fits there: a mark at the graph's edge keeps its number whole.
  if (const QWidget* parent = parentWidget(); parent != nullptr) {
    const QRect room = parent->rect();
    if (shown.width() <= room.width()) shown.moveLeft(std::clamp(shown.left(), room.left(), room.right() + 1 - shown.width()));
    if (shown.height() <= room.height()) shown.moveTop(std::clamp(shown.top(), room.top(), room.bottom() + 1 - shown.height()));
  }
  modelCorner_ = box.topLeft() - shown.topLeft();
  setGeometry(shown);
}

std::vector<ControlWidget::TextRoom> LabelWidget::TextRooms() const { return {Room()}; }

ControlWidget::TextRoom LabelWidget::Room() const {
  auto& l = static_cast<Label&>(Ctl());
  QRect r = rect();
  if (l.BorderStyle() == 1) {
    const int b = Label::kLabelBorderPx;
    r.adjust(b, b, -b, -b);
  }
  // A label sized to its text shows it on the lines it has; wrapping could only cut it short.
  const int wrap = l.AutoSize() ? 0 : Qt::TextWordWrap;
  // A label grown to its caption holds it on one line, in the middle.
  if (l.GrowAboutCentre()) return {ShownText(l.Caption()), r, AlignFlags(l.Alignment()) | Qt::AlignVCenter, std::nullopt};
  return {ShownText(l.Caption()), r, AlignFlags(l.Alignment()) | Qt::AlignTop | wrap, std::nullopt};
}

void LabelWidget::Paint(QPainter& p) {
  auto& l = static_cast<Label&>(Ctl());
  if (l.BackStyle() == 1) p.fillRect(rect(), ToQColor(l.BackColor()));
  if (l.BorderStyle() == 1) SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  const TextRoom t = Room();
  // The text is the last thing painted here (the focus frame comes after the painter's state is
  // restored): its pen needs no saving.
  TextPen(p, l.ForeColor());
  DrawLaidText(D().paintKept, p, t.room, t.flags, t.text);
}

// ---- Image ---------------------------------------------------------------------------------------

namespace {

// A disabled image button: its picture without colour and faded, so that it plainly takes no click.
void PaintGreyed(QPainter& p, const QRectF& target, const std::string& key) {
  const qreal ratio = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
  const QSize size = (target.size() * ratio).toSize();
  if (size.isEmpty()) return;
  QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  {
    QPainter ip(&drawn);
    PaintPicture(ip, QRectF(QPointF(0, 0), QSizeF(size)), key);
  }
  for (int y = 0; y < drawn.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb c = line[x];
      const int a = qAlpha(c);
      // Premultiplied: grey stays below alpha; lift it towards mid grey to flatten the contrast.
      const int grey = (qGray(c) + a / 2) / 2;
      line[x] = qRgba(grey, grey, grey, a);
    }
  }
  p.save();
  p.setOpacity(0.6);
  p.drawImage(target, drawn);
  p.restore();
}

}  // namespace

void ImageWidget::Paint(QPainter& p) {
  auto& img = static_cast<Image&>(Ctl());
  const ui::Picture& pic = img.Picture();
  if (!pic.Empty()) {
    QRectF target = rect();
    if (!img.Stretch() && pic.widthPx > 0 && pic.heightPx > 0) target = QRectF(0, 0, pic.widthPx, pic.heightPx);
    if (isEnabled()) {
      PaintPicture(p, target, pic.key);
    } else {
      PaintGreyed(p, target, pic.key);
    }
  }
  if (img.BorderStyle() == 1) {
    p.setPen(palette().color(QPalette::Shadow));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// ---- Frame ---------------------------------------------------------------------------------------

std::vector<ControlWidget::TextRoom> FrameWidget::TextRooms() const {
  auto& f = static_cast<Frame&>(Ctl());
  const QString caption = ShownText(f.Caption());
  if (f.BorderStyle() == 0 || caption.isEmpty()) return {};
  // The caption interrupts the top border 8 pixels in and must end before the border's right end.
  const QFontMetrics fm = fontMetrics();
  return {{caption, QRect(10, 0, width() - 12, fm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, 10}};
}

QRect FrameWidget::InnerRect() const {
  if (static_cast<const Frame&>(Ctl()).BorderStyle() == 0) return rect();
  // The border's two lines on each side; the top ones run through the caption's middle.
  const int top = fontMetrics().height() / 2;
  return QRect(2, top + 2, width() - 4, height() - top - 4);
}

void FrameWidget::Paint(QPainter& p) {
  auto& f = static_cast<Frame&>(Ctl());
  FillRegion(p, PaintedRegion() & rect(), ToQColor(f.BackColor()));
  if (f.BorderStyle() == 0) return;  // a plain area without caption or border
  const QFontMetrics fm = fontMetrics();
  const int top = fm.height() / 2;
  const QRect box = rect().adjusted(0, top, -1, -1);
  // A control inside repainting (a readout, a lamp) leaves border and caption as they are.
  if (box.adjusted(2, 2, -2, -2).contains(PaintedRect()) && PaintedRect().top() >= fm.height()) return;
  const QString caption = ShownText(f.Caption());
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Light));
  p.drawRect(box.adjusted(1, 1, 0, 0));
  if (!caption.isEmpty()) {
    const QRect tr(8, 0, fm.horizontalAdvance(caption) + 4, fm.height());
    p.fillRect(tr, ToQColor(f.BackColor()));
    PaintText(p, tr, caption, Qt::AlignCenter, f.ForeColor());
  }
}

// ---- Shape ---------------------------------------------------------------------------------------

ShapeWidget::ShapeWidget(QtControlPeer& peer, QWidget* parent) : ControlWidget(peer, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  MarkOpaque();
}

void ShapeWidget::MarkOpaque() {
  bool covers = false;
  if (Attached() && Ctl().Kind() == ControlKind::Shape) {
    const auto& s = static_cast<const Shape&>(Ctl());
    covers = s.ShapeType() == 0 && s.BackStyle() == 1 && (s.BorderStyle() == 1 || s.BorderStyle() == 6) &&
             s.BorderWidth() <= 1 && width() >= 2 && height() >= 2;
  }
  setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void ShapeWidget::ModelChanged(Prop what) {
  // A lamp's new colour covers what its old one did.
  if (what != Prop::BackColor) MarkOpaque();
  ControlWidget::ModelChanged(what);
}

void ShapeWidget::Paint(QPainter& p) {
  auto& s = static_cast<Shape&>(Ctl());
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const int16_t type = s.ShapeType();
  if (type == 1 || type == 3 || type == 5) {
    const double d = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  }
  const double bw = std::clamp<int>(s.BorderWidth(), 1, 100);
  if (bw > 1) r.adjust(bw / 2, bw / 2, -bw / 2, -bw / 2);
  auto draw = [&](const QBrush& brush, const QPen& pen) {
    p.setBrush(brush);
    p.setPen(pen);
    if (type == 2 || type == 3) {
      p.drawEllipse(r);
    } else if (type == 4 || type == 5) {
      const double rad = std::min(r.width(), r.height()) / 6;
      p.drawRoundedRect(r, rad, rad);
    } else {
      p.drawRect(r);
    }
  };
  static const Qt::BrushStyle fills[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                         Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  const int16_t fs = s.FillStyle();
  const Qt::BrushStyle fill = fs >= 0 && fs < 8 ? fills[fs] : Qt::NoBrush;
  const Qt::PenStyle penStyle = PenStyleFor(s.BorderStyle());
  const QPen pen = penStyle == Qt::NoPen ? QPen(Qt::NoPen) : QPen(ToQColor(s.BorderColor()), bw, penStyle);
  // A lamp (its back colour under a transparent fill) is one fill and one stroke: drawn at once,
  // the same pixels. Not an ellipse: a wide pen strokes its edge otherwise than after a fill alone.
  const bool ellipse = type == 2 || type == 3;
  if (s.BackStyle() == 1 && fill == Qt::NoBrush && !ellipse) {
    draw(ToQColor(s.BackColor()), pen);
    return;
  }
  if (s.BackStyle() == 1) draw(ToQColor(s.BackColor()), Qt::NoPen);
  draw(QBrush(ToQColor(s.FillColor()), fill), pen);
}

// ---- Line ----------------------------------------------------------------------------------------

void LineWidget::Place() {
  auto& line = static_cast<Line&>(Ctl());
  const QtBackend::Impl& d = D();
  double ax, ay, bx, by;
  line.ContainerPointToTwips(line.X1(), line.Y1(), ax, ay);
  line.ContainerPointToTwips(line.X2(), line.Y2(), bx, by);
  const int inset = line.Container() != nullptr ? d.Px(line.Container()->ClientInsetTwips()) : 0;
  const int pen = std::clamp<int>(line.BorderWidth(), 1, 100);
  const int x1 = d.Px(std::min(ax, bx)) - pen, y1 = d.Px(std::min(ay, by)) - pen;
  const int x2 = d.Px(std::max(ax, bx)) + pen, y2 = d.Px(std::max(ay, by)) + pen;
  origin_ = QPoint(x1, y1);
  setGeometry(x1 + inset, y1 + inset, x2 - x1 + 1, y2 - y1 + 1);
  update();
}

void LineWidget::ModelChanged(Prop what) {
  if (what == Prop::Style) Place();  // the pen width changes the extent
  update();
}

void LineWidget::Paint(QPainter& p) {
  auto& l = static_cast<Line&>(Ctl());
  if (l.BorderStyle() == 0) return;
  double ax, ay, bx, by;
  l.ContainerPointToTwips(l.X1(), l.Y1(), ax, ay);
  l.ContainerPointToTwips(l.X2(), l.Y2(), bx, by);
  const QPointF a(D().Px(ax) - origin_.x(), D().Px(ay) - origin_.y());
  const QPointF b(D().Px(bx) - origin_.x(), D().Px(by) - origin_.y());
  p.setPen(QPen(ToQColor(l.BorderColor()), std::clamp<int>(l.BorderWidth(), 1, 100), PenStyleFor(l.BorderStyle()),
                Qt::FlatCap));
  p.drawLine(a, b);
}

// ---- Progress bar --------------------------------------------------------------------------------

void ProgressWidget::Paint(QPainter& p) {
  auto& bar = static_cast<ProgressBar&>(Ctl());
  QStyleOptionProgressBar opt;
  StyleOptionFrom(opt);
  opt.minimum = 0;
  opt.maximum = 1000;
  const double span = bar.Max() - bar.Min();
  const double frac = span > 0 ? std::clamp((bar.Value() - bar.Min()) / span, 0.0, 1.0) : 0.0;
  opt.progress = static_cast<int>(std::lround(frac * 1000));
  opt.textVisible = false;
  opt.state |= QStyle::State_Horizontal;
  style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
}

QString ProgressWidget::AccessibleValue() const { return QString::number(static_cast<ProgressBar&>(Ctl()).Value()); }

bool ProgressWidget::AccessibleRange(Range& range) const {
  auto& bar = static_cast<ProgressBar&>(Ctl());
  range = {bar.Value(), bar.Min(), bar.Max(), 0};
  return true;
}

}  // namespace sonvela::ui
