// The pieces an editor window is built ahead in, in the program's idle time: the first window a
// process builds, where it meets every cost a process pays once (fonts, style, the widgets' first
// paint), and a second one after it. Each build runs in a fresh process (this program started
// again with --pieces) whose main window has just been shown and painted, on the Qt backend, for a
// standard device and for an 860R; nine processes a family. The pieces are taken as the idle time
// takes them: each one a call with the deadline an idle slice gives it, the event loop's pending
// work delivered between two.
//
// Given --x-display=:N, the processes run once more on that X server (the xcb platform).
//
// A piece's time is the program's: its wall time less what the main thread waited for the processor
// while another program held it. The processes run on one processor, so the program's own other
// threads (the raster pool, the toolkit's) run in the main thread's waits too; their run time in
// the piece stays counted. On a machine loaded by builds, wall times read 1.5-2.4 times the slice
// with nothing changed in the program.
//
// Lines before the last: per family and platform, the longest piece of each process (first window,
// second, and the first one's drop, which the second's preparation does in a piece of its own),
// and the median of the pieces. The last line: the longest of the medians over the processes of
// their longest piece, over the idle slice (8 ms). A piece runs over its deadline by at most the
// step under way when it comes, so the goal leaves room for one step.
// Goal: ahead_longest_piece/idle_slice <= 1.5.

#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "link_windows/editors_ahead.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "ratio_reporter.h"
#include "shell/state.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 9;
constexpr double kGoal = 1.5;

struct Family {
  const char* name;
  int16_t devType;
};
constexpr Family kFamilies[] = {{"std", 0}, {"860r", 3}};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const Family* FamilyNamed(const char* name) {
  for (const Family& f : kFamilies)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

// Where the process's threads stand, from the scheduler's counts: each thread's run time, and how
// long the main thread has waited for the processor while runnable, in ns.
struct Scheduled {
  std::map<std::string, int64_t> runNs;
  int64_t mainWaitNs = 0;
};

Scheduled NowScheduled() {
  Scheduled now;
  const std::string main = std::to_string(getpid());
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return now;
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + e->d_name + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) continue;  // ended meanwhile
    long long run = 0, wait = 0;
    if (std::fscanf(f, "%lld %lld", &run, &wait) == 2) {
      now.runNs[e->d_name] = run;
      if (e->d_name == main) now.mainWaitNs = wait;
    }
    std::fclose(f);
  }
  closedir(tasks);
  return now;
}

// A piece timed as the program's: started, then ended, in ms (see the top of this file).
class PieceClock {
 public:
  PieceClock() : at_(NowScheduled()), start_(Clock::now()) {}
  double Taken() const {
    const auto wall = Clock::now() - start_;
    const Scheduled end = NowScheduled();
    const std::string main = std::to_string(getpid());
    int64_t ownOthersNs = 0;
    for (const auto& [tid, run] : end.runNs) {
      if (tid == main) continue;
      const auto before = at_.runNs.find(tid);
      ownOthersNs += run - (before != at_.runNs.end() ? before->second : 0);
    }
    const int64_t foreignNs = std::max<int64_t>(0, end.mainWaitNs - at_.mainWaitNs - ownOthersNs);
    return std::max(0.0, Ms(wall) - static_cast<double>(foreignNs) / 1e6);
  }

 private:
  Scheduled at_;
  Clock::time_point start_;
};

// The pieces of one window's build ahead, in ms; the first is the window's making (its controls,
// not yet any window-system part), which the idle piece that chooses it runs.
std::vector<double> BuildInPieces(ui::Runtime& rt, Shared& s, SlotId slot) {
  std::vector<double> pieces;
  const PieceClock making;
  EditorForm* editor = EditorOf(s, slot);
  pieces.push_back(making.Taken());
  if (editor == nullptr) return {};
  for (;;) {
    bench::Settle();
    const PieceClock piece;
    const bool done = editor->BuildAheadUntil(rt.NowUs() + ui::Runtime::kIdleSliceUs);
    pieces.push_back(piece.Taken());
    if (done || !editor->BuildingAhead()) break;
  }
  return editor->BuiltAhead() ? pieces : std::vector<double>{};
}

