// What a device that comes back as the other family leaves behind in the program, on the Qt backend
// (offscreen platform). A device at a simulator over loopback TCP has its editor open; it is
// stopped and started again as the other family (an 860R where a standard model was, and back) on
// the same address, as an installer swapping units does. Each time the program finds it lost (the
// next timer that asks it), the person double-clicks its row and answers each message (the loss,
// then "Yes" to connecting it), the editor of the new family opens, and the program goes idle (its
// work posted for idle time done). The resident size is read after five round trips (each family's
// first editor made, the toolkit's one-off costs paid) and after twenty more; the benchmark frees
// or trims nothing in between, so what the program keeps per swap shows as it does on a desktop.
// Blocks of 128 KiB and more are given to the system and back at once (a fixed mmap threshold):
// with malloc's own threshold, which rises as such a block is freed, the resident size stepped by
// some 2 MB at a random round trip and read 0 to 4.5 MB of growth on the same program.
//
// Lines before the last: the resident size, the widgets alive and the heap in use (malloc's own
// count, which tells what is held from what the allocator keeps) after each round trip.
// The last line: the resident growth over the twenty round trips, in MB (none when it shrank).
// Goal: family_swap_growth_mb <= 2.0.

#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "../tests/link_windows/found_over_tcp.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "link_windows/frm_search_net.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;

constexpr int kRoundTrips = 20;
// Round trips before the first reading: up to the fifth, the resident size still swung by 1-2 MB
// either way with where the allocator stood.
constexpr int kWarmUpRoundTrips = 5;
constexpr double kGoalMb = 2.0;
constexpr SlotId kSlot = *SlotId::Of(0);
constexpr int kTypes[] = {0, 3};  // a TQ4-860 and an 860R
// Timers fired at most while waiting for the program to find the device lost.
constexpr int kTicksToFindLost = 40;

double HeapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The person answers each message box as it comes: "Yes" where it asks, else its one button. Polled:
// a box runs a loop of its own, in which the timer still fires.
class Answers : public QObject {
 public:
  Answers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      QAbstractButton* b = box->button(QMessageBox::Yes);
      if (b == nullptr) b = box->button(QMessageBox::Ok);
      if (b == nullptr && !box->buttons().isEmpty()) b = box->buttons().front();
      told_ += "  \"" + box->text().trimmed().toStdString() + "\"\n";
      if (b != nullptr) b->click();
    });
    timer_.start();
  }
  // What the boxes said since the last call.
  std::string Told() { return std::exchange(told_, {}); }

 private:
  QTimer timer_;
  std::string told_;
};

// The program, its TCP links made with `tcp`, with its main window shown and the device list of the
// simulator's device refreshed.
struct Program {
  Program(const test::Simulators& sims, const transport::TcpSetting& tcp) {
    S().Tcp = tcp;
    app->Main().Show(ui::ShowMode::Modeless);
    bench::Painted(ui::QtBackend::WindowOf(app->Main()));
    S().DpiScale = 1.0;
    test::FillFoundSlots(S(), sims);
    FrmSearchNet& list = app->DeviceList();
    list.Show();
    bench::Painted(ui::QtBackend::WindowOf(list));
    rt.FireNextTimer(rt.NextTimerDue());  // the list's refresh, without waiting for it
    Idle();
  }
  ~Program() {
    S().Slot(kSlot).DevOffline = true;  // the editor closes without asking
    app.reset();
    bench::Settle();
  }
  Shared& S() const { return app->State(); }

  // Until the program has nothing left for idle time.
  void Idle() {
    for (int pass = 0; pass < 50; ++pass) {
      bench::Settle();
      if (!rt.HasPosted()) break;
    }
  }

  // The person double-clicks the device's row; true when the editor of `type`'s family is open.
  bool Open(int type) {
    FrmSearchNet& list = app->DeviceList();
    rt.UserSelectCell(list.DeviceGrid, kSlot.Number(), 0);
    rt.UserDblClick(list.DeviceGrid);
    Idle();
    if (S().Slot(kSlot).DevType != type) return false;
    const EditorForm* f = FoundEditorOf(S(), TypeOf(S(), kSlot).Family, kSlot);
    return f != nullptr && f->Loaded() && f->Visible();
  }

  // The timers run until the program has found the device lost; false when it did not.
  bool FindLost() {
    for (int tick = 0; tick < kTicksToFindLost && !S().Slot(kSlot).DevOffline; ++tick) {
      rt.FireNextTimer(rt.NextTimerDue());
      Idle();
    }
    return S().Slot(kSlot).DevOffline;
  }

  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app = std::make_unique<App>(rt);
};

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const auto qapp = bench::OffscreenApplication(argc, argv);
  test::Simulators sims;
  transport::TcpSetting tcp;
  if (!test::ListenOnOnePort(sims, {kTypes[0]}, tcp)) {
    std::fprintf(stderr, "cannot start the simulator\n");
    return 1;
  }
  const uint16_t port = sims[0]->Port();
  Program p(sims, tcp);
  Answers answers;
  if (!p.Open(kTypes[0])) {
    std::fprintf(stderr, "the first editor did not open\n");
    return 1;
  }

  // The device stopped and started again as `type` on its address, found lost, and opened again.
  int swaps = 0;
  const auto swap = [&](int type) {
    ++swaps;
    sims[0] = std::make_unique<devsim::Simulator>(type);  // the old one stopped before it listens
    if (!sims[0]->ListenTcp(test::FoundAddress(0), port)) {
      std::fprintf(stderr, "swap %d: the simulator did not start again\n", swaps);
      return false;
    }
    if (!p.FindLost()) {
      std::fprintf(stderr, "swap %d: the device was not found lost\n", swaps);
      return false;
    }
    if (!p.Open(type)) {
      std::fprintf(stderr, "swap %d: no editor of type %d opened; told:\n%s", swaps, type, answers.Told().c_str());
      return false;
    }
    return true;
  };
  const auto line = [](const char* what) {
    std::printf("%s: resident %.2f MB, widgets %lld, heap in use %.2f MB\n", what, bench::ResidentMb(),
                static_cast<long long>(QApplication::allWidgets().size()), HeapInUseMb());
  };

  // Each family's first editor and what the toolkit makes once for it come in the first round trip.
  if (!swap(kTypes[1])) return 1;
  for (int trip = 1; trip <= kWarmUpRoundTrips; ++trip) {
    if (!swap(kTypes[0]) || !swap(kTypes[1])) return 1;
    // What the boxes said is printed once and then dropped: kept, it would grow with the swaps.
    const std::string told = answers.Told();
    if (trip == 1) std::printf("each swap told:\n%s", told.c_str());
    line(("warm-up round trip " + std::to_string(trip)).c_str());
  }
  const double first = bench::ResidentMb();
  for (int trip = 1; trip <= kRoundTrips; ++trip) {
    if (!swap(kTypes[0]) || !swap(kTypes[1])) return 1;
    (void)answers.Told();
    line(("round trip " + std::to_string(trip)).c_str());
  }
  const double growth = bench::ResidentMb() - first;
  std::printf("resident growth over %d round trips after %d: %.2f MB\n", kRoundTrips, kWarmUpRoundTrips, growth);
  std::printf("goal: family_swap_growth_mb <= %.1f\n", kGoalMb);
  std::printf("family_swap_growth_mb = %.2f\n", std::max(growth, 0.0));
  return 0;
}
