// Widgets of command buttons, check boxes and option buttons. Pressing one through assistive
// technology is a user's click.
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <array>
#include <vector>

#include "ui/controls.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// ---- Command button ------------------------------------------------------------------------------

void ButtonWidget::Paint(QPainter& p) {
  auto& b = static_cast<CommandButton&>(Ctl());
  QStyleOptionButton opt;
  StyleOptionFrom(opt);
  opt.state &= ~QStyle::State_HasFocus;  // the focus rectangle is drawn for every kind alike
  opt.features = b.Default() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
  opt.state |= pressed_ && underMouse() ? QStyle::State_Sunken : QStyle::State_Raised;
  opt.palette = StyledPalette(D().paintKept, opt.palette, StyledRoles::Button, b.BackColor(), b.ForeColor());
  if (b.Picture().Empty()) {
    opt.text = Q(b.Caption());
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    return;
  }
  style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
  QRect area = rect().adjusted(3, 3, -3, -3);
  for (const TextRoom& t : TextRooms()) {
    PaintText(p, t.room, t.text, t.flags, b.ForeColor());
    area.setBottom(t.room.top());
  }
  const ui::Picture& pic = b.Picture();
  QRectF target = area;
  if (pic.widthPx > 0 && pic.heightPx > 0) {
    target = QRectF(area.center().x() - pic.widthPx / 2.0, area.center().y() - pic.heightPx / 2.0, pic.widthPx,
                    pic.heightPx);
  }
  if (opt.state & QStyle::State_Sunken) target.translate(1, 1);
  PaintPicture(p, target, pic.key);
}

std::vector<ControlWidget::TextRoom> ButtonWidget::TextRooms() const {
  auto& b = static_cast<CommandButton&>(Ctl());
  const QString caption = ShownText(b.Caption());
  if (caption.isEmpty()) return {};
  if (b.Picture().Empty()) {
    QStyleOptionButton opt;
    StyleOptionFrom(opt);
    opt.text = Q(b.Caption());
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    return {{caption, room, Qt::AlignCenter | Qt::TextSingleLine, std::nullopt}};
  }
  const QRect area = rect().adjusted(3, 3, -3, -3);
  const int th = fontMetrics().height();
  return {{caption, QRect(area.left(), area.bottom() - th, area.width(), th), Qt::AlignCenter, std::nullopt}};
}

void ButtonWidget::AddAccessibleState(QAccessible::State& state) const {
  state.defaultButton = static_cast<CommandButton&>(Ctl()).Default();
  state.pressed = pressed_;
}

QStringList ButtonWidget::AccessibleActions() const { return {QAccessibleActionInterface::pressAction()}; }

void ButtonWidget::DoAccessibleAction(const QString& action) {
  if (action == QAccessibleActionInterface::pressAction()) Rt().UserClick(Ctl());
}

// ---- Check box and option button -----------------------------------------------------------------

CheckWidget::CheckWidget(QtControlPeer& peer, QWidget* parent, bool radio) : ControlWidget(peer, parent), radio_(radio) {}

