// The program's start-up as a person waits for it, on the Qt backend (offscreen): from the process's
// start to the splash painted, then through the splash's real pause to the main window painted.
// Each run is a fresh process (this program started again with --program-child), timed from the
// moment its parent starts it (the monotonic clock is the machine's, so the child reads the time
// against the parent's). The child runs what the program's entry runs (src/app/main.cpp: the Qt
// environment, the QApplication and backend, the runtime, the splash window with its start-up
// checks), then its event loop until the splash's timer has shown the main window, and waits for
// that window painted.
//
// The floor is a plain Qt program (bench/floor/startup_floor.cpp): a window of the splash's size
// painting a picture like the splash's, a precise timer of the same 2000 ms started as it is shown,
// then a main window of the same size with a menu bar. Both are timed the same way, in wall time,
// with their own runtime directory (for the program's single-instance lock); a run of the program
// and one of the floor make a pair, the first pair not counted, and each goal is the median of the
// pairs' own ratios.
//
// On a virtual machine the processors do not all run at one speed: one whose host core is shared
// with a busy neighbour takes about 1.45 times as long over the same start-up, and which ones are
// slow changes from one second to the next. So every run here is kept on the processor this
// benchmark runs on as the runs begin, and the two of a pair run within moments of each other.
//
// Goals, each <= 1.5:
//   startup_splash/floor  the process's start to the splash painted;
//   startup/floor         the process's start to the main window painted, less the 2000 ms the
//                         splash is to stay, on both sides: what a person waits beyond that pause.
// A pause longer than 2000 ms, or a 1.5x slowdown of the program's own work before or after it,
// takes a line past 1.5 x its value.

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "qt_bench.h"
#include "shell_windows/app.h"
#include "shell_windows/frm_splash.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;

constexpr int kRuns = 15;  // counted fresh processes per side; the median counts
constexpr double kGoal = 1.5;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double MsSince(long long startNs) { return static_cast<double>(NowNs() - startNs) / 1e6; }

