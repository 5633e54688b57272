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
// (for the program's single-instance lock) and interleave, a run of the program and one of the floor
// making a pair; the first pair is not counted.
//
// Each process also tells how long its main thread stood ready to run while the machine gave the
// processor to others (the kernel's scheduler statistics). On a busy machine that wait is most of a
// run's time and differs from run to run by several times the work itself, so the goal counts each
// run's time without it: its own work, and any wait of its own (a sleep, a file, a time-out), stay
// counted. On a quiet machine the two agree; both are printed.
//
// On a virtual machine the processors do not all run at one speed: one whose host core is shared
// with a busy neighbour takes about 1.45 times as long over the same start-up, and which ones are
// slow changes from one second to the next. A started process mostly runs where its parent ran, so
// a whole run of this benchmark got one speed or the other, and a program and a floor that ran on
// processors of different speeds made the ratio swing from 1.07 to 1.60. So every run here is kept
// on the processor this benchmark runs on as the runs begin, and the goal is the median of the
// pairs' own ratios: the two of a pair run within a few tens of milliseconds of each other on the
// same processor, each after a run of the other.
//
// Goal: startup/floor <= 1.5 (the last line). A 1.5x slowdown of the program's whole start-up takes
// the ratio to 1.5 x its value; of what it runs from its main on (the toolkit's set-up, the backend,
// the windows and their painting: about half of its time), to about 1.3 x.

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
// prints "<ms since start> <ms of them waiting for a processor> <width> <height>".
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
  std::printf("%.3f %.3f %d %d\n", ms, bench::RunQueueWaitMs(), main->width(), main->height());
  std::fflush(stdout);
  return 0;
}

// One run's milliseconds to the painted window: all of them, and those the process was not kept
// waiting for a processor.
struct Start {
  double wall = 0;
  double own = 0;
};

// The floor's program of `width` x `height`, started now.
std::optional<Start> RunFloor(const QString& path, int width, int height) {
  const QStringList args{QString::number(NowNs()), QString::number(width), QString::number(height)};
  const std::optional<QString> printed = bench::RunProgram(path, args);
  double ms = 0, waited = 0;
  if (!printed || std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf", &ms, &waited) != 2) return std::nullopt;
  return Start{ms, ms - waited};
}

// The program started now, and the size of its main window.
std::optional<Start> RunProgramChild(int& width, int& height) {
  const QStringList args{QStringLiteral("--program-child"), QString::number(NowNs())};
  const std::optional<QString> printed = bench::RunSelf(args);
  double ms = 0, waited = 0;
  if (!printed ||
      std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf %d %d", &ms, &waited, &width, &height) != 4) {
    return std::nullopt;
  }
  return Start{ms, ms - waited};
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
  std::vector<double> programWall, floorWall, programOwn, floorOwn, ratios;
  for (int r = 0; r <= kRuns; ++r) {
    const std::optional<Start> p = RunProgramChild(width, height);
    const std::optional<Start> f = p ? RunFloor(floor, width, height) : std::nullopt;
    if (!p || !f || p->own <= 0 || f->own <= 0) {
      std::printf("startup/floor = n/a\n");
      return 1;
    }
    std::printf("%s: start-up to the painted main window %.1f ms, %.1f not waiting (%d x %d); plain program "
                "%.1f ms, %.1f not waiting; ratio %.2f\n",
                r == 0 ? "not counted" : "run", p->wall, p->own, width, height, f->wall, f->own, p->own / f->own);
    if (r == 0) continue;
    programWall.push_back(p->wall);
    floorWall.push_back(f->wall);
    programOwn.push_back(p->own);
    floorOwn.push_back(f->own);
    ratios.push_back(p->own / f->own);
  }
  bench::PrintSpread("startup, all", programWall);
  bench::PrintSpread("floor, all", floorWall);
  bench::PrintSpread("startup, not waiting", programOwn);
  bench::PrintSpread("floor, not waiting", floorOwn);
  bench::PrintSpread("startup/floor of a pair, not waiting", ratios, 2, "");
  std::printf("startup/floor of all the time = %.2f (not the goal's)\n", bench::Median(programWall) / bench::Median(floorWall));
  std::printf("goal: <= %.1f\n", kGoal);
  std::printf("startup/floor = %.2f\n", bench::Median(ratios));
  return 0;
}
