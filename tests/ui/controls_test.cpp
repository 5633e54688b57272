#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class ControlsTest : public UiTest {
 protected:
  SampleForm f{rt};
  void SetUp() override { f.Show(); }
};

TEST_F(ControlsTest, CommonPropertiesReadBackExactly) {
  const double odd = 1234.5678901234;
  f.Label1.Move(odd, -odd, odd / 3, 0.1);
  EXPECT_EQ(f.Label1.Left(), odd);
  EXPECT_EQ(f.Label1.Top(), -odd);
  EXPECT_EQ(f.Label1.Width(), odd / 3);
  EXPECT_EQ(f.Label1.Height(), 0.1);
  for (uint32_t color : {0x000000u, 0x0080FFu, 0xC0C0C0u, 0x8000000Fu, 0xFFFFFFFFu}) {
    f.Label1.SetForeColor(color);
    f.Label1.SetBackColor(color);
    EXPECT_EQ(f.Label1.ForeColor(), color);
    EXPECT_EQ(f.Label1.BackColor(), color);
  }
  f.Label1.SetCaption("  Incorrect value");
  EXPECT_EQ(f.Label1.Caption(), "  Incorrect value");
  f.Image1.SetPicture({"knob", 20, 40});
  Image other{f, "Other"};
  other.SetPicture(f.Image1.Picture());
  EXPECT_EQ(other.Picture(), f.Image1.Picture());
  EXPECT_NE(other.Picture(), (Picture{"knob_hi", 20, 40}));
}

// A value set by code raises nothing, changed or not (the setter tells whether it changed it); the
// same kind of change made by a person raises the kind's event once.
using Count = std::function<void()>;
struct ValueEventCase {
  std::string name;
  std::function<void(SampleForm&, const Count&)> wire;  // the counter on the event
  std::function<bool(SampleForm&)> setByCode;  // to a value other than the one the form starts with
  std::function<void(Runtime&, SampleForm&)> byUser;  // to yet another value
};

