// The focus goes only where a person can see it: pages behind another, controls beyond a
// container's edge or under a sibling in front take no Tab, click or key; a keyboard slider kept out
// of sight is reached through the thumb it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

// Two pages in one place (the second in front), a holder beyond the client area, a box under an
// opaque frame, a slider below its frame's visible part, and a thumb whose keyboard slider lies in
// the holder.
class PagesForm : public Form {
 public:
  explicit PagesForm(Runtime& rt) : Form(rt, "FrmPages") {}

  Frame Pages{*this, "Pages"};
  Frame Page0{*this, "Page0", &Pages};
  TextBox Box0{*this, "Box0", &Page0};
  Image Thumb0{*this, "Thumb0", &Page0};
  Frame Page1{*this, "Page1", &Pages};
  TextBox Box1{*this, "Box1", &Page1};
  CheckBox Check1{*this, "Check1", &Page1};
  Frame Strip{*this, "Strip"};
  Slider BelowEdge{*this, "BelowEdge", &Strip};
  TextBox Under{*this, "Under"};
  Frame Cover{*this, "Cover"};
  Image Button{*this, "Button"};
  Label Caption{*this, "Caption"};  // a caption that acts as a button: "Byp", "Setting"
  Frame Holder{*this, "Holder"};
  TextBox Sink{*this, "Sink", &Holder};
  Slider KeySlider{*this, "KeySlider", &Holder};
  CommandButton OK{*this, "OK"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 4500);
    Pages.Move(0, 0, 6000, 2000);
    Page0.Move(0, 0, 6000, 2000);
    Box0.Move(120, 120, 1000, 300);
    Thumb0.Move(1500, 120, 300, 600);
    Page1.Move(0, 0, 6000, 2000);
    Box1.Move(120, 120, 1000, 300);
    Check1.Move(1500, 120, 1000, 300);
    Strip.Move(0, 2100, 3000, 600);
    BelowEdge.Move(0, 900, 1000, 300);  // the strip is 600 high
    Under.Move(3200, 2100, 1000, 300);
    Cover.Move(3100, 2000, 1500, 600);  // in front of Under: created later
    Button.Move(120, 3000, 600, 600);
    Caption.Move(900, 3000, 840, 240);
    Caption.SetCaption("Setting");
    Holder.Move(7000, 0, 2000, 2000);
    Sink.Move(0, 0, 1000, 300);
    KeySlider.Move(0, 600, 1000, 300);
    KeySlider.SetMin(1);
    KeySlider.SetMax(10);
    KeySlider.SetValue(5);
    OK.Move(4800, 3900, 1000, 400);
    OK.SetDefault(true);
  }
};

class FocusSightTest : public UiTest {
 protected:
  PagesForm f{rt};
  std::vector<std::string> events;

  void SetUp() override {
    f.KeySlider.SetFace(&f.Thumb0);
    f.Button.SetActsAsButton(true);
    f.Show();
    for (Control* c : f.Controls()) {
      const std::string n = c->Name();
      c->OnKeyDown = [this, n](int16_t& k, int16_t) { events.push_back(n + " Down " + std::to_string(k)); };
      c->OnClick = [this, n] { events.push_back(n + " Click"); };
      c->OnChange = [this, n] { events.push_back(n + " Change"); };
    }
  }

  std::string Focused() const { return rt.FocusedControl() != nullptr ? rt.FocusedControl()->Name() : "-"; }

  std::vector<std::string> Walk(int presses, int16_t shift = 0) {
    std::vector<std::string> out;
    for (int i = 0; i < presses; ++i) {
      rt.UserKeyStroke(kKeyTab, shift, kKeyTab);
      out.push_back(Focused());
    }
    return out;
  }
};

