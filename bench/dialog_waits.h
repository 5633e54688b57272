// What the benchmarks of an editor's dialogs share (preset files, program store and recall): the
// program on the Qt backend with one editor open on a device at a simulator over loopback TCP; a
// person who acts in each new window as soon as it has painted; what the editor shows, to count what
// a refresh changed; and the floor's parts, with none of the program's code on their way: a plain
// window of Qt labels, the exchanges the device protocol needs for a store, a recall or a preset
// load and the controls whose values they change, written out here, sent over a bare socket to a
// simulator of its own; the median and spread of the runs.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "../tests/link_windows/found_over_tcp.h"
#include "bare_socket.h"
#include "commands/family.h"
#include "commands/params.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link_windows/frm_search_net.h"
#include "qt_bench.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/controls.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../tests/shell/channel_numbers.h"

namespace sonvela::bench {

using WaitClock = std::chrono::steady_clock;

inline double MsSince(WaitClock::time_point t) {
  return std::chrono::duration<double, std::milli>(WaitClock::now() - t).count();
}

// A person at the screen during a run (from Expect to End): each window that appears gets the next
// step given, run as soon as the event loop turns after the window's first paint (so a step sees
// what the person sees, and no think time is counted). A window that appears with no step left is
// closed and noted.
class Person : public QObject {
 public:
  using Step = std::function<void(QWidget* window)>;

  Person() {
    QCoreApplication::instance()->installEventFilter(this);
    // A run that waits for something that never comes ends the benchmark, saying what is shown.
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(20000);
    QObject::connect(&watchdog_, &QTimer::timeout, this, [] {
      std::fprintf(stderr, "a run did not end; the windows shown:\n");
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) std::fprintf(stderr, "  \"%s\"\n", qPrintable(w->windowTitle()));
      }
      std::fflush(nullptr);
      std::_Exit(1);
    });
  }
  ~Person() override { QCoreApplication::instance()->removeEventFilter(this); }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // A run begins: the steps for the windows to come, in the order they appear; the windows open
  // now are known.
  void Expect(std::vector<Step> steps) {
    steps_.assign(steps.begin(), steps.end());
    known_.clear();
    // A window kept hidden between its showings appears anew when it is shown again.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) known_.emplace_back(w);
    }
    unexpected_.clear();
    stepAt_.clear();
    running_ = true;
    watchdog_.start();
  }
  // The run ends: true when every step ran and no other window came.
  bool End() {
    running_ = false;
    watchdog_.stop();
    return steps_.empty() && unexpected_.empty();
  }
  // Milliseconds from `start` to the first step, when the first window had painted; 0 without one.
  double FirstStepAfter(WaitClock::time_point start) const {
    return stepAt_.empty() ? 0 : std::chrono::duration<double, std::milli>(stepAt_.front() - start).count();
  }

 protected:
  bool eventFilter(QObject* to, QEvent* e) override {
    if (!running_ || e->type() != QEvent::Paint || !to->isWidgetType()) return false;
    // A window whose client paints all of it gets no paint of its own: the first paint of any of its
    // widgets is the window's.
    QWidget* w = static_cast<QWidget*>(to)->window();
    // By guarded pointer: a window deleted since keeps no claim to its address.
    if (!w->isVisible() || std::find(known_.begin(), known_.end(), w) != known_.end()) {
      return false;
    }
    known_.emplace_back(w);
    // A timer of its own rather than a posted call: a call posted while posted events are being
    // delivered can wait in a nested loop (the dialog's) until some other event wakes it.
    auto* turn = new QTimer(this);
    turn->setSingleShot(true);
    QObject::connect(turn, &QTimer::timeout, this, [this, turn, window = QPointer<QWidget>(w)] {
      turn->deleteLater();
      if (!window) return;
      if (steps_.empty()) {
        unexpected_.push_back(window->windowTitle().toStdString() + ": " +
                              (qobject_cast<QMessageBox*>(window) != nullptr
                                   ? qobject_cast<QMessageBox*>(window)->text().toStdString()
                                   : std::string()));
        std::fprintf(stderr, "unexpected window \"%s\"\n", unexpected_.back().c_str());
        window->close();
        return;
      }
      stepAt_.push_back(WaitClock::now());
      const Step step = std::move(steps_.front());
      steps_.pop_front();
      step(window);
    });
    turn->start(0);
    return false;
  }

 private:
  bool running_ = false;
  QTimer watchdog_;
  std::deque<Step> steps_;
  std::vector<QPointer<QWidget>> known_;
  std::vector<std::string> unexpected_;
  std::vector<WaitClock::time_point> stepAt_;
};

