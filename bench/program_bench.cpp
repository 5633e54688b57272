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
// line edit too for a store), clicked the same way, a plain Qt message box answered "Yes", the frames
// the device got from the program sent over a bare socket to a simulator of its own, then as many
// plain Qt labels and the title set as the program's refresh changed controls of the editor.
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

constexpr int kRuns = 15;  // counted runs of each wait on each side; the median counts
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
  QStringList rows_;
  bool store_;
  int chosen_ = 0;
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
    // Not counted: a store of what the device holds as program 1, and of other strip settings as
    // program 2; a recall of each.
    if (!ProgramStore(0, ms) || !ChangeStrip() || !ProgramStore(1, ms) || !ProgramRecall(0, ms) ||
        !ProgramRecall(1, ms) || !ProgramRecall(0, ms)) {
      return false;
    }
    plain_ = std::make_unique<bench::PlainValues>(std::max(storeChanged_, recallChanged_), editorSize);
    if (!FloorStore(0, ms) || !FloorRecall(1, 1, ms)) return false;
    // Each run of the program's and the floor's run after it are a pair, on one processor (pairs.h);
    // the simulators' threads, started before, keep every processor.
    const bench::OnOneProcessor pinned;
    pinned.Print((std::string(family_.name) + ": every counted run").c_str());
    for (int r = 0; r < kRuns; ++r) {
      const int prog = r % 2 == 0 ? 1 : 0;  // the editor shows the other one
      if (!ProgramStore(0, ms)) return false;
      w.storeProgram.Add(ms, painted_);
      if (!FloorStore(r + 2, ms)) return false;
      w.storeFloor.Add(ms, painted_);
      if (!ProgramRecall(prog, ms)) return false;
      w.recallProgram.Add(ms, painted_);
      if (!FloorRecall(prog, r + 2, ms)) return false;
      w.recallFloor.Add(ms, painted_);
    }
    std::printf("%s: %zu frames for a store, %zu for a recall; %zu and %zu controls changed by them\n", family_.name,
                storeSent_.size(), recallSent_[0].size(), storeChanged_, recallChanged_);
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

  // The floor's dialog: the program list's rows (and for a store the position and name boxes) and
  // two buttons; the second asks and then does `work`.
  bool FloorRun(bool store, int row, const std::vector<std::vector<uint8_t>>& frames, int round, double& ms) {
    const std::vector<bench::Exchange> exchanges = bench::ExchangesOf(family_.type, frames);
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
        sent = bench::ExchangeAll(bare_.socket, exchanges);
        plain_->Set(round, store ? storeChanged_ : recallChanged_);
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
  bool FloorStore(int round, double& ms) { return FloorRun(true, 0, storeSent_, round, ms); }
  bool FloorRecall(int prog, int round, double& ms) { return FloorRun(false, prog, recallSent_[prog], round, ms); }

  const bench::DeviceModel& family_;
  bench::EditorAtSim program_;
  bench::BareDevice bare_;
  QSize dialogSize_{400, 350};
  QStringList names_;  // the program list's rows
  std::vector<std::vector<uint8_t>> storeSent_;
  std::vector<std::vector<uint8_t>> recallSent_[2];
  size_t storeChanged_ = 0;
  size_t recallChanged_ = 0;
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
