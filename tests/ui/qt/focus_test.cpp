// The focus is the model's: the focused control shows it, and Tab goes to the runtime instead of
// the toolkit's own focus chain.
#include <QImage>
#include <algorithm>

#include "qt_test_support.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

class FocusForm : public Form {
 public:
  explicit FocusForm(Runtime& rt) : Form(rt, "FrmFocus") {}

  CommandButton button{*this, "Command1"};
  CheckBox check{*this, "Check1"};
  OptionButton option{*this, "Option1"};
  CheckBox bare{*this, "Check2"};  // no caption
  Slider slider{*this, "Slider1"};
  ListBox list{*this, "List1"};
  ComboBox combo{*this, "Combo1"};
  Grid grid{*this, "Grid1"};
  PictureBox graph{*this, "Picture1"};
  TextBox text{*this, "Text1"};

 protected:
  void Design() override {
    SetClientSizeTwips(9000, 6000);
    button.Move(150, 150, 1200, 375);
    button.SetCaption("Store");
    check.Move(1500, 150, 1500, 300);
    check.SetCaption("Inverted");
    option.Move(3150, 150, 1500, 300);
    option.SetCaption("Left");
    bare.Move(4800, 150, 300, 300);
    slider.Move(150, 750, 3000, 450);
    list.Move(150, 1350, 2000, 1200);
    list.AddItem("Flat");
    list.AddItem("Music");
    combo.Move(2300, 1350, 2000, 315);
    combo.AddItem("Input L");
    combo.SetListIndex(0);
    grid.Move(4500, 1350, 3000, 1200);
    graph.Move(150, 2700, 3000, 1500);
    text.Move(150, 4500, 2000, 375);
  }
};

QImage Shot(const Control& c) { return QtBackend::WidgetOf(c)->grab().toImage(); }

TEST_F(QtUiTest, TheFocusedControlShowsItAndStopsWhenTheFocusMoves) {
  FocusForm f(rt);
  ShowAndWait(f);
  Control* const controls[] = {&f.button, &f.check, &f.option, &f.bare,  &f.slider,
                               &f.list,   &f.combo, &f.grid,   &f.graph};
  for (Control* c : controls) {
    SCOPED_TRACE(c->Name());
    const QImage before = Shot(*c);
    ASSERT_TRUE(c->SetFocus());
    EXPECT_NE(Shot(*c), before);
    EXPECT_EQ(QtBackend::WidgetOf(*c)->window()->focusWidget(), QtBackend::WidgetOf(*c));
    ASSERT_TRUE(f.text.SetFocus());
    EXPECT_EQ(Shot(*c), before);
  }
}

TEST_F(QtUiTest, TabReachesTheRuntimeAndTheToolkitMovesNoFocusOnItsOwn) {
  FocusForm f(rt);
  ShowAndWait(f);
  std::vector<std::pair<int16_t, int16_t>> keys;
  for (Control* c : std::initializer_list<Control*>{&f.button, &f.check, &f.text}) {
    c->OnKeyDown = [&keys](int16_t& code, int16_t shift) { keys.emplace_back(code, shift); };
  }
  ASSERT_TRUE(f.button.SetFocus());
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int16_t shift;
  };
  const Case cases[] = {{Qt::Key_Tab, Qt::NoModifier, 0}, {Qt::Key_Backtab, Qt::ShiftModifier, kShiftMask}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    keys.clear();
    Control* before = rt.FocusedControl();
    ASSERT_NE(before, nullptr);
    QWidget* focused = QtBackend::WidgetOf(*before);
    QTest::keyClick(focused, c.key, c.modifiers);
    // The runtime saw the key (after Shift itself): as a KeyDown, or by moving the focus itself.
    const bool sawKeyDown = std::find(keys.begin(), keys.end(), std::make_pair(kKeyTab, c.shift)) != keys.end();
    EXPECT_TRUE(sawKeyDown || rt.FocusedControl() != before);
    // Wherever the focus is now, the model put it there.
    ASSERT_NE(rt.FocusedControl(), nullptr);
    EXPECT_EQ(focused->window()->focusWidget(), QtBackend::WidgetOf(*rt.FocusedControl()));
  }
}