TEST_F(FocusSightTest, WhatIsInSightFollowsThePagesTheEdgesAndTheCovers) {
  struct Case {
    const Control* c;
    bool inSight;
  };
  for (const Case& k : {Case{&f.Box1, true}, Case{&f.Check1, true}, Case{&f.Box0, false}, Case{&f.Thumb0, false},
                        Case{&f.BelowEdge, false}, Case{&f.Under, false}, Case{&f.Sink, false},
                        Case{&f.KeySlider, false}, Case{&f.Button, true}, Case{&f.OK, true}}) {
    EXPECT_EQ(k.c->InSight(), k.inSight) << k.c->Name();
  }
  // The slider is seen as its thumb: in sight once the thumb's page is in front.
  EXPECT_FALSE(f.KeySlider.FocusInSight());
  f.Page0.ZOrder(0);
  EXPECT_TRUE(f.Box0.InSight());
  EXPECT_FALSE(f.Box1.InSight());
  EXPECT_TRUE(f.KeySlider.FocusInSight());
  EXPECT_FALSE(f.KeySlider.InSight());
  // A cover taken away shows what was under it; one only partly over a control leaves it in sight.
  f.Cover.SetVisible(false);
  EXPECT_TRUE(f.Under.InSight());
  f.Cover.SetVisible(true);
  f.Cover.Move(3700, 2000);
  EXPECT_TRUE(f.Under.InSight());
}

TEST_F(FocusSightTest, TabWalksOnlyThePageInFrontAndWhatElseIsInSight) {
  EXPECT_EQ(Walk(5), (std::vector<std::string>{"Box1", "Check1", "Button", "OK", "Box1"}));
  EXPECT_EQ(Walk(2, kShiftMask), (std::vector<std::string>{"OK", "Button"}));
  // The other page in front: its box and the thumb's keyboard slider.
  f.Page0.ZOrder(0);
  EXPECT_EQ(Walk(3), (std::vector<std::string>{"KeySlider", "OK", "Box0"}));
  EXPECT_FALSE(f.Thumb0.ShowsFocus());
  EXPECT_EQ(Walk(2), (std::vector<std::string>{"Button", "KeySlider"}));
  EXPECT_TRUE(f.Thumb0.ShowsFocus());  // the thumb shows the focus its slider has
  EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
}

TEST_F(FocusSightTest, NoKeyReachesAControlOutOfSight) {
  // The code puts the focus on a page's box, then the page goes behind: the box keeps the focus
  // but takes no key, and Enter reaches only the form's default button.
  rt.UserFocus(f.Box1);
  f.Page0.ZOrder(0);
  rt.UserType("7");
  rt.UserKeyStroke(kKeyDown);
  rt.UserKeyStroke(kKeyReturn, 0, kKeyReturn);
  EXPECT_EQ(f.Box1.Text(), "");
  EXPECT_EQ(events, (std::vector<std::string>{"OK Click"}));
  // A focus sink out of sight takes none either, and Tab from it starts at the first stop.
  events.clear();
  EXPECT_TRUE(f.Sink.SetFocus());
  rt.UserType("7");
  EXPECT_EQ(f.Sink.Text(), "");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Walk(1), (std::vector<std::string>{"Box0"}));
  // The keyboard slider takes the arrows while its thumb is in sight, and none once it is not.
  EXPECT_EQ(Walk(2), (std::vector<std::string>{"Button", "KeySlider"}));
  events.clear();
  rt.UserKeyStroke(kKeyDown);
  EXPECT_EQ(f.KeySlider.Value(), 6);
  f.Page1.ZOrder(0);
  rt.UserKeyStroke(kKeyDown);
  EXPECT_EQ(f.KeySlider.Value(), 6);
  EXPECT_EQ(events, (std::vector<std::string>{"KeySlider Down 40", "KeySlider Change"}));
}

