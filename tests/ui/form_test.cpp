#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class FormTest : public UiTest {};

TEST_F(FormTest, VisibleOnlyAfterLoadReturnedThenResizeActivate) {
  SampleForm f{rt};
  std::vector<std::string> events;
  f.OnLoad = [&] {
    events.push_back(f.Visible() ? "Load(visible)" : "Load(hidden)");
    // A message box during Load works without a visible owner.
    rt.MsgBox("warning", MsgButtons::OK, MsgIcon::Information, "Sonvela", &f);
  };
  f.OnResize = [&] { events.push_back("Resize"); };
  f.OnActivate = [&] { events.push_back("Activate"); };
  f.Show();
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(events, (std::vector<std::string>{"Load(hidden)", "Resize", "Activate"}));
  ASSERT_EQ(hb.MessageBoxes().size(), 1u);
  EXPECT_EQ(hb.MessageBoxes()[0].owner, "FrmSample");
  EXPECT_EQ(f.designRuns, 1);
}

TEST_F(FormTest, ModalShowReturnsWhenTheFormIsUnloaded) {
  SampleForm main{rt, "Main"};
  SampleForm dlg{rt, "Dlg", FormKind::Dialog};
  main.Show();
  std::vector<std::string> trace;
  dlg.Command1.OnClick = [&] {
    trace.push_back("ok clicked");
    dlg.Unload();
    trace.push_back("after unload in handler");
  };
  main.Command1.OnClick = [&] {
    trace.push_back("before modal");
    dlg.Show(ShowMode::Modal);
    trace.push_back("after modal");
  };
  hb.QueueModal([&](Form& shown) {
    EXPECT_EQ(&shown, &dlg);
    EXPECT_EQ(rt.TopModal(), &dlg);
    rt.UserClick(main.Command1);  // behind the modal form: ignored
    rt.UserClick(dlg.Command1);
  });
  rt.UserClick(main.Command1);
  EXPECT_EQ(trace, (std::vector<std::string>{"before modal", "ok clicked", "after unload in handler",
                                             "after modal"}));
  EXPECT_FALSE(dlg.Loaded());
  EXPECT_EQ(rt.TopModal(), nullptr);
}

TEST_F(FormTest, ModalScriptThatLeavesTheFormOpenIsAnError) {
  SampleForm dlg{rt, "Dlg", FormKind::Dialog};
  hb.QueueModal([](Form&) {});
  dlg.Show(ShowMode::Modal);
  EXPECT_FALSE(dlg.Loaded());
  ASSERT_EQ(hb.Errors().size(), 1u);
  EXPECT_NE(hb.Errors()[0].find("left open"), std::string::npos);
  hb.ClearErrors();
}

TEST_F(FormTest, QueryUnloadCancelAndReasons) {
  SampleForm f{rt};
  f.Show();
  std::vector<int16_t> reasons;
  int16_t answer = -1;
  int unloads = 0;
  f.OnQueryUnload = [&](int16_t& cancel, int16_t reason) {
    reasons.push_back(reason);
    cancel = answer;
  };
  f.OnUnload = [&](int16_t&) { ++unloads; };
  EXPECT_FALSE(f.Unload());
  rt.UserCloseForm(f);
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(unloads, 0);
  answer = 0;
  rt.UserCloseForm(f);
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(reasons, (std::vector<int16_t>{kUnloadCode, kUnloadControlMenu, kUnloadControlMenu}));
}

TEST_F(FormTest, MdiMainAsksItselfThenEveryChild) {
  SampleForm main{rt, "Main", FormKind::MdiMain};
  SampleForm a{rt, "ChildA", FormKind::MdiChild};
  SampleForm b{rt, "ChildB", FormKind::MdiChild};
  main.Show();
  a.Show();
  b.Show();
  std::vector<std::string> trace;
  int16_t cancelB = -1;
  for (SampleForm* f : {&main, &a, &b}) {
    f->OnQueryUnload = [&trace, f, &cancelB, &b](int16_t& cancel, int16_t reason) {
      trace.push_back("Q " + f->Name() + " " + std::to_string(reason));
      if (f == &b) cancel = cancelB;
    };
    f->OnUnload = [&trace, f](int16_t&) { trace.push_back("U " + f->Name()); };
  }
  EXPECT_FALSE(main.Unload());
  EXPECT_TRUE(main.Loaded() && a.Loaded() && b.Loaded());
  cancelB = 0;
  trace.clear();
  EXPECT_TRUE(main.Unload());
  EXPECT_EQ(trace, (std::vector<std::string>{"Q Main 1", "Q ChildA 4", "Q ChildB 4", "U ChildA",
                                             "U ChildB", "U Main"}));
  EXPECT_FALSE(main.Loaded() || a.Loaded() || b.Loaded());
  EXPECT_TRUE(hb.ProgramHasEnded());  // the last form went away
}

