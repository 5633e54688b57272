// What a person waits for between the double-click on a device's row in the device list and its
// painted editor, on the Qt backend, for a standard device and an 860R at a simulator over loopback
// TCP. Each process starts the program, searches the simulator over TCP/IP as a person does (the
// program fills the list and refreshes it itself), gives it half a second as a person reading the
// list would, then opens the editor (the first open), closes it and opens it again (the reopens,
// whose data are still valid). It runs on the offscreen platform, where the double-click is Qt's
// own mouse event on the row, and, given --x-display=:N, on that X server (the xcb platform), where
// the double-click is real X input (XTest) and the window is mapped, exposed and its pixels sent to
// the server as on a desktop. The wait ends once the shown editor has painted and the server has
// taken its pixels (a round trip after the paint).
// The floor is what the open cannot do without, written out here from the device protocol, not
// taken from the program: over a bare blocking socket, the reads of the device's image and data
// (the program-state bytes the device gives decide which program names are read) and then the two
// hellos 50 ms apart; a reopen only the hellos. The program's identification probe before its
// first read is not in it. It is measured in the same process, after the program has gone.
// Every process runs on the processor this program runs on as the runs begin, the simulator's
// threads on any (they answer while the program works); a process's open and its floor make a pair,
// and so do its reopens and theirs, and each ratio is the median of its pairs' own (pairs.h).
// Each line also tells the main thread's processor time during the wait, the program's own work
// (much of a first open's runs inside the pause between the hellos).
// Goal: wait/floor <= 1.2 for each family, first open and reopen, on each platform (the last line
// gives the worst). Both sides hold the 50 ms pause, so a reopen's own work (10-15 ms of the main
// thread) slowed 1.5 times moves its line by about 0.1: 1.3 would not see it.

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/link_windows/found_over_tcp.h"
#include "bare_socket.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link_windows/connect_windows.h"
#include "link_windows/frm_search_net.h"
#include "qt_bench.h"
#include "shell/state.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "x_input.h"  // last: Xlib's macros would reach into the headers above

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 5;   // fresh processes per family; the median counts
constexpr int kReopens = 3;     // reopens per process
constexpr int kFloorRuns = 5;   // bare runs of each floor per process; the median counts
constexpr int kHelloPauseMs = 50;
constexpr int kReplyWaitMs = 5000;
constexpr int kReadingListMs = 500;  // a person looking at the list before the double-click
constexpr double kGoal = 1.2;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

using bench::RunFor;
using bench::RunUntil;
using bench::XClicker;

// The Qt backend with message boxes told, not shown: none belongs to an open that goes well.
class TellingBackend : public ui::QtBackend {
 public:
  ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
    std::fprintf(stderr, "message box: %s: %s\n", request.title.c_str(), request.text.c_str());
    told = true;
    return ui::MsgResult::OK;
  }
  bool told = false;
};

// The program as a person leaves it before the double-click: started with `tcp` as its TCP setting,
// its main window shown, the simulator found by a TCP/IP search of its address, the device list shown
// and refreshed.
struct Program {
  explicit Program(const transport::TcpSetting& tcp) {
    app->State().Tcp = tcp;
    app->Main().Show(ui::ShowMode::Modeless);
    bench::Painted(ui::QtBackend::WindowOf(app->Main()));
  }
  // The search and the list's refresh; false when the list did not come.
  bool Search() {
    // init.cfg names the simulator's address (as kept unsaved, not read).
    Shared& s = app->State();
    s.Session.LinkMode = 1;  // TCP/IP, as chosen in the set-up dialog
    s.InitCfgUnsaved = true;
    s.ScanSeveral = false;
    s.InitCfg.SingleIp = {127, 0, 0, 2};
    app->Connection().ConnectTcp.Show(ui::ShowMode::Modeless);
    FrmSearchNet& list = app->DeviceList();
    if (!RunUntil([&] { return list.Loaded() && list.Visible() && !list.SearchingLabel.Visible(); })) return false;
    bench::Painted(ui::QtBackend::WindowOf(list));
    return s.LastDevSlot == kAllSlots[0] && !s.Slots[0].DevOffline;
  }
  TellingBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
};

