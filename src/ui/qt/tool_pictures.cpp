// The pictures of the editors' toolbar buttons: a dark button face with a symbol of what the button
// does. Symbols are drawn in a unit square (0..1) centred on the face, so they keep their shape on
// the wide and the flat buttons alike; the caption under each button stays the main clue.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "ui/qt/pictures.h"

namespace sonvela::ui::detail {

namespace {

const QColor kInk(24, 24, 28);
const QColor kPaper(244, 244, 238);
const QColor kFolder(236, 178, 64);
const QColor kArrow(84, 212, 104);
const QColor kDeviceBody(58, 62, 72);
const QColor kOrange(255, 140, 30);
const QColor kBlue(70, 140, 230);

// Maps unit coordinates to the symbol's square.
struct Unit {
  QRectF box;
  QPointF operator()(double x, double y) const { return {box.left() + x * box.width(), box.top() + y * box.height()}; }
  QRectF Rect(double x, double y, double w, double h) const { return {(*this)(x, y), (*this)(x + w, y + h)}; }
  double Len(double d) const { return d * box.width(); }
};

// The button face, and the square the symbol goes into.
Unit Face(QPainter& p, const QRectF& r) {
  const QRectF c = r.adjusted(0.5, 0.5, -0.5, -0.5);
  Plate(p, c, QColor(96, 100, 110), QColor(46, 48, 56), false, QColor(16, 16, 18), std::min(c.width(), c.height()) / 6);
  const double s = std::min(r.width(), r.height()) * 0.88;
  return Unit{QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s)};
}

// A sheet of paper with a folded corner and a few lines of text.
void Sheet(QPainter& p, const Unit& u, double x, double y, double w, double h) {
  const double fold = std::min(w, h) * 0.3;
  QPainterPath path;
  path.moveTo(u(x, y));
  path.lineTo(u(x + w - fold, y));
  path.lineTo(u(x + w, y + fold));
  path.lineTo(u(x + w, y + h));
  path.lineTo(u(x, y + h));
  path.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.setPen(QPen(QColor(150, 150, 160), std::max(1.0, u.Len(0.04))));
  for (int i = 1; i <= 3; ++i) {
    const double ly = y + fold + (h - fold) * i / 4.5;
    p.drawLine(u(x + w * 0.18, ly), u(x + w * 0.82, ly));
  }
}

// A heap of sheets: the programs of a project.
void Sheets(QPainter& p, const Unit& u, double x, double y, double w, double h) {
  Sheet(p, u, x + 0.12, y, w, h);
  Sheet(p, u, x + 0.06, y + 0.06, w, h);
  Sheet(p, u, x, y + 0.12, w, h);
}

// An open folder, lying in the lower part of the square.
void Folder(QPainter& p, const Unit& u) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kFolder.darker(130));
  QPainterPath back;
  back.moveTo(u(0.06, 0.86));
  back.lineTo(u(0.06, 0.40));
  back.lineTo(u(0.30, 0.40));
  back.lineTo(u(0.36, 0.46));
  back.lineTo(u(0.80, 0.46));
  back.lineTo(u(0.80, 0.86));
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(kFolder);
  p.drawPolygon(QPolygonF({u(0.06, 0.86), u(0.18, 0.58), u(0.96, 0.58), u(0.84, 0.86)}));
}

// A thick arrow from (x0, y0) to (x1, y1).
void Arrow(QPainter& p, const Unit& u, double x0, double y0, double x1, double y1, const QColor& colour) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  if (len <= 0) return;
  const double ux = dx / len, uy = dy / len, head = 0.2, half = 0.14;
  const double bx = x1 - ux * head, by = y1 - uy * head;
  p.setPen(QPen(kInk, 1));
  p.setBrush(colour);
  const double shaft = 0.06;
  QPolygonF arrow({u(x0 - uy * shaft, y0 + ux * shaft), u(bx - uy * shaft, by + ux * shaft),
                   u(bx - uy * half, by + ux * half), u(x1, y1), u(bx + uy * half, by - ux * half),
                   u(bx + uy * shaft, by - ux * shaft), u(x0 + uy * shaft, y0 - ux * shaft)});
  p.drawPolygon(arrow);
}

// A diskette: the file on the PC.
void Diskette(QPainter& p, const Unit& u, double x, double y, double s) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(52, 96, 170));
  QPainterPath body;
  body.moveTo(u(x, y));
  body.lineTo(u(x + s * 0.84, y));
  body.lineTo(u(x + s, y + s * 0.16));
  body.lineTo(u(x + s, y + s));
  body.lineTo(u(x, y + s));
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(200, 204, 212));
  p.drawRect(u.Rect(x + s * 0.22, y, s * 0.52, s * 0.32));
  p.setBrush(kInk);
  p.drawRect(u.Rect(x + s * 0.54, y + s * 0.05, s * 0.12, s * 0.22));
  p.setBrush(kPaper);
  p.drawRect(u.Rect(x + s * 0.14, y + s * 0.52, s * 0.72, s * 0.4));
}

// The device: a rack unit with a display, a knob and lit LEDs.
void Device(QPainter& p, const Unit& u, double y) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kDeviceBody);
  p.drawRoundedRect(u.Rect(0.04, y, 0.92, 0.34), u.Len(0.04), u.Len(0.04));
  p.setBrush(QColor(40, 170, 210));
  p.drawRect(u.Rect(0.12, y + 0.09, 0.30, 0.16));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    p.setBrush(i == 2 ? kArrow : kOrange);
    p.drawEllipse(u(0.52 + 0.1 * i, y + 0.17), u.Len(0.035), u.Len(0.035));
  }
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(200, 200, 206));
  p.drawEllipse(u(0.84, y + 0.17), u.Len(0.07), u.Len(0.07));
}