// A greyed thumb takes no drag, and its keyboard slider no key: Tab passes it by, and one the focus
// was on when the thumb was greyed takes neither the arrows nor Tab's place in the walk.
TEST_F(FocusSightTest, AKeyboardSliderOfAGreyedThumbIsNoStopAndTakesNoKey) {
  f.Page0.ZOrder(0);
  rt.UserFocus(f.Box0);
  EXPECT_EQ(Walk(3), (std::vector<std::string>{"Button", "KeySlider", "OK"}));
  f.Thumb0.SetEnabled(false);
  EXPECT_FALSE(f.KeySlider.FocusInSight());
  EXPECT_EQ(Walk(4), (std::vector<std::string>{"Box0", "Button", "OK", "Box0"}));
  EXPECT_EQ(Walk(3, kShiftMask), (std::vector<std::string>{"OK", "Button", "Box0"}));
  // The focus on the slider when the thumb is greyed: the keys reach nothing, and Tab starts over.
  f.Thumb0.SetEnabled(true);
  rt.UserFocus(f.KeySlider);
  ASSERT_EQ(Focused(), "KeySlider");
  f.Thumb0.SetEnabled(false);
  events.clear();
  rt.UserKeyStroke(kKeyDown);
  rt.UserKeyStroke(kKeyUp);
  rt.UserKeyStroke(kKeyRight);
  EXPECT_EQ(f.KeySlider.Value(), 5);
  EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
  EXPECT_EQ(Walk(1), (std::vector<std::string>{"Box0"}));
  // Enabled again, the thumb's slider is a stop again.
  f.Thumb0.SetEnabled(true);
  EXPECT_EQ(Walk(2), (std::vector<std::string>{"Button", "KeySlider"}));
}

TEST_F(FocusSightTest, AClickOrAUserFocusOnAControlOutOfSightLeavesTheFocusWhereItWas) {
  rt.UserFocus(f.Check1);
  for (Control* c : std::vector<Control*>{&f.Box0, &f.Under, &f.BelowEdge, &f.Sink, &f.KeySlider}) {
    rt.UserClick(*c);
    rt.UserFocus(*c);
    EXPECT_EQ(Focused(), "Check1") << c->Name();
  }
  // The thumb's page in front: a press on the thumb may give its slider the focus (as the editors
  // do), and the user's own focus reaches the slider through it.
  f.Page0.ZOrder(0);
  rt.UserFocus(f.KeySlider);
  EXPECT_EQ(Focused(), "KeySlider");
}

TEST_F(FocusSightTest, APictureOrACaptionActingAsAButtonTakesTheFocusAndSpaceOrEnterClickIt) {
  for (StaticControl* c : std::initializer_list<StaticControl*>{&f.Button, &f.Caption}) {
    const std::string n = c->Name();
    SCOPED_TRACE(n);
    c->SetActsAsButton(true);
    events.clear();
    rt.UserFocus(*c);
    ASSERT_EQ(Focused(), n);
    rt.UserKeyStroke(' ', 0, ' ');
    rt.UserKeyStroke(kKeyReturn, 0, kKeyReturn);
    // Enter clicks it, not the form's default button.
    EXPECT_EQ(events, (std::vector<std::string>{n + " Down 32", n + " Click", n + " Down 13", n + " Click"}));
    // Tab reaches it from the stop before it, in reading order.
    rt.UserFocus(f.Check1);
    const std::vector<std::string> walk = Walk(3);
    EXPECT_NE(std::find(walk.begin(), walk.end(), n), walk.end()) << ::testing::PrintToString(walk);
    // A plain one takes no focus.
    c->SetActsAsButton(false);
    rt.UserFocus(f.OK);
    rt.UserFocus(*c);
    EXPECT_EQ(Focused(), "OK");
  }
}

// A box inside a container that is itself inside another: the inner one reaches beyond the outer
// one's edge, and what lies there, within the inner one and the form, is out of sight all the same.
class NestedForm : public Form {
 public:
  explicit NestedForm(Runtime& rt) : Form(rt, "FrmNested") {}
  Frame Outer{*this, "Outer"};
  Frame Inner{*this, "Inner", &Outer};
  TextBox Near{*this, "Near", &Inner};
  TextBox Far{*this, "Far", &Inner};
  CommandButton OK{*this, "OK"};

 protected:
  void Design() override {
    SetClientSizeTwips(8000, 4000);
    Outer.Move(0, 0, 3000, 1500);
    Inner.Move(0, 0, 7000, 1500);  // wider than the outer frame
    Near.Move(120, 120, 1000, 300);
    Far.Move(4000, 120, 1000, 300);  // beyond the outer frame, within the inner one and the form
    OK.Move(6800, 3400, 1000, 400);
  }
};

