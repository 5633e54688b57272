// Real event loops: timers in the main loop and inside the nested loops of message boxes, modal
// forms and popup menus.
#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "file_dialog_choice.h"
#include "skipping_clock.h"

#include "../wall_clock_limit.h"
#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

std::string S(const QString& s) { return s.toUtf8().toStdString(); }

class TickForm : public Form {
 public:
  explicit TickForm(Runtime& rt, std::string name = "FrmTick", FormKind kind = FormKind::Plain)
      : Form(rt, std::move(name), kind) {}

  Timer timer{*this, "Timer1"};
  Menu popup{*this, "MnuPop"};
  Menu one{*this, "MnuOne", &popup};
  Menu two{*this, "MnuTwo", &popup};
  Menu three{*this, "MnuThree", &popup};
  int ticks = 0;
  std::function<void()> onTick;  // runs after each tick is counted

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 3000);
    timer.SetInterval(20);
    timer.OnTimer = [this] {
      ++ticks;
      if (onTick) onTick();
    };
    popup.SetVisible(false);
    popup.SetCaption("Pop");
    one.SetCaption("One");
    two.SetCaption("Two");
    two.SetChecked(true);
    three.SetCaption("Three");
  }
};

TEST_F(QtUiTest, TimersFireInTheRealLoop) {
  TickForm f(rt);
  f.Show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.ticks >= 3; }, test::kWatchdogMs));
  // Restarting through Interval keeps it running; disabling stops it.
  f.timer.SetInterval(10);
  const int before = f.ticks;
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.ticks >= before + 2; }, test::kWatchdogMs));
  f.timer.SetEnabled(false);
  const int stopped = f.ticks;
  QTest::qWait(60);
  EXPECT_EQ(f.ticks, stopped);
}

// On a clock a test sets, a timer's period and a pause pass on that clock, not in real time: an hour's
// timer fires in a turn of the loop, at its time on the clock, and a pause of an hour returns at
// once with the clock an hour on and nothing run meanwhile.
TEST_F(QtUiTest, TimersAndPausesKeepTheClockTheTestSets) {
  test::SkippingClock clock(backend);
  constexpr int32_t kHourMs = 3600 * 1000;
  TickForm f(rt);
  int64_t tickAt = -1;
  f.onTick = [&] {
    tickAt = rt.NowMs();
    f.timer.SetEnabled(false);
  };
  f.Show();
  // Read before arming: the clock's real part may pass a millisecond while the timer is armed.
  const int64_t armedAt = rt.NowMs();
  f.timer.SetInterval(kHourMs);
  const auto realStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.ticks == 1; }, test::kWatchdogMs));
  EXPECT_GE(tickAt - armedAt, kHourMs);
  EXPECT_LT(tickAt - armedAt, kHourMs + 1000);

  f.timer.SetInterval(20);
  const int ticks = f.ticks;
  const int64_t before = rt.NowMs();
  {
    // A pause that really slept would hold the test an hour: it fails within seconds instead.
    const WallClockLimit limit(std::chrono::seconds(20), "a pause of an hour on the tests' clock");
    rt.Sleep(kHourMs);
  }
  EXPECT_GE(rt.NowMs() - before, kHourMs);
  EXPECT_EQ(f.ticks, ticks);
  // The same in microseconds: a part of a millisecond more is a whole one more, never less.
  const int64_t beforeUs = rt.NowUs();
  {
    const WallClockLimit limit(std::chrono::seconds(20), "a pause of an hour in microseconds on the tests' clock");
    rt.SleepUs(int64_t{kHourMs} * 1000 + 1);
  }
  EXPECT_GE(rt.NowUs() - beforeUs, (int64_t{kHourMs} + 1) * 1000);
  EXPECT_EQ(f.ticks, ticks);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(10));
}

TEST_F(QtUiTest, WorkPostedFromAnotherThreadRunsOnTheUiThread) {
  TickForm f(rt);
  f.Show();
  const std::thread::id ui = std::this_thread::get_id();
  std::thread::id ranOn;
  bool ran = false;
  std::thread worker([&] { rt.Post([&] { ranOn = std::this_thread::get_id(), ran = true; }); });
  worker.join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, test::kWatchdogMs));
  EXPECT_EQ(ranOn, ui);
}

