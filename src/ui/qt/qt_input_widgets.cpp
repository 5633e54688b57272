// Widgets of text boxes, sliders and up-down buttons.
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ui/controls.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

// A slider's or up-down's value as a person reads it: through the control's reading when it has one.
double ReadNumber(const ValueReading& r, int32_t raw) { return r ? r.number(raw) : raw; }

// Without a reading the raw value is shown as a plain decimal number.
QString ReadText(const ValueReading& r, int32_t raw) { return r ? Q(r.text(raw)) : QString::number(raw); }

// +1 when the value read rises with the raw value over lo..hi, -1 when it falls.
int RawDirection(const ValueReading& r, int32_t lo, int32_t hi) {
  // Equal readings at both ends count as rising, so the result is never 0 and a step multiplied by
  // it keeps its size.
  return ReadNumber(r, hi) >= ReadNumber(r, lo) ? 1 : -1;
}

// The digits after the first number's decimal separator (a full stop or a comma) in `text`.
int Decimals(const std::string& text) {
  // The bounds check is part of the test, so callers may ask for an index past the end, as digit(i
  // + 1) below can, and get false.
  const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  size_t i = 0;
  while (i < text.size() && !digit(i)) ++i;
  while (digit(i)) ++i;
  // A separator counts only when a digit follows it directly: "-3.0 dB" goes on to give 1, while
  // "5." and "12 dB" give 0.
  if (i >= text.size() || (text[i] != '.' && text[i] != ',') || !digit(i + 1)) return 0;
  int n = 0;
  for (++i; digit(i); ++i) ++n;
  return n;
}

// The range as read, the step being the one from `value` a raw `step` further (back at the top).
ControlWidget::Range ReadRange(const ValueReading& r, int32_t value, int32_t lo, int32_t hi, int32_t step) {
  const double a = ReadNumber(r, lo), b = ReadNumber(r, hi), at = ReadNumber(r, value);
  // Added in 64 bits, because a value near the top of int32_t plus the step would overflow.
  const int64_t next = static_cast<int64_t>(value) + step;
  // When a full step up would pass hi, the step is measured downwards and stops at lo. With 0..10,
  // value 9 and step 3, 12 is too high, so the reading at 6 is compared with the one at 9.
  const double other = ReadNumber(r, static_cast<int32_t>(next <= hi ? next : std::max<int64_t>(lo, value - int64_t{step})));
  // Two raw values can read the same, for instance when lo equals hi; the raw step then stands in,
  // so that the step told is not 0.
  double told = other != at ? std::abs(other - at) : double(step);
  // With finerText set, the step told is at most one unit of the last decimal in the text:
  // readings 0.5 apart with a text of "-3.0 dB" give min(0.5, 0.1), which is 0.1.
  if (r && r.finerText) told = std::min(told, std::pow(10.0, -Decimals(r.text(value))));
  // The ends are ordered again after reading, since a reading may fall while the raw value rises.
  return {at, std::min(a, b), std::max(a, b), told};
}

// The raw value in lo..hi whose value read is nearest to `shown`.
int32_t RawNearest(const ValueReading& r, double shown, int32_t lo, int32_t hi) {
  // Clamping comes before rounding, so the rounded result fits int32_t.
  if (!r) return static_cast<int32_t>(std::lround(std::clamp(shown, double(lo), double(hi))));
  int32_t best = lo;
  // Every raw value is tried, so the reading need not be linear or even rise steadily; the cost
  // grows with the range. The 64-bit counter lets the loop end when hi is the largest int32_t. On
  // a tie the lower raw value stays, because the comparison is strict.
  for (int64_t v = lo; v <= hi; ++v) {
    if (std::abs(r.number(static_cast<int32_t>(v)) - shown) < std::abs(r.number(best) - shown)) {
      best = static_cast<int32_t>(v);
    }
  }
  return best;
}

}  // namespace

// ---- Text box ------------------------------------------------------------------------------------

int TextWidget::Origin(const QRect& r) const {
  // The x where a single line of text begins. Paint, IndexAt, CharacterRect and TextRooms all take
  // it from here, so drawing, mouse hits and reported positions agree.
  auto& box = static_cast<TextBox&>(Ctl());
  const int textW = fontMetrics().horizontalAdvance(Q(box.Text()));
  if (textW > r.width()) return r.left() - hscroll_;  // too long for the box: its start shows
  switch (box.Alignment()) {
    // QRect::right() is left + width - 1, so text exactly as wide as the box would begin one pixel
    // too far left; the max prevents that. With left 0, width 100 and text 60 wide it begins at
    // 39.
    case 1: return std::max(r.left(), r.right() - textW);
    case 2: return std::max(r.left(), r.center().x() - textW / 2);
    default: return r.left() - hscroll_;
  }
}

