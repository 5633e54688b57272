// The first opening of an editor window, timed where a user meets it: in a fresh process whose main
// window has just been shown, on the Qt backend (offscreen platform), with the device on line at a
// simulator, for a standard device and for an 860R. Each opening runs in a process of its own (this
// program started again with --open); fifteen processes are the program's side.
//
// The floor is the leanest honest program showing the same (this program started with --lean), also
// fresh and also fifteen: a main window with the same menus and an MDI area, then in one
// MDI child one plain self-painting widget per control, in the same tree, at the same places and
// sizes, painting the same texts in the same rooms, fonts and colours, the same pictures and the same
// curves with QPainter, a ground where the control fills one and a one-pixel outline where it has a
// border. Its pictures are decoded before the clock starts, as a program's resources would be ready;
// no style, palette or item model is on its way. The tree, texts, pictures and curves are taken from
// an editor this program opens first, so that both sides show the same thing.
//
// Memory: one more process (--memory) shows its main window, then opens and keeps open twelve
// editors; its resident size grows by the line's figure per editor, as the program's own does.
//
// The two sides run as pairs, an opening of the program's and one of the lean program's one after
// the other, every process on the processor this program runs on as the runs begin (the
// simulators, started before, keep every processor); a family's ratio is the median of its pairs'
// own ratios (pairs.h says why).
//
// Given --x-display=:N, the pairs run once more on that X server (the xcb platform), where each
// window is mapped, exposed and its pixels sent to the server as on a desktop, and the opening ends
// once the server has taken them (a round trip after the paint); the editors copied stay those of
// the offscreen platform.
//
// Lines before the last: each family's opening times, the spread of its pairs' ratios, and its
// memory per editor. The last line: the standard editor's ratio (offscreen).
// Goal: editor_first_open/lean_widgets <= 2.0, and the same for the 860R's line and on X.

#include <unistd.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devsim.h"
#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "ratio_reporter.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/controls.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

using bench::Painted;

constexpr const char* kDeviceAddress = "127.0.0.1";
constexpr int kProcesses = 15;       // fresh processes per side
constexpr int kMemoryEditors = 12;   // editors kept open for the memory figure
constexpr double kGoal = 2.0;        // first open over the lean program's, per family

struct Family {
  const char* name;     // on the lines printed and the files written
  int16_t devType;
};
constexpr Family kFamilies[] = {{"std", 0}, {"860r", 3}};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---- What the lean program builds ------------------------------------------------------------

// A run of lines or points drawn with one pen: a chain of lines is one polyline.
struct Trace {
  QColor colour;
  qint32 width = 1;
  bool points = false;
  QPolygonF path;
};

// A text a control shows, where it shows it and how (flags as for QPainter::drawText).
struct Room {
  QString text;
  QRect rect;
  qint32 flags = 0;
};

// One control of the editor as the lean program makes it.
struct Node {
  qint32 kind = 0;     // ui::ControlKind
  qint32 parent = -1;  // index of the container's node; -1 the client area
  QRect geometry;
  bool hidden = false;
  bool enabled = true;
  bool opaque = false;   // fills its area with its back colour
  bool outline = false;  // has a border
  QList<Room> rooms;     // what it shows, in the order it paints them (list items and grid cells too)
  QFont font;
  QColor back, fore;
  QString picture;  // image file, empty for none
  QRect pictureAt;
  QList<Trace> traces;
};

// The main window and the editor's client area.
struct Model {
  QSize mainSize;
  QStringList menus;
  QString title;
  QRect frame;  // the MDI child in the area
  QSize clientSize;
  QColor clientBack;
  QList<Node> nodes;
};

