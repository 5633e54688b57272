// What assistive technology finds in a form's accessible tree: every kind by role and name, its
// value and state read from the model, and actions that are user input through the runtime.
#include <QAccessible>

#include "qt_test_support.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

// Puts the control kinds on one form with fixed captions, tips and values. Those without a caption
// get a tool tip, from which their accessible name is then read, so role and name together pick
// out one control; Shape1 has neither and is found by its empty name. A new control here must keep
// such pairs distinct, since Find stops at the first match.
class KindsForm : public Form {
 public:
  explicit KindsForm(Runtime& rt) : Form(rt, "FrmKinds") {}

  Label label{*this, "Label1"};
  CommandButton button{*this, "Command1"};
  CheckBox check{*this, "Check1"};
  OptionButton left{*this, "Option1"};
  OptionButton right{*this, "Option2"};
  Slider slider{*this, "Slider1"};
  UpDown updown{*this, "UpDown1"};
  ProgressBar meter{*this, "Progress1"};
  TextBox text{*this, "Text1"};
  ComboBox combo{*this, "Combo1"};
  ListBox list{*this, "List1"};
  Grid grid{*this, "Grid1"};
  PictureBox graph{*this, "Picture1"};
  Image logo{*this, "Image1"};
  Frame frame{*this, "Frame1"};
  Label inFrame{*this, "Label2", &frame};
  Shape shape{*this, "Shape1"};

 protected:
  void Design() override {
    SetCaption("Kinds");
    SetClientSizeTwips(9000, 7500);
    label.Move(150, 150, 1500, 300);
    // A doubled ampersand stands for itself and a single one marks the access key, so this caption
    // is read as "R&D Gain".
    label.SetCaption("R&&D &Gain");
    button.Move(1800, 150, 1200, 375);
    button.SetCaption("&Store");
    button.SetDefault(true);
    check.Move(3150, 150, 1500, 300);
    check.SetCaption("&Inverted");
    left.Move(150, 600, 1200, 300);
    left.SetCaption("Left");
    left.SetValue(true);
    right.Move(1500, 600, 1200, 300);
    right.SetCaption("Right");
    slider.Move(150, 1050, 3000, 450);
    slider.SetToolTipText("Level");
    slider.SetMax(100);
    slider.SetValue(40);
    // Ten here, while the increase action later takes 60 to 61: the action moves by one, not by
    // this step.
    slider.SetLargeChange(10);
    updown.Move(3300, 1050, 300, 450);
    updown.SetToolTipText("Step");
    updown.SetValue(3);
    meter.Move(3750, 1050, 1500, 300);
    meter.SetToolTipText("Meter");
    meter.SetValue(25);
    text.Move(150, 1650, 2000, 375);
    text.SetToolTipText("Preset name");
    text.SetText("Hall");
    combo.Move(2300, 1650, 2000, 315);
    combo.SetToolTipText("Input");
    for (const char* item : {"Input L", "Input R"}) combo.AddItem(item);
    combo.SetListIndex(0);
    list.Move(150, 2250, 2000, 1200);
    list.SetToolTipText("Programs");
    for (const char* item : {"Flat", "Speech", "Music"}) list.AddItem(item);
    list.SetListIndex(1);
    grid.Move(2300, 2250, 4000, 1500);
    grid.SetToolTipText("Levels");
    // Row 0 and column 0 count among the three and hold the headers, which leaves a two by two
    // body. The current cell starts at row 1, column 1, so the grid's value is first read as
    // "-3.0".
    grid.SetRows(3);
    grid.SetCols(3);
    grid.SetTextMatrix(0, 1, "Gain");
    grid.SetTextMatrix(0, 2, "Delay");
    grid.SetTextMatrix(1, 0, "Out 1");
    grid.SetTextMatrix(2, 0, "Out 2");
    grid.SetTextMatrix(1, 1, "-3.0");
    grid.SetTextMatrix(2, 2, "1.5");
    graph.Move(150, 3900, 3000, 1500);
    graph.SetToolTipText("Response");
    logo.Move(3300, 3900, 600, 600);
    logo.SetToolTipText("Logo");
    frame.Move(4050, 3900, 3000, 1500);
    frame.SetCaption("Output");
    inFrame.Move(150, 450, 1500, 300);
    inFrame.SetCaption("Limiter");
    shape.Move(150, 5600, 600, 600);
  }
};

