// Choosing by mouse and keys: a combo box's list and what it tells while open, a long drop-down
// list, typed keys through KeyPress, and a click on a slider's track.
#include <QAccessible>
#include <QListWidget>
#include <algorithm>
#include <functional>
#include <map>

#include "widgets_fixture.h"

namespace sonvela::ui::testing {
namespace {

using namespace widgets;

TEST_F(QtUiTest, AComboBoxItemChosenFromItsListGoesToTheModel) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.combo.OnClick = [&] { log.push_back("click " + std::to_string(f.combo.ListIndex())); };
  QStringList shown;
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  });
  Click(f.combo);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_EQ(shown, (QStringList{"Input L", "Input R", "Input L+R"}));
  EXPECT_EQ(f.combo.ListIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"click 1"}));
  EXPECT_EQ(rt.Captured(), nullptr);
}

// F4, Alt+Down and Alt+Up on the focused box open its list, as a press does, without stepping the
// choice; a row chosen in the list by the keys becomes the box's choice. Down alone still steps.
TEST_F(QtUiTest, AComboBoxListOpensByF4AndAltArrowsAndTakesAChoiceByKeys) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.combo.SetListIndex(0);
  f.combo.OnClick = [&] { log.push_back("click " + std::to_string(f.combo.ListIndex())); };
  ASSERT_TRUE(f.combo.SetFocus());
  QWidget* box = QtBackend::WidgetOf(f.combo);
  ASSERT_EQ(QApplication::focusWidget(), box);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } opens[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}};
  for (const auto& k : opens) {
    SCOPED_TRACE(QKeySequence(k.key | k.mods).toString().toStdString());
    int shownRows = 0, currentRow = -2;
    Repeatedly([&] {
      auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
      if (list == nullptr) return false;
      shownRows = list->count();
      currentRow = list->currentRow();
      QTest::keyClick(list, Qt::Key_Escape);
      return true;
    });
    QTest::keyClick(box, k.key, k.mods);
    EXPECT_FALSE(WatchdogFired());
    EXPECT_EQ(shownRows, 3);
    EXPECT_EQ(currentRow, 0);
    EXPECT_EQ(f.combo.ListIndex(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  EXPECT_TRUE(log.empty());
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  });
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(f.combo.ListIndex(), 2);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"click 2", "click 1"}));
}

// What a screen reader was told of `box` (each change of state's expanded and collapsed, each value
// told, and each focus told on the box or on one of its items).
struct ComboTold {
  static inline QObject* box = nullptr;
  static inline std::vector<std::string>* told = nullptr;
  static void Hear(QAccessibleEvent* e) {
    if (told == nullptr) return;
    QAccessibleInterface* on = e->accessibleInterface();
    const bool item = on != nullptr && on->parent() != nullptr && on->parent()->object() == box;
    if (e->object() != box && !item) return;
    if (e->type() == QAccessible::StateChanged) {
      const QAccessible::State s = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
      const QAccessible::State now = e->accessibleInterface()->state();
      if (s.expanded && s.collapsed) told->push_back(now.expanded ? "expanded" : "collapsed");
    } else if (e->type() == QAccessible::ValueChanged) {
      told->push_back("value " + static_cast<QAccessibleValueChangeEvent*>(e)->value().toString().toStdString());
    } else if (e->type() == QAccessible::Focus) {
      told->push_back(on->role() == QAccessible::ComboBox ? "focus box" : "focus " + on->text(QAccessible::Name).toStdString());
    }
  }
};

// A drop-down reads as expanded while its list is open and as collapsed once it has closed, and is
// told so each time (an open one said "collapsed"). The highlighted item of the open list is told as
// the box's focused item. Up and Down on the closed box choose the item before or after, as a click
// on it in the list does (the same Click), told as the box's new value.
TEST_F(QtUiTest, ADropDownReadsExpandedWhileItsListIsOpenAndArrowsOnItChooseAndTell) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.combo.SetListIndex(0);
  f.combo.OnClick = [&] { log.push_back("click " + std::to_string(f.combo.ListIndex())); };
  ASSERT_TRUE(f.combo.SetFocus());
  QWidget* box = QtBackend::WidgetOf(f.combo);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->state().expandable);
  EXPECT_TRUE(a->state().collapsed);
  EXPECT_FALSE(a->state().expanded);
  std::vector<std::string> told;
  ComboTold::box = box;
  ComboTold::told = &told;
  const QtBackend::AccessibilityListener before = backend.SetAccessibilityListener(&ComboTold::Hear);
  bool openExpanded = false, openCollapsed = true;
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    openExpanded = a->state().expanded;
    openCollapsed = a->state().collapsed;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  });
  QTest::keyClick(box, Qt::Key_F4);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_TRUE(openExpanded);
  EXPECT_FALSE(openCollapsed);
  EXPECT_FALSE(a->state().expanded);
  EXPECT_TRUE(a->state().collapsed);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(f.combo.ListIndex(), 2);
  QTest::keyClick(box, Qt::Key_Down);  // the last item stays
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  // Opened again where the screen reader is on the box's item (told after Up): that item reads
  // expanded too, as the expanding is told there; Escape keeps the choice.
  bool itemExpanded = false;
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    itemExpanded = a->child(1)->state().expanded && !a->child(0)->state().expanded;
    QTest::keyClick(list, Qt::Key_Escape);
    return true;
  });
  QTest::keyClick(box, Qt::Key_F4);
  EXPECT_TRUE(itemExpanded);
  EXPECT_FALSE(a->child(1)->state().expanded);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  backend.SetAccessibilityListener(before);
  ComboTold::told = nullptr;
  // Opened on its first item; Down in the list highlights the next, told as the focused item; Return
  // chooses it; the box itself is told focused as it collapses; then Down and Up on the closed box.
  EXPECT_EQ(told, (std::vector<std::string>{"expanded", "focus Input R", "value Input R", "focus box", "collapsed",
                                            "value Input L+R", "focus Input L+R", "value Input R",
                                            "focus Input R", "expanded", "focus box", "collapsed"}));
  EXPECT_EQ(log, (std::vector<std::string>{"click 1", "click 2", "click 1"}));
  EXPECT_EQ(a->text(QAccessible::Value), QString("Input R"));
}