// A check box and a group of two option buttons, the second one chosen.
class ChoiceForm : public Form {
 public:
  explicit ChoiceForm(Runtime& rt) : Form(rt, "FrmChoice") {}
  CheckBox check{*this, "Check1"};
  OptionButton left{*this, "Option1"};
  OptionButton right{*this, "Option2"};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 1500);
    check.Move(150, 150, 1500, 300);
    check.SetCaption("Inverted");
    left.Move(150, 600, 1500, 300);
    left.SetCaption("Left");
    right.Move(1800, 600, 1500, 300);
    right.SetCaption("Right");
    right.SetValue(true);
  }
};

// A person without a mouse chooses with Space what a click chooses: the focused check box toggles,
// the focused option button is chosen and its group's other one cleared.
TEST_F(QtUiTest, SpaceOnTheFocusedCheckOrOptionChoosesItAsAClickDoes) {
  ChoiceForm f(rt);
  ShowAndWait(f);
  int clicks = 0;
  f.left.OnClick = [&clicks] { ++clicks; };
  ASSERT_TRUE(f.left.SetFocus());
  QTest::keyClick(QtBackend::WidgetOf(f.left), Qt::Key_Space);
  EXPECT_TRUE(f.left.Value());
  EXPECT_FALSE(f.right.Value());
  EXPECT_EQ(clicks, 1);
  // Chosen already: Space changes nothing and raises no second click.
  QTest::keyClick(QtBackend::WidgetOf(f.left), Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(f.left.Value());
  EXPECT_FALSE(f.right.Value());
  ASSERT_TRUE(f.check.SetFocus());
  QTest::keyClick(QtBackend::WidgetOf(f.check), Qt::Key_Space);
  EXPECT_EQ(f.check.Value(), 1);
  QTest::keyClick(QtBackend::WidgetOf(f.check), Qt::Key_Space);
  EXPECT_EQ(f.check.Value(), 0);
}

// A value box too narrow for "16000": the typed one and one whose value the program set.
class NarrowValueForm : public Form {
 public:
  explicit NarrowValueForm(Runtime& rt) : Form(rt, "FrmNarrow") {}
  TextBox typed{*this, "Text1"};
  CommandButton button{*this, "Command1"};
  TextBox set{*this, "Text2"};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 1500);
    typed.Move(150, 150, 450, 315);
    button.Move(1500, 150, 1200, 375);
    button.SetCaption("Store");
    set.Move(150, 750, 450, 315);
  }
};

// While typing, the caret keeps the end of a long value in view; once the focus has left, the box
// shows the value from its start, as any box showing it does: "16000" never reads as "6000".
TEST_F(QtUiTest, AValueBoxTheFocusLeftShowsItsValueFromTheStart) {
  struct Case {
    const char* how;
    void (*leave)(NarrowValueForm&);
  };
  const Case cases[] = {
      {"Tab", [](NarrowValueForm& f) { QTest::keyClick(QtBackend::WidgetOf(f.typed), Qt::Key_Tab); }},
      {"a click on a button",
       [](NarrowValueForm& f) { QTest::mouseClick(QtBackend::WidgetOf(f.button), Qt::LeftButton); }},
  };
  NarrowValueForm f(rt);
  ShowAndWait(f);
  f.set.SetText("16000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    f.typed.SetText("");
    auto* box = static_cast<ControlWidget*>(QtBackend::WidgetOf(f.typed));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::keyClicks(box, "16000");
    ASSERT_EQ(f.typed.Text(), "16000");
    const auto origin = [&] {
      box->grab();  // what shows is settled by painting
      const auto rooms = box->TextRooms();
      return rooms.size() == 1 && rooms[0].origin ? *rooms[0].origin - rooms[0].room.left() : 0;
    };
    ASSERT_LT(origin(), 0) << "the box is too narrow: the caret scrolls it";
    c.leave(f);
    ASSERT_NE(rt.FocusedControl(), &f.typed);
    EXPECT_EQ(origin(), 0);
    EXPECT_TRUE(Shot(f.typed) == Shot(f.set)) << "the typed box shows the value as the set one does";
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