TEST_F(FormTest, UnloadFromOwnHandlerIsDeferredSafely) {
  hb.SetRecordPeers(true);
  SampleForm f{rt};
  f.Show();
  bool stillThere = false;
  f.Command1.OnClick = [&] {
    f.Unload();
    // The form is unloaded at once, its peers are not destroyed yet.
    const auto& peerLog = hb.PeerLog();
    stillThere = std::find(peerLog.begin(), peerLog.end(), "destroy Command1") == peerLog.end();
    f.Command1.SetCaption("ignored");  // inert
  };
  rt.UserClick(f.Command1);
  EXPECT_TRUE(stillThere);
  EXPECT_FALSE(f.Loaded());
  const auto& peerLog = hb.PeerLog();
  auto destroyButton = std::find(peerLog.begin(), peerLog.end(), "destroy Command1");
  auto destroyFrame = std::find(peerLog.begin(), peerLog.end(), "destroy Frame1");
  auto destroyOptA = std::find(peerLog.begin(), peerLog.end(), "destroy OptA");
  auto destroyForm = std::find(peerLog.begin(), peerLog.end(), "destroy FrmSample");
  ASSERT_NE(destroyButton, peerLog.end());
  EXPECT_LT(destroyOptA, destroyFrame);  // contained before container
  EXPECT_LT(destroyFrame, destroyForm);  // the form last
  EXPECT_EQ(f.Command1.Caption(), "");
}

TEST_F(FormTest, PeersAreCreatedContainerFirstAndToldAfterTheChange) {
  hb.SetRecordPeers(true);
  SampleForm f{rt};
  f.Show();
  const auto& peerLog = hb.PeerLog();
  auto pos = [&](const std::string& s) { return std::find(peerLog.begin(), peerLog.end(), s); };
  EXPECT_LT(pos("create FrmSample"), pos("create Frame1"));
  EXPECT_LT(pos("create Frame1"), pos("create OptA"));
  EXPECT_LT(pos("create Picture1"), pos("create Marker"));
  EXPECT_LT(pos("create MnuPopup"), pos("create MnuItemA"));
  // The design step's values are in place before the peer exists: no change reported for them.
  EXPECT_EQ(pos("Label1 " + std::to_string(static_cast<int>(Prop::Caption))), peerLog.end());
  EXPECT_LT(pos("create Label1"), pos("FrmSample " + std::to_string(static_cast<int>(Prop::Visible))));
  f.Label1.SetCaption("new");
  EXPECT_EQ(peerLog.back(), "Label1 " + std::to_string(static_cast<int>(Prop::Caption)));
}

TEST_F(FormTest, UnloadedFormIsNeverRecreatedByTouchingItsControls) {
  SampleForm f{rt};
  int loads = 0, clicks = 0;
  f.OnLoad = [&] { ++loads; };
  f.Check1.OnClick = [&] { ++clicks; };
  f.Show();
  f.Label1.SetCaption("run time");
  rt.UserClick(f.Check1);
  f.Timer1.SetInterval(100);
  ASSERT_TRUE(f.Unload());
  f.Label1.SetCaption("while unloaded");
  f.Check1.SetValue(1);
  f.Timer1.SetInterval(50);
  hb.Advance(1000);
  rt.UserClick(f.Check1);
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.Check1.Value(), 0);
  EXPECT_EQ(f.Handle(), 0);
  // Loading again runs the design step: every control in its design state.
  f.Show();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(f.designRuns, 2);
  EXPECT_EQ(f.Label1.Caption(), "design");
  EXPECT_EQ(f.Check1.Value(), 0);
  EXPECT_EQ(f.Timer1.Interval(), 0);
}

TEST_F(FormTest, HandlesAreUniqueAndNever255) {
  SampleForm a{rt, "A"}, b{rt, "B"};
  std::set<int32_t> seen;
  for (int i = 0; i < 50; ++i) {
    a.Load();
    b.Load();
    EXPECT_NE(a.Handle(), 255);
    EXPECT_NE(a.Handle(), 0);
    EXPECT_TRUE(seen.insert(a.Handle()).second);
    EXPECT_TRUE(seen.insert(b.Handle()).second);
    EXPECT_EQ(rt.FormByHandle(a.Handle()), &a);
    a.Unload();
    b.Unload();
  }
  EXPECT_EQ(rt.FormByHandle(255), nullptr);
}