TEST_F(UiTest, AControlBeyondAnOuterContainersEdgeIsOutOfSight) {
  NestedForm n(rt);
  n.Show();
  EXPECT_TRUE(n.Near.InSight());
  EXPECT_FALSE(n.Far.InSight());
  EXPECT_FALSE(n.Far.FocusInSight());
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) {
    rt.UserKeyStroke(kKeyTab, 0, kKeyTab);
    order.push_back(rt.FocusedControl() != nullptr ? rt.FocusedControl()->Name() : "-");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Near", "OK", "Near"}));
  rt.UserClick(n.Far);
  rt.UserFocus(n.Far);
  EXPECT_EQ(rt.FocusedControl(), &n.Near);
  // The outer frame widened to hold it: in sight.
  n.Outer.SetWidth(6000);
  EXPECT_TRUE(n.Far.InSight());
}

// Controls made in an order unlike their places: reading order goes column by column within each
// container, a keyboard slider at its thumb's place, a strip above the page and the frame beside it
// before and after the page, a picture that takes no key nowhere, and the containers asked for last
// at the end.
class ReadingForm : public Form {
 public:
  explicit ReadingForm(Runtime& rt) : Form(rt, "FrmReading") {}
  Frame Tools{*this, "Tools"};
  Image Tool1{*this, "Tool1", &Tools};
  Image Tool0{*this, "Tool0", &Tools};
  Frame Page{*this, "Page"};
  TextBox BottomRight{*this, "BottomRight", &Page};
  TextBox TopRight{*this, "TopRight", &Page};
  Image Thumb{*this, "Thumb", &Page};
  TextBox TopLeft{*this, "TopLeft", &Page};  // a little lower than TopRight, same row
  TextBox BottomLeft{*this, "BottomLeft", &Page};
  PictureBox Graph{*this, "Graph", &Page};
  Frame Side{*this, "Side"};
  CheckBox SideCheck{*this, "SideCheck", &Side};
  Frame Links{*this, "Links"};
  CheckBox Link{*this, "Link", &Links};
  Frame Holder{*this, "Holder"};
  Slider ThumbSlider{*this, "ThumbSlider", &Holder};

 protected:
  void Design() override {
    SetClientSizeTwips(8000, 5000);
    Tools.Move(0, 0, 4000, 600);
    Tool1.Move(1000, 60, 400, 400);
    Tool0.Move(120, 60, 400, 400);
    Page.Move(0, 700, 5000, 3000);
    BottomRight.Move(2500, 1500, 1000, 300);
    TopRight.Move(2500, 120, 1000, 300);
    Thumb.Move(1500, 1450, 300, 600);
    TopLeft.Move(120, 200, 1000, 300);
    BottomLeft.Move(120, 1500, 1000, 300);
    Side.Move(5200, 700, 2000, 3000);
    SideCheck.Move(120, 240, 1500, 300);
    Graph.Move(1500, 200, 800, 800);
    Links.Move(4200, 0, 1500, 600);
    Link.Move(120, 200, 300, 300);
    Holder.Move(9000, 0, 2000, 2000);
    ThumbSlider.Move(0, 0, 1000, 300);
  }
};

TEST_F(UiTest, OrderTabsByReadingGoesColumnByColumnWithinContainersAndPutsTheLastOnesAtTheEnd) {
  ReadingForm r(rt);
  r.ThumbSlider.SetFace(&r.Thumb);
  r.Tool0.SetActsAsButton(true);
  r.Tool1.SetActsAsButton(true);
  r.Show();
  Control* const last[] = {&r.Tools};
  OrderTabsByReading(r, last);
  std::vector<std::string> order;
  for (int i = 0; i < 9; ++i) {
    rt.UserKeyStroke(kKeyTab, 0, kKeyTab);
    order.push_back(rt.FocusedControl() != nullptr ? rt.FocusedControl()->Name() : "-");
  }
  // The page's left column, the thumb's, the right column; then the frame beside the page.
  EXPECT_EQ(order, (std::vector<std::string>{"Link", "TopLeft", "BottomLeft", "ThumbSlider", "TopRight",
                                             "BottomRight", "SideCheck", "Tool0", "Tool1"}));
}

}  // namespace
}  // namespace sonvela::ui::testing
