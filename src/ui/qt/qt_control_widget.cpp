// What every control widget shares: placement, mouse and key input into the runtime, the focus
// rectangle, painting helpers.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_accessible.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace sonvela::ui {

void SunkenFrame(QPainter& p, const QRect& r, const QPalette& pal) {
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  const QRect in = r.adjusted(1, 1, -1, -1);
  p.setPen(pal.color(QPalette::Shadow));
  p.drawLine(in.topLeft(), in.topRight());
  p.drawLine(in.topLeft(), in.bottomLeft());
  p.setPen(pal.color(QPalette::Midlight));
  p.drawLine(in.bottomLeft(), in.bottomRight());
  p.drawLine(in.topRight(), in.bottomRight());
}

int AlignFlags(int16_t alignment) {
  switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

ControlWidget::ControlWidget(QtControlPeer& peer, QWidget* parent) : QWidget(parent), peer_(&peer) {
  // The runtime owns the focus: the toolkit never moves it on its own (clicks, Tab).
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

ControlWidget::~ControlWidget() = default;

bool ControlWidget::Restart() {
  PressEnded();
  pressed_ = false;
  swallowRelease_ = false;
  held_ = {};
  focusRow_ = focusCol_ = -1;
  nameRead_.reset();
  return true;
}

void ControlWidget::Detach() {
  if (peer_ == nullptr) return;
  PressEnded();
  peer_ = nullptr;
}

void ControlWidget::Place() {
  double l, t, w, h;
  Ctl().BoundsTwips(l, t, w, h);
  const double inset = Ctl().Container() != nullptr ? Ctl().Container()->ClientInsetTwips() : 0.0;
  const QtBackend::Impl& d = D();
  const int x = d.Px(l + inset), y = d.Px(t + inset);
  setGeometry(x, y, std::max(0, d.Px(l + inset + w) - x), std::max(0, d.Px(t + inset + h) - y));
  ClipToFrame();
}

// A control in a frame never paints over the frame's border: a caption as wide as its frame, or a
// label in a corner, shows only within the border lines. One wholly outside is out of sight anyway.
void ControlWidget::ClipToFrame() {
  QRegion keep;
  if (const auto* frame = dynamic_cast<const FrameWidget*>(parentWidget()); frame != nullptr && frame->Attached()) {
    const QRect inner = frame->InnerRect();
    if (!inner.contains(geometry()) && inner.intersects(geometry())) keep = QRegion(inner.translated(-pos()) & rect());
  }
  if (keep.isEmpty()) {
    if (!mask().isEmpty()) clearMask();
  } else if (mask() != keep) {
    setMask(keep);
  }
}

void ControlWidget::ModelChanged(Prop) {
  if (!OutOfSight()) update();
}

bool ControlWidget::OutOfSight() const {
  QRect r = rect();
  for (const QWidget* w = this; !w->isWindow() && w->parentWidget() != nullptr; w = w->parentWidget()) {
    r.translate(w->pos());
    r &= w->parentWidget()->rect();
    if (r.isEmpty()) return true;
  }
  return false;
}

QRect ControlWidget::ClientRectPx() const {
  if (peer_ == nullptr) return rect();
  const int inset = D().Px(Ctl().ClientInsetTwips());
  return rect().adjusted(inset, inset, -inset, -inset);
}

QColor Faded(const QColor& text, const QColor& behind) {
  const double a = kDisabledTextOpacity;
  auto mix = [a](int t, int b) { return static_cast<int>(std::lround(t * a + b * (1 - a))); };
  return QColor(mix(text.red(), behind.red()), mix(text.green(), behind.green()), mix(text.blue(), behind.blue()));
}

QPalette StyledPalette(PaintKept& paintKept, const QPalette& base, StyledRoles roles, uint32_t back, uint32_t fore) {
  std::vector<PaintKept::Styled>& kept = paintKept.palettes;
  const auto inGroup = [&base](QPalette palette) {
    palette.setCurrentColorGroup(base.currentColorGroup());
    return palette;
  };
  for (const PaintKept::Styled& k : kept) {
    if (k.roles == roles && k.back == back && k.fore == fore && k.base == base) return inGroup(k.palette);
  }
  if (kept.size() >= PaintKept::kPalettesKept) kept.clear();
  const QColor b = ToQColor(back), f = ToQColor(fore);
  QPalette palette = base;
  palette.setColor(QPalette::Button, b);
  palette.setColor(QPalette::ButtonText, f);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, Faded(f, b));
  if (roles == StyledRoles::Field) {
    palette.setColor(QPalette::Base, b);
    palette.setColor(QPalette::Text, f);
    palette.setColor(QPalette::Disabled, QPalette::Text, Faded(f, b));
  }
  kept.push_back({base, roles, back, fore, palette});
  return inGroup(palette);
}

void ControlWidget::StyleOptionFrom(QStyleOption& opt) const {
  opt.initFrom(this);
  // A widget not shown takes its palette's active colours already; only the state tells.
  if (D().drawingAsShown) opt.state |= QStyle::State_Active;
}

void ControlWidget::TextPen(QPainter& p, uint32_t colour) const {
  p.setPen(ToQColor(colour));
  if (!isEnabled()) p.setOpacity(p.opacity() * kDisabledTextOpacity);
}

void ControlWidget::PaintText(QPainter& p, const QRect& r, const QString& text, int flags, uint32_t colour) {
  p.save();
  TextPen(p, colour);
  DrawLaidText(D().paintKept, p, r, flags, text);
  p.restore();
}

namespace {

// The lines of `text` as drawText(room, flags, text) breaks them: left-aligned, placed on whole
// pixels one below the other with the font's leading between them, down to the room's bottom.
Laid LayOut(const QString& text, const QFont& font, const QSize& room, bool wrap) {
  Laid laid;
  laid.layout = std::make_shared<QTextLayout>(text, font);
  QTextLayout& layout = *laid.layout;
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  const qreal lineWidth = wrap ? qMax<qreal>(0, room.width()) : 0x01000000;
  const qreal leading = QFontMetricsF(font).leading();
  laid.height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    laid.height = std::ceil(laid.height + leading);
    line.setPosition(QPointF(0, laid.height));
    laid.height += line.ascent() + line.descent();
    laid.width = qMax(laid.width, line.naturalTextWidth());
    // What lies below the room is not laid out, as drawText leaves it.
    if (laid.height >= room.height()) break;
  }
  layout.endLayout();
  return laid;
}

// Where the laid text lies in `room`, as drawText places it.
QRectF Bounds(const Laid& laid, const QRectF& room, int flags) {
  qreal yoff = 0, xoff = 0;
  if ((flags & Qt::AlignVCenter) != 0) yoff = (room.height() - laid.height) / 2;
  if ((flags & Qt::AlignRight) != 0) {
    xoff = room.width() - laid.width;
  } else if ((flags & Qt::AlignHCenter) != 0) {
    xoff = (room.width() - laid.width) / 2;
  }
  return QRectF(room.x() + xoff, room.y() + yoff, laid.width, laid.height);
}

}  // namespace