TEST_F(FormTest, EndStopsEverythingWithoutAskingAnyForm) {
  SampleForm main{rt, "Main"};
  SampleForm dlg{rt, "Dlg", FormKind::Dialog};
  main.Show();
  int asked = 0, ticks = 0;
  bool afterModal = false, afterEnd = false;
  for (SampleForm* f : {&main, &dlg}) {
    f->OnQueryUnload = [&](int16_t&, int16_t) { ++asked; };
    f->OnUnload = [&](int16_t&) { ++asked; };
  }
  main.OnLoad = [&] {};
  main.Timer1.OnTimer = [&] { ++ticks; };
  main.Timer1.SetInterval(100);
  main.Timer1.SetEnabled(true);
  dlg.Command1.OnClick = [&] {
    rt.End();
    afterEnd = true;
  };
  main.Command1.OnClick = [&] {
    dlg.Show(ShowMode::Modal);
    afterModal = true;  // End unwinds the handler that showed the modal form too
  };
  hb.QueueModal([&](Form&) { rt.UserClick(dlg.Command1); });
  rt.UserClick(main.Command1);
  EXPECT_TRUE(rt.Ended());
  EXPECT_FALSE(afterEnd);
  EXPECT_FALSE(afterModal);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(main.Loaded());
  EXPECT_FALSE(dlg.Loaded());
  EXPECT_TRUE(hb.ProgramHasEnded());
  hb.Advance(1000);
  main.Show();
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(main.Loaded());
  EXPECT_TRUE(rt.HandlerErrors().empty());
}

TEST_F(FormTest, HandlerExceptionsAreRecordedNotFatal) {
  SampleForm f{rt};
  f.Show();
  f.Command1.OnClick = [] { throw std::runtime_error("boom"); };
  rt.UserClick(f.Command1);
  rt.UserClick(f.Command1);
  ASSERT_EQ(rt.HandlerErrors().size(), 2u);
  EXPECT_EQ(rt.HandlerErrors()[0].message, "boom");
  EXPECT_EQ(rt.DispatchDepth(), 0);
  rt.ClearHandlerErrors();
}

TEST_F(FormTest, ClientSizeFromOwnResizeHandlerDoesNotLoop) {
  SampleForm f{rt, "Editor", FormKind::MdiChild};
  int resizes = 0;
  f.OnResize = [&] {
    ++resizes;
    if (f.WindowState() != kStateMinimized) {
      EXPECT_TRUE(rt.SetClientSize(f.Handle(), 1012, 589));
    }
  };
  f.Show();
  PixelRect client;
  ASSERT_TRUE(rt.GetClientRect(f.Handle(), client));
  EXPECT_EQ(client, (PixelRect{0, 0, 1012, 589}));
  const int afterShow = resizes;
  rt.UserResizeForm(f, 20000, 12000);  // the handler snaps the size back
  EXPECT_EQ(resizes, afterShow + 1);
  ASSERT_TRUE(rt.GetClientRect(f.Handle(), client));
  EXPECT_EQ(client, (PixelRect{0, 0, 1012, 589}));
  rt.UserSetWindowState(f, kStateMinimized);
  EXPECT_EQ(resizes, afterShow + 2);
}

TEST_F(FormTest, WindowRectanglesAndClientSize) {
  SampleForm f{rt};
  f.Show();
  f.Move(1500, 750, 9000 + 8 * 15, 6000 + 31 * 15);
  PixelRect wr, cr;
  ASSERT_TRUE(rt.GetWindowRect(f.Handle(), wr));
  EXPECT_EQ(wr, (PixelRect{100, 50, 100 + 608, 50 + 431}));
  ASSERT_TRUE(rt.GetClientRect(f.Handle(), cr));
  EXPECT_EQ(cr, (PixelRect{0, 0, 600, 400}));
  ASSERT_TRUE(rt.SetClientSize(f.Handle(), 1265, 736));  // 1012 x 589 at 120 % of 96 dpi
  ASSERT_TRUE(rt.GetWindowRect(f.Handle(), wr));
  EXPECT_EQ(wr, (PixelRect{100, 50, 100 + 1273, 50 + 767}));  // not moved
  hb.SetWindowRectsFail(true);
  EXPECT_FALSE(rt.GetWindowRect(f.Handle(), wr));
  EXPECT_EQ(wr, PixelRect{});
  EXPECT_FALSE(rt.SetClientSize(f.Handle(), 10, 10));
  EXPECT_EQ(f.Width(), 1273 * 15);
  EXPECT_FALSE(rt.GetWindowRect(12345, wr));  // no such window
}

