// The standard editor window on the Qt backend (offscreen platform), opened as the program opens it:
// an MDI child of the loaded main window. Its first opening for a slot (the window and its rows
// built, the load with the whole-window refresh, the widgets, the first paint) with the device on
// line at a simulator, each time a slot not opened before; its re-opening, the window already
// built; and its closing. Beside them the same tree of bare Qt widgets, each the stock widget of
// its control's kind, at the same places, in one MDI child of the same main window, created, shown
// and painted the same way.
// The lines before last give the opening times, the re-opening's ratio and the resident memory one
// more open editor adds; the last line the ratio of the median first opening to the bare widgets.

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "qt_bench.h"
#include "ratio_reporter.h"
#include "shell/state.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

using bench::Painted;
using bench::Settle;

constexpr int16_t kSlot = 3;        // re-opened
constexpr int16_t kMemorySlot = 4;  // opened once, for the memory figure
constexpr const char* kDeviceAddress = "127.0.0.1";

std::unique_ptr<devsim::Simulator> g_sim;

// One control of the editor as a bare widget: where it is, in which container, what it shows.
struct Node {
  ui::ControlKind kind = ui::ControlKind::Label;
  int parent = -1;  // index of the container's node; -1 the client area
  QRect geometry;
  bool hidden = false;
  QString caption;
  QColor back;
};

struct Program {
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
  std::vector<int16_t> freshSlots;  // not opened yet
};
std::unique_ptr<Program> g_program;
std::vector<Node> g_tree;

QMdiArea* Area(Program& p) { return qobject_cast<QMdiArea*>(ui::QtBackend::ClientOf(p.app->Main())); }

// The slot as the device list leaves it (by default off-line, so that closing does not ask), then
// Show.
FrmNorvik& OpenEditor(Program& p, int16_t slot, bool offline = true) {
  Shared& s = p.app->State();
  s.DpiScale = 1.0;
  s.Slots[slot].DevType = 0;
  s.Slots[slot].DevOffline = offline;
  s.Slots[slot].ParamImageStd.Dsp = s.Slots[slot].ProgImageStd[0].Dsp;
  FrmNorvik& f = EditFormStd(s, slot);
  f.Show();
  s.OpenEditors = static_cast<int16_t>(s.OpenEditors + 1);
  s.Slots[slot].LinkState.EditorOpen = true;
  Painted(ui::QtBackend::WindowOf(f));
  return f;
}

void CloseEditor(FrmNorvik& f) {
  f.Unload();
  Settle();
}

// The editor's controls that have a widget, as nodes in the order they were made.
std::vector<Node> TreeOf(const FrmNorvik& f) {
  QWidget* client = ui::QtBackend::ClientOf(f);
  std::map<const QWidget*, int> index;
  std::vector<Node> tree;
  for (const ui::Control* c : f.Controls()) {
    QWidget* w = ui::QtBackend::WidgetOf(*c);
    if (w == nullptr) continue;
    Node n;
    for (QWidget* up = w->parentWidget(); up != nullptr && up != client; up = up->parentWidget()) {
      if (auto it = index.find(up); it != index.end()) {
        n.parent = it->second;
        break;
      }
    }
    n.kind = c->Kind();
    n.geometry = w->geometry();
    n.hidden = w->isHidden();
    n.caption = QString::fromStdString(c->Caption());
    n.back = w->palette().color(QPalette::Window);
    index[w] = static_cast<int>(tree.size());
    tree.push_back(n);
  }
  return tree;
}

// The stock Qt widget of a control's kind.
QWidget* BareWidget(const Node& n, QWidget* parent) {
  using K = ui::ControlKind;
  switch (n.kind) {
    case K::Label: return new QLabel(n.caption, parent);
    case K::Frame: {
      auto* f = new QFrame(parent);
      f->setFrameShape(QFrame::Box);
      return f;
    }
    case K::Shape:
    case K::Line: {
      auto* f = new QFrame(parent);
      f->setFrameShape(n.kind == K::Line ? QFrame::HLine : QFrame::Box);
      return f;
    }
    case K::CheckBox: return new QCheckBox(n.caption, parent);
    case K::OptionButton: return new QRadioButton(n.caption, parent);
    case K::ComboBox: return new QComboBox(parent);
    case K::ListBox: return new QListWidget(parent);
    case K::TextBox: return new QLineEdit(n.caption, parent);
    case K::CommandButton: return new QPushButton(n.caption, parent);
    case K::Slider: return new QSlider(Qt::Vertical, parent);
    case K::UpDown: return new QSpinBox(parent);
    case K::ProgressBar: return new QProgressBar(parent);
    case K::Grid: return new QTableWidget(parent);
    default: {  // pictures and picture boxes: a filled area
      auto* w = new QWidget(parent);
      w->setAutoFillBackground(true);
      w->setPalette(QPalette(n.back));
      return w;
    }
  }
}

// The bare widgets of the editor's tree in one MDI child of the main window's area.
QMdiSubWindow* OpenBare(Program& p) {
  auto* root = new QWidget;
  root->setFixedSize(kEditorClientWPx, kEditorClientHPx);
  root->setAutoFillBackground(true);
  root->setPalette(QPalette(QColor(0x40, 0x40, 0x40)));
  std::vector<QWidget*> made;
  made.reserve(g_tree.size());
  for (const Node& n : g_tree) {
    QWidget* parent = n.parent < 0 ? root : made[static_cast<size_t>(n.parent)];
    QWidget* w = BareWidget(n, parent);
    w->setGeometry(n.geometry);
    w->setHidden(n.hidden);
    made.push_back(w);
  }
  QMdiSubWindow* sub = Area(p)->addSubWindow(root);
  sub->show();
  Painted(sub);
  return sub;
}

