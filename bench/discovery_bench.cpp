// TCP/IP discovery on the Qt backend (offscreen platform) of 33 simulated devices on 127.0.0.2 ..
// 127.0.0.34, timed from the search's start (its start delay not waited for) until its window has
// closed with every device found: the scan's connects, then per address the status line naming it,
// a fresh connection, the probe, the hello and the name read, and the slot filled. Discovery has no
// pause of its own, so all of it is the wire's work and ours.
// The floor is the leanest honest way to do the same visible work: the scan's 33 non-blocking
// connects waited for together, then per address a plain blocking socket, the 13-byte probe and
// hello and the 16-byte name read written by hand, their replies read, and the address put on a
// plain self-painting status line in a window of the search window's size, drawn at once at most
// once a frame (16 ms); the window hidden at the end. Program and floor runs alternate on one
// processor, each a fresh window, after a pair that warms up; the ratio is the median of the 41
// runs' ratios, each program run over the floor run beside it.
// Goal: discovery/floor <= 1.45 (a 1.5x slowdown of our side fails it, and so does a repaint of the
// status line per address).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../tests/link_windows/found_over_tcp.h"
#include "bare_socket.h"
#include "devsim.h"
#include "link/init_cfg.h"
#include "link_windows/connect_windows.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "shell/state.h"
#include "transport/line_wait.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr size_t kDevices = 33;
constexpr int kRuns = 41;
constexpr int kReplyWaitMs = 1000;
constexpr double kFrameMs = 16;
// The search window: 5265 x 6450 twips at 96 dpi; its status line 4455 x 255 at 180, 5760.
constexpr int kWindowWidthPx = 351, kWindowHeightPx = 430;
constexpr int kLineLeftPx = 12, kLineTopPx = 384, kLineWidthPx = 297, kLineHeightPx = 17;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string NameOf(size_t i) {
  char name[17];
  std::snprintf(name, sizeof name, "Found device %02zu", i);
  return name;
}

std::string LineOf(const std::string& address) { return "Searching device [IP:" + address + "], please wait....."; }

// One discovery of the program, its TCP links made with `tcp`, in milliseconds; negative when it did
// not find every device with its name, each asked the probe, the hello and the name once.
double TimeDiscovery(const test::Simulators& sims, const transport::TcpSetting& tcp, const QString& folder) {
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  auto shared = std::make_unique<Shared>();
  Shared& s = *shared;
  s.Tcp = tcp;
  s.AppFolder = folder.toStdString();
  s.InitCfg.Medium = 1;
  s.InitCfg.ScanFrom = {127, 0, 0, 2};
  s.InitCfg.ScanTo = {127, 0, 0, static_cast<int16_t>(1 + kDevices)};
  if (!WriteInitCfg(s)) return -1;
  s.ScanSeveral = true;
  // As the program sets it up: a device's wait repaints the windows.
  s.Wait.whileWaiting = [&rt] { rt.PaintWhileWaiting(); };
  std::optional<ConnectOutcome> outcome;
  double ms = -1;
  {
    ConnectWindows road(rt, s);
    road.Hooks.ShowDeviceList = [] {};
    road.Hooks.Finished = [&](ConnectOutcome o) { outcome = o; };
    FrmConnectTCP& w = road.ConnectTcp;
    w.Show();
    bench::Painted(ui::QtBackend::WindowOf(w));
    for (const auto& sim : sims) sim->ClearRequests();
    const auto start = Clock::now();
    rt.FireNextTimer(rt.NextTimerDue());  // the search's start delay
    while (!outcome && MsSince(start) < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    bench::Settle();
    ms = MsSince(start);
  }
  if (outcome != ConnectOutcome::DeviceList || s.ListedSlots() != static_cast<int16_t>(kDevices)) {
    std::fprintf(stderr, "discovery found %d devices\n", s.ListedSlots());
    return -1;
  }
  bool ok = true;
  for (size_t i = 0; i < kDevices; ++i) {
    if (s.Slots[i].DevName.rfind(NameOf(i), 0) != 0) {
      std::fprintf(stderr, "slot %zu: \"%s\"\n", i, s.Slots[i].DevName.c_str());
      ok = false;
    }
    std::vector<int> codes;
    for (const auto& r : sims[i]->Requests()) codes.push_back(r.size() > 3 ? r[3] : -1);
    if (codes != std::vector<int>{0x77, 0x00, 0x5F}) {
      std::fprintf(stderr, "device %zu was not asked the probe, the hello and its name once each\n", i);
      ok = false;
    }
  }
  return ok ? ms : -1;
}

// The floor's window: black, with a grey status line that paints its text.
class PlainSearch : public QWidget {
 public:
  PlainSearch() { resize(kWindowWidthPx, kWindowHeightPx); }
  void SetLine(const QString& text) { line_ = text; }
  void DrawLine() { repaint(kLineLeftPx, kLineTopPx, kLineWidthPx, kLineHeightPx); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), Qt::black);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawText(QRect(kLineLeftPx, kLineTopPx, kLineWidthPx, kLineHeightPx), Qt::AlignLeft | Qt::AlignTop, line_);
  }

 private:
  QString line_ = "Searching Device, please wait.....";
};

