// A program stored and recalled through their dialogs as a person does it, on the Qt backend
// (offscreen), for a standard device and an 860R at a simulator over loopback TCP, the editor open:
//   store:  the click on the toolbar's "Store", the "Store Program" dialog painted, its "Store"
//           clicked, the confirmation painted and answered "Yes", until the device has kept the
//           program, the dialog has closed and the editor's caption names the program;
//   recall: the click on "Recall", the "Recall Program" dialog painted, a program's row and
//           "Recall" clicked, the confirmation answered "Yes", until the device has answered, its
//           working memory is read back and the editor shows it. The runs recall two programs in
//           turn, each with other gains, delays, polarities and mutes than the one before.
// Each wait is timed in the program from the click to the end, the person acting in each window as
// soon as it has painted (no think time counts); the first runs are not counted.
//
// The floor does the same visible work the leanest honest way, in the same process and interleaved
// with the program's runs: a plain Qt dialog of the same size with the same rows (a combo box and a
// line edit too for a store), clicked the same way, a plain Qt message box answered "Yes", then over
// a bare socket, to a simulator of its own that holds the same programs, the exchanges the device
// protocol needs (written out in dialog_waits.h, not the frames the program sent): for a store the
// name, the four bytes ending with the program number and the store command, then the title set;
// for a recall the recall command and the working memory read back in blocks, a "please wait" text
// shown and hidden around them, then a plain Qt label set for each control whose value differs
// between the two programs (their gains, delays, polarities and mutes) and the title.
//
// Goal: each wait within 1.5 of its floor (program_<store|recall>_<family>/floor <= 1.5; the last
// line gives the worst): the program's dialogs are windows of many self-painting controls, the
// floor's one plain widget. A 1.5x slowdown of the program's own work takes each ratio past 1.5 x
// its value.

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dialog_waits.h"
#include "editor/toolbar.h"
#include "link/commands.h"
#include "offscreen_app.h"
#include "programs/frm_read.h"
#include "programs/frm_store.h"
#include "shell/device_types.h"
#include "ui/qt/qt_widgets.h"