// Depth first through the accessible tree.
QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role, const QString& name) {
  if (root == nullptr) return nullptr;
  // A node is tried before its children, so the outermost of several matches on one branch wins.
  // The whole name must be equal, with no partial match.
  if (root->role() == role && root->text(QAccessible::Name) == name) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* hit = Find(root->child(i), role, name)) return hit;
  }
  return nullptr;
}

// Shows the form and finds its window's interface before each test. Qt owns the interfaces and
// hands out the same one again for a living widget, so the tests keep bare pointers and delete
// none; after an unload, root and whatever was found under it must not be used.
class AccessibilityTest : public QtUiTest {
 protected:
  KindsForm f{rt};
  QAccessibleInterface* root = nullptr;

  void SetUp() override {
    ShowAndWait(f);
    root = QAccessible::queryAccessibleInterface(QtBackend::WindowOf(f));
    ASSERT_NE(root, nullptr);
  }

  // Searches the tree afresh from the window at each call, so a changed role or name is seen. A
  // miss is recorded as a failure but null is still returned, so callers assert on the result
  // before they use it.
  QAccessibleInterface* Get(QAccessible::Role role, const QString& name) {
    QAccessibleInterface* iface = Find(root, role, name);
    EXPECT_NE(iface, nullptr) << "role " << role << " name " << name.toStdString();
    return iface;
  }
};

class CaptionedForm : public Form {
 public:
  CaptionedForm(Runtime& rt, FormKind kind, int16_t borderStyle) : Form(rt, "FrmOther", kind), borderStyle_(borderStyle) {}

 protected:
  void Design() override {
    SetBorderStyle(borderStyle_);
    SetCaption("Store Program");
    SetClientSizeTwips(3000, 2000);
  }

 private:
  // Carries the constructor's argument to Design, an override that cannot be reached while the
  // Form base is still being constructed.
  int16_t borderStyle_;
};

// A dialog's window is read as a dialog (a screen reader then reads its texts as it opens); any
// other window as a window, with its caption as its name.
TEST_F(AccessibilityTest, ADialogsWindowIsADialog) {
  EXPECT_EQ(root->role(), QAccessible::Window);
  struct Case {
    FormKind kind;
    int16_t borderStyle;
    QAccessible::Role role;
  };
  // Either the kind or the border is enough: a Dialog with border 2 is a dialog, and so is a Plain
  // form with border 3, while a Plain form with border 2 shows that the border number 2 alone does
  // not do it.
  const Case cases[] = {
      {FormKind::Dialog, 2, QAccessible::Dialog},
      {FormKind::Plain, 3, QAccessible::Dialog},  // a fixed dialog's border
      {FormKind::Plain, 2, QAccessible::Window},
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: the last digit is the border
    // style and the rest the kind, so a kind numbered 1 with border 3 reads 13.
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.borderStyle);
    CaptionedForm other(rt, c.kind, c.borderStyle);
    ShowAndWait(other);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(QtBackend::WindowOf(other));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), c.role);
    EXPECT_EQ(window->text(QAccessible::Name), QString("Store Program"));
    other.Unload();
  }
}