// Notes the paints and keys a window gets.
class PaintsAndKeys : public QObject {
 public:
  explicit PaintsAndKeys(std::vector<std::string>& order) : order_(order) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    if (e->type() == QEvent::KeyPress) order_.push_back("key");
    if (e->type() == QEvent::Close) order_.push_back("close");
    return QObject::eventFilter(watched, e);
  }
  int paints = 0;

 private:
  std::vector<std::string>& order_;
};

// A pass of a device's wait paints what waits to be painted, and holds the user's key, the window
// manager's close, a due timer and posted work, which come in their order once the loop runs again.
TEST_F(QtUiTest, ADevicesWaitPaintsAndHoldsKeysClosesTimersAndPostedWorkTillTheLoopRuns) {
  TickForm f(rt);
  f.Show();
  QWidget* w = QtBackend::WindowOf(f);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, test::kWatchdogMs));
  // What the window shows is its client's: the client is what waits to be painted.
  auto* main = qobject_cast<QMainWindow*>(w);
  ASSERT_NE(main, nullptr);
  QWidget* client = main->centralWidget();
  ASSERT_NE(client, nullptr);
  std::vector<std::string> order;
  PaintsAndKeys seen(order);
  w->installEventFilter(&seen);
  client->installEventFilter(&seen);
  bool closeAsked = false;
  f.OnQueryUnload = [&](int16_t& cancel, int16_t) {
    closeAsked = true;
    cancel = 1;
  };
  f.onTick = [&] {
    if (order.empty() || order.back() != "tick") order.push_back("tick");
  };
  QTest::qWait(60);
  order.clear();
  const int ticks = f.ticks;

  client->update();
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  QCoreApplication::postEvent(w->windowHandle(), new QCloseEvent);
  rt.Post([&] { order.push_back("posted"); });
  QTest::qSleep(60);  // the timer is due
  for (int pass = 0; pass < 3; ++pass) rt.PaintWhileWaiting();

  EXPECT_GT(seen.paints, 0);
  EXPECT_EQ(f.ticks, ticks);
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(closeAsked);
  EXPECT_EQ(rt.WaitPasses(), 3u);

  EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() >= 4; }, test::kWatchdogMs));
  w->removeEventFilter(&seen);
  client->removeEventFilter(&seen);
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"key", "close", "posted", "tick"}));
  EXPECT_TRUE(closeAsked);
  EXPECT_TRUE(f.Loaded());
}

// Idle work asked for while a paint, a key and posted work wait runs after all of them, and the work
// its slice posts runs before the next slice.
TEST_F(QtUiTest, IdleWorkRunsAfterThePaintsInputAndWorkWaitingBeforeIt) {
  TickForm f(rt);
  f.Show();
  QWidget* w = QtBackend::WindowOf(f);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, test::kWatchdogMs));
  QWidget* client = qobject_cast<QMainWindow*>(w)->centralWidget();
  ASSERT_NE(client, nullptr);
  QTest::qWait(60);
  std::vector<std::string> order;
  struct Seen : QObject {
    std::vector<std::string>* order;
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() == QEvent::Paint && (order->empty() || order->back() != "paint")) order->push_back("paint");
      if (e->type() == QEvent::KeyPress) order->push_back("key");
      return QObject::eventFilter(watched, e);
    }
  } seen;
  seen.order = &order;
  w->installEventFilter(&seen);
  client->installEventFilter(&seen);

  rt.PostIdle([&] {
    order.push_back("idle 1");
    rt.Post([&] { order.push_back("posted by idle 1"); });
  });
  rt.PostIdle([&] { order.push_back("idle 2"); });
  client->update();
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  rt.Post([&] { order.push_back("posted"); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return !rt.HasIdle(); }, test::kWatchdogMs));
  w->removeEventFilter(&seen);
  client->removeEventFilter(&seen);
  const auto at = [&](const char* what) { return std::find(order.begin(), order.end(), what) - order.begin(); };
  ASSERT_LT(at("idle 2"), static_cast<std::ptrdiff_t>(order.size())) << ::testing::PrintToString(order);
  for (const char* before : {"paint", "key", "posted"}) EXPECT_LT(at(before), at("idle 1")) << before;
  EXPECT_LT(at("idle 1"), at("posted by idle 1"));
  EXPECT_LT(at("posted by idle 1"), at("idle 2"));
}