QDataStream& operator<<(QDataStream& o, const Trace& t) { return o << t.colour << t.width << t.points << t.path; }
QDataStream& operator>>(QDataStream& i, Trace& t) { return i >> t.colour >> t.width >> t.points >> t.path; }
QDataStream& operator<<(QDataStream& o, const Room& r) { return o << r.text << r.rect << r.flags; }
QDataStream& operator>>(QDataStream& i, Room& r) { return i >> r.text >> r.rect >> r.flags; }
QDataStream& operator<<(QDataStream& o, const Node& n) {
  return o << n.kind << n.parent << n.geometry << n.hidden << n.enabled << n.opaque << n.outline << n.rooms << n.font
           << n.back << n.fore << n.picture << n.pictureAt << n.traces;
}
QDataStream& operator>>(QDataStream& i, Node& n) {
  return i >> n.kind >> n.parent >> n.geometry >> n.hidden >> n.enabled >> n.opaque >> n.outline >> n.rooms >>
         n.font >> n.back >> n.fore >> n.picture >> n.pictureAt >> n.traces;
}
QDataStream& operator<<(QDataStream& o, const Model& m) {
  return o << m.mainSize << m.menus << m.title << m.frame << m.clientSize << m.clientBack << m.nodes;
}
QDataStream& operator>>(QDataStream& i, Model& m) {
  return i >> m.mainSize >> m.menus >> m.title >> m.frame >> m.clientSize >> m.clientBack >> m.nodes;
}

QString ModelFile(const QString& dir, const char* family) { return dir + "/" + family + ".tree"; }

// ---- The program's side ---------------------------------------------------------------------

struct Program {
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  App app{rt};

  Program() {
    app.Main().Show(ui::ShowMode::Modeless);
    Painted(ui::QtBackend::WindowOf(app.Main()));
    app.State().DpiScale = 1.0;
  }
  ~Program() {
    // Off-line, so that closing the editors asks nothing.
    for (DeviceSlot& slot : app.State().Slots) slot.DevOffline = true;
  }

  // The slot on line at the simulator, as the device list leaves a device it found.
  bool Connect(SlotId slot, const Family& family, uint16_t port) {
    Shared& s = app.State();
    s.Session.LinkMode = 1;
    s.LinkEnabled = true;
    DeviceSlot& d = s.Slot(slot);
    d.DevType = family.devType;
    d.DevOffline = false;
    d.ParamImageStd.Dsp = d.ProgImageStd[0].Dsp;
    d.ParamImage860R.Dsp = d.ProgImage860R[0].Dsp;
    d.LinkState.Connected = true;
    d.LinkState.IpAddress = kDeviceAddress;
    return s.TcpLink && s.TcpLink->TcpConnect(slot.Number(), kDeviceAddress, port, 5000) == 0;
  }

  // The slot's editor shown as the device list's double-click shows it, and painted; nullptr when
  // no window opened.
  ui::Form* Open(SlotId slot) {
    Shared& s = app.State();
    FamilyEditors* editors = EditorsOf(s, slot);
    if (editors == nullptr) return nullptr;
    ui::Form* editor = &editors->Editor(slot);
    editor->Show();
    if (!editor->Loaded()) return nullptr;
    s.Slot(slot).LinkState.EditorOpen = true;
    Painted(ui::QtBackend::WindowOf(*editor));
    return editor;
  }
};

// --open <family> <port>: the first editor of a fresh process; prints its time in ms.
int RunOpen(const Family& family, uint16_t port) {
  Program p;
  constexpr SlotId kSlot = *SlotId::Of(0);
  if (!p.Connect(kSlot, family, port)) return 2;
  const auto start = Clock::now();
  ui::Form* editor = p.Open(kSlot);
  const auto shown = Clock::now();
  if (editor == nullptr || !ui::QtBackend::WindowOf(*editor)->isVisible()) return 3;
  std::printf("%.3f\n", Ms(shown - start));
  return 0;
}

// --memory <family> <port>: the resident growth per editor while kMemoryEditors of them are open,
// from the main window alone.
int RunMemory(const Family& family, uint16_t port) {
  Program p;
  const double before = bench::ResidentMb();
  for (const SlotId slot : std::span(kAllSlots).first(kMemoryEditors)) {
    if (!p.Connect(slot, family, port)) return 2;
    if (p.Open(slot) == nullptr) return 3;
  }
  std::printf("%.3f\n", (bench::ResidentMb() - before) / kMemoryEditors);
  return 0;
}