TEST_F(AccessibilityTest, EveryKindHasItsRoleNameAndValue) {
  struct Case {
    const Control* control;
    QAccessible::Role role;
    QString name;
    QString value;
  };
  // Values are compared as text: check boxes and option buttons give 0 or 1, the combo and the
  // list their chosen item, the grid its current cell. An empty string is expected where a kind
  // has no value to tell.
  const Case cases[] = {
      {&f.label, QAccessible::StaticText, "R&D Gain", ""},
      {&f.button, QAccessible::PushButton, "Store", ""},
      {&f.check, QAccessible::CheckBox, "Inverted", "0"},
      {&f.left, QAccessible::RadioButton, "Left", "1"},
      {&f.right, QAccessible::RadioButton, "Right", "0"},
      {&f.slider, QAccessible::Slider, "Level", "40"},
      {&f.updown, QAccessible::SpinBox, "Step", "3"},
      {&f.meter, QAccessible::ProgressBar, "Meter", "25"},
      {&f.text, QAccessible::EditableText, "Preset name", "Hall"},
      {&f.combo, QAccessible::ComboBox, "Input", "Input L"},
      {&f.list, QAccessible::List, "Programs", "Speech"},
      {&f.grid, QAccessible::Table, "Levels", "-3.0"},
      {&f.graph, QAccessible::Graphic, "Response", ""},
      {&f.logo, QAccessible::Graphic, "Logo", ""},
      {&f.frame, QAccessible::Grouping, "Output", ""},
      {&f.inFrame, QAccessible::StaticText, "Limiter", ""},
      {&f.shape, QAccessible::Graphic, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    QAccessibleInterface* iface = Get(c.role, c.name);
    ASSERT_NE(iface, nullptr);
    // Role and name alone could match a different control; this ties the interface to the widget
    // of the one under test.
    EXPECT_EQ(iface->object(), QtBackend::WidgetOf(*c.control));
    EXPECT_EQ(iface->text(QAccessible::Value), c.value);
    EXPECT_FALSE(iface->state().disabled);
    EXPECT_EQ(iface->state().focusable, c.control->Focusable());
    // Only the size is compared, because the rectangle is in screen coordinates and its position
    // depends on where the window stands.
    EXPECT_EQ(iface->rect().size(), QtBackend::WidgetOf(*c.control)->size());
  }
  // What the frame holds is below it.
  QAccessibleInterface* frame = Get(QAccessible::Grouping, "Output");
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(Find(frame, QAccessible::StaticText, "Limiter"), nullptr);
}

// The interfaces are fetched once and asked again after each change to the model, so a state that
// was copied when the interface was made would fail here.
TEST_F(AccessibilityTest, StatesFollowTheModel) {
  QAccessibleInterface* button = Get(QAccessible::PushButton, "Store");
  QAccessibleInterface* check = Get(QAccessible::CheckBox, "Inverted");
  QAccessibleInterface* left = Get(QAccessible::RadioButton, "Left");
  QAccessibleInterface* right = Get(QAccessible::RadioButton, "Right");
  ASSERT_TRUE(button && check && left && right);
  EXPECT_TRUE(button->state().defaultButton);
  EXPECT_TRUE(check->state().checkable);
  EXPECT_FALSE(check->state().checked);
  f.check.SetValue(2);
  EXPECT_TRUE(check->state().checkStateMixed);
  f.check.SetValue(1);
  EXPECT_TRUE(check->state().checked);
  EXPECT_TRUE(left->state().checked);
  f.right.SetValue(true);
  EXPECT_FALSE(left->state().checked);
  EXPECT_TRUE(right->state().checked);

  // Disabled through the container too.
  QAccessibleInterface* inFrame = Get(QAccessible::StaticText, "Limiter");
  ASSERT_NE(inFrame, nullptr);
  f.button.SetEnabled(false);
  f.frame.SetEnabled(false);
  EXPECT_TRUE(button->state().disabled);
  EXPECT_TRUE(inFrame->state().disabled);
  f.button.SetEnabled(true);
  EXPECT_FALSE(button->state().disabled);

  // The focus is the model's.
  ASSERT_TRUE(f.check.SetFocus());
  EXPECT_TRUE(check->state().focused);
  ASSERT_TRUE(f.button.SetFocus());
  EXPECT_FALSE(check->state().focused);
  EXPECT_TRUE(button->state().focused);

  // Names follow captions and tool tips.
  f.button.SetCaption("S&ave");
  EXPECT_EQ(button->text(QAccessible::Name), QString("Save"));
  // Fetched under the old tip, before it changes: a lookup by "Level" would find nothing once the
  // tip is replaced.
  QAccessibleInterface* slider = Get(QAccessible::Slider, "Level");
  ASSERT_NE(slider, nullptr);
  f.slider.SetToolTipText("Output level");
  EXPECT_EQ(slider->text(QAccessible::Name), QString("Output level"));
}

// Each action is sent through Qt's accessibility interface and must have run its handlers by the
// time the call returns, as the model is read right after. The handlers write to one log, which is
// compared whole at the end, so a missing, doubled or misplaced event fails.
TEST_F(AccessibilityTest, ActionsAreUserInputThroughTheRuntime) {
  f.button.OnMouseDown = [this](int16_t, int16_t, double, double) { log.push_back("button down"); };
  f.button.OnClick = [this] { log.push_back("button click"); };
  f.check.OnClick = [this] { log.push_back("check click"); };
  f.slider.OnChange = [this] { log.push_back("slider change " + std::to_string(f.slider.Value())); };
  f.updown.OnChange = [this] { log.push_back("updown change " + std::to_string(f.updown.Value())); };
  f.text.OnChange = [this] { log.push_back("text change " + f.text.Text()); };

  QAccessibleInterface* button = Get(QAccessible::PushButton, "Store");
  QAccessibleInterface* check = Get(QAccessible::CheckBox, "Inverted");
  QAccessibleInterface* slider = Get(QAccessible::Slider, "Level");
  QAccessibleInterface* updown = Get(QAccessible::SpinBox, "Step");
  QAccessibleInterface* meter = Get(QAccessible::ProgressBar, "Meter");
  QAccessibleInterface* text = Get(QAccessible::EditableText, "Preset name");
  ASSERT_TRUE(button && check && slider && updown && meter && text);

  ASSERT_NE(button->actionInterface(), nullptr);
  EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(f.check.Value(), 1);
  EXPECT_TRUE(check->state().checked);

  // Values: a slider is set as by the user (Change), an up-down is stepped, a meter only read.
  ASSERT_NE(slider->valueInterface(), nullptr);
  EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 40);
  EXPECT_EQ(slider->valueInterface()->maximumValue().toInt(), 100);
  slider->valueInterface()->setCurrentValue(60);
  slider->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(f.slider.Value(), 61);
  updown->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(updown->valueInterface()->currentValue().toInt(), 4);
  ASSERT_NE(meter->valueInterface(), nullptr);
  meter->valueInterface()->setCurrentValue(90);
  EXPECT_EQ(f.meter.Value(), 25);

  // Text: contents, selection and caret; a new value is an edit by the user.
  ASSERT_NE(text->textInterface(), nullptr);
  EXPECT_EQ(text->textInterface()->characterCount(), 4);
  // The arguments are the selection's index, its start and its end, where the end is not included:
  // 1 to 3 covers two characters, so the length is 2 and the caret stands at 3.
  text->textInterface()->setSelection(0, 1, 3);
  EXPECT_EQ(f.text.SelStart(), 1);
  EXPECT_EQ(f.text.SelLength(), 2);
  EXPECT_EQ(text->textInterface()->cursorPosition(), 3);
  text->setText(QAccessible::Value, "Club");
  EXPECT_EQ(f.text.Text(), "Club");

  // Taking the focus is the runtime's.
  ASSERT_TRUE(text->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  text->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_EQ(rt.FocusedControl(), &f.text);

  // Replacing the text made one change, not one for each letter, and moving the selection made
  // none.
  EXPECT_EQ(log, (std::vector<std::string>{"button down", "button click", "check click", "slider change 60",
                                           "slider change 61", "updown change 4", "text change Club"}));

  // A disabled control takes no input, whoever sends it.
  log.clear();
  f.button.SetEnabled(false);
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(log.empty());
}

// A caption or a picture that acts as a button is a button to assistive technology, and its press
// is a click by the user; one that does not is text or a picture, with nothing to press.
TEST_F(AccessibilityTest, ACaptionOrAPictureActingAsAButtonIsAButtonThatPressClicks) {
  struct Case {
    StaticControl* control;
    QAccessible::Role shownAs;
    QString name;
  };
  const Case cases[] = {{&f.label, QAccessible::StaticText, "R&D Gain"}, {&f.logo, QAccessible::Graphic, "Logo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    int clicks = 0;
    c.control->OnClick = [&clicks] { ++clicks; };
    QAccessibleInterface* plain = Get(c.shownAs, c.name);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->actionInterface() != nullptr &&
                 plain->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    c.control->SetActsAsButton(true);
    QAccessibleInterface* button = Get(QAccessible::Button, c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->state().focusable);
    ASSERT_NE(button->actionInterface(), nullptr);
    ASSERT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    c.control->SetActsAsButton(false);
    // The handler refers to clicks, which ends with this round, so it must not stay on the
    // control.
    c.control->OnClick = nullptr;
  }
}

// Items and cells have interfaces of their own, below the control's. Comparing pointers, as with
// focusChild and the header cells, relies on being given the same interface for the same child
// each time.
TEST_F(AccessibilityTest, ListItemsAndGridCellsAreChildren) {
  QAccessibleInterface* list = Get(QAccessible::List, "Programs");
  QAccessibleInterface* combo = Get(QAccessible::ComboBox, "Input");
  QAccessibleInterface* grid = Get(QAccessible::Table, "Levels");
  ASSERT_TRUE(list && combo && grid);

  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(2)->role(), QAccessible::ListItem);
  EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString("Music"));
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_EQ(list->indexOfChild(list->child(2)), 2);
  list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(f.list.ListIndex(), 2);
  EXPECT_TRUE(list->child(2)->state().selected);
  EXPECT_TRUE(list->child(2)->state().focused);
  EXPECT_EQ(list->focusChild(), list->child(2));
  EXPECT_EQ(list->text(QAccessible::Value), QString("Music"));

  ASSERT_EQ(combo->childCount(), 2);
  combo->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(f.combo.ListIndex(), 1);
  EXPECT_EQ(combo->text(QAccessible::Value), QString("Input R"));
  // Items that go take their interfaces with them.
  f.combo.Clear();
  EXPECT_EQ(combo->childCount(), 0);

  QAccessibleTableInterface* table = grid->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnCount(), 3);
  EXPECT_EQ(grid->childCount(), 9);
  EXPECT_EQ(table->columnDescription(2), QString("Delay"));
  EXPECT_EQ(table->rowDescription(2), QString("Out 2"));
  QAccessibleInterface* cell = table->cellAt(2, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(cell->text(QAccessible::Name), QString("1.5"));
  EXPECT_EQ(table->cellAt(0, 2)->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(table->cellAt(2, 0)->role(), QAccessible::RowHeader);
  ASSERT_NE(cell->tableCellInterface(), nullptr);
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 2);
  // value(0) gives null for an empty list instead of reading past its end, so a cell without
  // headers would fail the comparison and not crash the test.
  EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells().value(0), table->cellAt(0, 2));
  EXPECT_TRUE(table->isRowSelected(1));
  EXPECT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // A header cannot be chosen, so it offers no action at all, though its action interface exists.
  EXPECT_TRUE(table->cellAt(0, 2)->actionInterface()->actionNames().isEmpty());
  cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(f.grid.Row(), 2);
  EXPECT_EQ(f.grid.Col(), 2);
  EXPECT_TRUE(table->isRowSelected(2));
  // The count leaves out the header: row 2 has three cells, of which columns 1 and 2 are counted.
  EXPECT_EQ(table->selectedCellCount(), 2);
  EXPECT_TRUE(cell->state().focused);
  EXPECT_EQ(grid->text(QAccessible::Value), QString("1.5"));
  // A cell's text is read when asked.
  f.grid.SetTextMatrix(2, 2, "2.0");
  EXPECT_EQ(cell->text(QAccessible::Name), QString("2.0"));
}