TEST_F(QtUiTest, SleepBlocksWithoutRunningTimers) {
  TickForm sleeper(rt, "FrmSleeper"), other(rt, "FrmOther");
  sleeper.Show();
  other.Show();
  int duringSleep = -1;
  int64_t pauseEnd = 0;
  std::vector<int64_t> otherAt;  // when the other form's timer ticked
  other.onTick = [&] { otherAt.push_back(rt.NowMs()); };
  sleeper.onTick = [&] {
    if (duringSleep >= 0) return;
    const int before = other.ticks;
    const int64_t start = rt.NowMs();
    rt.Sleep(100);  // five intervals of the other form's timer
    EXPECT_GE(rt.NowMs() - start, 100);
    // In microseconds on real time: the clock it is read on is the milliseconds' own, and the pause
    // is never shorter than asked.
    const int64_t msBefore = rt.NowMs();
    const int64_t startUs = rt.NowUs();
    const int64_t msAfter = rt.NowMs();
    EXPECT_GE(startUs / 1000, msBefore);
    EXPECT_LE(startUs / 1000, msAfter);
    rt.SleepUs(1500);
    EXPECT_GE(rt.NowUs() - startUs, 1500);
    duringSleep = other.ticks - before;
    pauseEnd = rt.NowMs();
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return duringSleep >= 0; }, test::kWatchdogMs));
  EXPECT_EQ(duringSleep, 0);
  // Overdue after the pause, the other timer fires once, not once per missed interval: in the
  // interval after the pause it ticks at most twice (the overdue tick, then the next on its phase).
  // Counted on the clock, up to a tick past that interval, so that a loaded machine's slow turns of
  // the loop cannot pass for a burst.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !otherAt.empty() && otherAt.back() >= pauseEnd + 20; }, test::kWatchdogMs));
  EXPECT_LE(std::count_if(otherAt.begin(), otherAt.end(), [&](int64_t at) { return at >= pauseEnd && at < pauseEnd + 20; }),
            2);
}

TEST_F(QtUiTest, TimersKeepFiringInsideAMessageBox) {
  TickForm f(rt);
  f.Show();
  int atOpen = -1;
  QString seenText, seenTitle;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  Repeatedly([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return false;
    if (atOpen < 0) atOpen = f.ticks;
    if (f.ticks < atOpen + 3) return false;
    seenText = box->text();
    seenTitle = box->windowTitle();
    seenIcon = box->icon();
    box->button(QMessageBox::No)->click();
    return true;
  });
  const MsgResult answer = rt.MsgBox("Really?", MsgButtons::YesNo, MsgIcon::Exclamation, "Close edit window", &f);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_EQ(answer, MsgResult::No);
  EXPECT_GE(f.ticks, atOpen + 3);
  EXPECT_EQ(seenText, QString("Really?"));
  EXPECT_EQ(seenTitle, QString("Close edit window"));
  EXPECT_EQ(seenIcon, QMessageBox::Warning);
}

// A box raised by a timer's own handler: the other timers keep firing while it is open, that one
// does not fire inside itself, and it ticks on once the box is closed.
TEST_F(QtUiTest, OtherTimersKeepFiringWhileATimersHandlerShowsAMessageBox) {
  test::SkippingClock clock(backend);
  TickForm raiser(rt, "FrmRaiser");
  TickForm other(rt, "FrmOther");
  int depth = 0, maxDepth = 0;
  raiser.onTick = [&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (raiser.ticks == 1) rt.MsgBox("Lost", MsgButtons::OK, MsgIcon::Exclamation, "", &raiser);
    --depth;
  };
  raiser.Show();
  other.Show();
  int otherAtOpen = -1, raiserDuring = -1;
  Repeatedly([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return false;
    if (otherAtOpen < 0) otherAtOpen = other.ticks;
    if (other.ticks < otherAtOpen + 3) return false;
    raiserDuring = raiser.ticks;
    box->button(QMessageBox::Ok)->click();
    return true;
  }, test::kWatchdogMs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return raiser.ticks >= 2 || WatchdogFired(); }, test::kWatchdogMs));
  EXPECT_FALSE(WatchdogFired());
  EXPECT_GE(otherAtOpen, 0);
  EXPECT_EQ(raiserDuring, 1);
  EXPECT_EQ(maxDepth, 1);
}