QRect LaidTextBounds(const PaintKept& kept, const QFont& font, int dpi, const QRect& room, int flags,
                     const QString& text) {
  const auto it = kept.laidTexts.constFind(LaidKey{text, font, dpi, room.size(), flags});
  // A layout cut at the room's bottom does not hold the whole text.
  if (it == kept.laidTexts.cend() || !it->layout || it->height >= room.height()) {
    return QFontMetrics(font).boundingRect(room, flags, text);
  }
  return Bounds(*it, QRectF(room), flags).toAlignedRect();
}

void DrawLaidText(PaintKept& paintKept, QPainter& p, const QRect& room, int flags, const QString& text) {
  // Line breaks, tabs, mnemonics and other alignments than these are drawText's to place, as is
  // text of a font with lines of its own or written right to left. A painter that leaves the
  // direction to the text (a window rendered before it shows) lays a text not written right to left
  // out as left to right, as a widget's painter does: it is kept alike.
  constexpr int kPlaced = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter |
                          Qt::TextWordWrap | Qt::TextSingleLine;
  const QFont& font = p.font();
  if ((flags & ~kPlaced) != 0 || text.isEmpty() || p.layoutDirection() == Qt::RightToLeft || font.underline() ||
      font.overline() || font.strikeOut() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
      text.contains(QLatin1Char('\t')) || text.isRightToLeft()) {
    p.drawText(room, flags, text);
    return;
  }
  QHash<LaidKey, Laid>& kept = paintKept.laidTexts;
  LaidKey key{text, font, p.device() != nullptr ? p.device()->logicalDpiY() : 0, room.size(), flags};
  auto it = kept.find(key);
  if (it == kept.end()) {
    // A text that changes with every paint (a meter readout) costs less drawn at once than laid out
    // and kept.
    if (kept.size() >= PaintKept::kLaidKept) kept.clear();
    kept.insert(std::move(key), Laid{});
    p.drawText(room, flags, text);
    return;
  }
  if (!it->layout) *it = LayOut(text, font, room.size(), (flags & Qt::TextWordWrap) != 0);
  const Laid& laid = *it;
  const QRectF r(room);
  const QRectF bounds = Bounds(laid, r, flags);
  // As drawText does, a text larger than its room is cut at its edges.
  if (!r.contains(bounds)) p.setClipRect(r, Qt::IntersectClip);
  const qreal yoff = bounds.y() - r.y();
  const QTextLayout& layout = *laid.layout;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const qreal advance = line.horizontalAdvance();
    qreal x = 0;
    if ((flags & Qt::AlignRight) != 0) {
      x = r.width() - advance;
    } else if ((flags & Qt::AlignHCenter) != 0) {
      x = (r.width() - advance) / 2;
    }
    line.draw(&p, QPointF(r.x() + x, r.y() + yoff));
  }
}