TEST_F(FormTest, ActivationFollowsTheUserAndClosing) {
  SampleForm a{rt, "A", FormKind::MdiChild}, b{rt, "B", FormKind::MdiChild};
  std::vector<std::string> trace;
  a.OnActivate = [&] { trace.push_back("A"); };
  b.OnActivate = [&] { trace.push_back("B"); };
  a.Show();
  b.Show();
  rt.UserActivateForm(a);
  rt.UserActivateForm(a);  // already active: nothing
  b.Unload();
  a.Unload();
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "A"}));
  a.Show();
  b.Show();
  b.Unload();  // the previous form becomes active again
  EXPECT_EQ(rt.ActiveForm(), &a);
  EXPECT_EQ(trace.back(), "A");
}

}  // namespace
}  // namespace sonvela::ui::testing

namespace sonvela::ui::testing {
namespace {

// A form built ahead has its peers in its design state but is not loaded: sets are ignored, no event
// runs, and its load then only raises Load over the same peers. Kept built, it is built again over
// the same peers, unseen, once its unload is over.
TEST_F(FormTest, BuiltAheadTheLoadOnlyRaisesLoadOverThePeersMadeBefore) {
  hb.SetRecordPeers(true);
  SampleForm f{rt};
  std::vector<std::string> events;
  f.OnLoad = [&] { events.push_back("Load:" + f.Label1.Caption()); };
  f.OnResize = [&] { events.push_back("Resize"); };
  f.KeepBuilt(true);
  f.BuildAhead();
  EXPECT_TRUE(f.BuiltAhead());
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.designRuns, 1);
  EXPECT_TRUE(events.empty());
  const std::vector<std::string> built = hb.PeerLog();
  EXPECT_EQ(std::count(built.begin(), built.end(), "create FrmSample"), 1);
  EXPECT_EQ(std::count(built.begin(), built.end(), "create Label1"), 1);
  f.Label1.SetCaption("set while not loaded");
  f.SetCaption("set while not loaded");
  EXPECT_EQ(f.Label1.Caption(), "design");
  EXPECT_EQ(f.Caption(), "Sample");

  hb.PeerLog().clear();
  f.Show();
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(f.BuiltAhead());
  EXPECT_NE(f.Handle(), 0);
  EXPECT_EQ(f.designRuns, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Load:design", "Resize"}));
  for (const std::string& line : hb.PeerLog()) EXPECT_NE(line.rfind("create ", 0), 0u) << line;

  EXPECT_TRUE(f.Unload());
  EXPECT_FALSE(f.BuiltAhead()) << "built later, not inside the unload";
  hb.PeerLog().clear();
  hb.Advance(0);
  EXPECT_TRUE(f.BuiltAhead());
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(f.designRuns, 2);
  const std::string renew = " !" + std::to_string(static_cast<int>(PeerCommand::Renew));
  for (const std::string& line : hb.PeerLog()) EXPECT_NE(line.rfind("create ", 0), 0u) << line;
  EXPECT_EQ(std::count(hb.PeerLog().begin(), hb.PeerLog().end(), "FrmSample" + renew), 1);
  EXPECT_EQ(events.size(), 2u) << "no event while built ahead";
}

// A form that keeps its widgets: its unload destroys no peer and resets the controls as always;
// in idle time the design runs over the same peers and each is told to start afresh; the next load
// raises the events of any load. Sets between the loads are ignored; End leaves nothing standing.
TEST_F(FormTest, KeptWidgetsTheNextLoadRenewsThePeersOfTheLoadBefore) {
  hb.SetRecordPeers(true);
  SampleForm f{rt};
  std::vector<std::string> events;
  f.OnLoad = [&] { events.push_back("Load:" + f.Label1.Caption() + "/" + std::to_string(f.List1.ListCount())); };
  f.OnResize = [&] { events.push_back("Resize"); };
  f.KeepBuilt(true);
  f.Show();
  f.Label1.SetCaption("changed");
  f.List1.AddItem("one");
  f.SetCaption("changed");
  f.Text2.SetText("typed");
  f.Command1.SetFocus();
  const int32_t firstHandle = f.Handle();

  hb.PeerLog().clear();
  EXPECT_TRUE(f.Unload());
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.Handle(), 0);
  for (const std::string& line : hb.PeerLog()) EXPECT_NE(line.rfind("destroy ", 0), 0u) << line;
  f.Label1.SetCaption("set while unloaded");
  EXPECT_EQ(f.Label1.Caption(), "");
  hb.Advance(0);
  EXPECT_FALSE(f.Loaded()) << "nothing loads it in idle time";
  EXPECT_TRUE(f.BuiltAhead());
  const std::vector<std::string>& log = hb.PeerLog();
  for (const std::string& line : log) EXPECT_NE(line.rfind("create ", 0), 0u) << line;
  const std::string renew = " !" + std::to_string(static_cast<int>(PeerCommand::Renew));
  for (const char* name : {"FrmSample", "Frame1", "Text1", "Label1", "List1", "Picture1", "Marker", "Grid1"}) {
    EXPECT_EQ(std::count(log.begin(), log.end(), name + renew), 1) << name;
  }