// The pointer moved to the middle of `w`, and a left click there, delivered to its window as the
// window system delivers them.
inline QPoint Middle(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }
inline void PointAt(QWidget* w) { QTest::mouseMove(w->window()->windowHandle(), Middle(w)); }
inline void Click(QWidget* w) { QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, Middle(w)); }
inline void ClickOn(QWidget* w) {
  PointAt(w);
  Click(w);
}

// What each control of `form` shows, one entry per control: enough to tell which ones a refresh
// changed.
inline std::vector<std::string> Shown(const ui::Form& form) {
  std::vector<std::string> out;
  for (const ui::Control* c : form.Controls()) {
    std::string v = std::to_string(static_cast<int>(c->Kind())) + (c->Visible() ? "v" : "h") +
                    (c->Enabled() ? "e" : "d") + std::to_string(c->ForeColor()) + "/" +
                    std::to_string(c->BackColor()) + "|" + c->Caption() + "|";
    if (const auto* s = dynamic_cast<const ui::Slider*>(c)) v += std::to_string(s->Value());
    if (const auto* u = dynamic_cast<const ui::UpDown*>(c)) v += std::to_string(u->Value());
    if (const auto* b = dynamic_cast<const ui::CheckBox*>(c)) v += std::to_string(b->Value());
    if (const auto* o = dynamic_cast<const ui::OptionButton*>(c)) v += std::to_string(o->Value());
    if (const auto* p = dynamic_cast<const ui::ProgressBar*>(c)) v += std::to_string(p->Value());
    if (const auto* t = dynamic_cast<const ui::TextBox*>(c)) v += t->Text();
    if (const auto* l = dynamic_cast<const ui::ListControl*>(c)) v += std::to_string(l->ListIndex()) + l->Text();
    if (const auto* i = dynamic_cast<const ui::Image*>(c)) v += i->Picture().key;
    if (const auto* b = dynamic_cast<const ui::PictureBox*>(c)) v += b->Picture().key;
    out.push_back(std::move(v));
  }
  return out;
}

// How many controls show something else in `after` than in `before`.
inline size_t ChangedCount(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  size_t n = std::max(before.size(), after.size()) - std::min(before.size(), after.size());
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) n += before[i] != after[i] ? 1 : 0;
  return n;
}

// The program with its main window shown as on a 1280 x 1024 screen and the editor of a device of
// `type` at a simulator opened from the device list, painted. Its timers are held still once the
// editor is open: neither the meter poll nor the link supervision runs into a measured wait.
struct EditorAtSim {
  EditorAtSim(int type, const std::string& appFolder) {
    backend.SetClock(&clock);
    app = std::make_unique<App>(rt);
    if (!test::ListenOnOnePort(sims, {type}, app->State().Tcp)) return;
    app->Main().Show(ui::ShowMode::Modeless);
    app->Main().SetWindowState(ui::kStateNormal);
    app->Main().Move(0, 0, 1280 * 15, 1000 * 15);
    Painted(ui::QtBackend::WindowOf(app->Main()));
    Shared& s = app->State();
    s.DpiScale = 1.0;
    s.AppFolder = appFolder;
    test::FillFoundSlots(s, sims);
    FrmSearchNet& list = app->DeviceList();
    list.Show();
    Painted(ui::QtBackend::WindowOf(list));
    rt.FireNextTimer(rt.NextTimerDue());  // the list's refresh, without waiting for it
    Settle();
    rt.UserSelectCell(list.DeviceGrid, 0, 0);
    rt.UserDblClick(list.DeviceGrid);
    EditorForm* opened = type == 3 ? static_cast<EditorForm*>(app->Editors860().Find(*SlotId::Of(0)))
                                   : static_cast<EditorForm*>(app->Editors().Find(*SlotId::Of(0)));
    if (opened == nullptr || !opened->Loaded()) return;
    rt.UserActivateForm(*opened);
    Painted(ui::QtBackend::WindowOf(*opened));
    clock.Hold();
    editor = opened;
  }
  ~EditorAtSim() {
    if (app) app->State().Slots[0].DevOffline = true;  // the editor closes without asking
    app.reset();
    Settle();
    backend.SetClock(nullptr);
  }
  EditorAtSim(const EditorAtSim&) = delete;
  EditorAtSim& operator=(const EditorAtSim&) = delete;

  Shared& S() const { return app->State(); }