namespace {

bool ActivationOnly(const QFocusEvent* e) {
  return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

}  // namespace

void ControlWidget::focusInEvent(QFocusEvent* e) {
  if (!ActivationOnly(e)) QWidget::focusInEvent(e);
}

void ControlWidget::focusOutEvent(QFocusEvent* e) {
  if (!ActivationOnly(e)) QWidget::focusOutEvent(e);
}

void ControlWidget::paintEvent(QPaintEvent* e) {
  if (peer_ == nullptr) return;
  painted_ = e->rect();
  // Where the window's first frame was copied and nothing changed since, the pixels are already there.
  QRegion own = e->region();
  const QtFormPeer* form = D().FormPeerOf(Ctl().Owner());
  if (form != nullptr) own -= form->FromFirstFrame(this);
  if (own.isEmpty()) return;
  QPainter p(this);
  if (own != e->region()) p.setClipRegion(own);
  paintedRegion_ = own;
  // The focus frame is drawn with the painter as it started; only then is its state kept.
  const bool focus = Ctl().ShowsFocus();
  if (focus) p.save();
  Paint(p);
  if (focus) {
    p.restore();
    PaintFocus(p);
  }
  p.end();
  AfterPaint(D());
}

namespace {

double Luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The face a control stands on: its nearest container with a face of its own, or the form.
QColor ContainerGroundOf(const Control& c) {
  for (const Control* k = c.Container(); k != nullptr; k = k->Container()) {
    if (!k->DrawnOnContainer()) return ToQColor(k->BackColor());
  }
  return ToQColor(c.Owner().BackColor());
}

// What lies around the focus frame: the control's own face, or for a picture or a label drawn on
// its container, the container's (the form's).
QColor GroundOf(const Control& c) {
  const bool ownFace = !c.DrawnOnContainer() ||
                       (c.Kind() == ControlKind::Label && static_cast<const Label&>(c).BackStyle() != 0);
  return ownFace ? ToQColor(c.BackColor()) : ContainerGroundOf(c);
}

}  // namespace

QColor ControlWidget::FocusGround() const { return GroundOf(Ctl()); }

QColor ControlWidget::ContainerGround() const { return ContainerGroundOf(Ctl()); }

void ControlWidget::PaintFocus(QPainter& p) {
  if (!Ctl().ShowsFocus()) return;
  const QRect r = FocusRect();
  if (r.isEmpty()) return;
  // Shown whether the focus came by keyboard or not: the runtime moves it either way. A solid
  // frame two pixels wide, in the control's text colour where that stands out by 3:1 from what lies
  // outside the frame and from what lies inside it, else in white or black: the style's tinted fill
  // would lie behind the caption and take from its contrast. Where no one colour stands out from
  // both (a light box on a dark face), the outer pixel stands out from the outside and the inner
  // one from the inside.
  const QColor ground = FocusGround(), inside = FocusInside();
  auto fits = [&](const QColor& c) { return Contrast(c, ground) >= 3.0 && Contrast(c, inside) >= 3.0; };
  auto against = [](const QColor& c) {
    return Contrast(Qt::white, c) >= Contrast(Qt::black, c) ? QColor(Qt::white) : QColor(Qt::black);
  };
  QColor ring = ToQColor(Ctl().ForeColor());
  if (!fits(ring)) ring = fits(against(ground)) ? against(ground) : against(inside);
  p.setBrush(Qt::NoBrush);
  if (!fits(ring) && !TwoToneFocus()) {
    p.setPen(QPen(against(ground), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(against(inside), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    return;
  }
  if (TwoToneFocus()) {
    // The outer line lies on the control's edge: what meets it is what lies around the control (its
    // container's face), whatever face of its own the control shows within (a bypassed band's red).
    const QColor outside = ContainerGround();
    ring = ToQColor(Ctl().ForeColor());
    if (Contrast(ring, outside) < 3.0) ring = against(outside);
    const QColor inner = Luminance(ring) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    p.setPen(QPen(ring, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(inner, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    return;
  }
  if (r.width() < 4 || r.height() < 4 || p.testRenderHint(QPainter::Antialiasing) ||
      p.transform().type() > QTransform::TxTranslate) {
    p.setPen(QPen(ring, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    return;
  }
  // The pixels that pen sets, filled without the stroker's cost: two rows at the top and bottom,
  // two columns down each side between them.
  p.fillRect(QRect(r.left(), r.top(), r.width(), 2), ring);
  p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), ring);
  p.fillRect(QRect(r.left(), r.top() + 2, 2, r.height() - 4), ring);
  p.fillRect(QRect(r.right() - 1, r.top() + 2, 2, r.height() - 4), ring);
}

// ---- Input -------------------------------------------------------------------------------------

void ControlWidget::keyPressEvent(QKeyEvent* e) {
  if (peer_ == nullptr) return;
  InputScope scope(D());
  D().DeliverKey(this, e, true);
}

void ControlWidget::keyReleaseEvent(QKeyEvent* e) {
  if (peer_ == nullptr) return;
  InputScope scope(D());
  D().DeliverKey(this, e, false);
}

void ControlWidget::Mouse(QMouseEvent* e, MouseKind kind) {
  if (peer_ == nullptr || D().rt == nullptr || D().ended) return;
  e->accept();
  InputScope scope(D());
  QPointer<ControlWidget> self(this);
  auto alive = [&] { return self && peer_ != nullptr; };
  const double tpp = D().Tpp();
  const QPointF at = e->position() - QPointF(ModelCornerPx());
  const double x = at.x() * tpp, y = at.y() * tpp;
  const int16_t shift = ShiftCode(e->modifiers());
  switch (kind) {
    case kPress:
    case kDoublePress: {
      const int16_t button = ButtonCode(e->button());
      if (button == 0) return;
      held_ |= e->button();
      swallowRelease_ = false;
      if (button == kLeftButton) pressed_ = true;
      if (kind == kPress) {
        Rt().UserMouseDown(Ctl(), button, shift, x, y);
        if (alive() && button == kLeftButton) Press(e);
      } else {
        Rt().UserDblClickPress(Ctl(), button, shift, x, y);
      }
      if (alive()) ReleaseLostInNestedLoop(e->button());
      break;
    }
    case kMove:
      // Held buttons that went down elsewhere: the move came up from a child that took the press
      // and can no longer take the pointer (a handler disabled it). Its press is over.
      if ((e->buttons() & ~held_) != Qt::NoButton) return;
      Rt().UserMouseMove(Ctl(), ButtonsCode(e->buttons()), shift, x, y);
      if (alive() && (e->buttons() & Qt::LeftButton)) Drag(e);
      // Only a held button changes the look (a button's sunken face follows the pointer).
      if (!pressed_) return;
      break;
    case kRelease: {
      const int16_t button = ButtonCode(e->button());
      if (button == 0 || !(held_ & e->button())) return;  // the press was a child's, as above
      held_ &= ~e->button();
      if (swallowRelease_) {
        swallowRelease_ = false;
        pressed_ = false;
        break;
      }
      if (button == kLeftButton) {
        Release(e);
        pressed_ = false;
      }
      if (alive()) Rt().UserMouseUp(Ctl(), button, shift, x, y);
      break;
    }
  }
  if (self && MouseChangesLook()) update();
}

// A handler of the press ran a nested loop (a popup menu, a message box) that took the button's
// release: the toolkit will not deliver it here, so end the capture now, raising nothing (no
// MouseUp, no Click).
void ControlWidget::ReleaseLostInNestedLoop(Qt::MouseButton qtButton) {
  if ((QGuiApplication::mouseButtons() & qtButton) != 0) return;
  if (Rt().Captured() != &Ctl()) return;
  held_ &= ~qtButton;
  pressed_ = false;
  swallowRelease_ = true;
  PressEnded();
  Rt().UserCancelCapture();
}

void ControlWidget::FinishPressEarly(QMouseEvent* e) {
  pressed_ = false;
  swallowRelease_ = true;
  const double tpp = D().Tpp();
  const QPointF at = e->position() - QPointF(ModelCornerPx());
  Rt().UserMouseUp(Ctl(), kLeftButton, ShiftCode(e->modifiers()), at.x() * tpp, at.y() * tpp);
}

}  // namespace sonvela::ui
