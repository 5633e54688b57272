// The focus is the model's: the focused control shows it, and Tab goes to the runtime instead of
// the toolkit's own focus chain.
#include <QAbstractItemView>
#include <QAccessible>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "contrast.h"
#include "qt_test_support.h"
#include "ui/qt/qt_internal.h"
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

// The save dialog on an empty folder, Tab pressed until the places list and then the list of files
// have the focus: each shows it, though no item in it is current (before, neither changed at all),
// and the places list looks as before once the focus has gone on.
TEST_F(QtUiTest, TheFileDialogsListsShowTheFocusWithNoItemCurrent) {
  FileForm f(rt);
  ShowAndWait(f);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  f.dialog.SetInitDir(S(dir.path()));
  f.dialog.SetFilter("file project (*.PjR)|*.pjr");
  std::vector<std::string> shown;
  bool placesAsBefore = false;
  Repeatedly([&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr || QApplication::activeWindow() != dlg || QApplication::focusWidget() == nullptr) return false;
    std::vector<QAbstractItemView*> views;
    for (QAbstractItemView* v : dlg->findChildren<QAbstractItemView*>()) {
      if (v->isVisible() && v->focusPolicy() != Qt::NoFocus && v->parentWidget() != nullptr &&
          (v->objectName() == "sidebar" || v->objectName() == "listView" || v->objectName() == "treeView")) {
        views.push_back(v);
      }
    }
    QAbstractItemView* places = nullptr;
    QImage placesUnfocused;
    for (QAbstractItemView* v : views) {
      const QImage unfocused = v->grab().toImage();
      for (int i = 0; i < 30 && !v->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (!v->hasFocus()) continue;
      if (v->grab().toImage() != unfocused) shown.push_back(S(v->objectName()));
      if (v->objectName() == "sidebar") places = v, placesUnfocused = unfocused;
    }
    // The focus goes on from the places list, if it was the last to take it.
    for (int i = 0; i < 30 && places != nullptr && places->hasFocus(); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    placesAsBefore = places != nullptr && !places->hasFocus() && places->grab().toImage() == placesUnfocused;
    dlg->reject();
    return true;
  });
  f.dialog.ShowSave();
  EXPECT_FALSE(WatchdogFired());
  EXPECT_EQ(shown.size(), 2u) << (shown.empty() ? std::string() : shown.front());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "sidebar"), 1);
  EXPECT_TRUE(placesAsBefore);
}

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

// A picture that only shows (a graph) takes no focus: Tab passes it, a click on it leaves the focus
// where it was (its mouse events still come), and assistive technology finds no focus stop there.
TEST_F(QtUiTest, APictureThatTakesNoFocusIsNoFocusStop) {
  FocusForm f(rt);
  ShowAndWait(f);
  f.graph.SetTabStop(true);  // even so
  f.graph.SetTakesFocus(false);
  int downs = 0;
  f.graph.OnMouseDown = [&downs](int16_t, int16_t, double, double) { ++downs; };
  ASSERT_TRUE(f.text.SetFocus());
  EXPECT_FALSE(f.graph.SetFocus());
  QWidget* graph = QtBackend::WidgetOf(f.graph);
  QTest::mouseClick(graph, Qt::LeftButton, {}, graph->rect().center());
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(f.text.HasFocus());
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(graph);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->state().focusable);
  if (QAccessibleActionInterface* actions = a->actionInterface()) {
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  }
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(rt.FocusedControl(), &f.graph);
  }
  // By default a picture box takes the focus as it always did.
  f.Unload();
  ShowAndWait(f);
  EXPECT_TRUE(f.graph.TakesFocus());
  EXPECT_TRUE(f.graph.SetFocus());
}

// Counts the paints a widget gets.
class Paints : public QObject {
 public:
  explicit Paints(QWidget* w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// Another window taking the activation (a message box over a dialog) moves no model focus: the
// control that has it is not repainted as its window goes inactive nor as it comes back, and shows
// its focus as before.
TEST_F(QtUiTest, TheActivationLeavingAndComingBackRepaintsNotTheFocusedControl) {
  FocusForm f(rt);
  ShowAndWait(f);
  QWidget* window = QtBackend::WindowOf(f)->window();
  QWidget other;
  other.resize(200, 100);
  Control* const controls[] = {&f.button, &f.check, &f.slider, &f.list, &f.combo, &f.grid, &f.text};
  for (Control* c : controls) {
    SCOPED_TRACE(c->Name());
    ASSERT_TRUE(c->SetFocus());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, test::kWatchdogMs));
    QCoreApplication::processEvents();
    const QImage focused = Shot(*c);
    Paints paints(QtBackend::WidgetOf(*c));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, test::kWatchdogMs));
    other.hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, test::kWatchdogMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(Shot(*c), focused);
    EXPECT_TRUE(c->HasFocus());
  }
}