TEST_F(QtUiTest, AMessageBoxDuringLoadWorksWithoutAVisibleOwner) {
  TickForm f(rt);
  MsgResult answer = MsgResult::Cancel;
  bool ownerVisible = true;
  f.OnLoad = [&] {
    ownerVisible = f.Visible();
    answer = rt.MsgBox("Screen too small", MsgButtons::OK, MsgIcon::Information, "", &f);
  };
  Repeatedly([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return false;
    box->button(QMessageBox::Ok)->click();
    return true;
  });
  f.Show();
  EXPECT_FALSE(WatchdogFired());
  EXPECT_FALSE(ownerVisible);
  EXPECT_EQ(answer, MsgResult::OK);
  EXPECT_TRUE(f.Visible());
}

TEST_F(QtUiTest, ModalShowReturnsOnUnloadWhileOtherTimersRun) {
  TickForm main(rt, "FrmMain");
  main.Show();
  TickForm dialog(rt, "FrmDialog", FormKind::Dialog);
  dialog.onTick = [&] {
    if (dialog.ticks == 3) dialog.Unload();
  };
  int mainAtOpen = -1;
  dialog.OnLoad = [&] { mainAtOpen = main.ticks; };
  QObject watchdog;  // the limit dies with the test
  QTimer::singleShot(test::kWatchdogMs, &watchdog, [this] { rt.End(); });
  dialog.Show(ShowMode::Modal);
  EXPECT_FALSE(rt.Ended());
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(dialog.ticks, 3);
  EXPECT_GE(main.ticks, mainAtOpen + 1);  // the main window's timer kept firing meanwhile
}

// A window takes its modality before it is shown modal; a showing its own handlers cut short (here
// the first Resize hides it) leaves it modeless, so a later modeless showing blocks nothing.
TEST_F(QtUiTest, AModalShowingCutShortLeavesTheWindowModeless) {
  TickForm main(rt, "FrmMain");
  ShowAndWait(main);
  TickForm dialog(rt, "FrmDialog", FormKind::Dialog);
  dialog.OnResize = [&] { dialog.Hide(); };
  dialog.Show(ShowMode::Modal);  // returns at once: nothing is left shown to wait for
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_FALSE(dialog.Visible());
  dialog.OnResize = nullptr;
  ShowAndWait(dialog);
  QWidget* w = QtBackend::WindowOf(dialog);
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtUiTest, PopupMenuReturnsAfterTheChosenItemsClick) {
  TickForm f(rt);
  ShowAndWait(f);
  f.one.OnClick = [this] { log.push_back("one"); };
  f.two.OnClick = [this] { log.push_back("two"); };
  QStringList shown;
  bool twoChecked = false;
  Repeatedly([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    for (QAction* a : menu->actions()) {
      shown << a->text();
      if (a->text() == "Two") {
        twoChecked = a->isChecked();
        menu->setActiveAction(a);
      }
    }
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
  });
  f.PopupMenu(f.popup);
  log.push_back("returned");
  EXPECT_FALSE(WatchdogFired());
  EXPECT_EQ(shown, (QStringList{"One", "Two", "Three"}));
  EXPECT_TRUE(twoChecked);
  EXPECT_EQ(log, (std::vector<std::string>{"two", "returned"}));

  // Dismissed: nothing runs.
  log.clear();
  Repeatedly([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    QTest::keyClick(menu, Qt::Key_Escape);
    return true;
  });
  f.PopupMenu(f.popup, 300, 300);
  EXPECT_TRUE(log.empty());
}

// An editor pops up its main window's menu and its own timer unloads it while the menu is open;
// the user's pick, with the keys or the mouse, comes before the menu went with the window.
TEST_F(QtUiTest, APopupChoiceOverAFormThatWentAwayDoesNothing) {
  TickForm main(rt, "FrmMain");
  ShowAndWait(main);
  main.two.OnClick = [this] { log.push_back("two"); };
  // Outside the loop: the watchdog's timer of one round may still tick in the next.
  bool picked = false;
  for (const bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse ? "by mouse" : "by keys");
    log.clear();
    TickForm editor(rt, "FrmEditor");
    ShowAndWait(editor);
    picked = false;
    editor.onTick = [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !editor.Loaded()) return;
      editor.Unload();
      for (QAction* a : menu->actions()) {
        if (a->text() != "Two") continue;
        const QPoint at = menu->actionGeometry(a).center();
        if (byMouse) {
          QTest::mouseMove(menu, at);
          QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        } else {
          menu->setActiveAction(a);
          QTest::keyClick(menu, Qt::Key_Return);
        }
        picked = true;
      }
    };
    Repeatedly([&] { return picked; });  // a watchdog, should the pick never come
    editor.PopupMenu(main.popup);
    EXPECT_FALSE(WatchdogFired());
    EXPECT_TRUE(picked);
    EXPECT_FALSE(editor.Loaded());
    EXPECT_TRUE(log.empty());
  }
}