// Change notices go out only while a screen reader listens, which the windowless platform never
// does: send every one of every kind here so that a broken one shows.
TEST_F(AccessibilityTest, EveryKindCanAnnounceEveryChange) {
  const Prop props[] = {Prop::Geometry, Prop::Visible, Prop::Enabled, Prop::Caption, Prop::Text,
                        Prop::ToolTipText, Prop::Value, Prop::List, Prop::Grid, Prop::Drawing, Prop::Style};
  ASSERT_TRUE(f.list.SetFocus());
  for (Control* c : f.Controls()) {
    SCOPED_TRACE(c->Name());
    auto* w = dynamic_cast<ControlWidget*>(QtBackend::WidgetOf(*c));
    ASSERT_NE(w, nullptr);
    // All kinds get all the properties listed, even ones that mean nothing to them, such as Grid
    // for a label. No result is compared: a notice passes when sending it neither crashes nor
    // trips a check.
    for (Prop what : props) w->Announce(what);
    w->AnnounceFocus();
  }
  f.text.SetText("Club");
  dynamic_cast<ControlWidget*>(QtBackend::WidgetOf(f.text))->Announce(Prop::Text);
}

// A clock that stands still until the test moves it.
class StillClock : public QtBackend::Clock {
 public:
  int64_t NowMs() override { return now; }
  // Moves the time on at once instead of waiting, so code that sleeps until a moment on this clock
  // gets there without real delay.
  void Sleep(int32_t ms) override { now += ms; }
  int64_t now = 0;
};