// The runs of the box's drawn items, in pixels of its widget: a line that starts where the one
// before it ended, with the same pen, continues its chain.
QList<Trace> TracesOf(const ui::PictureBox& pb, const QWidget& w) {
  QList<Trace> traces;
  const auto& items = pb.DrawnItems();
  const auto& twips = pb.DrawnTwips();
  if (pb.Width() <= 0) return traces;
  const double perTwip = w.width() / pb.Width();
  const double off = pb.ClientInsetTwips() * perTwip;
  const auto at = [&](double x, double y) { return QPointF(off + x * perTwip, off + y * perTwip); };
  for (size_t i = 0; i < std::min(items.size(), twips.size()); ++i) {
    const ui::DrawItem& it = items[i];
    const auto& s = twips[i];
    const bool point = it.type == ui::DrawItem::Type::Point;
    const QColor colour = ui::ToQColor(it.color);
    Trace* last = traces.isEmpty() ? nullptr : &traces.last();
    const bool same = last != nullptr && last->colour == colour && last->width == it.width && last->points == point;
    if (point) {
      if (!same) traces.append({colour, it.width, true, {}});
      traces.last().path << at(s.x1, s.y1);
      continue;
    }
    // A curve records each line from its later point back to the earlier one.
    if (!same || last->path.isEmpty() || last->path.last() != at(s.x2, s.y2)) {
      traces.append({colour, it.width, false, {}});
      traces.last().path << at(s.x2, s.y2);
    }
    traces.last().path << at(s.x1, s.y1);
  }
  return traces;
}

// A picture as the file the lean program loads, painted once at the size it is shown.
QString PictureFile(const QString& dir, const std::string& key, const QSize& size, std::map<QString, bool>& written) {
  const QString file =
      QString("%1/%2_%3x%4.png").arg(dir, QString::fromStdString(key)).arg(size.width()).arg(size.height());
  if (written.emplace(file, true).second) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ui::PaintPicture(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), key);
    painter.end();
    image.save(file);
  }
  return file;
}

// The editor's tree as the lean program builds it, with its pictures written to `dir`.
Model ModelOf(const ui::Form& mainForm, const ui::Form& editor, const QString& dir) {
  Model m;
  const QWidget* main = ui::QtBackend::WindowOf(mainForm);
  m.mainSize = main->size();
  if (const auto* bar = main->findChild<QMenuBar*>()) {
    for (const QAction* a : bar->actions()) m.menus << a->text();
  }
  m.title = ui::QtBackend::WindowOf(editor)->windowTitle();
  m.frame = ui::QtBackend::WindowOf(editor)->geometry();
  QWidget* client = ui::QtBackend::ClientOf(editor);
  m.clientSize = client->size();
  m.clientBack = ui::ToQColor(editor.BackColor());
  std::map<const QWidget*, int> index;
  std::map<QString, bool> written;
  for (const ui::Control* c : editor.Controls()) {
    QWidget* w = ui::QtBackend::WidgetOf(*c);
    auto* cw = dynamic_cast<ui::ControlWidget*>(w);
    if (cw == nullptr) continue;
    Node n;
    for (QWidget* up = w->parentWidget(); up != nullptr && up != client; up = up->parentWidget()) {
      if (auto it = index.find(up); it != index.end()) {
        n.parent = it->second;
        break;
      }
    }
    using K = ui::ControlKind;
    n.kind = static_cast<qint32>(c->Kind());
    n.geometry = w->geometry();
    n.hidden = w->isHidden();
    n.enabled = c->Enabled();
    for (const auto& room : cw->TextRooms()) n.rooms.append({room.text, room.room, room.flags});
    n.font = w->font();
    n.back = ui::ToQColor(c->BackColor());
    n.fore = ui::ToQColor(c->ForeColor());
    // The kinds that fill their face and those drawn with a border, as the program draws them.
    switch (c->Kind()) {
      case K::Label: {
        const auto& label = static_cast<const ui::Label&>(*c);
        n.opaque = label.BackStyle() == 1;
        n.outline = label.BorderStyle() != 0;
        break;
      }
      case K::Image: n.outline = static_cast<const ui::Image&>(*c).BorderStyle() != 0; break;
      case K::PictureBox:
        n.opaque = true;
        n.outline = static_cast<const ui::PictureBox&>(*c).BorderStyle() != 0;
        break;
      case K::Shape: {
        const auto& shape = static_cast<const ui::Shape&>(*c);
        n.opaque = shape.BackStyle() == 1 || shape.FillStyle() == 0;
        if (shape.FillStyle() == 0) n.back = ui::ToQColor(shape.FillColor());
        n.outline = shape.BorderStyle() != 0;
        n.fore = ui::ToQColor(shape.BorderColor());
        break;
      }
      case K::Line: {
        // From corner to corner of its widget, inside the pen's margin.
        const auto& line = static_cast<const ui::Line&>(*c);
        if (line.BorderStyle() == 0) break;
        const int pen = std::clamp<int>(line.BorderWidth(), 1, 100);
        const int left = pen, right = w->width() - 1 - pen, top = pen, bottom = w->height() - 1 - pen;
        const QPointF a(line.X1() <= line.X2() ? left : right, line.Y1() <= line.Y2() ? top : bottom);
        const QPointF b(line.X1() <= line.X2() ? right : left, line.Y1() <= line.Y2() ? bottom : top);
        n.traces.append({ui::ToQColor(line.BorderColor()), pen, false, QPolygonF{a, b}});
        break;
      }
      case K::TextBox:
        n.opaque = true;
        n.outline = static_cast<const ui::TextBox&>(*c).BorderStyle() != 0;
        break;
      case K::Frame:
        n.opaque = true;
        n.outline = static_cast<const ui::Frame&>(*c).BorderStyle() != 0;
        break;
      case K::ComboBox:
      case K::ListBox:
      case K::Grid:
      case K::CommandButton:
        n.opaque = true;
        n.outline = true;
        break;
      case K::Slider:
      case K::UpDown:
      case K::ProgressBar: n.outline = true; break;
      default: break;
    }
    const ui::Picture* picture = nullptr;
    bool stretch = true;
    if (const auto* image = dynamic_cast<const ui::Image*>(c)) {
      picture = &image->Picture();
      stretch = image->Stretch();
    } else if (const auto* pb = dynamic_cast<const ui::PictureBox*>(c)) {
      picture = &pb->Picture();
      n.traces = TracesOf(*pb, *w);
    }
    if (picture != nullptr && !picture->Empty()) {
      n.pictureAt = stretch || picture->widthPx <= 0 || picture->heightPx <= 0
                        ? QRect(QPoint(0, 0), w->size())
                        : QRect(0, 0, picture->widthPx, picture->heightPx);
      n.picture = PictureFile(dir, picture->key, n.pictureAt.size(), written);
    }
    index[w] = static_cast<int>(m.nodes.size());
    m.nodes.push_back(n);
  }
  return m;
}

