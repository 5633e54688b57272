// The program's start-up as a person waits for it, on the Qt backend (offscreen): from the process's
// start to the main window painted. Each run is a fresh process (this program started again with
// --program-child), timed from the moment its parent starts it (the monotonic clock is the machine's,
// so the child reads the time against the parent's) to the main window painted. The child runs what
// the program's entry runs (src/app/main.cpp: the Qt environment, the QApplication and backend, the
// runtime, the splash window with its start-up checks) and then fires the splash's pause at once
// instead of waiting its two seconds; the splash paints within that pause, so it is not counted.
//
// The floor is a plain Qt program (bench/floor/startup_floor.cpp) showing a main window of the same
// size with a menu bar, started and timed the same way. Both run with their own runtime directory
// (for the program's single-instance lock) and interleave; the first run of each is not counted.
//
// Goal: startup/floor <= 1.5 (the last line). A 1.5x slowdown of the program's own start-up takes the
// ratio past 1.5 x its value.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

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

// A fresh process started at `startNs`: the program's start-up up to its main window painted;
// prints "<ms since start> <width> <height>".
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
  rt.FireNextTimer(rt.NextTimerDue());  // the splash's pause, without waiting for it
  QWidget* main = ui::QtBackend::WindowOf(app->Main());
  if (main == nullptr || !app->Main().Visible()) {
    std::fprintf(stderr, "the pause showed no main window\n");
    return 1;
  }
  bench::Painted(main);
  const double ms = static_cast<double>(NowNs() - startNs) / 1e6;
  std::printf("%.3f %d %d\n", ms, main->width(), main->height());
  std::fflush(stdout);
  return 0;
}

// The floor's program of `width` x `height`, started now: its milliseconds to the painted window.
std::optional<double> RunFloor(const QString& path, int width, int height) {
  const QStringList args{QString::number(NowNs()), QString::number(width), QString::number(height)};
  const std::optional<QString> printed = bench::RunProgram(path, args);
  double ms = 0;
  if (!printed || std::sscanf(printed->toLocal8Bit().constData(), "%lf", &ms) != 1) return std::nullopt;
  return ms;
}

// The program started now: its milliseconds to the painted main window, and that window's size.
std::optional<double> RunProgramChild(int& width, int& height) {
  const QStringList args{QStringLiteral("--program-child"), QString::number(NowNs())};
  const std::optional<QString> printed = bench::RunSelf(args);
  double ms = 0;
  if (!printed || std::sscanf(printed->toLocal8Bit().constData(), "%lf %d %d", &ms, &width, &height) != 3) {
    return std::nullopt;
  }
  return ms;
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
  int width = 0, height = 0;
  std::vector<double> programMs, floorMs;
  for (int r = 0; r <= kRuns; ++r) {
    const std::optional<double> p = RunProgramChild(width, height);
    const std::optional<double> f = p ? RunFloor(floor, width, height) : std::nullopt;
    if (!p || !f) {
      std::printf("startup/floor = n/a\n");
      return 1;
    }
    std::printf("%s: start-up to the painted main window %.1f ms (%d x %d), plain program %.1f ms\n",
                r == 0 ? "not counted" : "run", *p, width, height, *f);
    if (r == 0) continue;
    programMs.push_back(*p);
    floorMs.push_back(*f);
  }
  const auto [pLow, pHigh] = std::minmax_element(programMs.begin(), programMs.end());
  const auto [fLow, fHigh] = std::minmax_element(floorMs.begin(), floorMs.end());
  std::printf("startup: median %.1f ms (%.1f .. %.1f) against floor %.1f ms (%.1f .. %.1f)\n",
              bench::Median(programMs), *pLow, *pHigh, bench::Median(floorMs), *fLow, *fHigh);
  std::printf("goal: <= %.1f\n", kGoal);
  std::printf("startup/floor = %.2f\n", bench::Median(programMs) / bench::Median(floorMs));
  return 0;
}