namespace {

using namespace sonvela;
using bench::MsSince;
using bench::WaitClock;

constexpr int kRuns = 45;  // counted runs of each wait on each side; the median counts
constexpr double kGoal = 1.5;

// A click in the middle of `rect` of `w`, as the window system delivers it.
void ClickIn(QWidget* w, const QRect& rect) {
  QWindow* window = w->window()->windowHandle();
  const QPoint at = w->mapTo(w->window(), rect.center());
  QTest::mouseMove(window, at);
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// The person's "Yes" in a confirmation box; `seen` tells whether it was one.
bench::Person::Step Yes(bool& seen) {
  return [&seen](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    QAbstractButton* yes = box != nullptr ? box->button(QMessageBox::Yes) : nullptr;
    seen = yes != nullptr;
    if (yes == nullptr) {
      window->close();
      return;
    }
    bench::ClickOn(yes);
  };
}

// The floor's dialog: one plain widget painting the program list's rows in columns (for a store
// also the position and name boxes) and two buttons; a click on a row chooses it, one on the second
// button runs `go`.
class PlainDialogFace : public QWidget {
 public:
  PlainDialogFace(const QStringList& rows, bool store, QWidget* parent) : QWidget(parent), rows_(rows), store_(store) {}
  std::function<void()> go;
  QRect RowRect(int i) const {
    constexpr int kRowsPerColumn = 16;
    const int width = (this->width() - 32) / std::max<int>(1, static_cast<int>((rows_.size() + kRowsPerColumn - 1) / kRowsPerColumn));
    return {16 + (i / kRowsPerColumn) * width, 64 + (i % kRowsPerColumn) * 14, width, 14};
  }
  QRect GoRect() const { return {width() - 96, height() - 44, 80, 28}; }
  // The "please wait" text, painted at once.
  void ShowWaiting(bool on) {
    waiting_ = on;
    repaint(WaitRect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.fillRect(QRect(16, 64, width() - 32, height() - 120), Qt::white);
    for (int i = 0; i < rows_.size(); ++i) {
      if (i == chosen_) p.fillRect(RowRect(i), palette().highlight());
      p.drawText(RowRect(i), Qt::AlignLeft | Qt::AlignVCenter, rows_[i]);
    }
    if (store_) {
      p.drawRect(16, 30, 120, 21);
      p.drawText(QRect(20, 30, 116, 21), Qt::AlignVCenter, QStringLiteral("1"));
      p.drawRect(152, 30, 240, 21);
      p.drawText(QRect(156, 30, 236, 21), Qt::AlignVCenter, rows_.value(0));
    }
    if (waiting_) {
      p.drawText(WaitRect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Please wait: reading program........."));
    }
    const QRect cancel(16, height() - 44, 80, 28);
    p.drawRect(cancel);
    p.drawText(cancel, Qt::AlignCenter, QStringLiteral("Cancel"));
    p.drawRect(GoRect());
    p.drawText(GoRect(), Qt::AlignCenter, store_ ? QStringLiteral("Store") : QStringLiteral("Recall"));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (GoRect().contains(e->position().toPoint())) {
      if (go) go();
      return;
    }
    for (int i = 0; i < rows_.size(); ++i) {
      if (RowRect(i).contains(e->position().toPoint())) {
        chosen_ = i;
        update();
      }
    }
  }

 private:
  QRect WaitRect() const { return {112, height() - 44, width() - 224, 28}; }

  QStringList rows_;
  bool store_;
  int chosen_ = 0;
  bool waiting_ = false;
};

struct Waits {
  bench::Runs storeProgram, storeFloor, recallProgram, recallFloor;
};

class FamilyBench {
 public:
  explicit FamilyBench(const bench::DeviceModel& f) : family_(f), program_(f.type, ""), bare_(f.type) {}

  bool Run(Waits& w) {
    if (program_.editor == nullptr || !bare_.ok) return Fail("cannot open the editor or the bare device");
    const QSize editorSize = ui::QtBackend::WindowOf(*program_.editor)->size();
    double ms = 0;
    // Not counted: a store of what the device holds as programs 1 and 3, and of other strip
    // settings as program 2; a recall of each of the last two. The counted stores go to program 1,
    // the counted recalls take programs 2 and 3 in turn, so that each shows other settings.
    if (!ProgramStore(0, ms) || !ProgramStore(2, ms) || !ChangeStrip() || !ProgramStore(1, ms) ||
        !ProgramRecall(2, ms) || !ProgramRecall(1, ms) || !ProgramRecall(2, ms)) {
      return false;
    }
    // The floor's device holds the same programs; a recall shows what differs between the two.
    bare_.HoldAsAt(*program_.sims[0]);
    if (!ReadStoredPrograms()) return Fail("the simulator holds no two programs");
    floorChanged_ = bench::ControlsShowingChange(family_.type, stored_[0], stored_[1]);
    plain_ = std::make_unique<bench::PlainValues>(floorChanged_, editorSize);
    if (!FloorStore(0, ms) || !FloorRecall(1, 1, ms)) return false;
    // Each run of the program's and the floor's run after it are a pair, on one processor (pairs.h);
    // the simulators' threads, started before, keep every processor.
    const bench::OnOneProcessor pinned;
    pinned.Print((std::string(family_.name) + ": every counted run").c_str());
    for (int r = 0; r < kRuns; ++r) {
      const int prog = r % 2 == 0 ? 1 : 2;  // the editor shows the other one
      if (!ProgramStore(0, ms)) return false;
      w.storeProgram.Add(ms, painted_);
      if (!FloorStore(r + 2, ms)) return false;
      w.storeFloor.Add(ms, painted_);
      if (!ProgramRecall(prog, ms)) return false;
      w.recallProgram.Add(ms, painted_);
      if (!FloorRecall(prog, r + 2, ms)) return false;
      w.recallFloor.Add(ms, painted_);
    }
    std::printf("%s: the program sent %zu frames for a store, %zu for a recall, and they changed %zu and %zu of the "
                "editor's controls; the floor %zu and %zu exchanges, %d and %zu labels\n",
                family_.name, storeSent_.size(), recallSent_[1].size(), storeChanged_, recallChanged_,
                StoreExchanges().size(), bench::RecallExchanges(family_.type, 0).size(), 0, floorChanged_);
    if (!program_.rt.HandlerErrors().empty()) return Fail(program_.rt.HandlerErrors().front().message.c_str());
    return true;
  }

 private:
  bool Fail(const char* what) const {
    std::fprintf(stderr, "%s: %s\n", family_.name, what);
    return false;
  }

  bool ChangeStrip() { return bench::ChangeStrip(program_) || Fail("the strip settings did not reach the device"); }

  // The person's step in the program's dialog of class F (the one on top): `pick` what is chosen in
  // it, then its second button (Store, Recall).
  template <class F>
  bench::Person::Step InDialog(std::function<void(F&)> pick) {
    return [this, pick](QWidget* window) {
      F* dialog = dynamic_cast<F*>(program_.rt.TopModal());
      if (dialog == nullptr) {
        window->close();
        return;
      }
      pick(*dialog);
      bench::ClickOn(ui::QtBackend::WidgetOf(dialog->ImgBtnCursor[1]));
    };
  }

  // One run of the program's store or recall: the toolbar's `tool`, then the dialog's `step`, the
  // confirmation answered "Yes". The frames the device got and how many controls changed.
  bool ProgramRun(Tool tool, const bench::Person::Step& step, double& ms, std::vector<std::vector<uint8_t>>& sent,
                  size_t& changed) {
    const std::vector<std::string> before = bench::Shown(*program_.editor);
    devsim::Simulator& sim = *program_.sims[0];
    const size_t from = sim.Requests().size();
    bool confirmed = false;
    const bench::ToolWait wait = bench::ClickTool(program_, ToolIndex(tool), {step, Yes(confirmed)});
    ms = wait.ms;
    painted_ = wait.windowMs;
    if (!confirmed || !wait.acted ||
        program_.rt.TopModal() != nullptr) {
      return Fail("the dialog, its confirmation or its end was not as a person meets them");
    }
    sent = bench::RequestsFrom(sim, from);
    changed = std::max(changed, bench::ChangedCount(before, bench::Shown(*program_.editor)));
    return true;
  }

  // Stores at position `prog` + 1 under the name the dialog offers for it.
  bool ProgramStore(int prog, double& ms) {
    const bench::Person::Step step = InDialog<FrmStore>([this, prog](FrmStore& dialog) {
      dialogSize_ = ui::QtBackend::WindowOf(dialog)->size();
      // The dialog starts at position 1; another is picked in its position box (only before the
      // counted runs).
      if (prog != 0) program_.rt.UserSelectItem(dialog.PositionCombo, prog);
    });
    std::vector<std::vector<uint8_t>> sent;
    if (!ProgramRun(Tool::StoreProgram, step, ms, sent, storeChanged_)) return false;
    if (sent.empty() || sent.back().size() < 5 || sent.back()[3] != CmdStoreProgram ||
        program_.editor->Caption().find(program_.S().Slots[0].DevData.ProgName[static_cast<size_t>(prog)]) ==
            std::string::npos) {
      return Fail("the store did not end with the store command and the program's name in the caption");
    }
    if (prog == 0) storeSent_ = sent;
    names_.clear();
    for (int16_t p = 0; p <= TypeRow(static_cast<int16_t>(family_.type)).LastProgram; ++p) {
      names_.push_back(QString::fromStdString(program_.S().Slots[0].DevData.ProgName[static_cast<size_t>(p)]));
    }
    return true;
  }

  bool ProgramRecall(int prog, double& ms) {
    const bench::Person::Step step = InDialog<FrmRead>([prog](FrmRead& dialog) { ClickRow(dialog.ProgramList, prog); });
    if (!ProgramRun(Tool::RecallProgram, step, ms, recallSent_[prog], recallChanged_)) return false;
    if (recallSent_[prog].size() < 2 ||
        program_.editor->Caption().find(program_.S().Slots[0].DevData.ProgName[static_cast<size_t>(prog)]) ==
            std::string::npos) {
      return Fail("the recall did not read the device or name the program in the caption");
    }
    return true;
  }

  // A click on row `row` of the program's list `list`.
  static void ClickRow(ui::ListBox& list, int row) {
    auto* w = dynamic_cast<ui::ListWidget*>(ui::QtBackend::WidgetOf(list));
    if (w != nullptr) ClickIn(w, w->ItemRect(row, 0));
  }

  // The working memory of the programs the counted recalls take (2 and 3) as the device holds them.
  bool ReadStoredPrograms() {
    return bare_.sim.WithDevice([this](devsim::Device& d) {
      for (int p = 1; p <= 2; ++p) {
        if (d.ProgramBase(p) + d.ProgramSize() > d.DevMem().size()) return false;
        const auto from = d.DevMem().begin() + static_cast<std::ptrdiff_t>(d.ProgramBase(p));
        stored_[p - 1].assign(from, from + static_cast<std::ptrdiff_t>(d.ProgramSize()));
      }
      return stored_[0] != stored_[1];
    });
  }

  // A store at position 1 under the name the dialog offers for it (the first row's).
  std::vector<bench::Exchange> StoreExchanges() {
    std::array<uint8_t, 16> name;
    name.fill(' ');
    const QByteArray offered = names_.value(0).toLatin1();
    std::copy_n(offered.begin(), std::min<qsizetype>(offered.size(), 16), name.begin());
    const size_t at = bench::protocol::LayoutOf(family_.type).lastFourAt;
    std::array<uint8_t, 4> lastFour{};
    bare_.sim.WithDevice([&](devsim::Device& d) {
      std::copy_n(d.WorkMem().begin() + static_cast<std::ptrdiff_t>(at), 4, lastFour.begin());
    });
    lastFour[3] = 0;  // the program number
    return bench::StoreExchanges(family_.type, 0, name, lastFour);
  }

  // The floor's dialog: the program list's rows (and for a store the position and name boxes) and
  // two buttons; the second asks and then does the work.
  bool FloorRun(bool store, int row, int round, double& ms) {
    const std::vector<bench::Exchange> exchanges =
        store ? StoreExchanges() : bench::RecallExchanges(family_.type, static_cast<uint8_t>(row));
    bool confirmed = false;
    bool sent = false;
    // As in the program's runs: the store takes the position the dialog offers, a recall has its
    // row clicked.
    const auto step = [row, store](QWidget* window) {
      auto* face = window->findChild<PlainDialogFace*>();
      if (face == nullptr) {
        window->close();
        return;
      }
      if (!store) ClickIn(face, face->RowRect(row));
      ClickIn(face, face->GoRect());
    };
    program_.person.Expect({step, Yes(confirmed)});
    const auto start = WaitClock::now();
    {
      QDialog dialog(plain_->Window());
      dialog.setWindowTitle(store ? QStringLiteral("Store Program") : QStringLiteral("Recall Program"));
      dialog.resize(dialogSize_);
      auto* face = new PlainDialogFace(names_, store, &dialog);
      face->resize(dialogSize_);
      face->go = [&] {
        QMessageBox box(QMessageBox::NoIcon, dialog.windowTitle(), QStringLiteral("Are you sure ?"),
                        QMessageBox::Yes | QMessageBox::No, &dialog);
        if (box.exec() != QMessageBox::Yes) return;
        if (!store) face->ShowWaiting(true);
        sent = bench::ExchangeAll(bare_.socket, exchanges);
        if (!store) face->ShowWaiting(false);
        plain_->Set(round, store ? 0 : floorChanged_);
        dialog.accept();
      };
      dialog.exec();
    }
    bench::Settle();
    ms = MsSince(start);
    const bool acted = program_.person.End();
    painted_ = program_.person.FirstStepAfter(start);
    if (!sent || !confirmed || !acted) return Fail("the floor's run failed");
    return true;
  }
  bool FloorStore(int round, double& ms) { return FloorRun(true, 0, round, ms); }
  bool FloorRecall(int prog, int round, double& ms) { return FloorRun(false, prog, round, ms); }

  const bench::DeviceModel& family_;
  bench::EditorAtSim program_;
  bench::BareDevice bare_;
  QSize dialogSize_{400, 350};
  QStringList names_;  // the program list's rows
  std::vector<std::vector<uint8_t>> storeSent_;
  std::vector<std::vector<uint8_t>> recallSent_[3];
  size_t storeChanged_ = 0;
  size_t recallChanged_ = 0;
  std::vector<uint8_t> stored_[2];  // programs 2 and 3 as the device holds them
  size_t floorChanged_ = 0;         // the floor's labels set by a recall
  double painted_ = 0;  // of the last run: when its dialog had painted
  std::unique_ptr<bench::PlainValues> plain_;
};

}  // namespace

int main(int argc, char** argv) {
  const auto app = bench::OffscreenApplication(argc, argv);
  std::vector<std::pair<std::string, double>> lines;
  for (const bench::DeviceModel& f : bench::kDeviceModels) {
    Waits w;
    bool ok = false;
    {
      FamilyBench run(f);
      ok = run.Run(w);
    }
    if (!ok) {
      std::printf("program_wait/floor = n/a\n");
      return 1;
    }
    bench::AddWait(lines, std::string("program_store_") + f.label, w.storeProgram, w.storeFloor);
    bench::AddWait(lines, std::string("program_recall_") + f.label, w.recallProgram, w.recallFloor);
  }
  bench::PrintRatios(lines, kGoal, "program_wait/floor");
  return 0;
}