// ---- The lean side ----------------------------------------------------------------------------

// One control as the lean program paints it: its ground, its border, its picture, its curves, a
// check box's or option button's mark, and its texts where the control shows them. Nothing it does
// not show is drawn.
class LeanWidget : public QWidget {
 public:
  LeanWidget(const Node& n, const QPixmap& picture, QWidget* parent) : QWidget(parent), node_(n), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent, n.opaque);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    using K = ui::ControlKind;
    QPainter p(this);
    const Node& n = node_;
    const QRect box = rect().adjusted(0, 0, -1, -1);
    if (n.opaque) p.fillRect(rect(), n.back);
    if (!picture_.isNull()) p.drawPixmap(n.pictureAt, picture_);
    for (const Trace& t : n.traces) {
      if (t.points) {
        p.setPen(QPen(t.colour, t.width));
        p.drawPoints(t.path);
        continue;
      }
      p.setPen(QPen(t.colour, t.width, Qt::SolidLine, t.width <= 2 ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(t.path);
    }
    p.setPen(n.fore);
    switch (static_cast<K>(n.kind)) {
      case K::CheckBox: p.drawRect(0, (height() - 13) / 2, 12, 12); break;
      case K::OptionButton: p.drawEllipse(0, (height() - 13) / 2, 12, 12); break;
      default: break;
    }
    if (n.outline) p.drawRect(box);
    if (!n.enabled) p.setOpacity(0.5);
    for (const Room& r : n.rooms) {
      if (r.rect.intersects(rect())) p.drawText(r.rect, r.flags, r.text);
    }
  }

 private:
  const Node& node_;
  QPixmap picture_;
};