// Message boxes of handler errors on the screen now.
std::vector<QMessageBox*> ErrorBoxes() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box != nullptr && box->isVisible() && box->windowTitle() == "Sonvela") boxes.push_back(box);
  }
  return boxes;
}

TEST_F(QtUiTest, AFailingHandlerIsToldOnceInABoxThatBlocksNothing) {
  TickForm f(rt);
  f.Show();
  // As the runtime reports a timer handler that fails on every tick.
  std::vector<size_t> boxesDuringHandler;
  f.onTick = [&] {
    backend.HandlerFailed({"Timer", "FrmTick.Timer1", "Overflow"});
    boxesDuringHandler.push_back(ErrorBoxes().size());
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.ticks >= 5; }, test::kWatchdogMs)) << "the box must not stop the timers";
  EXPECT_EQ(boxesDuringHandler.front(), 0u) << "shown after the handler, not inside it";
  std::vector<QMessageBox*> boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0]->isModal());
  EXPECT_EQ(boxes[0]->text(), QString("An error occurred in the Timer event of FrmTick.Timer1:\n\nOverflow"));
  f.timer.SetEnabled(false);

  // Another event of the same control is news.
  backend.HandlerFailed({"Click", "FrmTick.Timer1", "Bad value"});
  backend.HandlerFailed({"", "", "Lost"});
  QCoreApplication::processEvents();
  boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  QStringList texts;
  for (QMessageBox* box : boxes) texts << box->text();
  EXPECT_TRUE(texts.contains("An error occurred in the Click event of FrmTick.Timer1:\n\nBad value"));
  EXPECT_TRUE(texts.contains("An error occurred:\n\nLost"));
  for (QMessageBox* box : boxes) box->close();
}

TEST_F(QtUiTest, TheFileDialogReturnsTheChosenPathOrCancel) {
  FileForm f(rt);
  f.Show();
  const QString dir = QDir::tempPath();
  f.dialog.SetFilter("Preset 860 (*.860)|*.860|All files|*.*");
  f.dialog.SetFilterIndex(1);
  f.dialog.SetInitDir(S(dir));
  f.dialog.SetCancelError(true);
  QStringList filters;
  Repeatedly([&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return false;
    if (auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
    }
    return test::TypeNameAndAccept(*dlg, QStringLiteral("sonvela_test_preset.860"));
  });
  EXPECT_TRUE(f.dialog.ShowSave());
  EXPECT_FALSE(WatchdogFired());
  // Each filter as the caller wrote it: a pattern shows where the description names one, once.
  EXPECT_EQ(S(filters.join(u'|')), "Preset 860 (*.860)|All files");
  EXPECT_EQ(f.dialog.FileName(), S(QDir(dir).filePath("sonvela_test_preset.860")));
  EXPECT_EQ(f.dialog.FileTitle(), "sonvela_test_preset.860");
  EXPECT_EQ(f.dialog.FilterIndex(), 1);

  Repeatedly([&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return false;
    dlg->reject();
    return true;
  });
  EXPECT_THROW(f.dialog.ShowOpen(), DialogCancelled);
}

