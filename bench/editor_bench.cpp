// The standard editor window on the Qt backend (offscreen platform), opened as the program opens it:
// an MDI child of the loaded main window. Opening (the load with the whole-window refresh, the
// widgets, the first paint) and closing it, beside the same tree of bare Qt widgets (a QLabel for
// each control with a caption, a filled QWidget for every other) at the same places, in one MDI
// child of the same main window, shown and painted the same way.
// The line before last gives the opening time and the resident memory one more open editor adds;
// the last line the ratio of the median opening times, editor over bare widgets.

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "ratio_reporter.h"
#include "shell/app.h"
#include "shell/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int16_t kSlot = 3;
constexpr int16_t kMemorySlot = 4;  // opened once, for the memory figure

// One control of the editor as a bare widget: where it is, in which container, what it shows.
struct Node {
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
  std::vector<Node> tree;
};
std::unique_ptr<Program> g_program;

// Lets Qt deliver what is pending: window system events (exposure), posted update requests (the
// painting itself) and deferred deletions.
void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Until the top-level window shows the new child: exposed, then painted.
void Painted(QWidget* child) {
  const QWindow* window = child->window()->windowHandle();
  for (int i = 0; i < 1000 && !(window != nullptr && window->isExposed()); ++i) {
    QCoreApplication::processEvents();
  }
  Settle();
}

QMdiArea* Area(Program& p) { return qobject_cast<QMdiArea*>(ui::QtBackend::ClientOf(p.app->Main())); }

// The slot as the device list leaves it (off-line, so that closing does not ask), then Show.
FrmNorvik& OpenEditor(Program& p, int16_t slot) {
  Shared& s = p.app->State();
  s.DpiScale = 1.0;
  s.DevType[slot] = 0;
  s.DevOffline[slot] = kTrue;
  s.ParamImageStd[slot].Dsp = s.ProgImageStd[slot][0].Dsp;
  s.OpeningDevice = slot;
  FrmNorvik& f = EditFormStd(s, slot);
  f.Show();
  s.OpenEditors = static_cast<int16_t>(s.OpenEditors + 1);
  s.LinkState[slot].EditorOpen = kTrue;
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
    n.geometry = w->geometry();
    n.hidden = w->isHidden();
    n.caption = QString::fromStdString(c->Caption());
    n.back = w->palette().color(QPalette::Window);
    index[w] = static_cast<int>(tree.size());
    tree.push_back(n);
  }
  return tree;
}

// The bare widgets of `tree` in one MDI child of the main window's area.
QMdiSubWindow* OpenBare(Program& p) {
  auto* root = new QWidget;
  root->setFixedSize(kEditorClientWPx, kEditorClientHPx);
  root->setAutoFillBackground(true);
  root->setPalette(QPalette(QColor(0x40, 0x40, 0x40)));
  std::vector<QWidget*> made;
  made.reserve(p.tree.size());
  for (const Node& n : p.tree) {
    QWidget* parent = n.parent < 0 ? root : made[static_cast<size_t>(n.parent)];
    QWidget* w = nullptr;
    if (n.caption.isEmpty()) {
      w = new QWidget(parent);
      w->setAutoFillBackground(true);
      w->setPalette(QPalette(n.back));
    } else {
      w = new QLabel(n.caption, parent);
    }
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

// The offscreen platform warns on every raise and size hint of a window; Qt's other messages
// still go out.
QtMessageHandler g_qtHandler = nullptr;
void WithoutPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("does not support raise()")) ||
      text.contains(QLatin1String("does not support propagateSizeHints()")))
    return;
  g_qtHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_qtHandler = qInstallMessageHandler(WithoutPlatformWarnings);
  sonvela::ui::PrepareQtEnvironment();
  QApplication qapp(argc, argv);
  sonvela::bench::InitializeInterleaved(argc, argv);

  g_program = std::make_unique<Program>();
  Program& p = *g_program;
  p.app->Main().Show(sonvela::ui::ShowMode::Modeless);
  Painted(sonvela::ui::QtBackend::WindowOf(p.app->Main()));
  // A first opening builds the window and warms fonts and styles; its widget tree is the model of
  // the bare one.
  FrmNorvik& first = OpenEditor(p, kSlot);
  p.tree = TreeOf(first);
  CloseEditor(first);
  CloseBare(OpenBare(p));
  const double memoryMb = EditorMemoryMb(p);

  using benchmark::RegisterBenchmark;
  using benchmark::internal::Benchmark;
  auto passes = [](Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(9);
  };
  passes(RegisterBenchmark("editor_open", MeasureOpen));
  passes(RegisterBenchmark("editor_close", MeasureClose));
  passes(RegisterBenchmark("bare_widgets", MeasureBareOpen));
  passes(RegisterBenchmark("bare_close", MeasureBareClose));

  sonvela::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const size_t widgets = p.tree.size();
  g_program.reset();

  std::printf("widgets = %zu\n", widgets);
  std::printf("editor_open_ms = %.2f, editor_memory_mb = %.2f\n", reporter.Median("editor_open"),
              memoryMb);
  const bool ratio = sonvela::bench::PrintRatio("editor_open/bare_widgets", reporter.Median("editor_open"),
                                                reporter.Median("bare_widgets"));
  return ratio ? 0 : 1;
}