// The listener is a plain function that gets only the event, so the test's vector is handed to it
// through this pointer. Null means that values are not recorded.
std::vector<double>* g_toldValues = nullptr;

void HearValues(QAccessibleEvent* e) {
  // The type is checked before the cast below: only an event of this type is a
  // QAccessibleValueChangeEvent.
  if (g_toldValues != nullptr && e->type() == QAccessible::ValueChanged) {
    g_toldValues->push_back(static_cast<QAccessibleValueChangeEvent*>(e)->value().toDouble());
  }
}

// A bar run through from the start five times in no time, as a project read fills the empty
// positions byte by byte: a screen reader is told of it once, not of each tenth of each run (55
// notices before, which it read out long after the dialog had closed). A new tenth reached a tenth
// of a second later is told.
TEST_F(AccessibilityTest, AProgressBarRunThroughManyTimesInNoTimeIsToldOnce) {
  StillClock clock;
  backend.SetClock(&clock);
  std::vector<double> told;
  g_toldValues = &told;
  const QtBackend::AccessibilityListener before = backend.SetAccessibilityListener(&HearValues);
  f.meter.SetMax(513);
  for (int run = 0; run < 5; ++run) {
    f.meter.SetValue(0);
    for (int v = 1; v <= 513; ++v) f.meter.SetValue(v);
  }
  EXPECT_EQ(told.size(), 1u);
  // Still the same moment, so this return to 0 is not told: the count goes from 1 to 2 with the
  // 300 alone.
  f.meter.SetValue(0);
  clock.now += 100;
  // 300 of 513 is a little over 58 percent, far from the 0 just before, and 100 ms have passed, so
  // it is told at once.
  f.meter.SetValue(300);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told.back(), 300.0);
  backend.SetAccessibilityListener(before);
  g_toldValues = nullptr;
  backend.SetClock(nullptr);
}

TEST_F(AccessibilityTest, AControlThatGoesLeavesNoInterfaceBehind) {
  QAccessibleInterface* list = Get(QAccessible::List, "Programs");
  ASSERT_NE(list, nullptr);
  // Ids are kept rather than pointers, since an id can still be looked up after its interface is
  // gone.
  const QAccessible::Id listId = QAccessible::uniqueId(list);
  const QAccessible::Id itemId = QAccessible::uniqueId(list->child(0));
  f.Unload();
  // Widgets given up through deleteLater are destroyed only when this event is delivered. No event
  // loop runs at this point, so it is sent by hand; null as the receiver means for every object.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(QAccessible::accessibleInterface(listId), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(itemId), nullptr);
}

}  // namespace
}  // namespace sonvela::ui::testing