// A fresh process started at `startNs`: the program's start-up through the splash's pause to its
// main window painted; prints "<ms to the splash painted> <ms to the main window painted> <width>
// <height>".
int ProgramChild(long long startNs, int argc, char** argv) {
  bench::UseOffscreenQuietly();
  ui::PrepareQtEnvironment();
  ui::QtProgram program(argc, argv);
  ui::Runtime rt(program.Backend());
  const std::unique_ptr<App> app = StartProgram(rt);
  if (rt.Ended() || !app->Splash().SplashTimer.Enabled()) {
    std::fprintf(stderr, "the start-up ended before its pause\n");
    return 1;
  }
  QWidget* splash = ui::QtBackend::WindowOf(app->Splash());
  if (splash == nullptr || !splash->isVisible()) {
    std::fprintf(stderr, "the start-up showed no splash\n");
    return 1;
  }
  bench::Painted(splash);
  const double splashMs = MsSince(startNs);
  // The program's own loop through the pause, as its entry runs it, until the timer has shown the
  // main window.
  QDeadlineTimer deadline(kSplashTimerMs + 10000);
  QTimer wake;  // lest the loop sleep past the deadline
  wake.start(50);
  while (!app->Main().Visible() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  wake.stop();
  QWidget* main = ui::QtBackend::WindowOf(app->Main());
  if (main == nullptr || !app->Main().Visible()) {
    std::fprintf(stderr, "the pause showed no main window\n");
    return 1;
  }
  bench::Painted(main);
  std::printf("%.3f %.3f %d %d\n", splashMs, MsSince(startNs), main->width(), main->height());
  std::fflush(stdout);
  return 0;
}

// One run's milliseconds from the process's start to the splash painted and to the main window
// painted.
struct Start {
  double splash = 0;
  double main = 0;
  // Beyond the pause the splash is to stay.
  double Beyond() const { return main - kSplashTimerMs; }
};

// The floor's program of `width` x `height`, started now.
std::optional<Start> RunFloor(const QString& path, int width, int height) {
  const QStringList args{QString::number(NowNs()), QString::number(width), QString::number(height),
                         QString::number(kSplashTimerMs)};
  const std::optional<QString> printed = bench::RunProgram(path, args);
  Start s;
  if (!printed || std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf", &s.splash, &s.main) != 2) {
    return std::nullopt;
  }
  return s;
}

// The program started now, and the size of its main window.
std::optional<Start> RunProgramChild(int& width, int& height) {
  const QStringList args{QStringLiteral("--program-child"), QString::number(NowNs())};
  const std::optional<QString> printed = bench::RunSelf(args);
  Start s;
  if (!printed ||
      std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf %d %d", &s.splash, &s.main, &width, &height) != 4) {
    return std::nullopt;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--program-child") == 0) return ProgramChild(std::atoll(argv[2]), argc, argv);
  QCoreApplication driver(argc, argv);  // runs the children
  QTemporaryDir runtimeDir;
  if (!runtimeDir.isValid() || !QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                                            QFile::ExeOwner)) {
    std::printf("startup/floor = n/a\n");
    return 1;
  }
  // The children inherit these: the platform, and a runtime directory of their own. The offscreen
  // platform gets a 1280 x 1024 screen at 96 dpi, as a person's desktop: on its own 800 x 600 one
  // the start-up warns that an editor would not fit and waits for the warning to be read.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    const QString config = runtimeDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, "height": 1024, )"
                   R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0) {
      std::printf("startup/floor = n/a\n");
      return 1;
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  }
  qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
  const QString floor = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_floor");
  const bench::OnOneProcessor pinned;
  pinned.Print("every run");
  int width = 0, height = 0;
  std::vector<double> splash, splashFloor, beyond, beyondFloor, splashRatios, ratios;
  for (int r = 0; r <= kRuns; ++r) {
    const std::optional<Start> p = RunProgramChild(width, height);
    const std::optional<Start> f = p ? RunFloor(floor, width, height) : std::nullopt;
    if (!p || !f || p->splash <= 0 || f->splash <= 0 || p->Beyond() <= 0 || f->Beyond() <= 0) {
      std::printf("startup/floor = n/a\n");
      return 1;
    }
    std::printf("%s: splash painted after %.1f ms, main window (%d x %d) %.1f ms; plain program %.1f and %.1f ms; "
                "ratios %.2f and %.2f beyond the pause\n",
                r == 0 ? "not counted" : "run", p->splash, width, height, p->main, f->splash, f->main,
                p->splash / f->splash, p->Beyond() / f->Beyond());
    if (r == 0) continue;
    splash.push_back(p->splash);
    splashFloor.push_back(f->splash);
    beyond.push_back(p->Beyond());
    beyondFloor.push_back(f->Beyond());
    splashRatios.push_back(p->splash / f->splash);
    ratios.push_back(p->Beyond() / f->Beyond());
  }
  bench::PrintSpread("startup, splash painted", splash);
  bench::PrintSpread("floor, splash painted", splashFloor);
  bench::PrintSpread("startup, main window painted beyond the pause", beyond);
  bench::PrintSpread("floor, main window painted beyond the pause", beyondFloor);
  bench::PrintSpread("startup_splash/floor of a pair", splashRatios, 2, "");
  bench::PrintSpread("startup/floor of a pair", ratios, 2, "");
  std::printf("startup/floor of the whole wait, the pause included = %.2f (not a goal)\n",
              (bench::Median(beyond) + kSplashTimerMs) / (bench::Median(beyondFloor) + kSplashTimerMs));
  std::printf("goal: each <= %.1f\n", kGoal);
  std::printf("startup_splash/floor = %.2f\n", bench::Median(splashRatios));
  std::printf("startup/floor = %.2f\n", bench::Median(ratios));
  return 0;
}