// Where row 0 of the list is, in the list's top-level window and on the screen.
struct RowPlace {
  QWindow* window;
  QPoint local, global;
};

RowPlace Row0(FrmSearchNet& list) {
  QWidget* w = ui::QtBackend::WidgetOf(list.DeviceGrid);
  const double rowPx = list.DeviceGrid.RowHeight(0) * w->logicalDpiY() / 1440.0;
  const QPoint at(8, static_cast<int>(rowPx / 2));
  return {w->window()->windowHandle(), w->mapTo(w->window(), at), w->mapToGlobal(at)};
}

// Milliseconds of processor time the calling thread has used.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A double-click on row 0 of the list, through the X server when `x` is given (else Qt's own
// event); the ms until the editor it opened has painted, negative when none opened, and in `cpuMs`
// the processor time the main thread used meanwhile: the program's own work of the wait.
double TimeOpen(Program& p, int type, XClicker* x, double& cpuMs) {
  FrmSearchNet& list = p.app->DeviceList();
  const RowPlace row = Row0(list);
  if (x != nullptr) {
    x->MoveTo(row.global);
    bench::Settle();
  }
  const auto editorShown = [&] {
    const ui::Form* editor = type == 3 ? static_cast<const ui::Form*>(p.app->Editors860().Find(*SlotId::Of(0)))
                                       : static_cast<const ui::Form*>(p.app->Editors().Find(*SlotId::Of(0)));
    return editor != nullptr && editor->Loaded() && editor->Visible();
  };
  const auto start = Clock::now();
  const double cpuAtStart = ThreadCpuMs();
  if (x != nullptr) {
    x->DoubleClick();
  } else {
    QTest::mouseDClick(row.window, Qt::LeftButton, {}, row.local);
  }
  if (!RunUntil(editorShown)) return -1;
  ui::Form* editor = type == 3 ? static_cast<ui::Form*>(p.app->Editors860().Find(*SlotId::Of(0)))
                               : static_cast<ui::Form*>(p.app->Editors().Find(*SlotId::Of(0)));
  bench::Painted(ui::QtBackend::WindowOf(*editor));
  const double ms = MsSince(start);
  cpuMs = ThreadCpuMs() - cpuAtStart;
  return ms;
}

// Closes the slot's editor as a person answering Yes to the closing question leaves it (the
// question is not asked of a device off-line, so the device is taken so for the closing only).
void CloseEditor(Program& p) {
  Shared& s = p.app->State();
  s.Slots[0].DevOffline = true;
  p.app->CloseEditor(kAllSlots.front());
  s.Slots[0].DevOffline = false;
  bench::Settle();
}

// One exchange of the floor: the request, as the device protocol has it, and the reply's length,
// as the device gives it.
bool Exchange(bench::BareSocket& socket, devsim::Device& device, const std::vector<uint8_t>& request,
              std::vector<uint8_t>& reply) {
  reply.resize(device.Handle(request).size());
  return socket.Exchange(request, reply, kReplyWaitMs);
}

uint8_t High(int addr) { return static_cast<uint8_t>(addr >> 8); }
uint8_t Low(int addr) { return static_cast<uint8_t>(addr & 0xFF); }