// The client area: the editor's ground.
class LeanClient : public QWidget {
 public:
  explicit LeanClient(QColor back) : back_(back) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), back_); }

 private:
  QColor back_;
};

using Pictures = std::map<QString, QPixmap>;

// The editor's widgets in one MDI child of `area`, with its pictures ready in `pictures`.
QMdiSubWindow* BuildLean(const Model& m, const Pictures& pictures, QMdiArea& area) {
  auto* root = new LeanClient(m.clientBack);
  root->setFixedSize(m.clientSize);
  const QFont rootFont = root->font();
  const QPixmap none;
  std::vector<QWidget*> made;
  made.reserve(static_cast<size_t>(m.nodes.size()));
  for (const Node& n : m.nodes) {
    QWidget* parent = n.parent < 0 ? root : made[static_cast<size_t>(n.parent)];
    const auto picture = n.picture.isEmpty() ? pictures.end() : pictures.find(n.picture);
    auto* w = new LeanWidget(n, picture == pictures.end() ? none : picture->second, parent);
    if (n.font != rootFont) w->setFont(n.font);
    w->setGeometry(n.geometry);
    if (n.hidden) w->hide();
    made.push_back(w);
  }
  QMdiSubWindow* sub = area.addSubWindow(root);
  sub->setWindowTitle(m.title);
  sub->setGeometry(m.frame);
  sub->show();
  return sub;
}

// --lean <tree file>: the lean program's first window after its main window; prints its time in ms.
int RunLean(const QString& treeFile) {
  Model m;
  QFile file(treeFile);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  QDataStream in(&file);
  in >> m;
  if (in.status() != QDataStream::Ok || m.nodes.isEmpty()) return 2;

  QMainWindow main;
  for (const QString& menu : m.menus) main.menuBar()->addMenu(menu);
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(m.mainSize);
  main.show();
  Painted(&main);
  // The pictures decoded beforehand, as a program's resources are ready when it opens a window.
  Pictures pictures;
  for (const Node& n : m.nodes) {
    if (!n.picture.isEmpty() && !pictures.contains(n.picture) && !pictures[n.picture].load(n.picture)) return 2;
  }

  const auto start = Clock::now();
  QMdiSubWindow* sub = BuildLean(m, pictures, *area);
  Painted(sub);
  const auto shown = Clock::now();
  if (!sub->isVisible()) return 3;
  std::printf("%.3f\n", Ms(shown - start));
  return 0;
}

// ---- The driver ---------------------------------------------------------------------------------

// This program again with `args`: the number it printed, or a negative number when it failed.
double RunChild(const QStringList& args) {
  const std::optional<QString> printed = sonvela::bench::RunSelf(args);
  if (!printed) return -1;
  bool ok = false;
  const double value = printed->trimmed().toDouble(&ok);
  return ok ? value : -1;
}

QString Joined(const std::vector<double>& v) {
  QStringList parts;
  for (double x : v) parts << QString::number(x, 'f', 1);
  return parts.join(' ');
}