  // Real time until held, then still; pauses are real.
  class HoldingClock : public ui::QtBackend::Clock {
   public:
    int64_t NowMs() override { return held_ ? heldAt_.load() : Real(); }
    void Sleep(int32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void Hold() {
      heldAt_ = Real();
      held_ = true;
    }

   private:
    int64_t Real() const {
      return std::chrono::duration_cast<std::chrono::milliseconds>(WaitClock::now() - start_).count();
    }
    WaitClock::time_point start_ = WaitClock::now();
    std::atomic<bool> held_{false};
    std::atomic<int64_t> heldAt_{0};
  };

  test::Simulators sims;
  HoldingClock clock;
  ui::QtBackend backend;
  ui::Runtime rt{backend};
  std::unique_ptr<App> app;
  EditorForm* editor = nullptr;  // null when it did not open
  Person person;  // for the floor's windows too
};

// The editor's toolbar button of `index`.
inline QWidget* ToolButtonOf(const EditorAtSim& p, int16_t index) {
  return ui::QtBackend::WidgetOf(p.editor->Ctl().ImageBtn[index]);
}

// The device models the dialog benchmarks run for.
struct DeviceModel {
  const char* name;
  const char* label;  // in the ratio lines' names
  int type;
};
inline constexpr DeviceModel kDeviceModels[] = {{"standard", "std", 0}, {"860R", "860r", 3}};

// Other gains, delays, polarities and mutes on every channel of slot 0, in the device and the
// editor's model (the editor is not refreshed); false when the device did not take one.
inline bool ChangeStrip(EditorAtSim& p) {
  Shared& s = p.S();
  const auto channels = static_cast<int16_t>(p.sims[0]->WithDevice([](devsim::Device& d) { return d.ChannelCount(); }));
  const Family fam = FamilyOf(s, *SlotId::Of(0));
  for (int16_t ch = 0; ch < channels; ++ch) {
    if (!SetParam(fam, kGainParam, Ch(ch), 40 + 9 * ch).Applied() || !SetParam(fam, kDelayParam, Ch(ch), DelayValue(3 + ch, 5)).Applied() ||
        !SetParam(fam, kPolarityParam, Ch(ch), 1).Applied() || !SetParam(fam, kMuteParam, Ch(ch), ch % 2).Applied()) {
      return false;
    }
  }
  return true;
}

// One wait of the program that begins with a click on the editor's toolbar button `index`, the
// person taking the windows that come with `steps`: the milliseconds to the screen settled, when the
// first window had painted, and whether the person did every step and met no other window.
struct ToolWait {
  double ms = 0;
  double windowMs = 0;
  bool acted = false;
};
inline ToolWait ClickTool(EditorAtSim& p, int16_t index, std::vector<Person::Step> steps) {
  p.person.Expect(std::move(steps));
  QWidget* button = ToolButtonOf(p, index);
  PointAt(button);
  const auto start = WaitClock::now();
  Click(button);
  Settle();
  ToolWait w;
  w.ms = MsSince(start);
  w.acted = p.person.End();
  w.windowMs = p.person.FirstStepAfter(start);
  return w;
}

// The ratio lines, each and then the worst as `last`, after the goal.
inline void PrintRatios(const std::vector<std::pair<std::string, double>>& lines, double goal, const char* last) {
  std::printf("goal: each <= %.1f\n", goal);
  double worst = 0;
  for (const auto& [label, ratio] : lines) {
    std::printf("%s = %.2f\n", label.c_str(), ratio);
    worst = std::max(worst, ratio);
  }
  std::printf("%s = %.2f\n", last, worst);
}

// The floor's editor: a plain top-level window with one Qt label per value to show, laid out in a
// grid and painted before the clock starts.
class PlainValues {
 public:
  PlainValues(size_t count, QSize size) {
    window_.resize(size);
    window_.setWindowTitle(QStringLiteral("plain"));
    const int columns = std::max(1, size.width() / 64);
    for (size_t i = 0; i < count; ++i) {
      auto* label = new QLabel(QString::number(i), &window_);
      label->setGeometry(static_cast<int>(i % columns) * 64, static_cast<int>(i / columns) * 18, 60, 16);
      labels_.push_back(label);
    }
    window_.show();
    Painted(&window_);
  }
  QWidget* Window() { return &window_; }
  // The first `count` labels (all by default) and the title show something new for `round`.
  void Set(int round, size_t count = SIZE_MAX) {
    for (size_t i = 0; i < std::min(count, labels_.size()); ++i) labels_[i]->setNum(round * 1000 + static_cast<int>(i));
    window_.setWindowTitle(QStringLiteral("plain %1").arg(round));
  }