// The floor in ms, counting its exchanges: with `read`, the reads of a device of `type`'s working
// memory (32-byte blocks), versions, name and settings (three 16-byte blocks), IP address, the
// 860R's mixer names, program states (8 per request), the names of the stored programs, the
// current program's name and the sleep settings; then the two hellos (TCP/IP), 50 ms apart.
// Negative on a failed exchange.
double TimeFloor(int type, bool read, uint16_t port, size_t& exchanges) {
  constexpr uint8_t kHello = 0, kReadStates = 31, kReadVersions = 34, kReadImage = 93, kReadMem = 95;
  const bool is860R = type == 3;
  const int imageBytes = is860R ? 512 : 352;
  const int lastProgram = is860R ? 55 : 63;
  const int nameBase = is860R ? 1232 : 832, nameStride = is860R ? 512 : 352, currentName = is860R ? 528 : 384;
  devsim::Device device(type);  // for the replies' lengths only
  bench::BareSocket socket;
  if (!socket.Connect(test::FoundAddress(0).c_str(), port)) return -1;
  std::vector<uint8_t> reply;
  exchanges = 0;
  const auto ask = [&](uint8_t code, std::initializer_list<uint8_t> params) {
    ++exchanges;
    return Exchange(socket, device, bench::RequestFrame(code, params), reply);
  };
  const auto mem = [&](int addr, uint8_t n) { return ask(kReadMem, {High(addr), Low(addr), n}); };
  const auto start = Clock::now();
  if (read) {
    for (int a = 0; a < imageBytes; a += 32) {
      if (!ask(kReadImage, {High(a), Low(a), 32})) return -1;
    }
    if (!ask(kReadVersions, {})) return -1;
    for (int a = 0; a < 48; a += 16) {
      if (!mem(a, 16)) return -1;
    }
    if (!mem(40, 8)) return -1;
    if (is860R && !mem(608, 16)) return -1;
    std::vector<uint8_t> states;
    for (int p0 = 0; p0 <= lastProgram; p0 += 8) {
      if (!ask(kReadStates, {static_cast<uint8_t>(p0)})) return -1;
      states.insert(states.end(), reply.begin() + 4, reply.begin() + 12);  // after length, 0x1F, id, code
    }
    for (int p = 0; p <= lastProgram; ++p) {
      if (states[static_cast<size_t>(p)] < 64 && !mem(nameBase + nameStride * p, 16)) return -1;  // stored
    }
    if (!mem(currentName, 16) || !mem(480, 16)) return -1;
  }
  if (!ask(kHello, {0, 0, 0, 0, 0, 0, 0, 1})) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(kHelloPauseMs));
  if (!ask(kHello, {0, 0, 0, 0, 0, 0, 0, 1})) return -1;
  return MsSince(start);
}

// The median floor of `kFloorRuns` runs with the device on `port`; negative on a failed run.
double Floor(int type, bool read, uint16_t port, size_t& exchanges) {
  std::vector<double> runs;
  for (int r = 0; r < kFloorRuns; ++r) {
    const double ms = TimeFloor(type, read, port, exchanges);
    if (ms < 0) return -1;
    runs.push_back(ms);
  }
  return bench::Median(runs);
}

// What one process measured.
struct Measured {
  double open, reopen, openFloor, reopenFloor;
  size_t openExchanges, floorExchanges;
  double openCpu, reopenCpu;  // the main thread's processor time of the open and of a reopen
};

// One fresh process's opens of a device of `type`: prints the Measured fields.
int Child(int type, int argc, char** argv) {
  bench::UseOffscreenQuietly();
  ui::PrepareQtEnvironment();
  QApplication qapp(argc, argv);
  std::unique_ptr<XClicker> x;
  if (!bench::XClicksWhereOnX(x)) return 1;
  test::Simulators sims;
  transport::TcpSetting tcp;
  // The PC is 127.0.0.1.
  tcp.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
  if (!bench::WithEveryProcessor([&] { return test::ListenOnOnePort(sims, {type}, tcp); })) {
    std::fprintf(stderr, "cannot start the simulator\n");
    return 1;
  }
  Measured m{};
  {
    Program p(tcp);
    if (!p.Search()) {
      std::fprintf(stderr, "the search listed no device\n");
      return 1;
    }
    RunFor(kReadingListMs);
    sims[0]->ClearRequests();
    m.open = TimeOpen(p, type, x.get(), m.openCpu);
    const auto frames = sims[0]->Requests();
    m.openExchanges = frames.size();
    if (m.open < 0 || frames.size() < 3 || frames[frames.size() - 1][3] != 0 || frames[frames.size() - 2][3] != 0 ||
        !p.app->State().Slots[0].LinkState.EditorOpen) {
      std::fprintf(stderr, "the double-click did not open an editor after two hellos\n");
      return 1;
    }
    std::vector<double> reopens, reopenCpus;
    for (int r = 0; r < kReopens; ++r) {
      CloseEditor(p);
      RunFor(kReadingListMs);
      double cpu = 0;
      const double ms = TimeOpen(p, type, x.get(), cpu);
      reopenCpus.push_back(cpu);
      if (ms < 0) {
        std::fprintf(stderr, "the double-click did not open the editor again\n");
        return 1;
      }
      reopens.push_back(ms);
    }
    m.reopen = bench::Median(reopens);
    m.reopenCpu = bench::Median(reopenCpus);
    CloseEditor(p);
    if (p.backend.told) return 1;
  }
  size_t reopenExchanges = 0;
  const auto port = static_cast<uint16_t>(tcp.devicePort);
  m.openFloor = Floor(type, true, port, m.floorExchanges);
  m.reopenFloor = Floor(type, false, port, reopenExchanges);
  if (m.openFloor < 0 || m.reopenFloor < 0) {
    std::fprintf(stderr, "a bare exchange failed\n");
    return 1;
  }
  std::printf("%.3f %.3f %.3f %.3f %zu %zu %.3f %.3f\n", m.open, m.reopen, m.openFloor, m.reopenFloor,
              m.openExchanges, m.floorExchanges, m.openCpu, m.reopenCpu);
  return 0;
}