TEST_F(ControlsTest, CodeSetValuesRaiseNothingAPersonsInputRaisesOnce) {
  const auto items = [](SampleForm& s) {
    for (ListControl* l : std::initializer_list<ListControl*>{&s.Combo1, &s.List1}) {
      l->AddItem("a");
      l->AddItem("b");
      l->AddItem("c");
    }
  };
  const std::vector<ValueEventCase> cases = {
      {"CheckBox clicked", [](SampleForm& s, const Count& count) { s.Check1.OnClick = count; },
       [](SampleForm& s) { return s.Check1.SetValue(1); }, [](Runtime& r, SampleForm& s) { r.UserClick(s.Check1); }},
      {"CheckBox Space", [](SampleForm& s, const Count& count) { s.Check1.OnClick = count; },
       [](SampleForm& s) { return s.Check1.SetValue(2); },
       [](Runtime& r, SampleForm& s) {
         r.UserFocus(s.Check1);
         r.UserKeyStroke(' ', 0, ' ');
       }},
      {"OptionButton clicked",
       [](SampleForm& s, const Count& count) {
         s.OptA.OnClick = count;
         s.OptB.OnClick = count;
       },
       [](SampleForm& s) { return s.OptA.SetValue(true); }, [](Runtime& r, SampleForm& s) { r.UserClick(s.OptB); }},
      {"ComboBox item chosen", [](SampleForm& s, const Count& count) { s.Combo1.OnClick = count; },
       [](SampleForm& s) { return s.Combo1.SetListIndex(0); },
       [](Runtime& r, SampleForm& s) { r.UserSelectItem(s.Combo1, 2); }},
      {"ComboBox arrow key", [](SampleForm& s, const Count& count) { s.Combo1.OnClick = count; },
       [](SampleForm& s) { return s.Combo1.SetListIndex(1); },
       [](Runtime& r, SampleForm& s) {
         r.UserFocus(s.Combo1);
         r.UserKeyStroke(kKeyDown);
       }},
      {"ListBox item chosen", [](SampleForm& s, const Count& count) { s.List1.OnClick = count; },
       [](SampleForm& s) { return s.List1.SetListIndex(2); },
       [](Runtime& r, SampleForm& s) { r.UserSelectItem(s.List1, 0); }},
      {"TextBox typed", [](SampleForm& s, const Count& count) { s.Text2.OnChange = count; },
       [](SampleForm& s) { return s.Text2.SetText("12"); }, [](Runtime& r, SampleForm& s) { r.UserType(s.Text2, "3"); }},
      {"TextBox pasted", [](SampleForm& s, const Count& count) { s.Text2.OnChange = count; },
       [](SampleForm& s) {  // the selection replaced by code
         const bool changes = s.Text2.Text() != "12";
         s.Text2.SetSelStart(0);
         s.Text2.SetSelLength(static_cast<int32_t>(s.Text2.Text().size()));
         s.Text2.SetSelText("12");
         return changes;
       },
       [](Runtime& r, SampleForm& s) {
         r.UserFocus(s.Text2);
         r.UserPaste(s.Text2, "56");
       }},
      {"TextBox set by an input method", [](SampleForm& s, const Count& count) { s.Text2.OnChange = count; },
       [](SampleForm& s) { return s.Text2.SetText("12"); },
       [](Runtime& r, SampleForm& s) { r.UserSetText(s.Text2, "13"); }},
      {"UpDown stepped", [](SampleForm& s, const Count& count) { s.UpDown1.OnChange = count; },
       [](SampleForm& s) { return s.UpDown1.SetValue(50); }, [](Runtime& r, SampleForm& s) { r.UserUpDown(s.UpDown1, -1); }},
      {"UpDown arrow key", [](SampleForm& s, const Count& count) { s.UpDown1.OnChange = count; },
       [](SampleForm& s) { return s.UpDown1.SetValue(7); },
       [](Runtime& r, SampleForm& s) {
         r.UserFocus(s.UpDown1);
         r.UserKeyStroke(kKeyUp);
       }},
      {"Slider moved", [](SampleForm& s, const Count& count) { s.Slider1.OnChange = count; },
       [](SampleForm& s) {
         const bool changes = s.Slider1.Value() != 30;
         s.Slider1.SetValue(30);
         return changes;
       },
       [](Runtime& r, SampleForm& s) { r.UserSliderSet(s.Slider1, 40); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SampleForm s{rt, "FrmValues"};
    s.Show();
    items(s);
    int events = 0;
    c.wire(s, [&events] { ++events; });
    EXPECT_TRUE(c.setByCode(s));
    EXPECT_FALSE(c.setByCode(s)) << "the same value again reads as a change";
    EXPECT_EQ(events, 0) << "a value set by code raised its event";
    c.byUser(rt, s);
    EXPECT_EQ(events, 1);
    s.Unload();
  }
}

TEST_F(ControlsTest, SliderValueFromCodeRaisesNothingUserChangesDo) {
  int changes = 0, scrolls = 0;
  f.Slider1.OnChange = [&] { ++changes; };
  f.Slider1.OnScroll = [&] { ++scrolls; };
  f.Slider1.SetValue(25);
  f.Slider1.SetValue(999);  // clamped to Max
  EXPECT_EQ(f.Slider1.Value(), 145);
  EXPECT_EQ(changes, 0);

  struct KeyCase {
    int16_t key;
    int32_t expect;
  };
  f.Slider1.SetValue(25);
  f.Slider1.SetSmallChange(1);
  f.Slider1.SetLargeChange(5);
  rt.UserFocus(f.Slider1);
  for (auto [key, expect] : std::vector<KeyCase>{{kKeyUp, 24}, {kKeyDown, 25}, {kKeyRight, 26},
                                                 {kKeyLeft, 25}, {kKeyPageDown, 30},
                                                 {kKeyPageUp, 25}, {kKeyHome, 1}, {kKeyEnd, 145}}) {
    rt.UserKeyStroke(key);
    EXPECT_EQ(f.Slider1.Value(), expect) << "key " << key;
  }
  EXPECT_EQ(changes, 8);
  rt.UserKeyStroke(kKeyEnd);  // already at Max: no change, no event
  EXPECT_EQ(changes, 8);
  // A thumb drag: Scroll for each step, one Change on release against where the drag began.
  rt.UserSliderScroll(f.Slider1, 100);
  rt.UserSliderScroll(f.Slider1, 110);
  EXPECT_EQ(scrolls, 2);
  EXPECT_EQ(changes, 8);
  rt.UserSliderSet(f.Slider1, 110);
  EXPECT_EQ(changes, 9);
  // A drag that ends where it began changes nothing.
  rt.UserSliderScroll(f.Slider1, 50);
  rt.UserSliderSet(f.Slider1, 110);
  EXPECT_EQ(scrolls, 3);
  EXPECT_EQ(changes, 9);
  rt.UserSliderSet(f.Slider1, 111);
  EXPECT_EQ(changes, 10);
}

TEST_F(ControlsTest, ChangeHandlerMaySetTextAgain) {
  // A rule that rewrites the text from its own Change handler, as range boxes do: the rewrite is
  // the code's and raises no second Change.
  std::vector<std::string> seen;
  f.Text2.OnChange = [&] {
    seen.push_back(f.Text2.Text());
    if (f.Text2.Text() == "300") f.Text2.SetText("255");
  };
  rt.UserSetText(f.Text2, "300");
  EXPECT_EQ(f.Text2.Text(), "255");
  EXPECT_EQ(seen, (std::vector<std::string>{"300"}));
}

TEST_F(ControlsTest, OptionButtonsAreExclusivePerContainer) {
  std::vector<std::string> clicks;
  for (OptionButton* o : {&f.OptA, &f.OptB, &f.OptC, &f.OptD}) {
    o->OnClick = [&clicks, o] { clicks.push_back(o->Name()); };
  }
  f.OptA.SetValue(true);
  f.OptC.SetValue(true);
  EXPECT_TRUE(f.OptA.Value());  // another container: untouched
  f.OptB.SetValue(true);
  EXPECT_FALSE(f.OptA.Value());
  EXPECT_TRUE(f.OptB.Value());
  EXPECT_TRUE(f.OptC.Value());
  rt.UserClick(f.OptD);
  EXPECT_FALSE(f.OptC.Value());
  EXPECT_TRUE(f.OptD.Value());
  rt.UserClick(f.OptD);  // already chosen: no new Click
  EXPECT_EQ(clicks, (std::vector<std::string>{"OptD"}));  // those chosen by code raised nothing
}

// The arrows move through an option group and choose as they go, round at the ends, staying in the
// group; of a group with a choice only the chosen option is a Tab stop, while a group without one
// keeps every option a stop.
TEST_F(ControlsTest, ArrowsChooseWithinAnOptionGroupAndTabStopsAtItsChoice) {
  std::vector<std::string> clicks;
  for (OptionButton* o : {&f.OptA, &f.OptB, &f.OptC, &f.OptD}) {
    o->OnClick = [&clicks, o] { clicks.push_back(o->Name()); };
  }
  rt.UserFocus(f.OptC);
  rt.UserKeyStroke(kKeyDown, 0, 0);
  EXPECT_EQ(rt.FocusedControl(), &f.OptD);
  EXPECT_TRUE(f.OptD.Value());
  rt.UserKeyStroke(kKeyRight, 0, 0);  // round to the first
  EXPECT_EQ(rt.FocusedControl(), &f.OptC);
  EXPECT_TRUE(f.OptC.Value());
  EXPECT_FALSE(f.OptD.Value());
  rt.UserKeyStroke(kKeyUp, 0, 0);
  EXPECT_EQ(rt.FocusedControl(), &f.OptD);
  EXPECT_EQ(clicks, (std::vector<std::string>{"OptD", "OptC", "OptD"}));
  EXPECT_FALSE(f.OptA.Value());  // the other group is not touched
  EXPECT_FALSE(f.OptB.Value());

  std::set<const Control*> stops;
  for (int i = 0; i < 20; ++i) {
    rt.UserKeyStroke(kKeyTab, 0, 0);
    stops.insert(rt.FocusedControl());
  }
  EXPECT_EQ(stops.count(&f.OptD), 1u);
  EXPECT_EQ(stops.count(&f.OptC), 0u);
  EXPECT_EQ(stops.count(&f.OptA), 1u);
  EXPECT_EQ(stops.count(&f.OptB), 1u);
}

// Space chooses the focused option button as a click does; on one already chosen it changes
// nothing: a chosen option is left only by choosing another.
TEST_F(ControlsTest, SpaceOnAChosenOptionButtonKeepsItChosen) {
  std::vector<std::string> clicks;
  for (OptionButton* o : {&f.OptC, &f.OptD}) {
    o->OnClick = [&clicks, o] { clicks.push_back(o->Name()); };
  }
  rt.UserFocus(f.OptC);
  ASSERT_EQ(rt.FocusedControl(), &f.OptC);
  rt.UserKeyStroke(' ', 0, ' ');
  EXPECT_TRUE(f.OptC.Value());
  for (int i = 0; i < 2; ++i) {
    rt.UserKeyStroke(' ', 0, ' ');
    EXPECT_TRUE(f.OptC.Value()) << i;
    EXPECT_FALSE(f.OptD.Value()) << i;
  }
  rt.UserFocus(f.OptD);
  rt.UserKeyStroke(' ', 0, ' ');
  rt.UserKeyStroke(' ', 0, ' ');
  EXPECT_FALSE(f.OptC.Value());
  EXPECT_TRUE(f.OptD.Value());
  EXPECT_EQ(clicks, (std::vector<std::string>{"OptC", "OptD"}));
}

TEST_F(ControlsTest, DisabledOrHiddenContainerBlocksInputInside) {
  int clicks = 0;
  f.Check1.OnClick = [&] { ++clicks; };
  struct Case {
    const char* name;
    std::function<void()> block, unblock;
  };
  const std::vector<Case> cases = {
      {"frame disabled", [&] { f.Frame1.SetEnabled(false); }, [&] { f.Frame1.SetEnabled(true); }},
      {"frame hidden", [&] { f.Frame1.SetVisible(false); }, [&] { f.Frame1.SetVisible(true); }},
      {"control disabled", [&] { f.Check1.SetEnabled(false); }, [&] { f.Check1.SetEnabled(true); }},
      {"form disabled", [&] { f.SetEnabled(false); }, [&] { f.SetEnabled(true); }},
      {"outside the frame", [&] { f.Check1.SetLeft(3000); }, [&] { f.Check1.SetLeft(120); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.block();
    EXPECT_FALSE(f.Check1.CanTakeMouse());
    rt.UserClick(f.Check1);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(clicks, 0);
    c.unblock();
    EXPECT_TRUE(f.Check1.Enabled());  // the control's own flag is untouched by its container
    EXPECT_TRUE(f.Check1.CanTakeMouse());
  }
  f.Frame1.SetEnabled(false);
  EXPECT_TRUE(f.Check1.Enabled());
  EXPECT_FALSE(f.Check1.EffectivelyEnabled());
  f.Frame1.SetEnabled(true);
  rt.UserClick(f.Check1);
  EXPECT_EQ(f.Check1.Value(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, KeyPressMayReplaceOrCancelTheTypedKey) {
  f.Text2.OnKeyPress = [](int16_t& key) {
    if (key == ',' || key == '.') key = ',';  // the locale's separator
    else if (key == 'x') key = 0;             // refused
    else if (key == kKeyReturn) key = '?';    // turned into a visible character
  };
  rt.UserType(f.Text2, "1.5x,2");
  EXPECT_EQ(f.Text2.Text(), "1,5,2");
  rt.UserKeyStroke(kKeyReturn);
  EXPECT_EQ(f.Text2.Text(), "1,5,2?");
  rt.UserKeyStroke(kKeyBack, 0, kKeyBack);
  rt.UserKeyStroke(kKeyBack, 0, kKeyBack);
  EXPECT_EQ(f.Text2.Text(), "1,5,");
  // Enter without a replacement types nothing into a single-line box.
  f.Text2.OnKeyPress = nullptr;
  rt.UserKeyStroke(kKeyReturn);
  EXPECT_EQ(f.Text2.Text(), "1,5,");
}

TEST_F(ControlsTest, TypingReplacesSelectionAndHonoursMaxLength) {
  f.Text2.SetText("12345");
  f.Text2.SetSelStart(1);
  f.Text2.SetSelLength(3);
  EXPECT_EQ(f.Text2.SelText(), "234");
  rt.UserType(f.Text2, "x");
  EXPECT_EQ(f.Text2.Text(), "1x5");
  EXPECT_EQ(f.Text2.SelStart(), 2);
  f.Text2.SetMaxLength(4);
  rt.UserType("yz");
  EXPECT_EQ(f.Text2.Text(), "1xy5");
}

TEST_F(ControlsTest, PictureBoxKeepsDrawnItemsInScaleUnits) {
  PictureBox& p = f.Picture1;  // 3000 x 1500 twips, no border
  EXPECT_EQ(p.ScaleWidth(), 3000);
  p.Scale(0, 30, 100, -30);  // x 0..100, y +30 (top) .. -30 (bottom)
  EXPECT_EQ(p.ScaleHeight(), -60);
  p.SetForeColor(0x505050);
  p.SetDrawWidth(1);
  p.Line(0, 0, 100, 0);
  p.SetDrawWidth(2);
  p.PSet(50, 10, 0xFF);
  p.LineTo(75, -5);
  ASSERT_EQ(p.DrawnItems().size(), 3u);
  EXPECT_EQ(p.DrawnItems()[0], (DrawItem{DrawItem::Type::Line, 0, 0, 100, 0, 0x505050, 1}));
  EXPECT_EQ(p.DrawnItems()[1], (DrawItem{DrawItem::Type::Point, 50, 10, 50, 10, 0xFF, 2}));
  EXPECT_EQ(p.DrawnItems()[2], (DrawItem{DrawItem::Type::Line, 50, 10, 75, -5, 0x505050, 2}));
  p.Cls();
  EXPECT_TRUE(p.DrawnItems().empty());
  EXPECT_EQ(p.CurrentX(), 0);
  EXPECT_EQ(p.CurrentY(), 30);

  // Mouse positions on the box and on a control inside it come in the box's scale.
  std::vector<double> at;
  p.OnMouseDown = [&](int16_t, int16_t, double x, double y) { at = {x, y}; };
  rt.UserMouseDown(p, kLeftButton, 0, 1500, 750);
  rt.UserMouseUp(p, kLeftButton, 0, 1500, 750);
  EXPECT_DOUBLE_EQ(at[0], 50);
  EXPECT_DOUBLE_EQ(at[1], 0);
  f.Marker.Move(40, 10, 4, 2);  // placed in scale units as well
  double l, t, w, h;
  f.Marker.BoundsTwips(l, t, w, h);
  EXPECT_DOUBLE_EQ(l, 1200);
  EXPECT_DOUBLE_EQ(t, 500);
  EXPECT_DOUBLE_EQ(w, 120);
  f.Marker.OnMouseMove = [&](int16_t, int16_t, double x, double y) { at = {x, y}; };
  rt.UserMouseMove(f.Marker, 0, 0, 60, 25);
  EXPECT_DOUBLE_EQ(at[0], 2);
  EXPECT_DOUBLE_EQ(at[1], -1);
}

TEST_F(ControlsTest, PolylineRecordsEachLineBackwardsInOneChange) {
  SampleForm g{rt, "FrmChain"};
  hb.SetRecordPeers(true);
  g.Show();
  PictureBox& p = g.Picture1;  // 3000 x 1500 twips, no border
  p.Scale(0, 30, 100, -30);    // 30 twips per x unit, -25 twips per y unit
  p.SetDrawWidth(2);
  p.SetForeColor(0x00FF00);
  hb.PeerLog().clear();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Point 3 is not finite: the lines 3 -> 2 and 4 -> 3 are left out, 5 -> 4 is drawn.
  const std::vector<DrawPoint> chain{{0, 0}, {10, 6}, {20, -6}, {30, nan}, {40, 0}, {50, 12}};
  p.Polyline(chain, 0x0000FF);
  ASSERT_EQ(p.DrawnItems().size(), 3u);
  EXPECT_EQ(p.DrawnItems()[0], (DrawItem{DrawItem::Type::Line, 10, 6, 0, 0, 0x0000FF, 2}));
  EXPECT_EQ(p.DrawnItems()[1], (DrawItem{DrawItem::Type::Line, 20, -6, 10, 6, 0x0000FF, 2}));
  EXPECT_EQ(p.DrawnItems()[2], (DrawItem{DrawItem::Type::Line, 50, 12, 40, 0, 0x0000FF, 2}));
  // In twips of the client area: x * 30, (30 - y) * 25.
  const auto& tw = p.DrawnTwips();
  ASSERT_EQ(tw.size(), 3u);
  EXPECT_DOUBLE_EQ(tw[0].x1, 300);
  EXPECT_DOUBLE_EQ(tw[0].y1, 600);
  EXPECT_DOUBLE_EQ(tw[0].x2, 0);
  EXPECT_DOUBLE_EQ(tw[0].y2, 750);
  EXPECT_DOUBLE_EQ(tw[2].x1, 1500);
  EXPECT_DOUBLE_EQ(tw[2].y1, 450);
  EXPECT_EQ(p.CurrentX(), 40);
  EXPECT_EQ(p.CurrentY(), 0);
  const std::string drawing = std::to_string(static_cast<int>(Prop::Drawing));
  EXPECT_EQ(hb.PeerLog(), (std::vector<std::string>{"Picture1 " + drawing}));

  // Without a colour the pen's; nothing to join, nothing drawn and nothing told.
  p.Polyline(std::vector<DrawPoint>{{0, 0}, {100, 0}});
  EXPECT_EQ(p.DrawnItems().back(), (DrawItem{DrawItem::Type::Line, 100, 0, 0, 0, 0x00FF00, 2}));
  hb.PeerLog().clear();
  p.Polyline(std::vector<DrawPoint>{{1, 1}});
  p.Polyline(std::vector<DrawPoint>{{1, inf}, {2, 2}, {nan, 3}});
  p.Polyline({});
  EXPECT_EQ(p.DrawnItems().size(), 4u);
  EXPECT_TRUE(hb.PeerLog().empty());
  g.Unload();
  p.Polyline(chain);  // an unloaded box keeps nothing
  EXPECT_TRUE(p.DrawnItems().empty());
}

// Chains in the box's own twips and in a user scale, one after the other: each line keeps the twips
// of the scale it was drawn in.
TEST_F(ControlsTest, ChainsKeepTheTwipsOfTheirOwnScale) {
  SampleForm g{rt, "FrmChainScales"};
  g.Show();
  PictureBox& p = g.Picture1;  // 3000 x 1500 twips, no border
  const auto twipsOf = [&](size_t i) {
    const PictureBox::TwipsSegment& s = p.DrawnTwips().at(i);
    return std::vector<double>{s.x1, s.y1, s.x2, s.y2};
  };
  p.Polyline(std::vector<DrawPoint>{{0, 0}, {300, 150}, {600, 0}});
  p.Scale(0, 30, 100, -30);  // 30 twips per x unit, -25 twips per y unit
  p.Polyline(std::vector<DrawPoint>{{10, 6}, {20, -6}});
  ASSERT_EQ(p.DrawnTwips().size(), 3u);
  EXPECT_EQ(twipsOf(0), (std::vector<double>{300, 150, 0, 0}));
  EXPECT_EQ(twipsOf(1), (std::vector<double>{600, 0, 300, 150}));
  EXPECT_EQ(twipsOf(2), (std::vector<double>{600, 900, 300, 600}));
  EXPECT_EQ(p.DrawnItems()[2], (DrawItem{DrawItem::Type::Line, 20, -6, 10, 6, p.ForeColor(), 1}));
  p.Polyline(std::vector<DrawPoint>{{40, 0}, {50, 12}});
  EXPECT_EQ(twipsOf(3), (std::vector<double>{1500, 450, 1200, 750}));

  // A new load starts in the box's own twips again, whatever the last load drew.
  g.Unload();
  g.Show();
  p.Polyline(std::vector<DrawPoint>{{30, 60}, {90, 120}});
  ASSERT_EQ(p.DrawnTwips().size(), 1u);
  EXPECT_EQ(twipsOf(0), (std::vector<double>{90, 120, 30, 60}));
}

TEST_F(ControlsTest, ListAndGridIndexesAreChecked) {
  f.Combo1.AddItem("NONE");
  f.Combo1.AddItem("COM 1");
  EXPECT_THROW(f.Combo1.SetListIndex(2), std::out_of_range);
  EXPECT_THROW(f.Combo1.List(-1), std::out_of_range);
  f.Combo1.SetListIndex(1);
  EXPECT_EQ(f.Combo1.Text(), "COM 1");
  f.Combo1.AddItem("first", 0);  // the selection follows its item
  EXPECT_EQ(f.Combo1.ListIndex(), 2);
  f.Combo1.RemoveItem(2);
  EXPECT_EQ(f.Combo1.ListIndex(), -1);

  f.Grid1.SetFixedRows(0);
  f.Grid1.SetFixedCols(0);
  f.Grid1.SetRows(33);
  f.Grid1.SetCols(1);
  f.Grid1.SetColWidth(0, 2985);
  f.Grid1.SetTextMatrix(32, 0, "IP:10.0.0.9 - Off-line");
  EXPECT_EQ(f.Grid1.TextMatrix(32, 0), "IP:10.0.0.9 - Off-line");
  EXPECT_EQ(f.Grid1.ColWidth(0), 2985);
  EXPECT_THROW(f.Grid1.TextMatrix(33, 0), std::out_of_range);
  EXPECT_THROW(f.Grid1.SetRow(33), std::out_of_range);
  f.Grid1.SetRow(32);
  f.Grid1.SetRows(3);  // shrinking keeps what fits and the current row inside
  EXPECT_EQ(f.Grid1.Row(), 2);
  f.Grid1.SetRedraw(false);
  EXPECT_FALSE(f.Grid1.Redraw());
}

// RowColChange tells the person's moves of the current cell (a click on another cell, Up / Down),
// after the move; the program's own sets, a click on the current cell and a key at the end of the
// rows raise none.
TEST_F(ControlsTest, AGridTellsTheCurrentCellThePersonMovesTo) {
  f.Grid1.SetFixedRows(0);
  f.Grid1.SetFixedCols(0);
  f.Grid1.SetRows(3);
  f.Grid1.SetCols(1);
  std::vector<int32_t> moves;
  f.Grid1.OnRowColChange = [&] { moves.push_back(f.Grid1.Row()); };
  f.Grid1.SetRow(1);
  f.Grid1.SetRow(0);
  EXPECT_TRUE(moves.empty());
  rt.UserSelectCell(f.Grid1, 1, 0);
  rt.UserSelectCell(f.Grid1, 1, 0);
  ASSERT_EQ(f.ActiveControl(), &f.Grid1);
  for (const int16_t key : {kKeyDown, kKeyDown, kKeyUp, kKeyUp, kKeyUp}) rt.UserKeyStroke(key);
  EXPECT_EQ(moves, (std::vector<int32_t>{1, 2, 1, 0}));
}

TEST_F(ControlsTest, UpDownAndProgressBarStayInRange) {
  int changes = 0;
  f.UpDown1.OnChange = [&] { ++changes; };
  f.UpDown1.SetValue(100);  // by code: no Change
  rt.UserUpDown(f.UpDown1, +1);  // at Max, no wrap
  EXPECT_EQ(f.UpDown1.Value(), 100);
  rt.UserUpDown(f.UpDown1, -1);
  EXPECT_EQ(f.UpDown1.Value(), 99);
  EXPECT_EQ(changes, 1);
  f.UpDown1.SetValue(-5);
  EXPECT_EQ(f.UpDown1.Value(), 0);

  ProgressBar bar{f, "Bar"};
  f.Unload();
  f.Show();
  bar.SetValue(0);
  bar.SetMax(14);
  bar.SetValue(20);
  EXPECT_EQ(bar.Value(), 14);
}

// The headless metric: 12 twips per point and character (14 bold), 24 twips per point and line.
TEST_F(ControlsTest, AutoSizeLabelFollowsItsCaptionFontAndBorder) {
  Label& l = f.Label1;  // designed at 3300, 840, 1200 x 255 with the caption "design"
  l.SetCaption("Gain");
  EXPECT_EQ(l.Width(), 1200) << "sized before AutoSize was on";
  l.SetAutoSize(true);
  EXPECT_DOUBLE_EQ(l.Width(), 4 * 99.0);
  EXPECT_DOUBLE_EQ(l.Height(), 198.0);

  struct Case {
    const char* what;
    std::function<void()> change;
    double width, height;
  };
  const std::vector<Case> cases = {
      {"caption", [&] { l.SetCaption("-30 dB"); }, 6 * 99.0, 198.0},
      {"characters, not bytes", [&] { l.SetCaption("\xE2\x88\x92" "3 dB"); }, 5 * 99.0, 198.0},
      {"font size", [&] { l.SetFontSize(10); }, 5 * 120.0, 240.0},
      {"bold", [&] { l.SetFontBold(true); }, 5 * 140.0, 240.0},
      {"widest of two lines", [&] { l.SetCaption("1 kHz\n-3 dB"); }, 5 * 140.0, 480.0},
      {"border, 2 px each side", [&] { l.SetBorderStyle(1); }, 700.0 + 60, 480.0 + 60},
      {"empty caption keeps one line", [&] { l.SetCaption(""); }, 60.0, 240.0 + 60},
      {"unusable size counts as the default", [&] { l.SetFontSize(0); }, 60.0, 198.0 + 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_DOUBLE_EQ(l.Width(), c.width);
    EXPECT_DOUBLE_EQ(l.Height(), c.height);
    EXPECT_EQ(l.Left(), 3300);  // the top-left corner never moves
    EXPECT_EQ(l.Top(), 840);
  }

  // Off: the size stays as it is and follows nothing any more.
  l.SetAutoSize(false);
  l.SetCaption("a much longer caption");
  EXPECT_DOUBLE_EQ(l.Width(), 60.0);
  // A reload starts without AutoSize.
  f.Unload();
  f.Show();
  EXPECT_FALSE(f.Label1.AutoSize());
  EXPECT_EQ(f.Label1.Width(), 1200);
}

TEST_F(ControlsTest, AutoSizeMeasuresThroughTheBackendAndKeepsOddAnswersSane) {
  std::vector<std::string> asked;
  double answerW = 0, answerH = 0;
  hb.SetTextMetric([&](const std::string& font, double size, bool bold, const std::string& text, double& w,
                       double& h) {
    asked.push_back(font + "|" + std::to_string(size) + "|" + (bold ? "bold" : "plain") + "|" + text);
    w = answerW, h = answerH;
  });
  answerW = 1500, answerH = 210;
  f.Label1.SetFontName("Tahoma");
  f.Label1.SetCaption("&Readout");
  EXPECT_TRUE(asked.empty()) << "measured without AutoSize";
  f.Label1.SetAutoSize(true);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Tahoma|8.250000|plain|Readout");
  EXPECT_EQ(f.Label1.Width(), 1500);
  EXPECT_EQ(f.Label1.Height(), 210);
  answerW = std::numeric_limits<double>::quiet_NaN(), answerH = -50;
  f.Label1.SetCaption("x");
  EXPECT_EQ(f.Label1.Width(), 0);
  EXPECT_EQ(f.Label1.Height(), 0);
}

TEST_F(ControlsTest, CustomPointerShapeIsAPictureReportedAsAPointerChange) {
  SampleForm g{rt, "FrmPointers"};
  hb.SetRecordPeers(true);
  g.Show();
  hb.PeerLog().clear();
  const Picture hand{"knob_pointer", 32, 32};
  g.Image1.SetMouseIcon(hand);
  g.Image1.SetMousePointer(kPointerCustom);
  g.Image1.SetMouseIcon(hand);  // unchanged: not reported
  g.SetMouseIcon(hand);
  g.SetMousePointer(kPointerArrowHourglass);
  const std::string pointer = std::to_string(static_cast<int>(Prop::MousePointer));
  EXPECT_EQ(hb.PeerLog(), (std::vector<std::string>{"Image1 " + pointer, "Image1 " + pointer,
                                                    "FrmPointers " + pointer, "FrmPointers " + pointer}));
  EXPECT_EQ(g.Image1.MouseIcon(), hand);
  EXPECT_EQ(g.MouseIcon(), hand);
  g.Unload();
  g.Show();
  EXPECT_TRUE(g.Image1.MouseIcon().Empty());
  EXPECT_TRUE(g.MouseIcon().Empty());
  EXPECT_EQ(g.MousePointer(), kPointerDefault);
}

}  // namespace
}  // namespace sonvela::ui::testing
