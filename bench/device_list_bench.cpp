// The device list's first refresh on the Qt backend (offscreen platform) with 33 simulated devices
// found over TCP/IP on 127.0.0.2 .. 127.0.0.34: each row connects its device, greets it, shows it
// on-line and pauses, the window repainting through the pause. The pauses are the device's, not our
// work, and would hide a slowdown of it (they are 97 % of the refresh): here they are taken out, the
// runtime's clock moving on at once in a pause (its repaint passes still run), so the refresh is
// timed for its own work, from its start until every row is painted.
// The floor is the leanest honest way to do the same visible work: per device a plain blocking
// socket connected, the 13-byte hello written by hand and its 13-byte reply read, the row's text put
// on a plain self-painting widget of the list's size and font and its band repainted, then the
// pause's share: a pass of the event loop without input for each frame of the pause (four), so that
// the window would paint at least once a frame through it. Program and floor runs alternate on one
// processor, each a fresh window, after a pair that warms up; the ratio is the median of the 41 runs'
// ratios, each program run over the floor run beside it.
// Goal: device_list/floor <= 1.9 (a 1.5x slowdown of our side fails it). One refresh with its real
// pauses is also timed, for information: with each pause counted from its row's start it should
// stay near the pauses alone (33 x 50 ms).

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/link_windows/found_over_tcp.h"
#include "bare_socket.h"
#include "devsim.h"
#include "link_windows/frm_search_net.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;
using RuntimeClock = ui::QtBackend::Clock;

constexpr size_t kDevices = 33;
constexpr double kRowPauseMs = 50;
constexpr int kRuns = 41;
constexpr int kReplyWaitMs = 1000;
// The list's grid: 2985 x 7695 twips at 96 dpi, rows in a 7-point font.
constexpr int kListWidthPx = 199, kListHeightPx = 513;
constexpr int kRowPoints = 7;
// A frame (16 ms) at most between two paints through a pause of 50 ms: at 0, 16, 32 and 48 ms.
constexpr int kPassesPerPause = 4;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string NameOf(size_t i) {
  char name[17];
  std::snprintf(name, sizeof name, "Bench device %02zu", i);
  return name;
}

// All simulators on one port, which becomes `tcp`'s device port, each device named for the rows to
// show.
bool StartSimulators(test::Simulators& sims, transport::TcpSetting& tcp) {
  std::vector<int> types;
  for (size_t i = 0; i < kDevices; ++i) types.push_back(static_cast<int>(i % 4));
  return test::ListenOnOnePort(sims, types, tcp, [](size_t i, devsim::Simulator& sim) {
    sim.WithDevice([i](devsim::Device& d) { d.SetName(NameOf(i)); });
  });
}

// The runtime's clock with the pauses taken out: a pause moves it on at once.
class NoPauses : public RuntimeClock {
 public:
  int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count() +
           skipped_.load();
  }
  void Sleep(int32_t ms) override { skipped_ += ms; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<int64_t> skipped_{0};
};

// The program with its main window loaded, its TCP links made with `tcp`, and the slots as TCP/IP
// discovery leaves them.
struct Program {
  Program(const test::Simulators& sims, const transport::TcpSetting& tcp, RuntimeClock* clock) {
    if (clock != nullptr) backend.SetClock(clock);
    app->State().Tcp = tcp;
    app->Main().Show(ui::ShowMode::Modeless);
    bench::Painted(ui::QtBackend::WindowOf(app->Main()));
    // What the program prepares in idle time after start-up is done before a person has connected
    // and the list refreshes.
    bench::RunUntil([&] { return !rt.HasIdle(); });
    bench::Settle();
    test::FillFoundSlots(app->State(), sims);
  }
  ~Program() {
    app.reset();
    backend.SetClock(nullptr);
  }
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
};

// The row text of an answering device, as the list must show it.
std::string OnLine(size_t i) { return "IP:" + test::FoundAddress(i) + " - " + NameOf(i) + " - On-line"; }