// A loudspeaker seen from the side: the outputs.
void Speaker(QPainter& p, const Unit& u, double x, double y, double s) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kOrange);
  p.drawPolygon(QPolygonF({u(x, y + s * 0.32), u(x + s * 0.3, y + s * 0.32), u(x + s * 0.62, y),
                           u(x + s * 0.62, y + s), u(x + s * 0.3, y + s * 0.68), u(x, y + s * 0.68)}));
  p.setPen(QPen(kOrange, std::max(1.0, u.Len(0.05)), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(u.Rect(x + s * 0.45, y + s * 0.2, s * 0.5, s * 0.6), -50 * 16, 100 * 16);
}

// A sine wave entering a bar: the inputs.
void InputMark(QPainter& p, const Unit& u, double x, double y, double s) {
  QPainterPath wave;
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0;
    const QPointF pt = u(x + s * 0.7 * t, y + s * 0.5 - s * 0.3 * std::sin(t * 2 * M_PI));
    if (i == 0) {
      wave.moveTo(pt);
    } else {
      wave.lineTo(pt);
    }
  }
  p.setPen(QPen(kBlue.lighter(130), std::max(1.0, u.Len(0.07)), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  p.setPen(QPen(kBlue.lighter(130), std::max(1.5, u.Len(0.1)), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(u(x + s * 0.88, y), u(x + s * 0.88, y + s));
}

// Two sheets, one copied onto the other, and a mark of the channels they are.
void Copy(QPainter& p, const QRectF& r, bool outputs) {
  const Unit u = Face(p, r);
  Sheet(p, u, 0.04, 0.04, 0.48, 0.6);
  Sheet(p, u, 0.3, 0.2, 0.48, 0.6);
  if (outputs) {
    Speaker(p, u, 0.56, 0.54, 0.4);
  } else {
    InputMark(p, u, 0.54, 0.56, 0.38);
  }
}

void Load(QPainter& p, const QRectF& r, bool project) {
  const Unit u = Face(p, r);
  if (project) {
    Sheets(p, u, 0.22, 0.06, 0.44, 0.5);
  } else {
    Sheet(p, u, 0.28, 0.08, 0.44, 0.56);
  }
  Folder(p, u);
}

void Save(QPainter& p, const QRectF& r, bool project) {
  const Unit u = Face(p, r);
  if (project) {
    Sheets(p, u, 0.5, 0.0, 0.34, 0.42);
    Diskette(p, u, 0.04, 0.3, 0.66);
  } else {
    Diskette(p, u, 0.14, 0.12, 0.76);
  }
}

// Into the device (store) or out of it (recall).
void DeviceTransfer(QPainter& p, const QRectF& r, bool into) {
  const Unit u = Face(p, r);
  Device(p, u, 0.6);
  if (into) {
    Arrow(p, u, 0.5, 0.02, 0.5, 0.56, kArrow);
  } else {
    Arrow(p, u, 0.5, 0.56, 0.5, 0.02, kBlue.lighter(120));
  }
}

void Version(QPainter& p, const QRectF& r) {
  const Unit u = Face(p, r);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kBlue);
  p.drawEllipse(u.Rect(0.1, 0.1, 0.8, 0.8));
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawEllipse(u(0.5, 0.3), u.Len(0.07), u.Len(0.07));
  p.drawRoundedRect(u.Rect(0.43, 0.42, 0.14, 0.34), u.Len(0.03), u.Len(0.03));
}

// A small response graph with the curves of several channels.
void ViewAll(QPainter& p, const QRectF& r) {
  const Unit u = Face(p, r);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(16, 24, 32));
  const QRectF graph = QRectF(r.left() + 3, r.top() + 3, r.width() - 6, r.height() - 6);
  if (graph.width() <= 2 || graph.height() <= 2) return;
  p.drawRect(graph);
  const QColor colours[] = {QColor(235, 60, 50), kBlue.lighter(130), kOrange, QColor(240, 220, 60)};
  for (int c = 0; c < 4; ++c) {
    QPainterPath curve;
    for (int i = 0; i <= 24; ++i) {
      const double t = i / 24.0;
      const double y = 0.5 + 0.28 * std::sin(t * M_PI * (1 + c * 0.5) + c) * (0.4 + 0.6 * t) - 0.08 * (c - 1.5);
      const QPointF pt(graph.left() + graph.width() * t, graph.top() + graph.height() * std::clamp(y, 0.1, 0.9));
      if (i == 0) {
        curve.moveTo(pt);
      } else {
        curve.lineTo(pt);
      }
    }
    p.setPen(QPen(colours[c], std::max(1.0, u.Len(0.05))));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
  }
}

}  // namespace

void AddToolPictures(std::map<std::string, PicturePainter>& table) {
  table["tool_load"] = [](QPainter& p, const QRectF& r) { Load(p, r, false); };
  table["tool_save"] = [](QPainter& p, const QRectF& r) { Save(p, r, false); };
  table["tool_store"] = [](QPainter& p, const QRectF& r) { DeviceTransfer(p, r, true); };
  table["tool_recall"] = [](QPainter& p, const QRectF& r) { DeviceTransfer(p, r, false); };
  table["tool_copy_in"] = [](QPainter& p, const QRectF& r) { Copy(p, r, false); };
  table["tool_copy_out"] = [](QPainter& p, const QRectF& r) { Copy(p, r, true); };
  table["tool_load_prj"] = [](QPainter& p, const QRectF& r) { Load(p, r, true); };
  table["tool_save_prj"] = [](QPainter& p, const QRectF& r) { Save(p, r, true); };
  table["tool_version"] = Version;
  table["tool_view_all"] = ViewAll;
}

}  // namespace sonvela::ui::detail
