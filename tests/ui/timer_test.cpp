#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class TimerForm : public Form {
 public:
  explicit TimerForm(Runtime& rt) : Form(rt, "FrmTimers") {}
  Timer A{*this, "A"};
  Timer B{*this, "B"};
  CommandButton Button{*this, "Button"};
  Menu Popup{*this, "Popup"};
  Menu Item{*this, "Item", &Popup};

 protected:
  void Design() override {
    Button.Move(0, 0, 1000, 400);
    Popup.SetVisible(false);
    Item.SetCaption("Item");
  }
};

class TimerTest : public UiTest {
 protected:
  TimerForm f{rt};
  std::vector<std::string> ticks;
  void SetUp() override {
    f.Show();
    f.A.OnTimer = [this] { ticks.push_back("A@" + std::to_string(hb.Now())); };
    f.B.OnTimer = [this] { ticks.push_back("B@" + std::to_string(hb.Now())); };
  }
};

TEST_F(TimerTest, FireInDueOrderOnTheVirtualClock) {
  f.A.SetInterval(300);
  f.B.SetInterval(200);
  hb.Advance(650);
  // At 600 both are due: A was restarted first, so it fires first.
  EXPECT_EQ(ticks, (std::vector<std::string>{"B@200", "A@300", "B@400", "A@600", "B@600"}));
  EXPECT_EQ(hb.Now(), 650);
}