// One refresh in milliseconds, with its pauses or without; negative when it did not bring every row
// on-line with one hello per device.
double TimeRefresh(const test::Simulators& sims, const transport::TcpSetting& tcp, bool pauses) {
  NoPauses clock;
  Program p(sims, tcp, pauses ? nullptr : &clock);
  FrmSearchNet& list = p.app->DeviceList();
  list.Show();
  bench::Painted(ui::QtBackend::WindowOf(list));
  if (!list.RefreshTimer.Enabled()) {
    std::fprintf(stderr, "the list armed no refresh\n");
    return -1;
  }
  for (const auto& sim : sims) sim->ClearRequests();
  // The refresh timer is the one due first; it is fired at once rather than waited for.
  const auto start = Clock::now();
  p.rt.FireNextTimer(p.rt.NextTimerDue());
  bench::Settle();
  const double ms = MsSince(start);
  if (list.RefreshTimer.Enabled() || list.SearchingLabel.Visible()) {
    std::fprintf(stderr, "the refresh did not run\n");
    return -1;
  }
  bool ok = true;
  for (size_t i = 0; i < kDevices; ++i) {
    const std::string row = list.DeviceGrid.TextMatrix(static_cast<int32_t>(i), 0);
    const auto requests = sims[i]->Requests();
    if (row != OnLine(i)) {
      std::fprintf(stderr, "row %zu: \"%s\"\n", i, row.c_str());
      ok = false;
    }
    if (requests.size() != 1 || requests[0].size() < 4 || requests[0][3] != 0x00) {
      std::fprintf(stderr, "device %zu was not greeted once\n", i);
      ok = false;
    }
  }
  return ok ? ms : -1;
}

// The floor's list: one line of text per row in bands of the font's height.
class PlainRows : public QWidget {
 public:
  PlainRows() : texts_(kDevices) {
    QFont f = font();
    f.setPointSize(kRowPoints);
    setFont(f);
    rowPx_ = QFontMetrics(f).height() + 2;
    resize(kListWidthPx, kListHeightPx);
  }
  void SetRow(size_t r, const QString& text) {
    texts_[r] = text;
    repaint(0, static_cast<int>(r) * rowPx_, width(), rowPx_);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    for (size_t r = 0; r < texts_.size(); ++r) {
      const QRect band(0, static_cast<int>(r) * rowPx_, width(), rowPx_);
      if (band.intersects(e->rect())) p.drawText(band.adjusted(2, 0, 0, 0), Qt::AlignVCenter, texts_[r]);
    }
  }

 private:
  std::vector<QString> texts_;
  int rowPx_ = 0;
};

// The floor in milliseconds with the devices on `port`; negative when a device did not answer.
double TimeFloor(int32_t port) {
  PlainRows rows;
  rows.show();
  bench::Painted(&rows);
  const std::vector<uint8_t> hello = bench::RequestFrame(0x00, {0, 0, 0, 0, 0, 0, 0, 1});  // p8: over TCP/IP
  std::vector<std::unique_ptr<bench::BareSocket>> sockets;
  std::vector<uint8_t> reply(13);
  const auto start = Clock::now();
  for (size_t i = 0; i < kDevices; ++i) {
    sockets.push_back(std::make_unique<bench::BareSocket>());
    if (!sockets.back()->Connect(test::FoundAddress(i).c_str(), static_cast<uint16_t>(port)) ||
        !sockets.back()->Exchange(hello, reply, kReplyWaitMs))
      return -1;
    rows.SetRow(i, QString::fromStdString(OnLine(i)));
    // The pause's share: the window painted at least once a frame through it.
    for (int pass = 0; pass < kPassesPerPause; ++pass)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  bench::Settle();
  return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const auto app = sonvela::bench::OffscreenApplication(argc, argv);

  test::Simulators sims;
  transport::TcpSetting tcp;
  if (!StartSimulators(sims, tcp)) {
    std::fprintf(stderr, "cannot start the simulators on one port\n");
    return 1;
  }
  // The two of a pair on one processor, within a moment of each other (pairs.h); the simulators,
  // started before, keep every processor.
  const bench::PairedRuns runs = [&] {
    const bench::OnOneProcessor pinned;
    pinned.Print("every run");
    return bench::RunPaired(kRuns, "refresh of 33 rows without its pauses",
                            [&] { return TimeRefresh(sims, tcp, false); },
                            [&] { return TimeFloor(tcp.devicePort); });
  }();
  if (!runs.ok) {
    std::printf("device_list/floor = n/a\n");
    return 1;
  }
  const double withPauses = TimeRefresh(sims, tcp, true);
  const double pauses = kRowPauseMs * static_cast<double>(kDevices);
  if (withPauses > 0)
    std::printf("refresh with its pauses: %.1f ms, the pauses alone %.0f ms (%.2f)\n", withPauses, pauses,
                withPauses / pauses);
  bench::PrintMedians(runs, "refresh", kDevices, "row");
  // Goal: <= 1.9.
  std::printf("device_list/floor = %.2f\n", bench::Median(runs.ratios));
  return withPauses > 0 ? 0 : 1;
}
