#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class InputTest : public UiTest {
 protected:
  SampleForm f{rt};
  std::vector<std::string> events;

  void Trace(Control& c) {
    const std::string n = c.Name();
    c.OnMouseDown = [this, n](int16_t b, int16_t, double x, double y) {
      events.push_back(n + " Down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
    };
    c.OnMouseMove = [this, n](int16_t b, int16_t, double x, double y) {
      events.push_back(n + " Move " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
    };
    c.OnMouseUp = [this, n](int16_t b, int16_t, double x, double y) {
      events.push_back(n + " Up " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
    };
    c.OnClick = [this, n] { events.push_back(n + " Click"); };
    c.OnDblClick = [this, n] { events.push_back(n + " DblClick"); };
  }
  void SetUp() override { f.Show(); }
};

TEST_F(InputTest, ClickAndDoubleClickOrder) {
  Trace(f.Label1);
  rt.UserClick(f.Label1);
  EXPECT_EQ(events, (std::vector<std::string>{"Label1 Down 1 600,127", "Label1 Up 1 600,127",
                                              "Label1 Click"}));
  events.clear();
  rt.UserDblClick(f.Label1);
  EXPECT_EQ(events, (std::vector<std::string>{"Label1 Down 1 600,127", "Label1 Up 1 600,127",
                                              "Label1 Click", "Label1 DblClick",
                                              "Label1 Up 1 600,127"}));
}

TEST_F(InputTest, PressedControlKeepsTheMouseUntilRelease) {
  Trace(f.Image1);  // at 5200, 600 on the form
  Trace(f.Label1);  // at 3300, 840
  rt.UserMouseDown(f.Image1, kLeftButton, 0, 10, 20);
  // Moves reported by the control under the pointer go to the pressed one, in its coordinates,
  // also far outside it.
  rt.UserMouseMove(f.Label1, kLeftButton, 0, 0, 0);
  rt.UserMouseMove(f.Image1, kLeftButton, 0, 10, -5000);
  rt.UserMouseUp(f.Label1, kLeftButton, 0, 100, 100);
  // Released outside: no Click. Afterwards moves go where the pointer is.
  rt.UserMouseMove(f.Label1, 0, 0, 5, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"Image1 Down 1 10,20", "Image1 Move 1 -1900,240",
                                              "Image1 Move 1 10,-5000", "Image1 Up 1 -1800,340",
                                              "Label1 Move 0 5,5"}));
  EXPECT_EQ(rt.Captured(), nullptr);
}

TEST_F(InputTest, RightButtonAndReleaseInsideRules) {
  Trace(f.Command1);
  rt.UserMouseDown(f.Command1, kRightButton, kShiftMask, 10, 10);
  rt.UserMouseUp(f.Command1, kRightButton, kShiftMask, 10, 10);
  rt.UserMouseDown(f.Command1, kLeftButton, 0, 10, 10);
  rt.UserMouseUp(f.Command1, kLeftButton, 0, 1199, 374);  // still inside
  EXPECT_EQ(events, (std::vector<std::string>{"Command1 Down 2 10,10", "Command1 Up 2 10,10",
                                              "Command1 Down 1 10,10", "Command1 Up 1 1199,374",
                                              "Command1 Click"}));
}

TEST_F(InputTest, FocusEventsAndKeysGoToTheFocusedControl) {
  std::vector<std::string> focus;
  f.Text2.OnGotFocus = [&] { focus.push_back("Text2 Got"); };
  f.Text2.OnLostFocus = [&] { focus.push_back("Text2 Lost"); };
  f.Slider1.OnGotFocus = [&] { focus.push_back("Slider1 Got"); };
  f.Slider1.OnMouseDown = [&](int16_t, int16_t, double, double) { focus.push_back("Slider1 Down"); };
  rt.UserFocus(f.Text2);
  rt.UserClick(f.Slider1);  // GotFocus comes before MouseDown
  EXPECT_EQ(focus, (std::vector<std::string>{"Text2 Got", "Text2 Lost", "Slider1 Got", "Slider1 Down"}));
  EXPECT_EQ(rt.FocusedControl(), &f.Slider1);
  rt.UserType("abc");  // a slider types nothing
  EXPECT_EQ(f.Text2.Text(), "");
  // A hidden label cannot take focus; the code may give it to a control beyond its container's
  // edge, but no key reaches a control out of sight until it is back in sight.
  EXPECT_FALSE(f.Label1.SetFocus());
  const double left = f.Text2.Left();
  f.Text2.SetLeft(50000);
  EXPECT_TRUE(f.Text2.SetFocus());
  rt.UserType("7");
  EXPECT_EQ(f.Text2.Text(), "");
  f.Text2.SetLeft(left);
  rt.UserType("7");
  EXPECT_EQ(f.Text2.Text(), "7");
  // Focus on a form that is not shown yet fails.
  SampleForm hidden{rt, "Hidden"};
  hidden.Load();
  EXPECT_FALSE(hidden.Text2.SetFocus());
}

TEST_F(InputTest, CancelledCaptureRaisesNothingAndFreesTheMouse) {
  Trace(f.Image1);
  Trace(f.Label1);
  f.Image1.OnMouseDown = [this](int16_t, int16_t, double, double) {
    events.push_back("Image1 Down");
    rt.UserCancelCapture();  // as a backend does when a nested loop took the release
  };
  rt.UserMouseDown(f.Image1, kLeftButton, 0, 10, 20);
  EXPECT_EQ(rt.Captured(), nullptr);
  rt.UserMouseMove(f.Label1, 0, 0, 5, 5);  // goes where the pointer is
  EXPECT_EQ(events, (std::vector<std::string>{"Image1 Down", "Label1 Move 0 5,5"}));

  // A double-click press cancelled the same way leaves no pending click behind.
  events.clear();
  rt.UserDblClickPress(f.Label1, kLeftButton, 0, 5, 5);
  rt.UserCancelCapture();
  rt.UserCancelCapture();  // nothing captured: harmless
  rt.UserClick(f.Label1);
  EXPECT_EQ(events, (std::vector<std::string>{"Label1 DblClick", "Label1 Down 1 600,127",
                                              "Label1 Up 1 600,127", "Label1 Click"}));
}

}  // namespace
}  // namespace sonvela::ui::testing
