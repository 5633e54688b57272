// The device list's first refresh on the Qt backend (offscreen platform) with 33 simulated devices
// found over TCP/IP on 127.0.0.2 .. 127.0.0.34: each row connects its device, greets it, shows it
// on-line and pauses 50 ms. The refresh is timed from its start to its end, the last row on-line,
// against the pauses alone (33 x 50 ms): the last line gives the ratio, the rows' own cost
// (goal: rows/pauses <= 1.10). Each run is a fresh program, the list shown as discovery shows it;
// the time ends only once every row is painted.

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/link_windows/found_over_tcp.h"
#include "devsim.h"
#include "link_windows/frm_search_net.h"
#include "qt_bench.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr size_t kDevices = 33;
constexpr double kRowPauseMs = 50;
constexpr int kRuns = 5;

std::string NameOf(size_t i) {
  char name[17];
  std::snprintf(name, sizeof name, "Bench device %02zu", i);
  return name;
}

// All simulators on one port, each device named for the rows to show.
bool StartSimulators(test::Simulators& sims) {
  std::vector<int> types;
  for (size_t i = 0; i < kDevices; ++i) types.push_back(static_cast<int>(i % 4));
  return test::ListenOnOnePort(sims, types, [](size_t i, devsim::Simulator& sim) {
    sim.WithDevice([i](devsim::Device& d) { d.SetName(NameOf(i)); });
  });
}

// The program with its main window loaded and the slots as TCP/IP discovery leaves them.
struct Program {
  explicit Program(const test::Simulators& sims) {
    app->Main().Show(ui::ShowMode::Modeless);
    bench::Painted(ui::QtBackend::WindowOf(app->Main()));
    test::FillFoundSlots(app->State(), sims);
  }
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
};

// The row text of an answering device, as the list must show it.
std::string OnLine(size_t i) { return "IP:" + test::FoundAddress(i) + " - " + NameOf(i) + " - On-line"; }

// One refresh in milliseconds; negative when it did not bring every row on-line.
double TimeRefresh(const test::Simulators& sims) {
  Program p(sims);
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
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

}  // namespace

int main(int argc, char** argv) {
  sonvela::bench::UseOffscreenQuietly();
  sonvela::ui::PrepareQtEnvironment();
  QApplication qapp(argc, argv);

  test::Simulators sims;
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
  // Goal: <= 1.10.
  std::printf("rows/pauses = %.2f\n", median / pauses);
  return 0;
}
