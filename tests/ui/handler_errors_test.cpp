/*
 * Lets event handlers throw on a small form and checks where the error ends up. An event raised
 * through the runtime, the form or the backend's clock reaches a throwing handler; the error must
 * then appear in the runtime's record, as a line on stderr and in the backend's HandlerFailed. The
 * tests share a fixture of backend, runtime and form, so the table test clears the records and
 * detaches handlers between cases. A second test lets a timer fail thousands of times to show that
 * the record is capped while the count is not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

// Counts what the backend is told, as a backend with a screen would show it.
class TellingBackend : public HeadlessBackend {
 public:
  std::vector<HandlerError> told;
  void HandlerFailed(const HandlerError& error) override { told.push_back(error); }
};

class ErrorForm : public Form {
 public:
  explicit ErrorForm(Runtime& rt) : Form(rt, "FrmErrors") {}
  CommandButton Button{*this, "Button"};
  TextBox Text1{*this, "Text1"};
  Timer Poll{*this, "Poll"};
  ControlArray<CommandButton> Keys{*this, "Keys", {3}};

 protected:
  void Design() override {
    Button.Move(0, 0, 1000, 400);
    Text1.Move(0, 500, 1000, 300);
    Keys[3].Move(0, 900, 1000, 400);
  }
};

class HandlerErrorsTest : public ::testing::Test {
 protected:
  // The order matters: the runtime takes the backend and the form takes the runtime by reference,
  // so they are built in this order and destroyed in reverse.
  TellingBackend hb;
  Runtime rt{hb};
  ErrorForm f{rt};
  void SetUp() override { f.Show(); }
};

TEST_F(HandlerErrorsTest, AThrowingHandlerIsRecordedWrittenAndToldAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> arrange, act;
    HandlerError expect;
  };
  auto boom = [] { throw std::runtime_error("boom"); };
  const std::vector<Case> cases = {
      {"control event", [&] { f.Button.OnClick = boom; }, [&] { rt.UserClick(f.Button); },
       {"Click", "FrmErrors.Button", "boom"}},
      {"array element", [&] { f.Keys.OnClick = [&](int16_t) { boom(); }; },
       [&] { rt.UserClick(f.Keys[3]); }, {"Click", "FrmErrors.Keys(3)", "boom"}},
      {"key event", [&] { f.Text1.OnKeyPress = [&](int16_t&) { boom(); }; },
       [&] { rt.UserType(f.Text1, "a"); }, {"KeyPress", "FrmErrors.Text1", "boom"}},
      {"mouse event", [&] { f.Button.OnMouseDown = [&](int16_t, int16_t, double, double) { boom(); }; },
       [&] { rt.UserMouseDown(f.Button, kLeftButton, 0, 1, 1), rt.UserMouseUp(f.Button, kLeftButton, 0, 1, 1); },
       {"MouseDown", "FrmErrors.Button", "boom"}},
      {"timer", [&] { f.Poll.OnTimer = boom, f.Poll.SetInterval(80), f.Poll.SetEnabled(true); }, [&] { hb.Advance(80); },
       {"Timer", "FrmErrors.Poll", "boom"}},
      {"form event", [&] { f.OnQueryUnload = [&](int16_t&, int16_t) { boom(); }; },
       [&] { f.Unload(); }, {"QueryUnload", "FrmErrors", "boom"}},
      {"posted callback", [] {}, [&] { rt.Post(boom), hb.RunPending(); }, {"", "", "boom"}},
      {"not a std::exception", [&] { f.Button.OnClick = [] { throw 42; }; },
       [&] { rt.UserClick(f.Button); },
       {"Click", "FrmErrors.Button", "unknown exception in an event handler"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The QueryUnload case may leave the form unloaded, and the next case needs it shown to take
    // input.
    if (!f.Loaded()) f.Show();
    rt.ClearHandlerErrors();
    hb.told.clear();
    c.arrange();
    ::testing::internal::CaptureStderr();
    c.act();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // One throw makes exactly one record; ASSERT stops here on an empty record, since the next
    // line reads element 0.
    ASSERT_EQ(rt.HandlerErrors().size(), 1u);
    const HandlerError& e = rt.HandlerErrors()[0];
    EXPECT_EQ(e.event, c.expect.event);
    EXPECT_EQ(e.control, c.expect.control);
    EXPECT_EQ(e.message, c.expect.message);
    EXPECT_EQ(err, "Handler failed: " + DescribeHandlerError(e) + "\n");
    ASSERT_EQ(hb.told.size(), 1u);
    EXPECT_EQ(hb.told[0].control, c.expect.control);
    // A throw must not leave the dispatch counter raised, or the runtime would still seem to be
    // inside an event.
    EXPECT_EQ(rt.DispatchDepth(), 0);
    // The program goes on: the form still takes input.
    f.Button.OnClick = nullptr;
    // With the throwing handlers gone, the click below must add no error, so the count stays at 1
    // and no handler leaks into the next case.
    f.Button.OnMouseDown = nullptr;
    f.Text1.OnKeyPress = nullptr;
    f.Keys.OnClick = nullptr;
    f.Poll.SetEnabled(false);
    f.OnQueryUnload = nullptr;
    if (f.Loaded()) rt.UserClick(f.Button);
    EXPECT_EQ(rt.HandlerErrorCount(), 1u);
  }
  EXPECT_EQ(DescribeHandlerError({"Click", "FrmErrors.Button", "boom"}), "FrmErrors.Button Click: boom");
  // With event and control empty there is no prefix, and the line break turns into a blank, so one
  // error stays one line.
  EXPECT_EQ(DescribeHandlerError({"", "", "two\nlines"}), "two lines");
  std::ostringstream out;
  out << HandlerError{"Load", "FrmErrors", "x"};
  EXPECT_EQ(out.str(), "FrmErrors Load: x");
  rt.ClearHandlerErrors();
}

TEST_F(HandlerErrorsTest, TheRecordStaysBoundedOverThousandsOfTicks) {
  int ticks = 0;
  f.Poll.OnTimer = [&] { throw std::runtime_error("tick " + std::to_string(++ticks)); };
  f.Poll.SetInterval(10);
  ::testing::internal::CaptureStderr();
  // 50000 / 10 gives 5000 ticks, and each of them throws.
  hb.Advance(50000);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ticks, 5000);  // the timer kept ticking
  EXPECT_EQ(rt.HandlerErrorCount(), 5000u);
  // Messages 4901 to 5000 remain, 100 in number: the oldest are dropped first, while
  // HandlerErrorCount still includes them.
  ASSERT_EQ(rt.HandlerErrors().size(), Runtime::kHandlerErrorsKept);
  EXPECT_EQ(rt.HandlerErrors().front().message, "tick 4901");
  EXPECT_EQ(rt.HandlerErrors().back().message, "tick 5000");
  EXPECT_EQ(hb.told.size(), 5000u);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5000);
  rt.ClearHandlerErrors();
  EXPECT_TRUE(rt.HandlerErrors().empty());
  EXPECT_EQ(rt.HandlerErrorCount(), 0u);
}

}  // namespace
}  // namespace sonvela::ui::testing
