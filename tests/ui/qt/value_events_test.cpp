// Values the program sets reach the widgets and come back as nothing; a person's keys and clicks on
// the widgets raise Click or Change once, as the headless backend's user input does.
#include <QPoint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

class ValueForm : public Form {
 public:
  explicit ValueForm(Runtime& rt) : Form(rt, "FrmValues") {}

  CheckBox check{*this, "Check1"};
  OptionButton left{*this, "Option1"};
  OptionButton right{*this, "Option2"};
  ComboBox combo{*this, "Combo1"};
  ListBox list{*this, "List1"};
  UpDown updown{*this, "UpDown1"};
  TextBox text{*this, "Text1"};
  Slider slider{*this, "Slider1"};

 protected:
  void Design() override {
    SetClientSizeTwips(9000, 4500);
    check.Move(150, 150, 1500, 300);
    check.SetCaption("Inverted");
    left.Move(150, 600, 1500, 300);
    left.SetCaption("Left");
    right.Move(1800, 600, 1500, 300);
    right.SetCaption("Right");
    combo.Move(150, 1050, 2000, 315);
    list.Move(2300, 1050, 2000, 1200);
    for (const char* item : {"Flat", "Music", "Speech"}) {
      combo.AddItem(item);
      list.AddItem(item);
    }
    updown.Move(4500, 150, 255, 600);
    updown.SetMax(10);
    text.Move(150, 2400, 2000, 375);
    slider.Move(4500, 1050, 3000, 450);
    slider.SetMax(10);
  }
};

QWidget* W(const Control& c) { return QtBackend::WidgetOf(c); }

using Count = std::function<void()>;
struct QtValueCase {
  const char* name;
  std::function<void(ValueForm&, const Count&)> wire;  // the counter on the event
  std::function<void(ValueForm&)> setByCode;
  std::function<void(ValueForm&)> byPerson;  // the toolkit's own events on the control's widget
};

TEST_F(QtUiTest, CodeSetValuesComeBackAsNothingAPersonsKeysAndClicksRaiseOnce) {
  const std::vector<QtValueCase> cases = {
      {"CheckBox", [](ValueForm& f, const Count& count) { f.check.OnClick = count; },
       [](ValueForm& f) { f.check.SetValue(1); },
       [](ValueForm& f) { QTest::mouseClick(W(f.check), Qt::LeftButton); }},
      {"OptionButton",
       [](ValueForm& f, const Count& count) {
         f.left.OnClick = count;
         f.right.OnClick = count;
       },
       [](ValueForm& f) { f.right.SetValue(true); }, [](ValueForm& f) { QTest::mouseClick(W(f.left), Qt::LeftButton); }},
      {"ComboBox", [](ValueForm& f, const Count& count) { f.combo.OnClick = count; },
       [](ValueForm& f) { f.combo.SetListIndex(1); },
       [](ValueForm& f) {
         ASSERT_TRUE(f.combo.SetFocus());
         QTest::keyClick(W(f.combo), Qt::Key_Down);
       }},
      {"ListBox", [](ValueForm& f, const Count& count) { f.list.OnClick = count; },
       [](ValueForm& f) { f.list.SetListIndex(2); },
       [](ValueForm& f) { QTest::mouseClick(W(f.list), Qt::LeftButton, {}, QPoint(20, 5)); }},  // the first row
      {"UpDown", [](ValueForm& f, const Count& count) { f.updown.OnChange = count; },
       [](ValueForm& f) { f.updown.SetValue(5); },
       [](ValueForm& f) { QTest::mouseClick(W(f.updown), Qt::LeftButton, {}, QPoint(W(f.updown)->width() / 2, 3)); }},
      {"TextBox", [](ValueForm& f, const Count& count) { f.text.OnChange = count; },
       [](ValueForm& f) { f.text.SetText("12"); },
       [](ValueForm& f) {
         QTest::mouseClick(W(f.text), Qt::LeftButton);
         QTest::keyClicks(W(f.text), "7");
       }},
      {"Slider", [](ValueForm& f, const Count& count) { f.slider.OnChange = count; },
       [](ValueForm& f) { f.slider.SetValue(4); },
       [](ValueForm& f) {
         ASSERT_TRUE(f.slider.SetFocus());
         QTest::keyClick(W(f.slider), Qt::Key_Right);
       }},
  };
  // One form for every case, each on controls of its own: the program ends with its last form.
  ValueForm f(rt);
  ShowAndWait(f);
  for (const QtValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    int events = 0;
    c.wire(f, [&events] { ++events; });
    c.setByCode(f);
    QCoreApplication::processEvents();  // the widgets show what code set
    EXPECT_EQ(events, 0) << "a value set by code came back as an event";
    c.byPerson(f);
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 1);
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