// The scan: every address dialled at once, the connects waited for together, then closed.
bool BareScan(uint16_t port) {
  std::vector<pollfd> pending;
  bool ok = true;
  for (size_t i = 0; i < kDevices && ok; ++i) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    ok = ::inet_pton(AF_INET, test::FoundAddress(i).c_str(), &sa.sin_addr) == 1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    pending.push_back({fd, POLLOUT, 0});
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) pending.back().events = 0;
    else ok = ok && errno == EINPROGRESS;
  }
  size_t up = 0;
  for (auto& p : pending)
    if (p.events == 0) ++up;
  while (ok && up < pending.size()) {
    if (::poll(pending.data(), pending.size(), kReplyWaitMs) <= 0) ok = false;
    for (auto& p : pending) {
      if (p.events != 0 && p.revents != 0) {
        int err = 0;
        socklen_t len = sizeof err;
        ok = ok && ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        p.events = 0;
        ++up;
      }
    }
  }
  for (const auto& p : pending) ::close(p.fd);
  return ok;
}

// The floor in milliseconds with the devices on `devicePort`; negative when a device did not answer.
double TimeFloor(int32_t devicePort) {
  PlainSearch w;
  w.show();
  bench::Painted(&w);
  const auto port = static_cast<uint16_t>(devicePort);
  struct Ask {
    std::vector<uint8_t> request;
    size_t replyBytes;
  };
  const Ask asks[] = {{bench::RequestFrame(0x77), 13},                          // probe
                      {bench::RequestFrame(0x00, {0, 0, 0, 0, 0, 0, 0, 1}), 13},  // hello over TCP/IP
                      {bench::RequestFrame(0x5F, {0, 0, 16}), 21}};             // name: 16 bytes at 0
  std::vector<std::unique_ptr<bench::BareSocket>> sockets;
  std::vector<uint8_t> reply;
  const auto start = Clock::now();
  if (!BareScan(port)) return -1;
  std::optional<Clock::time_point> drawnAt;
  for (size_t i = 0; i < kDevices; ++i) {
    w.SetLine(QString::fromStdString(LineOf(test::FoundAddress(i))));
    if (!drawnAt || MsSince(*drawnAt) >= kFrameMs) {
      w.DrawLine();
      drawnAt = Clock::now();
    }
    sockets.push_back(std::make_unique<bench::BareSocket>());
    if (!sockets.back()->Connect(test::FoundAddress(i).c_str(), port)) return -1;
    for (const Ask& a : asks) {
      reply.resize(a.replyBytes);
      if (!sockets.back()->Exchange(a.request, reply, kReplyWaitMs)) return -1;
    }
  }
  w.hide();
  bench::Settle();
  return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const auto app = sonvela::bench::OffscreenApplication(argc, argv);
  QTemporaryDir folder;
  if (!folder.isValid()) {
    std::fprintf(stderr, "no scratch folder\n");
    return 1;
  }
  test::Simulators sims;
  transport::TcpSetting tcp;
  std::vector<int> types;
  for (size_t i = 0; i < kDevices; ++i) types.push_back(i % 2 == 0 ? 0 : 3);
  if (!test::ListenOnOnePort(sims, types, tcp, [](size_t i, devsim::Simulator& sim) {
        sim.WithDevice([i](devsim::Device& d) { d.SetName(NameOf(i)); });
      })) {
    std::fprintf(stderr, "cannot start the simulators on one port\n");
    return 1;
  }
  // The PC has no network: only loopback is reachable, which is all a loopback scan needs.
  tcp.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
  // The two of a pair on one processor, within a moment of each other (pairs.h); the simulators,
  // started before, keep every processor.
  const bench::PairedRuns runs = [&] {
    const bench::OnOneProcessor pinned;
    pinned.Print("every run");
    return bench::RunPaired(
        kRuns, "discovery of 33 devices", [&] { return TimeDiscovery(sims, tcp, folder.path()); },
        [&] { return TimeFloor(tcp.devicePort); });
  }();
  if (!runs.ok) {
    std::printf("discovery/floor = n/a\n");
    return 1;
  }
  bench::PrintMedians(runs, "discovery", kDevices, "device");
  // Goal: <= 1.45.
  std::printf("discovery/floor = %.2f\n", bench::Median(runs.ratios));
  return 0;
}
