#include "ui/qt/pictures.h"

#include <QApplication>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <map>

namespace sonvela::ui {

namespace {

// Faces that carry a caption are dark: the captions drawn on them are light grey, orange or white,
// and each must stand out from the lightest part of the face.
const QColor kCaptionFace(40, 42, 46);

void Knob(QPainter& p, const QRectF& r) {
  const double d = std::min(r.width(), r.height()) - 2;
  if (d <= 2) return;
  QRectF c(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  QRadialGradient g(c.center() - QPointF(d / 6, d / 6), d * 0.7);
  g.setColorAt(0, QColor(225, 225, 230));
  g.setColorAt(1, QColor(70, 72, 80));
  p.setPen(QPen(QColor(30, 30, 35), 1));
  p.setBrush(g);
  p.drawEllipse(c);
  p.setPen(QPen(QColor(250, 160, 40), std::max(1.5, d / 12), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c.center(), QPointF(c.center().x(), c.top() + d * 0.12));
}

// The thumb of a vertical fader: a grooved cap. With the keyboard focus the rim and the groove
// turn orange, so that the fader the arrow keys move stands out.
void FaderKnob(QPainter& p, const QRectF& r, bool focus = false) {
  QRectF c = r.adjusted(1, 1, -1, -1);
  QLinearGradient g(c.topLeft(), c.bottomLeft());
  g.setColorAt(0, QColor(200, 200, 205));
  g.setColorAt(0.5, QColor(120, 122, 130));
  g.setColorAt(1, QColor(60, 62, 70));
  const QColor orange(255, 128, 0);
  p.setPen(QPen(focus ? orange : QColor(25, 25, 30), focus ? 2 : 1));
  p.setBrush(g);
  p.drawRoundedRect(c, 2, 2);
  p.setPen(QPen(focus ? orange : QColor(250, 250, 250), focus ? 2 : 1));
  p.drawLine(QPointF(c.left() + 2, c.center().y()), QPointF(c.right() - 2, c.center().y()));
}

// A whole fader: slot and thumb in the middle.
void Fader(QPainter& p, const QRectF& r) {
  const double slot = std::max(2.0, r.width() / 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 24));
  p.drawRoundedRect(QRectF(r.center().x() - slot / 2, r.top() + 4, slot, r.height() - 8), 1, 1);
  const double h = std::min(r.height() / 4, r.width() * 0.6);
  FaderKnob(p, QRectF(r.left(), r.center().y() - h / 2, r.width(), h));
}

// The travel of a fader or knob: a slot with a scale beside it and an end stop at the top and the
// bottom edge of the picture, so that a thumb standing at either end plainly can go no further.
void Track(QPainter& p, const QRectF& r) {
  const double cx = r.center().x();
  const double slot = std::clamp(r.width() / 8, 2.0, 6.0);
  const double top = r.top() + 1, bottom = r.bottom() - 1;
  if (bottom - top < 4) return;
  p.setPen(QPen(QColor(96, 98, 106), 1));
  p.setBrush(QColor(14, 14, 16));
  p.drawRoundedRect(QRectF(cx - slot / 2, top, slot, bottom - top), slot / 2, slot / 2);
  const double tick = std::max(2.0, r.width() * 0.18), gap = slot / 2 + 2;
  p.setPen(QPen(QColor(150, 152, 160), 1));
  constexpr int kTicks = 10;
  for (int i = 0; i <= kTicks; ++i) {
    const double y = top + (bottom - top) * i / kTicks;
    const double len = i == 0 || i == kTicks || i == kTicks / 2 ? tick * 1.6 : tick;
    p.drawLine(QPointF(cx - gap - len, y), QPointF(cx - gap, y));
    p.drawLine(QPointF(cx + gap, y), QPointF(cx + gap + len, y));
  }
  // The end stops: bars across the slot.
  p.setPen(QPen(QColor(200, 202, 210), std::max(1.5, slot / 2), Qt::SolidLine, Qt::FlatCap));
  for (double y : {top + 0.5, bottom - 0.5}) p.drawLine(QPointF(cx - slot, y), QPointF(cx + slot, y));
}

// The track behind a dynamics knob: the travel on a recessed plate.
void TrackOnPlate(QPainter& p, const QRectF& r) {
  detail::Plate(p, r.adjusted(0.5, 0.5, -0.5, -0.5), QColor(24, 24, 28), QColor(44, 46, 52), true,
                QColor(12, 12, 14), 2);
  Track(p, r.adjusted(1, 1, -1, -1));
}

// A search for devices: a scanning screen with its sweep and the blips of the units it found.
void Search(QPainter& p, const QRectF& r) {
  const double d = std::min(r.width(), r.height()) * 0.94;
  if (d <= 4) return;
  const QRectF c(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  QRadialGradient screen(c.center(), d / 2);
  screen.setColorAt(0, QColor(20, 52, 44));
  screen.setColorAt(1, QColor(8, 22, 20));
  p.setPen(QPen(QColor(120, 124, 132), std::max(1.5, d / 60)));
  p.setBrush(screen);
  p.drawEllipse(c);
  const QColor green(70, 220, 140);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(46, 130, 92), std::max(1.0, d / 200)));
  for (double k : {0.25, 0.5, 0.75}) {
    p.drawEllipse(c.center(), d / 2 * k, d / 2 * k);
  }
  p.drawLine(QPointF(c.left(), c.center().y()), QPointF(c.right(), c.center().y()));
  p.drawLine(QPointF(c.center().x(), c.top()), QPointF(c.center().x(), c.bottom()));
  // The sweep: a wedge fading behind its leading edge.
  QConicalGradient sweep(c.center(), 45);
  sweep.setColorAt(0, QColor(70, 220, 140, 170));
  sweep.setColorAt(0.18, QColor(70, 220, 140, 0));
  sweep.setColorAt(1, QColor(70, 220, 140, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sweep);
  p.drawPie(c, 45 * 16, -70 * 16);
  p.setPen(QPen(green, std::max(1.5, d / 100), Qt::SolidLine, Qt::RoundCap));
  const double a = 45 * M_PI / 180;
  p.drawLine(c.center(), c.center() + QPointF(std::cos(a) * d / 2, -std::sin(a) * d / 2));
  // The units found: small front panels with a lit LED.
  const QPointF units[] = {{0.30, 0.28}, {0.62, 0.64}, {0.24, 0.66}};
  const double uw = d * 0.13, uh = d * 0.05;
  for (const QPointF& u : units) {
    const QPointF at(c.left() + d * u.x(), c.top() + d * u.y());
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(QColor(180, 184, 192));
    p.drawRoundedRect(QRectF(at.x() - uw / 2, at.y() - uh / 2, uw, uh), uh / 4, uh / 4);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(at.x() + uw * 0.32, at.y()), uh * 0.22, uh * 0.22);
  }
}

// The toolkit's own push-button face, as its message boxes draw their buttons.
void DialogButton(QPainter& p, const QRectF& r) {
  QStyleOptionButton opt;
  opt.rect = r.toAlignedRect();
  opt.palette = QApplication::palette();
  opt.state = QStyle::State_Enabled | QStyle::State_Raised;
  QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, nullptr);
}

void Button(QPainter& p, const QRectF& r, bool down, const QColor& face) {
  QRectF c = r.adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(c.topLeft(), c.bottomLeft());
  g.setColorAt(0, down ? face.darker(140) : face.lighter(130));
  g.setColorAt(1, down ? face.darker(110) : face.darker(130));
  p.setPen(QPen(QColor(20, 20, 20), 1));
  p.setBrush(g);
  p.drawRoundedRect(c, 3, 3);
}

void Led(QPainter& p, const QRectF& r, const QColor& on, bool lit) {
  const double d = std::min(r.width(), r.height()) - 1;
  if (d <= 1) return;
  QRectF c(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  QRadialGradient g(c.center() - QPointF(d / 5, d / 5), d * 0.7);
  const QColor base = lit ? on : QColor(55, 55, 55);
  g.setColorAt(0, base.lighter(lit ? 170 : 130));
  g.setColorAt(1, base.darker(lit ? 120 : 140));
  p.setPen(QPen(QColor(15, 15, 15), 1));
  p.setBrush(g);
  p.drawEllipse(c);
}

// A square button with a speaker symbol; crossed out and red when muted.
void Mute(QPainter& p, const QRectF& r, bool muted) {
  Button(p, r, muted, muted ? QColor(190, 40, 35) : QColor(90, 95, 105));
  const double s = std::min(r.width(), r.height()) * 0.5;
  QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  QPainterPath speaker;
  speaker.moveTo(box.left(), box.top() + s * 0.35);
  speaker.lineTo(box.left() + s * 0.3, box.top() + s * 0.35);
  speaker.lineTo(box.left() + s * 0.65, box.top());
  speaker.lineTo(box.left() + s * 0.65, box.bottom());
  speaker.lineTo(box.left() + s * 0.3, box.top() + s * 0.65);
  speaker.lineTo(box.left(), box.top() + s * 0.65);
  speaker.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(245, 245, 245));
  p.drawPath(speaker);
  if (muted) {
    p.setPen(QPen(QColor(255, 255, 255), std::max(1.0, s / 10)));
    p.drawLine(QPointF(box.left() + s * 0.75, box.top() + s * 0.3),
               QPointF(box.right(), box.bottom() - s * 0.3));
    p.drawLine(QPointF(box.right(), box.top() + s * 0.3),
               QPointF(box.left() + s * 0.75, box.bottom() - s * 0.3));
  }
}

// The power symbol: a ring open at the top with a bar through the gap, centred in `r`.
void PowerSymbol(QPainter& p, const QRectF& r, const QColor& colour) {
  const double s = std::min(r.width(), r.height());
  QRectF c(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  p.setPen(QPen(colour, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(c, 120 * 16, 300 * 16);
  p.drawLine(QPointF(c.center().x(), c.top() - s * 0.05), QPointF(c.center().x(), c.center().y()));
}

// A power symbol on a button; green when on, dim when off.
void Standby(QPainter& p, const QRectF& r, bool on) {
  Button(p, r, !on, QColor(70, 72, 80));
  const double s = std::min(r.width(), r.height()) * 0.55;
  PowerSymbol(p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s),
              on ? QColor(60, 220, 90) : QColor(150, 150, 150));
}

// Laid over the editor while its device is in standby: a dark plate with a large amber power
// symbol, so that the controls behind it plainly do nothing.
void StandbyCover(QPainter& p, const QRectF& r) {
  const double d = std::min(r.width(), r.height()) - 1;
  if (d <= 2) return;
  QRectF c(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  QRadialGradient g(c.center(), d * 0.7);
  g.setColorAt(0, QColor(84, 84, 90));
  g.setColorAt(1, QColor(36, 36, 40));
  p.setPen(QPen(QColor(20, 20, 22), 1));
  p.setBrush(g);
  p.drawRoundedRect(c, d / 8, d / 8);
  const double s = d * 0.5;
  PowerSymbol(p, QRectF(c.center().x() - s / 2, c.center().y() - s / 2, s, s), QColor(250, 160, 40));
}

// A channel tab: rounded top corners, open at the bottom. The selected one has a lighter face and
// an orange rim; the captions drawn over it stay readable on both.
void Tab(QPainter& p, const QRectF& r, bool on) {
  const QRectF c = r.adjusted(0.5, 0.5, -0.5, 0);
  const double rad = std::min(c.width(), c.height()) / 4;
  QPainterPath path;
  path.moveTo(c.bottomLeft());
  path.lineTo(c.left(), c.top() + rad);
  path.quadTo(c.topLeft(), QPointF(c.left() + rad, c.top()));
  path.lineTo(c.right() - rad, c.top());
  path.quadTo(c.topRight(), QPointF(c.right(), c.top() + rad));
  path.lineTo(c.bottomRight());
  // The selected tab is told by its rim; both faces stay darker than the editor's ground under their
  // captions, so orange and light grey letters read at 4.5:1 as their thin strokes render.
  const QColor face = on ? QColor(22, 22, 26) : QColor(32, 32, 36);
  QLinearGradient g(c.topLeft(), c.bottomLeft());
  g.setColorAt(0, face.lighter(120));
  g.setColorAt(1, face.darker(115));
  p.setPen(QPen(on ? QColor(255, 128, 0) : QColor(110, 110, 114), 1));
  p.setBrush(g);
  p.drawPath(path);
}

// A block of the block diagram: a slate button with the signal's inlet and outlet on its sides.
void Block(QPainter& p, const QRectF& r) {
  Button(p, r, false, QColor(32, 40, 58));
  const double s = std::max(1.5, std::min(r.width(), r.height()) / 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(192, 192, 192));
  for (double x : {r.left() + 0.5, r.right() - 0.5}) {
    p.drawEllipse(QPointF(x, r.center().y()), s / 2, s / 2);
  }
}

void Splash(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(22, 30, 48));
  g.setColorAt(1, QColor(60, 78, 110));
  p.fillRect(r, g);
  // A stylised frequency response across the picture.
  QPainterPath curve;
  const int n = 64;
  for (int i = 0; i <= n; ++i) {
    const double x = r.left() + r.width() * i / n;
    const double t = static_cast<double>(i) / n;
    const double y = r.center().y() + r.height() * 0.18 * (std::sin(t * 6.2) * (1 - t) - 0.3 * t);
    if (i == 0) {
      curve.moveTo(x, y);
    } else {
      curve.lineTo(x, y);
    }
  }
  p.setPen(QPen(QColor(250, 170, 60), std::max(1.5, r.height() / 120)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  QFont f = p.font();
  f.setPixelSize(std::max(10, static_cast<int>(r.height() / 6)));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(235, 240, 250));
  p.drawText(r.adjusted(0, 0, 0, -r.height() / 2), Qt::AlignCenter, QStringLiteral("Sonvela"));
}

void Icon(QPainter& p, const QRectF& r) {
  const double d = std::min(r.width(), r.height());
  QRectF c(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 56, 90));
  p.drawRoundedRect(c, d / 6, d / 6);
  p.setPen(QPen(QColor(250, 170, 60), std::max(1.0, d / 12), Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) {
    const double x = c.left() + d * (0.2 + 0.2 * i);
    const double h = d * (0.2 + 0.15 * ((i * 3) % 4));
    p.drawLine(QPointF(x, c.bottom() - d * 0.2), QPointF(x, c.bottom() - d * 0.2 - h));
  }
}

// The About box's picture: the program's icon over its name.
void About(QPainter& p, const QRectF& r) {
  const double iconH = r.height() * 0.72;
  Icon(p, QRectF(r.left(), r.top(), r.width(), iconH));
  QFont f = p.font();
  f.setPixelSize(std::max(8, static_cast<int>(r.height() / 7)));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(235, 240, 250));
  p.drawText(QRectF(r.left(), r.top() + iconH, r.width(), r.height() - iconH), Qt::AlignCenter,
             QStringLiteral("Sonvela"));
}

void Placeholder(QPainter& p, const QRectF& r) {
  const QRectF c = r.adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
  p.setBrush(QColor(225, 225, 225));
  p.drawRect(c);
  p.setPen(QPen(QColor(185, 185, 185), 1));
  p.drawLine(c.topLeft(), c.bottomRight());
  p.drawLine(c.topRight(), c.bottomLeft());
}

using Table = std::map<std::string, PicturePainter>;

Table BuiltIns() {
  Table table{
      {"knob", Knob},
      {"fader", Fader},
      {"fader_knob", [](QPainter& p, const QRectF& r) { FaderKnob(p, r); }},
      {"fader_knob_focus", [](QPainter& p, const QRectF& r) { FaderKnob(p, r, true); }},
      {"button", [](QPainter& p, const QRectF& r) { Button(p, r, false, kCaptionFace); }},
      {"button_down", [](QPainter& p, const QRectF& r) { Button(p, r, true, kCaptionFace); }},
      {"button_block", Block},
      {"dialog_button", DialogButton},
      {"tab_on", [](QPainter& p, const QRectF& r) { Tab(p, r, true); }},
      {"tab_off", [](QPainter& p, const QRectF& r) { Tab(p, r, false); }},
      {"mute_on", [](QPainter& p, const QRectF& r) { Mute(p, r, true); }},
      {"mute_off", [](QPainter& p, const QRectF& r) { Mute(p, r, false); }},
      {"standby_on", [](QPainter& p, const QRectF& r) { Standby(p, r, true); }},
      {"standby_off", [](QPainter& p, const QRectF& r) { Standby(p, r, false); }},
      {"standby_cover", StandbyCover},
      {"led_off", [](QPainter& p, const QRectF& r) { Led(p, r, QColor(60, 60, 60), false); }},
      {"led_green", [](QPainter& p, const QRectF& r) { Led(p, r, QColor(40, 220, 70), true); }},
      {"led_yellow", [](QPainter& p, const QRectF& r) { Led(p, r, QColor(245, 210, 40), true); }},
      {"led_red", [](QPainter& p, const QRectF& r) { Led(p, r, QColor(235, 45, 35), true); }},
      {"splash", Splash},
      {"icon", Icon},
      {"about", About},
      {"fader_track", Track},
      {"cmpbase", TrackOnPlate},
      {"search", Search},
  };
  detail::AddToolPictures(table);
  return table;
}

// Built once, read only afterwards.
const Table& Pictures() {
  static const Table table = BuiltIns();
  return table;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

PicturePainter Find(const std::string& key) {
  const Table& table = Pictures();
  if (auto it = table.find(key); it != table.end()) return it->second;
  const char* family = StartsWith(key, "led_")     ? "led_green"
                       : StartsWith(key, "knob")   ? "knob"
                       : StartsWith(key, "fader")  ? "fader"
                       : StartsWith(key, "button") ? "button"
                                                   : nullptr;
  if (family != nullptr) return table.at(family);
  return {};
}

}  // namespace

namespace detail {

void Plate(QPainter& p, const QRectF& c, const QColor& from, const QColor& to, bool across, const QColor& edge,
           double radius) {
  QLinearGradient g(c.topLeft(), across ? c.topRight() : c.bottomLeft());
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  p.setPen(QPen(edge, 1));
  p.setBrush(g);
  p.drawRoundedRect(c, radius, radius);
}

}  // namespace detail

bool HasPicture(const std::string& key) { return static_cast<bool>(Find(key)); }

std::vector<std::string> BuiltInPictureKeys() {
  std::vector<std::string> keys;
  for (const auto& [k, fn] : Pictures()) keys.push_back(k);
  return keys;
}

void PaintPicture(QPainter& painter, const QRectF& target, const std::string& key) {
  if (target.width() <= 0 || target.height() <= 0 || key.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setClipRect(target, Qt::IntersectClip);
  if (PicturePainter fn = Find(key)) {
    fn(painter, target);
  } else {
    Placeholder(painter, target);
  }
  painter.restore();
}

}  // namespace sonvela::ui