void CloseBare(QMdiSubWindow* sub) {
  delete sub;
  Settle();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The program with its main window shown, the re-opened slot's window built once, and every other
// slot free for a first opening.
std::unique_ptr<Program> MakeProgram() {
  auto p = std::make_unique<Program>();
  p->app->Main().Show(ui::ShowMode::Modeless);
  Painted(ui::QtBackend::WindowOf(p->app->Main()));
  CloseEditor(OpenEditor(*p, kSlot));
  for (int16_t slot = kSlots - 1; slot >= 0; --slot) {
    if (slot != kSlot && slot != kMemorySlot) p->freshSlots.push_back(slot);
  }
  return p;
}

// A slot whose editor was never opened, on line at the simulator; a fresh program when every slot
// has had its first opening.
int16_t ConnectedFreshSlot() {
  if (g_program->freshSlots.empty()) {
    g_program.reset();
    g_program = MakeProgram();
  }
  const int16_t slot = g_program->freshSlots.back();
  g_program->freshSlots.pop_back();
  Shared& s = g_program->app->State();
  s.LinkMode = 1;
  s.LinkEnabled = true;
  s.Slots[slot].LinkState.Connected = true;
  s.Slots[slot].LinkState.IpAddress = kDeviceAddress;
  if (!s.TcpLink || s.TcpLink->TcpConnect(slot, kDeviceAddress, g_sim->Port(), 5000) != 0) return -1;
  return slot;
}

// The first opening: the window of a slot opened for the first time, its device on line.
void MeasureFirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const int16_t slot = ConnectedFreshSlot();
    state.ResumeTiming();
    if (slot < 0) {
      state.SkipWithError("cannot connect to the simulator");
      break;
    }
    const auto start = Clock::now();
    FrmNorvik& f = OpenEditor(*g_program, slot, false);
    const auto shown = Clock::now();
    const QWidget* window = ui::QtBackend::WindowOf(f);
    const bool opened = f.Loaded() && window != nullptr && window->isVisible();
    g_program->app->State().Slots[slot].DevOffline = true;  // so that closing does not ask
    CloseEditor(f);
    state.SetIterationTime(Seconds(shown - start));
    if (!opened) {
      state.SkipWithError("the editor did not open");
      break;
    }
  }
}

void MeasureOpen(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    FrmNorvik& f = OpenEditor(*g_program, kSlot);
    const auto shown = Clock::now();
    CloseEditor(f);
    state.SetIterationTime(Seconds(shown - start));
  }
}

void MeasureClose(benchmark::State& state) {
  for (auto _ : state) {
    FrmNorvik& f = OpenEditor(*g_program, kSlot);
    const auto start = Clock::now();
    CloseEditor(f);
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
}

void MeasureBareOpen(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    QMdiSubWindow* sub = OpenBare(*g_program);
    const auto shown = Clock::now();
    CloseBare(sub);
    state.SetIterationTime(Seconds(shown - start));
  }
}

void MeasureBareClose(benchmark::State& state) {
  for (auto _ : state) {
    QMdiSubWindow* sub = OpenBare(*g_program);
    const auto start = Clock::now();
    CloseBare(sub);
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What one more open editor adds: a slot's first window (its controls and its widgets), measured
// with the freed heap handed back first so that reused memory does not hide it.
double EditorMemoryMb(Program& p) {
  malloc_trim(0);
  const double before = ResidentMb();
  FrmNorvik& f = OpenEditor(p, kMemorySlot);
  const double open = ResidentMb();
  CloseEditor(f);
  return open - before;
}

}  // namespace

int main(int argc, char** argv) {
  sonvela::bench::UseOffscreenQuietly();
  sonvela::ui::PrepareQtEnvironment();
  QApplication qapp(argc, argv);
  sonvela::bench::InitializeInterleaved(argc, argv);

  g_sim = std::make_unique<devsim::Simulator>(0);
  if (!g_sim->ListenTcp(kDeviceAddress, 0)) {
    std::fprintf(stderr, "cannot start the simulator\n");
    return 1;
  }
  // The first program warms fonts and styles; its editor's widget tree is the model of the bare one.
  g_program = MakeProgram();
  {
    FrmNorvik& model = OpenEditor(*g_program, kSlot);
    g_tree = TreeOf(model);
    CloseEditor(model);
  }
  CloseBare(OpenBare(*g_program));
  const double memoryMb = EditorMemoryMb(*g_program);

  using benchmark::RegisterBenchmark;
  using benchmark::internal::Benchmark;
  auto passes = [](Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(9);
  };
  passes(RegisterBenchmark("editor_first_open", MeasureFirstOpen));
  passes(RegisterBenchmark("editor_open", MeasureOpen));
  passes(RegisterBenchmark("editor_close", MeasureClose));
  passes(RegisterBenchmark("bare_widgets", MeasureBareOpen));
  passes(RegisterBenchmark("bare_close", MeasureBareClose));

  sonvela::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_program.reset();
  g_sim.reset();

  std::printf("widgets = %zu\n", g_tree.size());
  std::printf("editor_first_open_ms = %.2f, editor_open_ms = %.2f, editor_memory_mb = %.2f\n",
              reporter.Median("editor_first_open"), reporter.Median("editor_open"), memoryMb);
  const bool reopen = sonvela::bench::PrintRatio("editor_open/bare_widgets", reporter.Median("editor_open"),
                                                 reporter.Median("bare_widgets"));
  const bool first = sonvela::bench::PrintRatio("editor_first_open/bare_widgets",
                                                reporter.Median("editor_first_open"), reporter.Median("bare_widgets"));
  return reopen && first ? 0 : 1;
}