// One focus frame on screen, in the window in front: a window of the program that comes in front
// (a dialog a toolbar picture opened) takes the frame, the control behind keeps its focus but shows
// no frame (a box no caret), and gets it back with the activation (the picture kept its frame beside
// the dialog's).
TEST_F(QtUiTest, OnlyTheWindowInFrontShowsAFocusFrame) {
  FocusForm f(rt);
  ShowAndWait(f);
  // (A slider's groove is drawn in the colours of an active or an inactive window: not compared.)
  Control* const controls[] = {&f.button, &f.check, &f.list, &f.combo, &f.graph, &f.text};
  for (Control* c : controls) {
    SCOPED_TRACE(c->Name());
    ASSERT_TRUE(f.bare.SetFocus());
    QCoreApplication::processEvents();
    const QImage unfocused = Shot(*c);
    ASSERT_TRUE(c->SetFocus());
    QCoreApplication::processEvents();
    const QImage focused = Shot(*c);
    ASSERT_NE(focused, unfocused);
    Paints paints(QtBackend::WidgetOf(*c));
    FocusForm dialog(rt);
    ShowAndWait(dialog);
    ASSERT_TRUE(dialog.button.SetFocus());
    ASSERT_EQ(rt.ActiveForm(), &dialog);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->HasFocus());
    EXPECT_FALSE(c->ShowsFocus());
    EXPECT_GT(paints.count, 0);  // the frame on screen goes
    EXPECT_EQ(Shot(*c), unfocused);
    int framed = 0;
    for (const Form* form : {static_cast<Form*>(&f), static_cast<Form*>(&dialog)}) {
      for (const Control* k : form->Controls()) framed += k->ShowsFocus() ? 1 : 0;
    }
    EXPECT_EQ(framed, 1);
    EXPECT_TRUE(dialog.button.ShowsFocus());
    dialog.Unload();
    ASSERT_EQ(rt.ActiveForm(), &f);
    paints.count = 0;
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0);
    EXPECT_TRUE(c->ShowsFocus());
    EXPECT_EQ(Shot(*c), focused);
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

// The editors' controls on their dark face (a link box without a caption, captioned boxes, the
// Q up/down at its size, a delay up/down, a bypassed band's switch: an orange caption on a red face
// of its own), and a captioned box on the system's face.
class FrameSightForm : public Form {
 public:
  explicit FrameSightForm(Runtime& rt) : Form(rt, "FrmFrameSight") {}
  Frame dark{*this, "Frame1"};
  CheckBox link{*this, "CheckLink", &dark};
  CheckBox sleep{*this, "CheckSleep", &dark};
  OptionButton meter{*this, "OptionMeter", &dark};
  UpDown q{*this, "UDEqQ", &dark};
  UpDown delay{*this, "UpDown2", &dark};
  Label bypassed{*this, "LblEQsByp", &dark};
  CheckBox plain{*this, "Check1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 4000);
    dark.Move(150, 150, 4500, 3000);
    for (Control* c : std::initializer_list<Control*>{&dark, &link, &sleep, &meter}) {
      c->SetBackColor(0x404040);
      c->SetForeColor(0xC0C0C0);
    }
    link.Move(180, 420, 255, 255);
    sleep.Move(600, 420, 2000, 255);
    sleep.SetCaption("Sleep Mode Enabled");
    meter.Move(600, 900, 1980, 240);
    meter.SetCaption("Only Out L/R");
    q.Move(180, 1500, 180, 240);
    delay.Move(600, 1500, 240, 330);
    bypassed.Move(1200, 1500, 540, 240);
    bypassed.SetCaption("Byp");
    bypassed.SetAlignment(2);
    bypassed.SetActsAsButton(true);
    bypassed.SetBackStyle(1);
    bypassed.SetBackColor(0x0000FF);
    bypassed.SetForeColor(0x0080FF);
    plain.Move(150, 3300, 1500, 300);
    plain.SetCaption("Inverted");
  }
};

// Where the focus frame went: the pixels of the form about the control that the focus changed
// (coming from another control, away from it), and their bounds.
struct FramePixels {
  QImage before, after;
  std::vector<QPoint> changed;
  QRect bounds;
};