// Describes the text with the same area, flags and origin that Paint draws with, so a change to
// the layout in one must be made in the other. Wrapped text has no single origin and passes
// nullopt.
std::vector<ControlWidget::TextRoom> TextWidget::TextRooms() const {
  auto& box = static_cast<TextBox&>(Ctl());
  if (box.Text().empty()) return {};
  if (box.MultiLine()) return {{Q(box.Text()), TextArea(), AlignFlags(box.Alignment()) | Qt::AlignTop | Qt::TextWordWrap, std::nullopt}};
  return {{Q(box.Text()), TextArea(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Origin(TextArea())}};
}

void TextWidget::Paint(QPainter& p) {
  auto& box = static_cast<TextBox&>(Ctl());
  const QColor back = ToQColor(box.BackColor());
  p.fillRect(rect(), back);
  if (box.BorderStyle() != 0) SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  const QRect r = TextArea();
  p.setClipRect(r, Qt::IntersectClip);
  const std::string& text = box.Text();
  const QFontMetrics fm = fontMetrics();
  const QColor fore = isEnabled() ? ToQColor(box.ForeColor()) : Faded(ToQColor(box.ForeColor()), back);
  // Multi-line text is drawn wrapped and ends here: the scrolling, selection and caret below work
  // on a single line.
  if (box.MultiLine()) {
    p.setPen(fore);
    p.drawText(r, AlignFlags(box.Alignment()) | Qt::AlignTop | Qt::TextWordWrap, Q(text));
    return;
  }
  // The selection counts bytes of the std::string, not characters. Both ends are clamped to the
  // text as it is now: 5 bytes with a start of 3 and a length of 10 leave a length of 2.
  const auto size = static_cast<int32_t>(text.size());
  const int32_t start = std::clamp(box.SelStart(), 0, size);
  const int32_t len = std::clamp(box.SelLength(), 0, size - start);
  const QString all = Q(text);
  const int textW = fm.horizontalAdvance(all);
  // The caret stands at the end of the selection, so that is the point scrolled into view.
  const int caretX = fm.horizontalAdvance(Q(text.substr(0, static_cast<size_t>(start + len))));
  if (box.Alignment() == 0 && box.HasFocus()) {
    // Only while typing does the caret decide what shows; otherwise a value reads from its start.
    if (caretX - hscroll_ > r.width() - 1) hscroll_ = caretX - r.width() + 1;
    if (caretX - hscroll_ < 0) hscroll_ = caretX;
    // Limits the scroll so that no needless gap opens at the right after text is deleted. The
    // extra pixel is the caret's: text 130 wide in a box of 100 scrolls by at most 31, which puts
    // a caret at the end on the last visible column, 99.
    hscroll_ = std::max(0, std::min(hscroll_, std::max(0, textW - r.width() + 1)));
  } else {
    hscroll_ = 0;
  }
  // Origin reads hscroll_, so it may be called only after the scroll has been settled above.
  const int origin = Origin(r);
  const int baseY = r.top() + (r.height() - fm.height()) / 2;
  const int ascent = baseY + fm.ascent();
  p.setPen(fore);
  p.drawText(origin, ascent, all);
  // A box without the focus hides its selection and its caret, as a desktop's boxes do: only the
  // box the keys go to looks active, in the window in front.
  const bool active = box.ShowsFocus();
  // The selected part is painted over the full line already drawn, at the x where its first byte
  // falls.
  if (len > 0 && active) {
    const int x1 = origin + fm.horizontalAdvance(Q(text.substr(0, static_cast<size_t>(start))));
    const QString sel = Q(text.substr(static_cast<size_t>(start), static_cast<size_t>(len)));
    const QRect sr(x1, baseY, fm.horizontalAdvance(sel), fm.height());
    p.fillRect(sr, palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(x1, ascent, sel);
  }
  if (active && isEnabled()) {
    const int cx = origin + caretX;
    p.setPen(fore);
    p.drawLine(cx, baseY, cx, baseY + fm.height() - 1);
  }
}

// The byte index of the character boundary nearest to x. With boundaries at 4, 12 and 20, an x of
// 9 is 5, 3 and 11 away and gives the second one; on a tie the earlier boundary stays.
int32_t TextWidget::IndexAt(int x) const {
  const std::string& text = static_cast<TextBox&>(Ctl()).Text();
  const QFontMetrics fm = fontMetrics();
  const int origin = Origin(TextArea());
  int32_t best = 0;
  int bestDist = std::abs(x - origin);
  for (size_t i = 1; i <= text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, and a cut before one would split it.
    // The end of the text is a boundary too, and is tested first so that text[i] stays in range.
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    const int px = origin + fm.horizontalAdvance(Q(text.substr(0, i)));
    if (std::abs(x - px) < bestDist) {
      bestDist = std::abs(x - px);
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

QRect TextWidget::CharacterRect(int32_t index) const {
  const std::string& text = static_cast<TextBox&>(Ctl()).Text();
  // The position after the last character, where a caret may stand, has no character and gives an
  // empty rectangle as well.
  if (index < 0 || static_cast<size_t>(index) >= text.size()) return {};
  const QFontMetrics fm = fontMetrics();
  const QRect r = TextArea();
  size_t end = static_cast<size_t>(index) + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  const int x = Origin(r) + fm.horizontalAdvance(Q(text.substr(0, static_cast<size_t>(index))));
  const int w = fm.horizontalAdvance(Q(text.substr(static_cast<size_t>(index), end - static_cast<size_t>(index))));
  return QRect(x, r.top() + (r.height() - fm.height()) / 2, w, fm.height());
}

void TextWidget::Press(QMouseEvent* e) {
  // The anchor stays where the press fell for the whole drag; the press itself leaves an empty
  // selection there.
  anchor_ = IndexAt(e->position().toPoint().x());
  dragging_ = true;
  Rt().UserSetSelection(static_cast<TextBox&>(Ctl()), anchor_, 0);
}

void TextWidget::Drag(QMouseEvent* e) {
  if (!dragging_) return;
  const int32_t index = IndexAt(e->position().toPoint().x());
  // The pointer may be on either side of the anchor, while the selection needs its lower end and a
  // length: anchor 5 and pointer 2 give start 2, length 3.
  Rt().UserSetSelection(static_cast<TextBox&>(Ctl()), std::min(index, anchor_), std::abs(index - anchor_));
}

QString TextWidget::AccessibleValue() const { return Q(static_cast<TextBox&>(Ctl()).Text()); }

void TextWidget::AddAccessibleState(QAccessible::State& state) const {
  auto& box = static_cast<TextBox&>(Ctl());
  state.editable = !box.Locked();
  state.readOnly = box.Locked();
  state.multiLine = box.MultiLine();
  state.selectableText = true;
}

// ---- Slider --------------------------------------------------------------------------------------

void SliderWidget::Options(QStyleOptionSlider& opt) const {
  auto& s = static_cast<Slider&>(Ctl());
  StyleOptionFrom(opt);
  opt.state &= ~QStyle::State_HasFocus;
  opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
  opt.orientation = s.Orientation() == 0 ? Qt::Horizontal : Qt::Vertical;
  // Min may be above Max, but the style needs an ordered range. The value is not mirrored in that
  // case, and the other slider methods order the two ends the same way.
  opt.minimum = std::min(s.Min(), s.Max());
  opt.maximum = std::max(s.Min(), s.Max());
  opt.sliderPosition = std::clamp(s.Value(), opt.minimum, opt.maximum);
  opt.sliderValue = opt.sliderPosition;
  opt.singleStep = std::max(1, s.SmallChange());
  opt.pageStep = std::max(1, s.LargeChange());
  opt.tickPosition = opt.orientation == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight;
  // The difference of two int32_t values may not fit an int, hence 64 bits. Up to a range of 50
  // each value has a tick; a range of 200 has one every 20.
  const int64_t range = static_cast<int64_t>(opt.maximum) - opt.minimum;
  opt.tickInterval = range <= 50 ? 1 : static_cast<int>(range / 10);
}

void SliderWidget::Paint(QPainter& p) {
  p.fillRect(rect(), ToQColor(Ctl().BackColor()));
  QStyleOptionSlider opt;
  Options(opt);
  if (dragging_) {
    opt.activeSubControls = QStyle::SC_SliderHandle;
    opt.state |= QStyle::State_Sunken;
  }
  style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
}

// Turns a point into a raw value by placing the handle's centre under it. Only the handle's size
// is used, not its present place. With a groove over 0..99 and a handle 11 wide, the handle's left
// edge can travel 0..89; a click at 50 puts it at 45, about the middle of the range.
int SliderWidget::ValueAt(const QPoint& pt) const {
  QStyleOptionSlider opt;
  Options(opt);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  const bool horizontal = opt.orientation == Qt::Horizontal;
  const int len = horizontal ? handle.width() : handle.height();
  const int lo = horizontal ? groove.x() : groove.y();
  const int hi = (horizontal ? groove.right() : groove.bottom()) - len + 1;
  // During a drag the distance between the pointer and the handle's centre is taken off, so the
  // handle does not jump when it is grabbed off centre.
  const int pos = (horizontal ? pt.x() : pt.y()) - (dragging_ ? grab_ : 0) - len / 2 - lo;
  return QStyle::sliderValueFromPosition(opt.minimum, opt.maximum, std::clamp(pos, 0, std::max(0, hi - lo)),
                                         std::max(0, hi - lo), false);
}

void SliderWidget::Press(QMouseEvent* e) {
  auto& s = static_cast<Slider&>(Ctl());
  const QPoint pt = e->position().toPoint();
  QStyleOptionSlider opt;
  Options(opt);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  // A press on the handle begins a drag and leaves the value alone. A press elsewhere is reported
  // once as a track click; dragging_ stays false, so moves after it do nothing.
  if (handle.contains(pt)) {
    dragging_ = true;
    grab_ = s.Orientation() == 0 ? pt.x() - handle.center().x() : pt.y() - handle.center().y();
  } else {
    Rt().UserSliderTrackClick(s, ValueAt(pt));
  }
}

void SliderWidget::Drag(QMouseEvent* e) {
  // Dragging the thumb: Scroll for each step, Change once on release.
  if (dragging_) Rt().UserSliderScroll(static_cast<Slider&>(Ctl()), ValueAt(e->position().toPoint()));
}

void SliderWidget::Release(QMouseEvent* e) {
  // The value must be worked out before dragging_ is cleared, since ValueAt applies grab_ only
  // during a drag.
  if (dragging_) Rt().UserSliderSet(static_cast<Slider&>(Ctl()), ValueAt(e->position().toPoint()));
  dragging_ = false;
}

QString SliderWidget::AccessibleValue() const {
  auto& s = static_cast<Slider&>(Ctl());
  return ReadText(s.Reading(), s.Value());
}

// The value as the box beside the fader shows it, unit and all ("-3.0 dB"), ahead of any tool tip.
// The platform's bridge (Qt 6.4 over AT-SPI) hands a screen reader a slider's value only as a bare
// number and no object attributes (no value text); a screen reader reads the description after
// the number, and reads a new description of the focused control out.
QString SliderWidget::AccessibleDescription() const {
  const QString tip = ControlWidget::AccessibleDescription();
  if (!static_cast<const Slider&>(Ctl()).Reading()) return tip;
  const QString shown = AccessibleValue();
  return tip.isEmpty() ? shown : shown + QStringLiteral(". ") + tip;
}

bool SliderWidget::AccessibleRange(Range& range) const {
  auto& s = static_cast<Slider&>(Ctl());
  // The range is told in the units of the reading, and SetAccessibleValue takes its number in the
  // same units.
  range = ReadRange(s.Reading(), s.Value(), std::min(s.Min(), s.Max()), std::max(s.Min(), s.Max()),
                    std::max(1, s.SmallChange()));
  return true;
}

void SliderWidget::SetAccessibleValue(double value) {
  // NaN or an infinity would be nearer to no raw value than to another, and RawNearest would then
  // settle on the lowest one when there is a reading.
  if (!std::isfinite(value)) return;
  auto& s = static_cast<Slider&>(Ctl());
  Rt().UserSliderSet(s, RawNearest(s.Reading(), value, std::min(s.Min(), s.Max()), std::max(s.Min(), s.Max())));
}

QStringList SliderWidget::AccessibleActions() const {
  return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

// Increase raises the value read, whichever way the raw value goes.
void SliderWidget::DoAccessibleAction(const QString& action) {
  auto& s = static_cast<Slider&>(Ctl());
  // Where the reading falls as the raw value rises, the step turns negative: with a SmallChange of
  // 2, increase lowers the raw value by 2.
  const int32_t step = std::max(1, s.SmallChange()) *
                       RawDirection(s.Reading(), std::min(s.Min(), s.Max()), std::max(s.Min(), s.Max()));
  if (action == QAccessibleActionInterface::increaseAction()) Rt().UserSliderSet(s, s.Value() + step);
  if (action == QAccessibleActionInterface::decreaseAction()) Rt().UserSliderSet(s, s.Value() - step);
}

// ---- Up-down -------------------------------------------------------------------------------------

bool SliderWidget::Restart() {
  // Ends a drag still in progress, so later moves do not act on an offset from before the restart.
  dragging_ = false;
  grab_ = 0;
  return ControlWidget::Restart();
}

bool UpDownWidget::Restart() {
  repeat_->stop();
  direction_ = 0;
  return ControlWidget::Restart();
}

UpDownWidget::UpDownWidget(QtControlPeer& peer, QWidget* parent) : ControlWidget(peer, parent) {
  repeat_ = new QTimer(this);
  QObject::connect(repeat_, &QTimer::timeout, this, [this] {
    // Press starts the timer with a wait of 400 ms; from the first timeout on, steps follow every
    // 60 ms while it runs.
    repeat_->setInterval(60);
    Step(direction_);
  });
}

void UpDownWidget::Step(int16_t direction) {
  // The timer can fire when the widget no longer has its control or the runtime is gone, and both
  // are needed below.
  if (!Attached() || D().rt == nullptr) return;
  Rt().UserUpDown(static_cast<UpDown&>(Ctl()), direction);
}

void UpDownWidget::Press(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  const bool horizontal = width() > height();
  // Wider than tall means left and right halves, with the right one stepping up; otherwise, a
  // square included, the upper half steps up. Paint splits and assigns the halves the same way,
  // and the two must stay in step.
  direction_ = horizontal ? (pt.x() >= width() / 2 ? 1 : -1) : (pt.y() < height() / 2 ? 1 : -1);
  // The step goes into the runtime, and the widget may be deleted before it returns. The QPointer
  // is null then, so it has to be tested before any member is touched.
  QPointer<UpDownWidget> self(this);
  Step(direction_);
  if (self && Attached()) repeat_->start(400);
}

void UpDownWidget::Paint(QPainter& p) {
  const bool horizontal = width() > height();
  const QRect first = horizontal ? QRect(0, 0, width() / 2, height()) : QRect(0, 0, width(), height() / 2);
  // The second half takes the odd pixel: a width of 17 splits into 8 and 9.
  const QRect second = horizontal ? QRect(width() / 2, 0, width() - width() / 2, height())
                                  : QRect(0, height() / 2, width(), height() - height() / 2);
  auto half = [&](const QRect& r, QStyle::PrimitiveElement arrow, int16_t dir) {
    QStyleOptionButton opt;
    StyleOptionFrom(opt);
    opt.rect = r;
    const bool down = pressed_ && direction_ == dir && underMouse();
    opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    // A quarter is cut from each side, so the arrow fills the middle: a half 16 wide gets an arrow
    // 8 wide.
    opt.rect = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
    style()->drawPrimitive(arrow, &opt, &p, this);
  };
  if (horizontal) {
    half(first, QStyle::PE_IndicatorArrowLeft, -1);
    half(second, QStyle::PE_IndicatorArrowRight, 1);
  } else {
    half(first, QStyle::PE_IndicatorArrowUp, 1);
    half(second, QStyle::PE_IndicatorArrowDown, -1);
  }
}

QString UpDownWidget::AccessibleValue() const {
  auto& u = static_cast<UpDown&>(Ctl());
  return ReadText(u.Reading(), u.Value());
}

bool UpDownWidget::AccessibleRange(Range& range) const {
  auto& u = static_cast<UpDown&>(Ctl());
  // Increment may be negative or 0; the step told is its size, and at least 1.
  range = ReadRange(u.Reading(), u.Value(), std::min(u.Min(), u.Max()), std::max(u.Min(), u.Max()),
                    std::max(1, std::abs(u.Increment())));
  return true;
}

QStringList UpDownWidget::AccessibleActions() const {
  return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

// Increase raises the value read: a step up raises the raw value unless Min is above Max.
void UpDownWidget::DoAccessibleAction(const QString& action) {
  auto& u = static_cast<UpDown&>(Ctl());
  // Two reversals can cancel out. With Min 10, Max 0 and no reading, the factors are -1 and 1, so
  // increase steps down, which raises the raw value; if the reading falls as well, increase steps
  // up.
  const auto up = static_cast<int16_t>((u.Min() <= u.Max() ? 1 : -1) *
                                       RawDirection(u.Reading(), std::min(u.Min(), u.Max()), std::max(u.Min(), u.Max())));
  if (action == QAccessibleActionInterface::increaseAction()) Step(up);
  if (action == QAccessibleActionInterface::decreaseAction()) Step(static_cast<int16_t>(-up));
}

}  // namespace sonvela::ui