// A name typed into the save dialog, as a person types it, and Enter: without an extension it gets
// the chosen filter's; one typed with it keeps it.
TEST_F(QtUiTest, ANameSavedWithoutAnExtensionGetsTheChosenFiltersOne) {
  const struct {
    const char* filter;
    int16_t index;
    const char* typed;
    const char* saved;
  } cases[] = {
      {"file preset (*.860)|*.860", 1, "mypreset", "mypreset.860"},
      {"file project (*.Pj8)|*.pj8", 1, "myproject", "myproject.pj8"},
      {"file preset (*.860)|*.860", 1, "mypreset.old", "mypreset.old"},
      {"file preset (*.860)|*.860|file preset (*.86r)|*.86r", 2, "mypreset", "mypreset.86r"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileForm f(rt);
  f.Show();
  for (const auto& c : cases) {
    QString shown;
    f.dialog.SetFilter(c.filter);
    f.dialog.SetFilterIndex(c.index);
    f.dialog.SetInitDir(S(dir.path()));
    Repeatedly([&] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dlg == nullptr) return false;
      auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return false;
      // The chosen filter reads as written, its pattern once ("file project (*.Pj8)").
      if (auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) shown = types->currentText();
      name->clear();
      QTest::keyClicks(name, c.typed);
      QTest::keyClick(name, Qt::Key_Return);
      return true;
    });
    EXPECT_TRUE(f.dialog.ShowSave()) << c.typed;
    EXPECT_FALSE(WatchdogFired());
    EXPECT_EQ(f.dialog.FileName(), S(QDir(dir.path()).filePath(c.saved))) << c.typed;
    EXPECT_EQ(f.dialog.FileTitle(), c.saved);
    EXPECT_EQ(S(shown), S(QString::fromLatin1(c.filter).split(u'|')[2 * (c.index - 1)])) << c.filter;
  }
}

// Enter or Escape in the real dialog: the caller has the name (or the cancel) while the dialog is
// already gone from the screen; deleting it is left to the event loop, so it cannot hold up the
// file's writing or reading that follows.
TEST_F(QtUiTest, AFileDialogClosedByKeysAnswersAtOnceAndIsDeletedLater) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    QFile existing(QDir(dir.path()).filePath("stored.860"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  }
  const struct {
    bool save;
    const char* typed;
    Qt::Key key;
    const char* chosen;  // nullptr: cancelled
  } cases[] = {
      {true, "new.860", Qt::Key_Return, "new.860"},
      {false, "stored.860", Qt::Key_Return, "stored.860"},
      {true, "never.860", Qt::Key_Escape, nullptr},
      {false, "stored.860", Qt::Key_Escape, nullptr},
  };
  FileForm f(rt);
  f.Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.save ? "save " : "open ") + c.typed);
    f.dialog.SetFilter("file preset (*.860)|*.860");
    f.dialog.SetFilterIndex(1);
    f.dialog.SetInitDir(S(dir.path()));
    f.dialog.SetFileName("");
    QPointer<QFileDialog> shown;
    Repeatedly([&] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dlg == nullptr) return false;
      auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return false;
      shown = dlg;
      name->clear();
      QTest::keyClicks(name, c.typed);
      QTest::keyClick(name, c.key);
      return true;
    });
    const bool chosen = c.save ? f.dialog.ShowSave() : f.dialog.ShowOpen();
    EXPECT_FALSE(WatchdogFired());
    EXPECT_EQ(chosen, c.chosen != nullptr);
    if (c.chosen != nullptr) {
      EXPECT_EQ(f.dialog.FileName(), S(QDir(dir.path()).filePath(c.chosen)));
    }
    ASSERT_FALSE(shown.isNull()) << "deleted before the answer came back";
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "never deleted";
  }
}

// A file dialog, then a dialog that answers with a message box and closes, one after another in one
// handler (a project file chosen, then stored): afterwards the window they were opened from is the
// active one again and its focused control reads as focused. The dialog opened before the
// activation the file dialog gave back had arrived, found no active window to give back to, and
// the keys went on moving a focus that a screen reader no longer heard.
class ChainForm : public Form {
 public:
  explicit ChainForm(Runtime& rt) : Form(rt, "FrmChain") {}
  CommandButton button{*this, "Command1"};
  CommonDialog files{*this, "CommonDialog1"};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 3000);
    button.Move(150, 150, 1200, 375);
    button.SetCaption("Load Prj");
  }
};