 private:
  QWidget window_;
  std::vector<QLabel*> labels_;
};

// A request frame and the length of the reply it waits for.
struct Exchange {
  std::vector<uint8_t> request;
  size_t replyBytes;
};

// The exchanges of the floors, written out here from the device protocol's description, not taken
// from what the program sends: the command codes, the working memory's layout and the frames.
namespace protocol {
inline constexpr uint8_t kRecallProgram = 27;
inline constexpr uint8_t kWriteImage4 = 40;
inline constexpr uint8_t kStoreProgram = 42;
inline constexpr uint8_t kApplyImage = 49;
inline constexpr uint8_t kWriteImageBlock = 92;
inline constexpr uint8_t kReadImageBlock = 93;
inline constexpr size_t kBlock = 32;

// Working memory: its size, where the program name and the four bytes that end with the program
// number are, and per channel the gain byte, the three delay bytes and the polarity and mute bits.
struct Layout {
  size_t workBytes;
  uint16_t nameAt;
  uint16_t lastFourAt;
  std::vector<size_t> gainAt;
  std::vector<size_t> delayAt;
  size_t polarityAt;
  size_t muteAt;
};
inline const Layout& LayoutOf(int type) {
  static const Layout standard{352, 320, 348, {4, 84, 161, 209, 257}, {5, 85, 162, 210, 258}, 345, 344};
  static const Layout r860{512, 464, 508, {4, 84, 164, 244, 324, 372, 420}, {5, 85, 165, 245, 325, 373, 421}, 505, 504};
  return type == 3 ? r860 : standard;
}

inline Exchange Command(uint8_t code, std::initializer_list<uint8_t> params, size_t replyBytes = 13) {
  return {RequestFrame(code, params), replyBytes};
}
// A block of `data` written into working memory at `address`: length + 8 + 128, 0x1F, 0, the code,
// the address high and low, the length, the data, 0xF7.
inline Exchange BlockWrite(uint16_t address, std::span<const uint8_t> data) {
  std::vector<uint8_t> f{static_cast<uint8_t>(data.size() + 8 + 128), 0x1F, 0x00, kWriteImageBlock,
                         static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
                         static_cast<uint8_t>(data.size())};
  f.insert(f.end(), data.begin(), data.end());
  f.push_back(0xF7);
  return {std::move(f), 13};
}
}  // namespace protocol

// A program stored as `prog`: its 16 name bytes into working memory, the four bytes that end with
// the program number, then the store command.
inline std::vector<Exchange> StoreExchanges(int type, uint8_t prog, std::span<const uint8_t, 16> name,
                                            std::span<const uint8_t, 4> lastFour) {
  const protocol::Layout& l = protocol::LayoutOf(type);
  return {protocol::BlockWrite(l.nameAt, name),
          protocol::Command(protocol::kWriteImage4, {static_cast<uint8_t>(l.lastFourAt >> 8),
                                                     static_cast<uint8_t>(l.lastFourAt & 0xFF), 0, 0, lastFour[0],
                                                     lastFour[1], lastFour[2], lastFour[3]}),
          protocol::Command(protocol::kStoreProgram, {prog})};
}
// Program `prog` recalled, then the whole working memory read back in blocks of 32 bytes.
inline std::vector<Exchange> RecallExchanges(int type, uint8_t prog) {
  std::vector<Exchange> out{protocol::Command(protocol::kRecallProgram, {prog})};
  for (size_t a = 0; a < protocol::LayoutOf(type).workBytes; a += protocol::kBlock) {
    out.push_back(protocol::Command(protocol::kReadImageBlock,
                                    {static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a & 0xFF), protocol::kBlock},
                                    protocol::kBlock + 5));
  }
  return out;
}
// A preset's working memory `dsp` written in blocks of 32 bytes, then the apply command.
inline std::vector<Exchange> PresetLoadExchanges(int type, std::span<const uint8_t> dsp) {
  std::vector<Exchange> out;
  const size_t end = std::min(protocol::LayoutOf(type).workBytes, dsp.size());
  for (size_t a = 0; a + protocol::kBlock <= end; a += protocol::kBlock) {
    out.push_back(protocol::BlockWrite(static_cast<uint16_t>(a), dsp.subspan(a, protocol::kBlock)));
  }
  out.push_back(protocol::Command(protocol::kApplyImage, {}));
  return out;
}

