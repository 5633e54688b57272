// What a person waits for between the double-click on a device's row in the device list and its
// painted editor, on the Qt backend, for a standard device and an 860R at a simulator over loopback
// TCP: the user's first open, each in a fresh process (the program started, its list shown and
// refreshed), so no earlier editor has warmed it. The double-click is Qt's own mouse event on the
// row; the wait ends once the shown editor has painted and the window system has taken its pixels.
// It runs on the offscreen platform and, given --x-display=:N, on the X server there too (the xcb
// platform), where a window is mapped, exposed and its pixels sent to the server as on a desktop.
// The floor is what the open cannot do without: the same request frames exchanged with the same
// simulator over a bare blocking socket, with the 50 ms pause between the two hellos, which come
// last; it is measured in the same process as the open. Goal: editor_open_wait/floor <= 1.3 for each
// family on each platform (the last line gives the worst).

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/link_windows/found_over_tcp.h"
#include "bare_socket.h"
#include "devsim.h"
#include "editor/editors_std.h"
#include "editor/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link_windows/frm_search_net.h"
#include "qt_bench.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"


namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 5;   // fresh processes per family; the median counts
constexpr int kFloorRuns = 5;   // bare runs per process; the median counts
constexpr int kHelloPauseMs = 50;
constexpr int kReplyWaitMs = 5000;
constexpr double kGoal = 1.3;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }


// The program with its main window shown and the device list refreshed, as after a TCP/IP search.
struct Program {
  explicit Program(const test::Simulators& sims) {
    app->Main().Show(ui::ShowMode::Modeless);
    bench::Painted(ui::QtBackend::WindowOf(app->Main()));
    test::FillFoundSlots(app->State(), sims);
    FrmSearchNet& list = app->DeviceList();
    list.Show();
    bench::Painted(ui::QtBackend::WindowOf(list));
    rt.FireNextTimer(rt.NextTimerDue());  // the one-shot refresh, without waiting for it
    bench::Settle();
  }
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
};

// The user's double-click on row 0, delivered to the list's top-level window.
void DoubleClickRow0(FrmSearchNet& list) {
  QWidget* w = ui::QtBackend::WidgetOf(list.DeviceGrid);
  const double rowPx = list.DeviceGrid.RowHeight(0) * w->logicalDpiY() / 1440.0;
  QWindow* window = w->window()->windowHandle();
  const QPoint at = w->mapTo(w->window(), QPoint(8, static_cast<int>(rowPx / 2)));
  QTest::mouseDClick(window, Qt::LeftButton, {}, at);
}

// The frames a bare client sends, each with the length of the reply it waits for.
struct Exchange {
  std::vector<uint8_t> request;
  size_t replyBytes;
};

// The bare floor in ms: the exchanges over a plain socket, the pause before the last (the second
// hello); negative on a failed exchange.
double TimeFloor(const std::vector<Exchange>& open, uint16_t port) {
  bench::BareSocket socket;
  if (!socket.Connect(test::FoundAddress(0).c_str(), port)) return -1;
  std::vector<uint8_t> reply;
  const auto start = Clock::now();
  for (size_t i = 0; i < open.size(); ++i) {
    if (i + 1 == open.size()) std::this_thread::sleep_for(std::chrono::milliseconds(kHelloPauseMs));
    reply.resize(open[i].replyBytes);
    if (!socket.Exchange(open[i].request, reply, kReplyWaitMs)) return -1;
  }
  return MsSince(start);
}