int CheckWidget::IndicatorWidth() const {
  return style()->pixelMetric(radio_ ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
}

QRect CheckWidget::TextRect() const { return rect().adjusted(IndicatorWidth() + 5, 0, 0, 0); }

void CheckWidget::Paint(QPainter& p) {
  Control& c = Ctl();
  p.fillRect(rect(), ToQColor(c.BackColor()));
  QStyleOptionButton opt;
  StyleOptionFrom(opt);
  opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
  const int iw = IndicatorWidth();
  const int ih = style()->pixelMetric(radio_ ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
  opt.rect = QRect(1, (height() - ih) / 2, iw, ih);
  if (radio_) {
    opt.state |= static_cast<OptionButton&>(c).Value() ? QStyle::State_On : QStyle::State_Off;
  } else {
    const int16_t v = static_cast<CheckBox&>(c).Value();
    opt.state |= v == 1 ? QStyle::State_On : v == 2 ? QStyle::State_NoChange : QStyle::State_Off;
  }
  if (pressed_ && underMouse()) opt.state |= QStyle::State_Sunken;
  // The indicator's column, ground included, as the style drew it on its ground before: the
  // style's gradients and curves cost many times a copy, and a window's boxes mostly look alike.
  const QImage& column = IndicatorColumn(opt, ToQColor(c.BackColor()).rgb());
  if (column.isNull()) {
    style()->drawPrimitive(radio_ ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, this);
  } else {
    p.drawImage(QPoint(0, 0), column);
  }
  for (const TextRoom& t : TextRooms()) PaintText(p, t.room, t.text, t.flags, c.ForeColor());
}

namespace {

// Enough for every look the windows show at once; beyond it the columns kept start over.
constexpr size_t kIndicatorsKept = 64;

}  // namespace

const QImage& CheckWidget::IndicatorColumn(const QStyleOptionButton& opt, QRgb ground) const {
  static const QImage none;
  const qreal ratio = devicePixelRatioF();
  // The column left of the caption (TextRect), where nothing else is drawn.
  const QSize column(IndicatorWidth() + 4, height());
  if (!D().tricks.indicatorColumns || column.isEmpty() || opt.rect.right() >= column.width()) return none;
  QtBackend::Impl::IndicatorKey key{style(), radio_, static_cast<int>(opt.state), static_cast<int>(opt.direction),
                   column.width(), column.height(), opt.rect.top(), opt.rect.width(), opt.rect.height(),
                   ratio, static_cast<double>(opt.fontMetrics.fontDpi()), ground, {}};
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    key.colours[static_cast<size_t>(role)] = opt.palette.color(static_cast<QPalette::ColorRole>(role)).rgba();
  }
  auto& kept = D().indicatorColumns;
  for (const auto& [k, image] : kept) {
    if (k == key) return image;
  }
  if (kept.size() >= kIndicatorsKept) kept.clear();
  // Of the backing stores' format, so that the style blends onto the ground as it does there.
  QImage image((QSizeF(column) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(ground);
  {
    QPainter q(&image);
    style()->drawPrimitive(radio_ ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &q, this);
  }
  kept.emplace_back(key, std::move(image));
  return kept.back().second;
}

std::vector<ControlWidget::TextRoom> CheckWidget::TextRooms() const {
  const QString caption = ShownText(Ctl().Caption());
  if (caption.isEmpty()) return {};
  return {{caption, TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, std::nullopt}};
}

QColor CheckWidget::FocusInside() const {
  return ShownText(Ctl().Caption()).isEmpty() ? palette().color(QPalette::Base) : ControlWidget::FocusInside();
}

QRect CheckWidget::FocusRect() const {
  const QString caption = ShownText(Ctl().Caption());
  if (caption.isEmpty()) {
    // Around the indicator when there is no text to frame.
    return QRect(0, 0, IndicatorWidth() + 2, height()).adjusted(0, 1, 0, -1);
  }
  // Round the caption with a pixel to spare on each side, so that the frame crosses no letter; the
  // box's edges bound it where the caption leaves less room.
  const QRect text =
      LaidTextBounds(D().paintKept, font(), logicalDpiY(), TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
  return text.adjusted(-3, -3, 3, 3).intersected(rect());
}

QAccessible::Role CheckWidget::AccessibleRole() const {
  return radio_ ? QAccessible::RadioButton : QAccessible::CheckBox;
}

QString CheckWidget::AccessibleValue() const {
  if (radio_) return static_cast<OptionButton&>(Ctl()).Value() ? QStringLiteral("1") : QStringLiteral("0");
  return QString::number(static_cast<CheckBox&>(Ctl()).Value());
}

void CheckWidget::AddAccessibleState(QAccessible::State& state) const {
  state.checkable = true;
  if (radio_) {
    state.checked = static_cast<OptionButton&>(Ctl()).Value();
  } else {
    const int16_t v = static_cast<CheckBox&>(Ctl()).Value();
    state.checked = v == 1;
    state.checkStateMixed = v == 2;
  }
}

QStringList CheckWidget::AccessibleActions() const {
  return {radio_ ? QAccessibleActionInterface::pressAction() : QAccessibleActionInterface::toggleAction()};
}

void CheckWidget::DoAccessibleAction(const QString& action) {
  if (AccessibleActions().contains(action)) Rt().UserClick(Ctl());
}

}  // namespace sonvela::ui