// How many of the editor's controls show something else once the working memory `after` replaces
// `before`, for the settings the two differ in: a channel's gain shows in its text and its fader,
// its delay in its text, its polarity in its box, its mute in its button.
inline size_t ControlsShowingChange(int type, std::span<const uint8_t> before, std::span<const uint8_t> after) {
  const protocol::Layout& l = protocol::LayoutOf(type);
  if (before.size() < l.workBytes || after.size() < l.workBytes) return 0;
  const auto bit = [](std::span<const uint8_t> image, size_t at, size_t ch) { return (image[at] >> ch) & 1; };
  size_t n = 0;
  for (size_t ch = 0; ch < l.gainAt.size(); ++ch) {
    n += before[l.gainAt[ch]] != after[l.gainAt[ch]] ? 2 : 0;
    n += !std::equal(before.begin() + static_cast<std::ptrdiff_t>(l.delayAt[ch]),
                     before.begin() + static_cast<std::ptrdiff_t>(l.delayAt[ch] + 3),
                     after.begin() + static_cast<std::ptrdiff_t>(l.delayAt[ch]))
             ? 1
             : 0;
    n += bit(before, l.polarityAt, ch) != bit(after, l.polarityAt, ch) ? 1 : 0;
    n += bit(before, l.muteAt, ch) != bit(after, l.muteAt, ch) ? 1 : 0;
  }
  return n;
}

// The exchanges one after the other over `socket`; false on a failed one.
inline bool ExchangeAll(BareSocket& socket, const std::vector<Exchange>& exchanges) {
  std::vector<uint8_t> reply;
  for (const Exchange& x : exchanges) {
    reply.resize(x.replyBytes);
    if (!socket.Exchange(x.request, reply, 5000)) return false;
  }
  return true;
}

// The floor's device: a simulator of its own (a simulator serves one connection at a time, and the
// program keeps its own), with a bare socket connected to it.
struct BareDevice {
  explicit BareDevice(int type) : sim(type) {
    ok = sim.ListenTcp("127.0.0.1", 0) && socket.Connect("127.0.0.1", sim.Port());
  }
  // Holds what the device at `other` holds: its working memory and its device memory (the stored
  // programs).
  void HoldAsAt(devsim::Simulator& other) {
    const auto [work, dev] = other.WithDevice([](devsim::Device& d) { return std::pair(d.WorkMem(), d.DevMem()); });
    sim.WithDevice([&](devsim::Device& d) {
      d.WorkMem() = work;
      d.DevMem() = dev;
    });
  }
  devsim::Simulator sim;
  BareSocket socket;
  bool ok = false;
};

// The requests a simulator received since `from` of them.
inline std::vector<std::vector<uint8_t>> RequestsFrom(const devsim::Simulator& sim, size_t from) {
  auto all = sim.Requests();
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// The runs of one wait: its median, the lowest and highest single run, and the median time its
// first window took to paint. The k-th runs of the program and of the floor make a pair.
struct Runs {
  std::vector<double> ms;
  std::vector<double> windowMs;
  void Add(double total, double window) {
    ms.push_back(total);
    windowMs.push_back(window);
  }
  double Median() const { return bench::Median(ms); }
  double Low() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
  double High() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// "<what>: median M ms (L .. H; window painted after W ms) against floor ...", the spread of the
// pairs' own ratios, and their median, the wait's ratio (pairs.h).
inline double PrintWait(const char* what, const Runs& program, const Runs& floor) {
  const std::vector<double> ratios = PairRatios(program.ms, floor.ms);
  const double ratio = Median(ratios);
  std::printf("%s: median %.2f ms (%.2f .. %.2f; window painted after %.2f) against floor %.2f ms (%.2f .. %.2f; "
              "%.2f), ratio %.2f (median of the pairs'",
              what, program.Median(), program.Low(), program.High(), bench::Median(program.windowMs),
              floor.Median(), floor.Low(), floor.High(), bench::Median(floor.windowMs), ratio);
  if (!ratios.empty()) {
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(", %.2f .. %.2f)", *low, *high);
  } else {
    std::printf(")");
  }
  std::printf("\n");
  return ratio;
}

// PrintWait for the wait `name`, its ratio kept in `lines` as "<name>/floor".
inline void AddWait(std::vector<std::pair<std::string, double>>& lines, const std::string& name, const Runs& program,
                    const Runs& floor) {
  lines.emplace_back(name + "/floor", PrintWait(name.c_str(), program, floor));
}

}  // namespace sonvela::bench