const Family* FamilyNamed(const char* name) {
  for (const Family& f : kFamilies)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

int Drive(const char* xDisplay) {
  std::vector<double> lineRatios;
  std::vector<std::unique_ptr<devsim::Simulator>> sims;
  for (const Family& f : kFamilies) {
    sims.push_back(std::make_unique<devsim::Simulator>(f.devType));
    if (!sims.back()->ListenTcp(kDeviceAddress, 0)) {
      std::fprintf(stderr, "cannot start the simulator\n");
      return 1;
    }
  }
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;

  // The editors the lean program copies.
  std::vector<size_t> widgets;
  {
    Program p;
    for (size_t i = 0; i < std::size(kFamilies); ++i) {
      const auto slot = static_cast<int16_t>(i);
      ui::Form* editor = p.Connect(*SlotId::Of(slot), kFamilies[i], sims[i]->Port()) ? p.Open(*SlotId::Of(slot)) : nullptr;
      if (editor == nullptr) {
        std::fprintf(stderr, "the %s editor did not open\n", kFamilies[i].name);
        return 1;
      }
      const Model m = ModelOf(p.app.Main(), *editor, dir.path());
      QFile file(ModelFile(dir.path(), kFamilies[i].name));
      if (!file.open(QIODevice::WriteOnly)) return 1;
      QDataStream out(&file);
      out << m;
      widgets.push_back(static_cast<size_t>(m.nodes.size()));
    }
  }

  std::vector<double> memory;
  for (size_t i = 0; i < std::size(kFamilies); ++i)
    memory.push_back(RunChild({"--memory", kFamilies[i].name, QString::number(sims[i]->Port())}));

  struct Platform {
    const char* name;
    const char* label;  // in the ratio lines' names
    const char* qpa;
  };
  std::vector<Platform> platforms = {{"offscreen", "", nullptr}};
  if (xDisplay != nullptr) platforms.push_back({"X", "_x", "xcb"});
  const bench::OnOneProcessor pinned;
  pinned.Print("every opening");
  bool ok = true;
  std::vector<std::string> lines;  // the ratio lines, the last one printed first
  for (const Platform& platform : platforms) {
    // The children inherit the platform (and the display).
    if (platform.qpa != nullptr) {
      qputenv("QT_QPA_PLATFORM", platform.qpa);
      qputenv("DISPLAY", xDisplay);
    }
    // Fresh processes, the two sides and the families taking turns, so that a slow spell of the
    // machine hits them alike; an opening and the lean one after it make a pair.
    std::vector<std::vector<double>> opens(std::size(kFamilies)), leans(std::size(kFamilies));
    for (int run = 0; run < kProcesses; ++run) {
      for (size_t i = 0; i < std::size(kFamilies); ++i) {
        const QString port = QString::number(sims[i]->Port());
        const double open = RunChild({"--open", kFamilies[i].name, port});
        const double lean = RunChild({"--lean", ModelFile(dir.path(), kFamilies[i].name)});
        if (open > 0 && lean > 0) {
          opens[i].push_back(open);
          leans[i].push_back(lean);
        }
      }
    }
    for (size_t i = 0; i < std::size(kFamilies); ++i) {
      const bool complete = opens[i].size() == kProcesses && leans[i].size() == kProcesses;
      std::printf("%s, %s: widgets = %zu, editor_first_open_ms = %s, lean_widgets_ms = %s\n", platform.name,
                  kFamilies[i].name, widgets[i], qPrintable(Joined(opens[i])), qPrintable(Joined(leans[i])));
      const std::vector<double> ratios = bench::PairRatios(opens[i], leans[i]);
      bench::PrintSpread((std::string(platform.name) + ", " + kFamilies[i].name +
                          ": editor_first_open/lean_widgets of a pair")
                             .c_str(),
                         ratios, 2, "");
      const std::string family = i == 0 ? "" : std::string("_") + kFamilies[i].name;
      char line[160];
      std::snprintf(line, sizeof line, "editor_first_open%s%s/lean_widgets", family.c_str(), platform.label);
      lines.insert(lines.begin(), line);
      lineRatios.insert(lineRatios.begin(), ratios.empty() ? 0 : bench::Median(ratios));
      ok = complete && ok;
    }
  }
  for (size_t i = 0; i < std::size(kFamilies); ++i) {
    std::printf("%s: editor_memory_mb = %.2f per editor (%d open, resident growth from the main window)\n",
                kFamilies[i].name, memory[i], kMemoryEditors);
    ok = memory[i] > 0 && ok;
  }
  // The standard family's offscreen line last.
  std::printf("goal: each <= %.1f\n", kGoal);
  for (size_t k = 0; k < lines.size(); ++k) {
    ok = sonvela::bench::PrintRatio(lines[k].c_str(), lineRatios[k], lineRatios[k] > 0 ? 1 : 0) && ok;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto app = sonvela::bench::OffscreenApplication(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--lean" && argc == 3) return RunLean(QString::fromLocal8Bit(argv[2]));
  if ((mode == "--open" || mode == "--memory") && argc == 4) {
    const Family* family = FamilyNamed(argv[2]);
    const auto port = static_cast<uint16_t>(std::atoi(argv[3]));
    if (family == nullptr || port == 0) return 2;
    return mode == "--open" ? RunOpen(*family, port) : RunMemory(*family, port);
  }
  const char* xDisplay = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--x-display=", 12) == 0) xDisplay = argv[i] + 12;
  }
  return Drive(xDisplay);
}
