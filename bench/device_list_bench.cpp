// The device list's first refresh on the Qt backend (offscreen platform) with 33 simulated devices
// found over TCP/IP on 127.0.0.2 .. 127.0.0.34: each row connects its device, greets it, shows it
// on-line and pauses 50 ms. The refresh is timed from its start to its end, the last row on-line,
// against the pauses alone (33 x 50 ms): the last line gives the ratio, the rows' own cost.
// Each run is a fresh program, the list shown as discovery shows it.

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "qt_bench.h"
#include "link/windows/frm_search_net.h"
#include "shell/app.h"
#include "shell/mdi_frm_main.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr size_t kDevices = 33;
constexpr double kRowPauseMs = 50;
constexpr int kRuns = 5;

std::string Address(size_t i) { return "127.0.0." + std::to_string(2 + i); }

std::string NameOf(size_t i) {
  char name[17];
  std::snprintf(name, sizeof name, "Bench device %02zu", i);
  return name;
}

// All simulators on one port, which the program's TCP setting gives as the device port.
bool StartSimulators(std::vector<std::unique_ptr<devsim::Simulator>>& sims) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    sims.clear();
    uint16_t port = 0;
    bool ok = true;
    for (size_t i = 0; i < kDevices && ok; ++i) {
      sims.push_back(std::make_unique<devsim::Simulator>(static_cast<int>(i % 4)));
      sims.back()->WithDevice([i](devsim::Device& d) { d.SetName(NameOf(i)); });
      ok = sims.back()->ListenTcp(Address(i), port);
      port = sims.front()->Port();
    }
    if (ok) {
      transport::ProgramTcpSetting().devicePort = port;
      return true;
    }
  }
  return false;
}

// The program with its main window loaded and the slots as TCP/IP discovery leaves them.
struct Program {
  Program() {
    app->Main().Show(ui::ShowMode::Modeless);
    bench::Painted(ui::QtBackend::WindowOf(app->Main()));
    Shared& s = app->State();
    s.LinkMode = 1;
    s.DemoMode = kFalse;
    s.LinkEnabled = kTrue;
    s.EditorBusy = kFalse;
    s.LastDevSlot = static_cast<int16_t>(kDevices - 1);
    for (size_t i = 0; i < kDevices; ++i) {
      LinkRec& link = s.LinkState[i];
      link.InUse = kTrue;
      link.Connected = kTrue;
      link.EditorOpen = kFalse;
      link.ViaTcp = 1;
      link.LinkId = static_cast<int16_t>(i);
      link.IpAddress = Address(i);
      s.DevType[i] = static_cast<int16_t>(i % 4);
      s.DevName[i] = NameOf(i);
      s.DevOffline[i] = kFalse;
    }
  }
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
};

// The row text of an answering device, as the list must show it.
std::string OnLine(size_t i) { return "IP:" + Address(i) + " - " + NameOf(i) + " - On-line"; }

// One refresh in milliseconds; negative when it did not bring every row on-line.
double TimeRefresh(const std::vector<std::unique_ptr<devsim::Simulator>>& sims) {
  Program p;
  FrmSearchNet& list = p.app->DeviceList();
  list.Show();
  bench::Painted(ui::QtBackend::WindowOf(list));
  if (!list.Timer1.Enabled()) {
    std::fprintf(stderr, "the list armed no refresh\n");
    return -1;
  }
  for (const auto& sim : sims) sim->ClearRequests();
  // The refresh timer is the one due first; it is fired at once rather than waited for.
  const auto start = Clock::now();
  p.rt.FireNextTimer(p.rt.NextTimerDue());
  bench::Settle();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (list.Timer1.Enabled() || list.Label1.Visible()) {
    std::fprintf(stderr, "the refresh did not run\n");
    return -1;
  }
  bool ok = true;
  for (size_t i = 0; i < kDevices; ++i) {
    const std::string row = list.MSFlexGrid1.TextMatrix(static_cast<int32_t>(i), 0);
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

}  // namespace

int main(int argc, char** argv) {
  sonvela::bench::UseOffscreenQuietly();
  sonvela::ui::PrepareQtEnvironment();
  QApplication qapp(argc, argv);

  std::vector<std::unique_ptr<devsim::Simulator>> sims;
  if (!StartSimulators(sims)) {
    std::fprintf(stderr, "cannot start the simulators on one port\n");
    return 1;
  }
  std::vector<double> runs;
  for (int r = 0; r < kRuns; ++r) {
    const double ms = TimeRefresh(sims);
    if (ms < 0) {
      std::printf("rows/pauses = n/a\n");
      return 1;
    }
    std::printf("refresh of %zu rows: %.1f ms\n", kDevices, ms);
    runs.push_back(ms);
  }
  std::sort(runs.begin(), runs.end());
  const double median = runs[runs.size() / 2];
  const double pauses = kRowPauseMs * static_cast<double>(kDevices);
  std::printf("per row beyond the pause: %.1f ms\n", (median - pauses) / static_cast<double>(kDevices));
  std::printf("rows/pauses = %.2f\n", median / pauses);
  return 0;
}