// Runs this program as a child for `type`; false when it failed.
bool RunChild(int type, Measured& m) {
  const std::optional<QString> printed = bench::RunSelf({QStringLiteral("--open-child=%1").arg(type)});
  return printed && std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf %lf %lf %zu %zu %lf %lf", &m.open,
                                &m.reopen, &m.openFloor, &m.reopenFloor, &m.openExchanges, &m.floorExchanges,
                                &m.openCpu, &m.reopenCpu) == 8;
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
  const bench::OnOneProcessor pinned;
  pinned.Print("every process");
  for (const Platform& platform : platforms) {
    // The children inherit the platform (and the display).
    qputenv("QT_QPA_PLATFORM", platform.qpa);
    if (platform.qpa == std::string("xcb")) qputenv("DISPLAY", xDisplay);
    for (const Family& f : families) {
      std::vector<double> opens, reopens, openFloors, reopenFloors;
      for (int r = 0; r < kProcesses; ++r) {
        Measured m{};
        if (!RunChild(f.type, m)) {
          std::printf("editor_open_wait/floor = n/a\n");
          return 1;
        }
        std::printf("%s, %s: open %.1f ms against %.1f ms (%zu exchanges, the floor's %zu; main thread busy %.1f ms), "
                    "reopen %.1f ms against %.1f ms (busy %.1f ms)\n",
                    platform.name, f.name, m.open, m.openFloor, m.openExchanges, m.floorExchanges, m.openCpu,
                    m.reopen, m.reopenFloor, m.reopenCpu);
        opens.push_back(m.open);
        reopens.push_back(m.reopen);
        openFloors.push_back(m.openFloor);
        reopenFloors.push_back(m.reopenFloor);
      }
      const std::vector<double> openRatios = bench::PairRatios(opens, openFloors);
      const std::vector<double> reopenRatios = bench::PairRatios(reopens, reopenFloors);
      const double open = bench::Median(openRatios);
      const double reopen = bench::Median(reopenRatios);
      std::printf("%s, %s: median open %.1f ms against %.1f ms, reopen %.1f ms against %.1f ms\n", platform.name,
                  f.name, bench::Median(opens), bench::Median(openFloors), bench::Median(reopens),
                  bench::Median(reopenFloors));
      const std::string family = std::string(platform.name) + ", " + f.name;
      bench::PrintSpread((family + ": open/floor of a process").c_str(), openRatios, 2, "");
      bench::PrintSpread((family + ": reopen/floor of a process").c_str(), reopenRatios, 2, "");
      lines.emplace_back(std::string("editor_open_wait_") + platform.label + f.label + "/floor", open);
      lines.emplace_back(std::string("editor_reopen_wait_") + platform.label + f.label + "/floor", reopen);
      worst = std::max({worst, open, reopen});
    }
  }
  std::printf("goal: each <= %.1f\n", kGoal);
  for (const auto& [label, ratio] : lines) std::printf("%s = %.2f\n", label.c_str(), ratio);
  std::printf("editor_open_wait/floor = %.2f\n", worst);
  return 0;
}