TEST_F(TimerTest, SettingAnotherIntervalOrEnabledRestartsTheCountdown) {
  struct Case {
    const char* name;
    std::function<void()> touch;
  };
  const std::vector<Case> cases = {
      {"another Interval", [this] { f.A.SetInterval(50), f.A.SetInterval(100); }},
      {"Enabled again", [this] { f.A.SetEnabled(true); }},
      {"off and on", [this] { f.A.SetEnabled(false), f.A.SetEnabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ticks.clear();
    f.A.SetInterval(100);
    f.A.SetEnabled(true);
    const int64_t start = hb.Now();
    hb.Advance(80);
    c.touch();
    hb.Advance(90);
    EXPECT_TRUE(ticks.empty());
    hb.Advance(10);
    EXPECT_EQ(ticks, (std::vector<std::string>{"A@" + std::to_string(start + 180)}));
    f.A.SetEnabled(false);
  }
  ticks.clear();
  f.A.SetInterval(0);  // an interval of 0 never fires
  f.A.SetEnabled(true);
  hb.Advance(1000);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, TicksKeepTheirPhaseWhateverTheHandlerTakes) {
  struct Case {
    const char* name;
    bool reassign;  // the same Interval assigned again at the end of every tick
  };
  for (const Case& c : {Case{"slow handler", false}, Case{"same Interval assigned", true}}) {
    SCOPED_TRACE(c.name);
    ticks.clear();
    f.A.SetEnabled(false);
    f.A.SetInterval(80);
    f.A.SetEnabled(true);
    const int64_t start = hb.Now();
    f.A.OnTimer = [&] {
      ticks.push_back("A@" + std::to_string(hb.Now() - start));
      rt.Sleep(30);
      if (c.reassign) f.A.SetInterval(80);
    };
    hb.Advance(410);
    EXPECT_EQ(ticks, (std::vector<std::string>{"A@80", "A@160", "A@240", "A@320", "A@400"}));
  }
}

// A handler that re-arms at its end (the meter poll): its next tick comes a whole interval after
// that end, however long the handler took or however late the tick fired.
TEST_F(TimerTest, ATickThatRearmsAtItsEndIsFollowedByAWholeInterval) {
  const std::vector<int32_t> work = {30, 0, 100};  // what each tick takes; none after these
  size_t n = 0;
  f.A.OnTimer = [&] {
    ticks.push_back("A@" + std::to_string(hb.Now()));
    rt.Sleep(n < work.size() ? work[n] : 0);
    ++n;
    f.A.Rearm(80);
  };
  f.A.SetInterval(80);
  hb.Advance(460);
  EXPECT_EQ(ticks, (std::vector<std::string>{"A@80", "A@190", "A@270", "A@450"}));
  rt.Sleep(100);  // blocked across the tick due at 530: it fires late, once
  hb.Advance(0);
  hb.Advance(79);
  EXPECT_EQ(ticks.back(), "A@560");
  hb.Advance(1);
  EXPECT_EQ(ticks.back(), "A@640");
  EXPECT_EQ(f.A.Interval(), 80);
  // Re-armed with another interval, or switched off by its own tick.
  f.A.OnTimer = [&] {
    ticks.push_back("A@" + std::to_string(hb.Now()));
    f.A.Rearm(ticks.size() == 7 ? 200 : 0);
  };
  hb.Advance(1000);
  EXPECT_EQ(ticks, (std::vector<std::string>{"A@80", "A@190", "A@270", "A@450", "A@560", "A@640", "A@720",
                                             "A@920"}));
  EXPECT_FALSE(f.A.Running());
}

TEST_F(TimerTest, AnOverdueTickFiresOnceThenResumesOnItsPhase) {
  f.A.Rearm(80);
  rt.Sleep(300);  // blocked across the ticks due at 80, 160 and 240
  hb.Advance(0);
  hb.Advance(100);
  EXPECT_EQ(ticks, (std::vector<std::string>{"A@300", "A@320", "A@400"}));
}

// While a device exchange waits, the backend repaints in passes (PaintWhileWaiting): a timer that
// comes due and a callback posted meanwhile run only after the wait, in their order, once each;
// a pass inside a pass is one wait.
TEST_F(TimerTest, ADevicesWaitPaintsButRunsNoTimerNorPostedCallbackTillItIsOver) {
  f.A.Rearm(80);
  std::vector<bool> waitingSeen;
  f.B.OnTimer = [&] {
    ticks.push_back("B@" + std::to_string(hb.Now()));
    f.B.SetEnabled(false);
  };
  f.A.OnTimer = [&] {
    ticks.push_back("A@" + std::to_string(hb.Now()));
    f.A.SetEnabled(false);
    // The exchange: three passes of its wait, 100 ms apart.
    for (int pass = 0; pass < 3; ++pass) {
      rt.Sleep(100);
      rt.PaintWhileWaiting();
    }
  };
  hb.SetOnPaintOnly([&] {
    waitingSeen.push_back(rt.WaitingForDevice());
    if (waitingSeen.size() == 1) {
      f.B.SetInterval(50);
      rt.Post([&] { ticks.push_back("posted@" + std::to_string(hb.Now())); });
      hb.Advance(60);  // the desktop's time goes on; nothing of the program may run
      rt.PaintWhileWaiting();
    }
  });
  hb.Advance(80);
  // B came due at 230 and the callback was posted at 180, inside the wait: both ran once it was over.
  EXPECT_EQ(ticks, (std::vector<std::string>{"A@80", "posted@440", "B@440"}));
  EXPECT_EQ(waitingSeen, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(hb.PaintOnlyPasses(), 4u);
  EXPECT_EQ(rt.WaitPasses(), 4u);
  EXPECT_FALSE(rt.WaitingForDevice());
}

TEST_F(TimerTest, BlockingWaitRunsNoTimerAndTheOverdueTickFiresOnce) {
  f.A.Rearm(80);
  f.B.SetInterval(1000);
  int polls = 0;
  f.A.OnTimer = [&] {
    ++polls;
    if (polls == 1) rt.Sleep(500);  // a device exchange blocks the thread
  };
  f.B.OnTimer = [&] { ticks.push_back("B@" + std::to_string(hb.Now())); };
  hb.Advance(80);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(hb.Now(), 580);  // no timer ran inside the wait
  hb.Advance(0);
  EXPECT_EQ(polls, 1);  // the ticks due meanwhile are not made up for
  hb.Advance(60);
  EXPECT_EQ(polls, 2);  // the next one on the phase: 640
  rt.Sleep(1000);  // now both are overdue by several intervals
  hb.Advance(0);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(ticks, (std::vector<std::string>{"B@1640"}));
}

TEST_F(TimerTest, TimersFireInsideNestedLoops) {
  f.A.SetInterval(100);
  TimerForm dlg{rt};
  int ticksDuring = 0;
  auto during = [&] {
    const size_t before = ticks.size();
    hb.Advance(200);
    ticksDuring += static_cast<int>(ticks.size() - before);
  };
  hb.QueueMsgBoxAnswer(MsgResult::OK, during);
  rt.MsgBox("wait");
  hb.QueueModal([&](Form& shown) {
    during();
    shown.Unload();
  });
  dlg.Show(ShowMode::Modal);
  hb.QueuePopupChoice("", during);
  f.PopupMenu(f.Popup);
  hb.QueueFileDialogAnswer({true, "", during, {}});
  CommonDialog cd{f, "Cd"};
  EXPECT_FALSE(cd.ShowOpen());
  EXPECT_EQ(ticksDuring, 2 + 2 + 2 + 2);
}

TEST_F(TimerTest, ATimerDoesNotReenterItsOwnHandler) {
  f.A.SetInterval(100);
  int depth = 0, maxDepth = 0, runs = 0;
  f.A.OnTimer = [&] {
    ++depth, ++runs;
    maxDepth = std::max(maxDepth, depth);
    if (runs == 1) {
      hb.QueueMsgBoxAnswer(MsgResult::OK, [&] {
        hb.Advance(500);
        rt.Sleep(500);
        rt.FireDueTimers();  // what a backend with a real clock calls from its nested loop
      });
      rt.MsgBox("inside the tick");
    }
    --depth;
  };
  hb.Advance(100);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(hb.Now(), 1100);
  hb.Advance(99);  // the next tick on the phase: 1200
  EXPECT_EQ(runs, 1);
  hb.Advance(1);
  EXPECT_EQ(runs, 2);
}

// A box raised by a timer's own handler: the other timers keep their ticks while it is open.
TEST_F(TimerTest, OtherTimersFireWhileATimersHandlerShowsABox) {
  f.A.SetInterval(100);
  f.B.SetInterval(30);
  f.A.OnTimer = [&] {
    ticks.push_back("A@" + std::to_string(hb.Now()));
    if (ticks.size() > 4) return;
    hb.QueueMsgBoxAnswer(MsgResult::OK, [&] { hb.Advance(100); });
    rt.MsgBox("Lost");
    ticks.push_back("box closed@" + std::to_string(hb.Now()));
  };
  hb.Advance(100);
  EXPECT_EQ(ticks, (std::vector<std::string>{"B@30", "B@60", "B@90", "A@100", "B@120", "B@150", "B@180",
                                             "box closed@200"}));
}

TEST_F(TimerTest, PostedCallbacksRunLaterThroughTheDispatchPoint) {
  std::vector<int> order;
  rt.Post([&] {
    order.push_back(1);
    rt.Post([&] { order.push_back(3); });
  });
  rt.Post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  hb.RunPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Idle work waits for everything posted, one slice a pass, each after what the one before posted;
// a slice asked for in a device's wait runs once the wait is over.
TEST_F(TimerTest, IdleWorkRunsAfterPostedWorkOneSliceAtATimeAndNotInADevicesWait) {
  std::vector<std::string> order;
  rt.PostIdle([&] {
    order.push_back("idle 1");
    rt.Post([&] { order.push_back("posted by idle 1"); });
  });
  rt.PostIdle([&] { order.push_back("idle 2"); });
  rt.Post([&] { order.push_back("posted"); });
  EXPECT_TRUE(order.empty());
  hb.RunPending();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "idle 1", "posted by idle 1", "idle 2"}));
  EXPECT_FALSE(rt.HasIdle());

  order.clear();
  hb.SetOnPaintOnly([&] {
    rt.PostIdle([&] { order.push_back("idle 3"); });
    rt.RunIdle();  // the backend's pass comes in the wait
    hb.RunPending();
  });
  rt.PaintWhileWaiting();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(rt.HasIdle());
  hb.RunPending();
  EXPECT_EQ(order, (std::vector<std::string>{"idle 3"}));
}

}  // namespace
}  // namespace sonvela::ui::testing