TEST_F(QtUiTest, ModalWindowsOneAfterAnotherGiveTheActivationBack) {
  ChainForm main(rt);
  ShowAndWait(main);
  ASSERT_TRUE(main.button.SetFocus());
  QWidget* at = QtBackend::WidgetOf(main.button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return at->isActiveWindow(); }, test::kWatchdogMs));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(at);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->state().focused);

  TickForm store(rt, "FrmStore", FormKind::Dialog);
  // As on a server with no window manager: the activation the closed file dialog gave back has
  // not arrived when the next dialog opens.
  store.OnLoad = [] { QApplication::setActiveWindow(nullptr); };
  store.onTick = [&] {
    if (store.ticks != 1) return;
    rt.MsgBox("Device's memory updated", MsgButtons::OK, MsgIcon::Exclamation, "Store to Device", &store);
    store.Unload();
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile project(QDir(dir.path()).filePath("walk.pj8"));
  ASSERT_TRUE(project.open(QIODevice::WriteOnly));
  project.close();
  Repeatedly([&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dlg = qobject_cast<QFileDialog*>(modal)) {
      test::TypeNameAndAccept(*dlg, QStringLiteral("walk.pj8"));
      return false;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return false;
    box->button(QMessageBox::Ok)->click();
    return true;
  });
  main.files.SetInitDir(S(dir.path()));
  if (main.files.ShowOpen()) store.Show(ShowMode::Modal);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_FALSE(store.Loaded());
  EXPECT_TRUE(QTest::qWaitFor([&] { return at->isActiveWindow(); }, test::kWatchdogMs));
  EXPECT_TRUE(button->state().focused);
}

// The program ended from the toolkit's own timer while a handler waits in a nested loop, as a
// test's watchdog ends it: the loop closes and End returns to the timer; the handler that opened the
// loop goes no further. A throw from there crossed the toolkit's frames and left its dialog pointing
// at a loop long gone, which crashed once the dialog was hidden or deleted.
enum class NestedKind { MessageBox, ModalForm, FileDialog, PopupMenu };

class LoopForm : public TickForm {
 public:
  explicit LoopForm(Runtime& rt) : TickForm(rt, "FrmLoop") {}
  CommonDialog files{*this, "CommonDialog1"};
};

class EndedFromOutside : public QtUiTest, public ::testing::WithParamInterface<NestedKind> {};

TEST_P(EndedFromOutside, ClosesTheLoopAndReturnsToTheToolkit) {
  LoopForm f(rt);
  TickForm modal(rt, "FrmModal", FormKind::Dialog);
  modal.timer.SetEnabled(false);
  bool shown = false, opened = false, wentOn = false;
  f.onTick = [&] {
    if (!shown) return;  // a tick while the window is being exposed
    f.timer.SetEnabled(false);
    opened = true;
    switch (GetParam()) {
      case NestedKind::MessageBox: rt.MsgBox("Device's memory updated", MsgButtons::OK); break;
      case NestedKind::ModalForm: modal.Show(ShowMode::Modal); break;
      case NestedKind::FileDialog: f.files.ShowOpen(); break;
      case NestedKind::PopupMenu: f.PopupMenu(f.popup); break;
    }
    wentOn = true;
  };
  bool ended = false, threw = false;
  QTimer outside;
  outside.setInterval(10);
  QObject::connect(&outside, &QTimer::timeout, [&] {
    const bool open = QApplication::activePopupWidget() != nullptr ||
                      (QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget()->isVisible());
    if (!open) return;
    outside.stop();
    try {
      rt.End();
    } catch (...) {
      threw = true;  // caught here: let through, it would unwind the toolkit's loop
    }
    ended = true;
  });
  ShowAndWait(f);
  shown = true;
  outside.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, test::kWatchdogMs));
  EXPECT_TRUE(opened);
  EXPECT_FALSE(threw);
  EXPECT_TRUE(rt.Ended());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, test::kWatchdogMs));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(wentOn);
  // What the nested loop showed is hidden and deleted without touching the loop it ran.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << S(w->objectName());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QDialog*>(w) != nullptr) w->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, EndedFromOutside,
                         ::testing::Values(NestedKind::MessageBox, NestedKind::ModalForm, NestedKind::FileDialog,
                                           NestedKind::PopupMenu),
                         [](const ::testing::TestParamInfo<NestedKind>& info) {
                           switch (info.param) {
                             case NestedKind::MessageBox: return "MessageBox";
                             case NestedKind::ModalForm: return "ModalForm";
                             case NestedKind::FileDialog: return "FileDialog";
                             case NestedKind::PopupMenu: return "PopupMenu";
                           }
                           return "";
                         });

}  // namespace
}  // namespace sonvela::ui::testing