  hb.PeerLog().clear();
  f.Show();
  for (const std::string& line : log) EXPECT_NE(line.rfind("create ", 0), 0u) << line;
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.ends_with(renew); }), 0)
      << "renewed once, ahead";
  EXPECT_EQ(f.designRuns, 2);
  EXPECT_NE(f.Handle(), firstHandle);
  EXPECT_EQ(f.Caption(), "Sample");
  EXPECT_EQ(f.Text2.Text(), "");
  EXPECT_EQ(f.ActiveControl(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"Load:design/0", "Resize", "Load:design/0", "Resize"}));

  // Opened again before the idle time came: the load renews the kept peers itself, once.
  f.Label1.SetCaption("changed");
  EXPECT_TRUE(f.Unload());
  hb.PeerLog().clear();
  f.Show();
  EXPECT_FALSE(f.BuiltAhead());
  for (const std::string& line : log) EXPECT_NE(line.rfind("create ", 0), 0u) << line;
  EXPECT_EQ(std::count(log.begin(), log.end(), "Label1" + renew), 1);
  EXPECT_EQ(f.designRuns, 3);
  EXPECT_EQ(events.back(), "Resize");
  EXPECT_EQ(events[events.size() - 2], "Load:design/0");
  hb.Advance(0);
  EXPECT_TRUE(f.Loaded()) << "the posted build finds it loaded and leaves it";
  EXPECT_EQ(f.designRuns, 3);

  rt.End();
  EXPECT_FALSE(f.Loaded());
  hb.PeerLog().clear();
  f.Show();
  EXPECT_FALSE(f.Loaded()) << "no load after End";
}

// The readying of a window built ahead goes in its peer's steps, each checked against the idle
// piece's deadline as the peers' making is: what is posted meanwhile runs between two pieces, no
// piece runs past its 8 ms by more than the step under way, and every step runs once, in order.
// A load in the middle takes the steps left; a build dropped in the middle starts them over.
TEST_F(FormTest, TheReadyingAheadGoesInStepsThatLetPostedWorkRunBetween) {
  hb.SetRecordPeers(true);
  constexpr int64_t kStepMs = 3;
  constexpr size_t kSteps = 10;
  std::vector<size_t> steps;
  std::vector<std::pair<int64_t, int64_t>> pieces;  // first step's start, last step's end
  bool ticking = false;
  size_t ticks = 0;
  hb.SetPrepareSteps(kSteps, [&](size_t step) {
    steps.push_back(step);
    // The posted tick runs once the piece under way has returned, before the next one.
    if (!ticking) {
      ticking = true;
      rt.Post([&] {
        ++ticks;
        ticking = false;
      });
      pieces.push_back({hb.Now(), hb.Now()});
    }
    hb.Sleep(static_cast<int32_t>(kStepMs));
    pieces.back().second = hb.Now();
  });
  const std::vector<size_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

  SampleForm f{rt};
  f.BuildAheadInIdle();
  hb.Advance(0);
  EXPECT_TRUE(f.BuiltAhead());
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(steps, all);
  // 30 ms of steps: three pieces at least.
  ASSERT_GE(pieces.size(), 3u);
  for (const auto& [from, to] : pieces) EXPECT_LE(to - from, Runtime::kIdleSliceUs / 1000 + kStepMs) << "from " << from;
  EXPECT_EQ(ticks, pieces.size());

  SampleForm loaded{rt, "FrmLoaded"};
  steps.clear();
  EXPECT_FALSE(loaded.BuildAheadUntil(rt.NowUs() + 7000));
  EXPECT_EQ(steps, (std::vector<size_t>{0, 1}));
  loaded.Show();
  EXPECT_TRUE(loaded.Visible());
  EXPECT_EQ(steps, all);

  SampleForm dropped{rt, "FrmDropped"};
  EXPECT_FALSE(dropped.BuildAheadUntil(rt.NowUs() + 5000));
  dropped.DropBuiltAhead();
  steps.clear();
  dropped.BuildAhead();
  EXPECT_TRUE(dropped.BuiltAhead());
  EXPECT_EQ(steps, all);
  hb.SetPrepareSteps(0, {});
}

}  // namespace
}  // namespace sonvela::ui::testing