class PortForm : public Form {
 public:
  explicit PortForm(Runtime& rt) : Form(rt, "FrmPort") {}
  ComboBox ports{*this, "Combo1"};

 protected:
  void Design() override {
    SetClientSizeTwips(2775, 2000);
    ports.Move(1200, 240, 1215, 315);
    ports.AddItem("NONE");
    for (int n = 1; n <= 64; ++n) ports.AddItem("COM " + std::to_string(n));
    ports.SetListIndex(1);
  }
};

// The list of 65 ports drops down as a scrolling list of a dozen rows at most, and a port chosen in
// it with the mouse or with the keys becomes the box's choice.
TEST_F(QtUiTest, ALongDropDownListScrollsAndTakesAChoiceByMouseAndByKeys) {
  const struct {
    const char* how;
    std::function<void(QListWidget&)> choose;
    int32_t expected;
  } cases[] = {
      {"mouse",
       [](QListWidget& list) {
         QListWidgetItem* item = list.item(40);  // "COM 40", far below the first rows shown
         list.scrollToItem(item);
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
       },
       40},
      {"keys",
       [](QListWidget& list) {
         for (int i = 0; i < 15; ++i) QTest::keyClick(&list, Qt::Key_Down);
         QTest::keyClick(&list, Qt::Key_Return);
       },
       16},
      {"escape",
       [](QListWidget& list) {
         QTest::keyClick(&list, Qt::Key_Down);
         QTest::keyClick(&list, Qt::Key_Escape);
       },
       1},
  };
  PortForm f(rt);
  ShowAndWait(f);
  for (const auto& c : cases) {
    f.ports.SetListIndex(1);
    int rows = 0, count = 0, shownRows = 0;
    bool scrolls = false;
    QString current;
    Repeatedly([&] {
      auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
      if (list == nullptr) return false;
      count = list->count();
      rows = list->viewport()->height() / std::max(1, list->sizeHintForRow(0));
      shownRows = list->height() / std::max(1, list->sizeHintForRow(0));
      scrolls = list->verticalScrollBar()->maximum() > 0;
      current = list->currentItem() != nullptr ? list->currentItem()->text() : QString();
      c.choose(*list);
      return true;
    });
    Click(f.ports);
    EXPECT_FALSE(WatchdogFired()) << c.how;
    EXPECT_EQ(count, 65) << c.how;
    EXPECT_GE(rows, 1) << c.how;
    EXPECT_LE(shownRows, 12) << c.how;
    EXPECT_TRUE(scrolls) << c.how;
    EXPECT_EQ(current, "COM 1") << c.how;
    EXPECT_EQ(f.ports.ListIndex(), c.expected) << c.how;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.how;
  }
}

TEST_F(QtUiTest, TypedKeysGoThroughKeyPressWhichMayReplaceOrCancelThem) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.text.OnKeyPress = [](int16_t& key) {
    if (key == 'a') key = 'A';
    if (key == '1') key = 0;
  };
  Click(f.text);
  ASSERT_EQ(rt.FocusedControl(), &f.text);
  QTest::keyClicks(QtBackend::WidgetOf(f.text), "ab1c");
  EXPECT_EQ(f.text.Text(), "Abc");
  QTest::keyClick(QtBackend::WidgetOf(f.text), Qt::Key_Backspace);
  EXPECT_EQ(f.text.Text(), "Ab");
  std::vector<int> downs;
  f.text.OnKeyDown = [&](int16_t& code, int16_t) { downs.push_back(code); };
  QTest::keyClick(QtBackend::WidgetOf(f.text), Qt::Key_Left);
  QTest::keyClick(QtBackend::WidgetOf(f.text), Qt::Key_Return);
  EXPECT_EQ(downs, (std::vector<int>{kKeyLeft, kKeyReturn}));
  EXPECT_EQ(f.text.SelStart(), 1);
}

class SliderForm : public Form {
 public:
  explicit SliderForm(Runtime& rt) : Form(rt, "FrmSlider") {}
  Slider slider{*this, "Slider1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 1500);
    slider.Move(150, 150, 4500, 450);
    slider.SetMax(100);
    slider.SetLargeChange(10);
  }
};

TEST_F(QtUiTest, AClickOnTheSliderTrackStepsTowardsItAsTheRuntimeDecides) {
  SliderForm f(rt);
  ShowAndWait(f);
  f.slider.OnChange = [&] { log.push_back("change " + std::to_string(f.slider.Value())); };
  QWidget* w = QtBackend::WidgetOf(f.slider);
  struct Case {
    int32_t from;
    int x;  // pixels in the slider
    int32_t expected;
  };
  const Case cases[] = {
      {50, w->width() - 3, 60},  // one large step towards the far end
      {50, 3, 40},
      {95, w->width() - 3, 100},  // never past the click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    f.slider.SetValue(c.from);
    log.clear();
    QTest::mouseClick(WindowFor(f.slider), Qt::LeftButton, {}, At(f.slider, QPoint(c.x, w->height() / 2)));
    EXPECT_EQ(f.slider.Value(), c.expected);
    EXPECT_EQ(log, (std::vector<std::string>{"change " + std::to_string(c.expected)}));
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