// --pieces <family>: the pieces of the first window and of a second, on one line each.
int RunPieces(const Family& family) {
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  App app{rt};
  app.Main().Show(ui::ShowMode::Modeless);
  bench::Painted(ui::QtBackend::WindowOf(app.Main()));
  Shared& s = app.State();
  s.DpiScale = 1.0;
  for (const SlotId slot : {*SlotId::Of(0), *SlotId::Of(1)}) {
    s.Slot(slot).DevType = family.devType;
    s.Slot(slot).DevOffline = false;
    const std::vector<double> pieces = BuildInPieces(rt, s, slot);
    if (pieces.empty()) return 3;
    for (const double p : pieces) std::printf("%.3f ", p);
    std::printf("\n");
  }
  // The first window dropped, as the second takes its family's place: a piece of its own.
  bench::Settle();
  const PieceClock drop;
  EditorsOf(s, *SlotId::Of(0))->DiscardEditor(*SlotId::Of(0));
  std::printf("%.3f\n", drop.Taken());
  return 0;
}

std::vector<double> Parse(const QString& line) {
  std::vector<double> v;
  for (const QString& part : line.split(' ', Qt::SkipEmptyParts)) v.push_back(part.toDouble());
  return v;
}

int Drive(const char* xDisplay) {
  struct Platform {
    const char* name;
    const char* qpa;
  };
  std::vector<Platform> platforms = {{"offscreen", nullptr}};
  if (xDisplay != nullptr) platforms.push_back({"X", "xcb"});
  const bench::OnOneProcessor pinned;
  pinned.Print("every build");
  bool ok = true;
  double longest = 0;
  for (const Platform& platform : platforms) {
    if (platform.qpa != nullptr) {
      qputenv("QT_QPA_PLATFORM", platform.qpa);
      qputenv("DISPLAY", xDisplay);
    }
    for (const Family& family : kFamilies) {
      // Per window (first, second, the first's drop): each process's longest piece, and every piece.
      std::vector<double> longestOf[3], all[3];
      int count[3] = {0, 0, 0};
      for (int run = 0; run < kProcesses; ++run) {
        const std::optional<QString> printed = bench::RunSelf({"--pieces", family.name});
        const QStringList lines = printed ? printed->split('\n', Qt::SkipEmptyParts) : QStringList();
        if (lines.size() != 3) {
          ok = false;
          continue;
        }
        for (int w = 0; w < 3; ++w) {
          const std::vector<double> pieces = Parse(lines[w]);
          longestOf[w].push_back(*std::max_element(pieces.begin(), pieces.end()));
          all[w].insert(all[w].end(), pieces.begin(), pieces.end());
          count[w] += static_cast<int>(pieces.size());
        }
      }
      for (int w = 0; w < 3; ++w) {
        if (longestOf[w].empty()) continue;
        QStringList each;
        for (const double x : longestOf[w]) each << QString::number(x, 'f', 1);
        const char* what[] = {"first window", "second window", "first window's drop"};
        std::printf("%s, %s, %s: longest_piece_ms = %s; pieces = %.1f, median %.2f ms\n", platform.name,
                    family.name, what[w], qPrintable(each.join(' ')),
                    static_cast<double>(count[w]) / static_cast<double>(longestOf[w].size()), bench::Median(all[w]));
        // A process's longest piece, its median over the processes: a slow spell of the machine
        // in one process is not the program's.
        longest = std::max(longest, bench::Median(longestOf[w]));
      }
    }
  }
  std::printf("goal: <= %.1f (the idle slice, %.0f ms, and one step over it)\n", kGoal,
              static_cast<double>(ui::Runtime::kIdleSliceUs) / 1000.0);
  return bench::PrintRatio("ahead_longest_piece/idle_slice", longest,
                           ok ? static_cast<double>(ui::Runtime::kIdleSliceUs) / 1000.0 : 0) &&
                 ok
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto app = sonvela::bench::OffscreenApplication(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--pieces" && argc == 3) {
    const Family* family = FamilyNamed(argv[2]);
    return family != nullptr ? RunPieces(*family) : 2;
  }
  const char* xDisplay = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--x-display=", 12) == 0) xDisplay = argv[i] + 12;
  }
  return Drive(xDisplay);
}