// One fresh process's first open of a device of `type`: prints "<open ms> <floor ms>".
int Child(int type, int argc, char** argv) {
  bench::UseOffscreenQuietly();
  ui::PrepareQtEnvironment();
  QApplication qapp(argc, argv);
  test::Simulators sims;
  if (!test::ListenOnOnePort(sims, {type})) {
    std::fprintf(stderr, "cannot start the simulator\n");
    return 1;
  }
  double openMs = 0;
  std::vector<std::vector<uint8_t>> frames;
  {
    Program p(sims);
    FrmSearchNet& list = p.app->DeviceList();
    sims[0]->ClearRequests();
    const auto start = Clock::now();
    DoubleClickRow0(list);
    ui::Form* editor = type == 3 ? static_cast<ui::Form*>(p.app->Editors860().Find(0))
                                 : static_cast<ui::Form*>(p.app->Editors().Find(0));
    if (editor == nullptr || !editor->Visible()) {
      std::fprintf(stderr, "the double-click opened no editor\n");
      return 1;
    }
    bench::Painted(ui::QtBackend::WindowOf(*editor));
    openMs = MsSince(start);
    frames = sims[0]->Requests();
    if (frames.size() < 3 || frames[frames.size() - 1][3] != 0 || frames[frames.size() - 2][3] != 0 ||
        !p.app->State().Slots[0].LinkState.EditorOpen) {
      std::fprintf(stderr, "the open did not end with two hellos and an open editor\n");
      return 1;
    }
    p.app->State().Slots[0].DevOffline = true;  // the editor closes without asking
  }
  // The same frames with the replies the device gives them (the open only reads).
  devsim::Device device(type);
  std::vector<Exchange> open;
  for (const auto& f : frames) open.push_back({f, device.Handle(f).size()});
  std::vector<double> floors;
  for (int r = 0; r < kFloorRuns; ++r) {
    const double ms = TimeFloor(open, transport::ProgramTcpSetting().devicePort);
    if (ms < 0) {
      std::fprintf(stderr, "a bare exchange failed\n");
      return 1;
    }
    floors.push_back(ms);
  }
  std::printf("%.3f %.3f %zu\n", openMs, bench::Median(floors), open.size());
  return 0;
}

// Runs this program as a child for `type`; false when it failed.
bool RunChild(int type, double& openMs, double& floorMs, size_t& exchanges) {
  const std::optional<QString> printed = bench::RunSelf({QStringLiteral("--open-child=%1").arg(type)});
  return printed && std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf %zu", &openMs, &floorMs, &exchanges) == 3;
}

}  // namespace

int main(int argc, char** argv) {
  const char* xDisplay = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--open-child=", 13) == 0) return Child(std::atoi(argv[i] + 13), argc, argv);
    if (std::strncmp(argv[i], "--x-display=", 12) == 0) xDisplay = argv[i] + 12;
  }
  QCoreApplication driver(argc, argv);  // runs the children
  struct Family {
    const char* name;
    const char* label;
    int type;
  };
  const Family families[] = {{"standard", "std", 0}, {"860R", "860r", 3}};
  struct Platform {
    const char* name;
    const char* label;  // in the ratio line's name
    const char* qpa;
  };
  std::vector<Platform> platforms = {{"offscreen", "", "offscreen"}};
  if (xDisplay != nullptr) platforms.push_back({"X", "x_", "xcb"});
  double worst = 0;
  std::vector<std::pair<std::string, double>> lines;
  for (const Platform& platform : platforms) {
    // The children inherit the platform (and the display).
    qputenv("QT_QPA_PLATFORM", platform.qpa);
    if (platform.qpa == std::string("xcb")) qputenv("DISPLAY", xDisplay);
    for (const Family& f : families) {
      std::vector<double> opens, floors;
      size_t exchanges = 0;
      for (int r = 0; r < kProcesses; ++r) {
        double openMs = 0, floorMs = 0;
        if (!RunChild(f.type, openMs, floorMs, exchanges)) {
          std::printf("editor_open_wait/floor = n/a\n");
          return 1;
        }
        std::printf("%s, %s: double-click to painted editor %.1f ms, floor %.1f ms (%zu exchanges)\n", platform.name,
                    f.name, openMs, floorMs, exchanges);
        opens.push_back(openMs);
        floors.push_back(floorMs);
      }
      const double ratio = bench::Median(opens) / bench::Median(floors);
      std::printf("%s, %s: median %.1f ms against %.1f ms\n", platform.name, f.name, bench::Median(opens),
                  bench::Median(floors));
      lines.emplace_back(std::string("editor_open_wait_") + platform.label + f.label + "/floor", ratio);
      worst = std::max(worst, ratio);
    }
  }
  std::printf("goal: each <= %.1f\n", kGoal);
  for (const auto& [label, ratio] : lines) std::printf("%s = %.2f\n", label.c_str(), ratio);
  std::printf("editor_open_wait/floor = %.2f\n", worst);
  return 0;
}