FramePixels FrameOf(Form& f, Control& c, Control& elsewhere) {
  QWidget* client = QtBackend::ClientOf(f);
  FramePixels out;
  elsewhere.SetFocus();
  out.before = client->grab().toImage();
  c.SetFocus();
  out.after = client->grab().toImage();
  QWidget* w = QtBackend::WidgetOf(c);
  const QRect about = QRect(w->mapTo(client, QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4) & out.after.rect();
  for (int y = about.top(); y <= about.bottom(); ++y) {
    for (int x = about.left(); x <= about.right(); ++x) {
      if (out.before.pixel(x, y) != out.after.pixel(x, y)) {
        out.changed.emplace_back(x, y);
        out.bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return out;
}

// The frame stands 3:1 or more against the pixels around it: every pixel of the frame against each
// neighbour outside it.
TEST_F(QtUiTest, TheFocusFrameStandsOutFromThePixelsAroundIt) {
  FrameSightForm f(rt);
  ShowAndWait(f);
  for (Control* c : std::initializer_list<Control*>{&f.link, &f.sleep, &f.meter, &f.q, &f.delay, &f.bypassed, &f.plain}) {
    SCOPED_TRACE(c->Name());
    const FramePixels frame = FrameOf(f, *c, c == &f.plain ? f.link : f.plain);
    ASSERT_FALSE(frame.changed.empty());
    double worst = 21;
    for (const QPoint& p : frame.changed) {
      for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QPoint n = p + d;
        if (frame.bounds.contains(n) || !frame.after.rect().contains(n)) continue;
        worst = std::min(worst, Contrast(frame.after.pixel(p), frame.after.pixel(n)));
      }
    }
    EXPECT_GE(worst, 3.0);
  }
}

// The frame covers no letter of a caption and no arrow of an up/down: the pixels of the caption's
// letters and of the arrows stay as they were.
TEST_F(QtUiTest, TheFocusFrameCoversNoLetterAndNoArrow) {
  FrameSightForm f(rt);
  ShowAndWait(f);
  for (Control* c : std::initializer_list<Control*>{&f.sleep, &f.meter, &f.q, &f.delay, &f.plain}) {
    SCOPED_TRACE(c->Name());
    const FramePixels frame = FrameOf(f, *c, c == &f.plain ? f.link : f.plain);
    ASSERT_FALSE(frame.changed.empty());
    QWidget* w = QtBackend::WidgetOf(*c);
    const QRect at(w->mapTo(QtBackend::ClientOf(f), QPoint(0, 0)), w->size());
    // The ink: for a caption, what stands out from the box's face right of the indicator; for an
    // up/down, what stands out from its buttons' face inside the middle half of each button.
    std::vector<QRect> inked;
    QColor face = ToQColor(c->BackColor());
    if (c->Kind() == ControlKind::UpDown) {
      face = w->palette().color(QPalette::Button);
      const int half = at.height() / 2;
      for (const QRect& b : {QRect(at.left(), at.top(), at.width(), half),
                             QRect(at.left(), at.top() + half, at.width(), at.height() - half)}) {
        inked.push_back(b.adjusted(b.width() / 4, b.height() / 4, -b.width() / 4, -b.height() / 4));
      }
    } else {
      inked.push_back(at.adjusted(w->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 3, 0, 0, 0));
    }
    int ink = 0, covered = 0;
    for (const QRect& r : inked) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
          if (Contrast(frame.before.pixel(x, y), face.rgb()) < 1.5) continue;
          ++ink;
          if (frame.after.pixel(x, y) != frame.before.pixel(x, y)) ++covered;
        }
      }
    }
    EXPECT_GT(ink, 4);
    EXPECT_EQ(covered, 0);
  }
}

// Ctrl+F4 closes an MDI child whatever the platform's own close keys are, and those keep working:
// under the X11 key scheme they are Ctrl+W alone, so a Ctrl+F4 left to them went to the focused
// control and no closing question came.
TEST(SubWindowCloseKeys, CtrlF4AndThePlatformsOwnEachOnce) {
  const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4), ctrlW(Qt::CTRL | Qt::Key_W);
  const auto named = [](const QList<QKeySequence>& keys) {
    std::vector<std::string> names;
    for (const QKeySequence& k : keys) names.push_back(k.toString().toStdString());
    return names;
  };
  const struct {
    const char* scheme;
    QList<QKeySequence> standard;
    std::vector<std::string> closing;
  } cases[] = {
      {"Windows", {ctrlF4, ctrlW}, {"Ctrl+F4", "Ctrl+W"}},
      {"X11", {ctrlW}, {"Ctrl+F4", "Ctrl+W"}},
      {"none", {}, {"Ctrl+F4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme);
    EXPECT_EQ(named(SubWindowCloseKeys(c.standard)), c.closing);
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
