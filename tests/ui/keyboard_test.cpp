/*
 * Checks how simulated key strokes, typing, Tab, Enter, Esc, clipboard edits and slider clicks
 * travel through the runtime to the controls of a dialog. Most tests share one form whose controls
 * log their key events and clicks as strings, and compare that log, the box texts and the focus
 * with what is expected. Table tests unload and show the form again, or reset the box by hand, so
 * that a case starts from a known state; replaced handlers must be set after the logging ones,
 * which would overwrite them. A second form with pictures acting as buttons covers Default, Cancel
 * and the focus of a modal dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

// A dialog as the editors build them: value boxes, notes, a check box and the three buttons, plus
// containers with controls the tab order must skip.
class KeyForm : public Form {
 public:
  explicit KeyForm(Runtime& rt) : Form(rt, "FrmKeys", FormKind::Dialog) {}

  // Declaration order is creation order and so the default tab order, counted from 0 with
  // containers and labels included: Frame1 is 0, TextA 1, Apply 5, Cancel 17. Adding or moving a
  // member shifts the indexes that the tab test expects.
  Frame Frame1{*this, "Frame1"};
  TextBox TextA{*this, "TextA", &Frame1};
  TextBox TextB{*this, "TextB", &Frame1};
  PictureBox Picture1{*this, "Picture1"};
  TextBox TextC{*this, "TextC", &Picture1};
  CommandButton Apply{*this, "Apply"};
  TextBox Hidden{*this, "Hidden"};
  TextBox Disabled{*this, "Disabled"};
  TextBox NoStop{*this, "NoStop"};
  Label Label1{*this, "Label1"};
  Frame HiddenFrame{*this, "HiddenFrame"};
  TextBox InHiddenFrame{*this, "InHiddenFrame", &HiddenFrame};
  PictureBox DisabledBox{*this, "DisabledBox"};
  TextBox InDisabledBox{*this, "InDisabledBox", &DisabledBox};
  TextBox Notes{*this, "Notes"};
  CheckBox Check1{*this, "Check1"};
  CommandButton OK{*this, "OK"};
  CommandButton Cancel{*this, "Cancel"};
  ControlArray<TextBox> Cells{*this, "Cells", {0}};
  Slider Slider1{*this, "Slider1"};

 protected:
  // Applied again when the form is shown after an Unload, which the tests rely on to undo what a
  // case changed. Positions of controls in a container are relative to that container.
  void Design() override {
    SetClientSizeTwips(9000, 6000);
    Frame1.Move(0, 0, 3000, 2000);
    TextA.Move(100, 200, 1000, 300);
    TextB.Move(100, 600, 1000, 300);
    Picture1.Move(3000, 0, 2000, 2000);
    TextC.Move(100, 100, 1000, 300);
    Apply.Move(0, 2100, 1000, 400);
    Hidden.Move(0, 2600, 1000, 300);
    Hidden.SetVisible(false);
    Disabled.Move(0, 3000, 1000, 300);
    Disabled.SetEnabled(false);
    NoStop.Move(0, 3400, 1000, 300);
    // Unlike Hidden and Disabled, this box can still take the focus; Tab just does not stop at it.
    NoStop.SetTabStop(false);
    HiddenFrame.Move(5000, 0, 2000, 2000);
    HiddenFrame.SetVisible(false);
    InHiddenFrame.Move(100, 100, 1000, 300);
    DisabledBox.Move(5000, 2000, 2000, 2000);
    DisabledBox.SetEnabled(false);
    InDisabledBox.Move(100, 100, 1000, 300);
    Notes.Move(0, 3800, 3000, 900);
    Notes.SetMultiLine(true);
    Check1.Move(0, 4800, 1000, 300);
    OK.Move(7000, 5000, 900, 400);
    OK.SetDefault(true);
    Cancel.Move(8000, 5000, 900, 400);
    Cancel.SetCancel(true);
    Cells[0].Move(3000, 4000, 1000, 300);
    // Cells(0) and Slider1 come after Cancel in creation order; without TabStop off they would be
    // the last stops and the wrap-around checks would fail.
    Cells[0].SetTabStop(false);
    Slider1.Move(0, 5500, 3000, 300);
    Slider1.SetTabStop(false);
    Slider1.SetMin(1);
    Slider1.SetMax(145);
  }
};

class KeyboardTest : public UiTest {
 protected:
  KeyForm f{rt};
  std::vector<std::string> events;

  // Logs the key events and clicks of the controls that take keys in these tests.
  void Trace() {
    for (Control* c : f.Controls()) {
      // The name is captured by value because the handlers outlive this loop step.
      const std::string n = c->Name();
      c->OnKeyDown = [this, n](int16_t& k, int16_t) { events.push_back(n + " Down " + std::to_string(k)); };
      c->OnKeyPress = [this, n](int16_t& k) { events.push_back(n + " Press " + std::to_string(k)); };
      c->OnKeyUp = [this, n](int16_t& k, int16_t) { events.push_back(n + " Up " + std::to_string(k)); };
      c->OnClick = [this, n] { events.push_back(n + " Click"); };
    }
  }
  void SetUp() override {
    f.Show();
    Trace();
  }
};

TEST_F(KeyboardTest, KeyDownKeyPressAndKeyUpGoToTheControlThatTookTheKey) {
  struct Case {
    const char* name;
    std::function<void()> handlers;  // replaces TextA's logging handlers where it needs to
    std::vector<std::string> events;
    std::string textA, textB;
  };
  // Cases that replace a logging handler call these first, so the log shows the code as it
  // arrived, before the handler changes it.
  auto logDown = [this](int16_t& k) { events.push_back("TextA Down " + std::to_string(k)); };
  auto logPress = [this](int16_t& k) { events.push_back("TextA Press " + std::to_string(k)); };
  const std::vector<Case> cases = {
      {"plain", [] {}, {"TextA Down 65", "TextA Press 97", "TextA Up 65"}, "a", ""},
      {"KeyPress replaces the character",
       [&] { f.TextA.OnKeyPress = [&](int16_t& k) { logPress(k), k = 'b'; }; },
       {"TextA Down 65", "TextA Press 97", "TextA Up 65"}, "b", ""},
      {"KeyPress cancels it",
       [&] { f.TextA.OnKeyPress = [&](int16_t& k) { logPress(k), k = 0; }; },
       {"TextA Down 65", "TextA Press 97", "TextA Up 65"}, "", ""},
      {"KeyDown cancels the key: no KeyPress, nothing typed",
       [&] { f.TextA.OnKeyDown = [&](int16_t& k, int16_t) { logDown(k), k = 0; }; },
       {"TextA Down 65", "TextA Up 65"}, "", ""},
      {"KeyDown moves the focus",
       [&] {
         // The stroke stays with the control that got KeyDown: TextA still receives KeyPress, the
         // character and KeyUp although TextB has the focus by then.
         f.TextA.OnKeyDown = [&](int16_t& k, int16_t) { logDown(k), f.TextB.SetFocus(); };
       },
       {"TextA Down 65", "TextA Press 97", "TextA Up 65"}, "a", ""},
      {"KeyPress moves the focus",
       [&] { f.TextA.OnKeyPress = [&](int16_t& k) { logPress(k), f.TextB.SetFocus(); }; },
       {"TextA Down 65", "TextA Press 97", "TextA Up 65"}, "a", ""},
      {"KeyDown hides the control: nothing more reaches it",
       [&] {
         // A hidden target differs from a mere focus change: KeyPress and KeyUp are both dropped
         // and no character is typed.
         f.TextA.OnKeyDown = [&](int16_t& k, int16_t) { logDown(k), f.TextA.SetVisible(false); };
       },
       {"TextA Down 65"}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading empties the boxes and shows TextA again after the case that hides it. Trace then
    // overwrites the handlers of the previous case, so the handlers of this case have to come
    // after it.
    f.Unload();
    f.Show();
    Trace();
    events.clear();
    c.handlers();
    ASSERT_TRUE(f.TextA.SetFocus());
    rt.UserKeyStroke('A', 0, 'a');
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(f.TextA.Text(), c.textA);
    EXPECT_EQ(f.TextB.Text(), c.textB);
  }
}

TEST_F(KeyboardTest, KeyDownCancelSuppressesTheControlsOwnKeyAction) {
  f.TextA.SetText("abc");
  // With the caret at 0, Delete removes the "a". The second stroke would turn "bc" into "c" if
  // setting the code to 0 did not stop the key's own action.
  f.TextA.SetSelStart(0);
  rt.UserFocus(f.TextA);
  rt.UserKeyStroke(kKeyDelete);
  EXPECT_EQ(f.TextA.Text(), "bc");
  f.TextA.OnKeyDown = [](int16_t& k, int16_t) { k = k == kKeyDelete ? 0 : k; };
  rt.UserKeyStroke(kKeyDelete);
  EXPECT_EQ(f.TextA.Text(), "bc");
}

TEST_F(KeyboardTest, HeldKeyRepeatsDownAndPressAndComesUpOnce) {
  rt.UserFocus(f.TextA);
  rt.UserKeyPressed('X', kShiftMask, 'X');
  // The last argument marks a repeat. One press and three repeats give four Down and Press pairs
  // and four characters, but a single Up.
  for (int i = 0; i < 3; ++i) rt.UserKeyPressed('X', kShiftMask, 'X', true);
  rt.UserKeyReleased('X', kShiftMask);
  EXPECT_EQ(events, (std::vector<std::string>{"TextA Down 88", "TextA Press 88", "TextA Down 88",
                                              "TextA Press 88", "TextA Down 88", "TextA Press 88",
                                              "TextA Down 88", "TextA Press 88", "TextA Up 88"}));
  EXPECT_EQ(f.TextA.Text(), "XXXX");
  // A repeat or a release of a key whose press this program did not see does nothing.
  events.clear();
  rt.UserKeyPressed('Y', 0, 'y', true);
  rt.UserKeyReleased('Y', 0);
  // X was seen going down, but its release has already been delivered, so a second release is
  // ignored like that of Y.
  rt.UserKeyReleased('X', 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(f.TextA.Text(), "XXXX");
}

TEST_F(KeyboardTest, TwoHeldKeysComeUpAtTheirOwnControls) {
  rt.UserFocus(f.TextA);
  rt.UserKeyPressed(kKeyLeft, 0, 0);
  // The focus moves while Left is still down. Each release must find the control that took its own
  // press, so remembering only one target for the keyboard would send Up 37 to TextB. The
  // character 0 means these keys raise no KeyPress.
  rt.UserFocus(f.TextB);
  rt.UserKeyPressed(kKeyRight, 0, 0);
  rt.UserKeyReleased(kKeyLeft, 0);
  rt.UserKeyReleased(kKeyRight, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"TextA Down 37", "TextB Down 39", "TextA Up 37",
                                              "TextB Up 39"}));
}

TEST_F(KeyboardTest, ADestroyedTargetGetsNothingMore) {
  TextBox& cell = f.Cells.Load(1);
  cell.SetVisible(true);
  // The handlers sit on the array, not on the element, so they remain when the element is
  // destroyed from inside its own KeyDown. From then on the reference cell is dead and must not be
  // used.
  f.Cells.OnKeyDown = [&](int16_t index, int16_t& k, int16_t) {
    events.push_back("Cells(" + std::to_string(index) + ") Down " + std::to_string(k));
    f.Cells.Unload(index);
  };
  f.Cells.OnKeyPress = [&](int16_t index, int16_t&) { events.push_back("Cells(" + std::to_string(index) + ") Press"); };
  f.Cells.OnKeyUp = [&](int16_t index, int16_t&, int16_t) { events.push_back("Cells(" + std::to_string(index) + ") Up"); };
  ASSERT_TRUE(cell.SetFocus());
  rt.UserKeyStroke('A', 0, 'a');
  EXPECT_EQ(events, (std::vector<std::string>{"Cells(1) Down 65"}));
  // The destroyed element had the focus; the runtime must let go of it rather than keep a pointer
  // to it.
  EXPECT_EQ(rt.FocusedControl(), nullptr);
}

TEST_F(KeyboardTest, TypingRaisesKeyDownKeyPressAndKeyUpPerCharacter) {
  // KeyDown and KeyUp carry the key's code, KeyPress the character: "a" gives 65 and 97, "." gives
  // 190 and 46. The two UTF-8 bytes of "é" arrive as one character, 233.
  rt.UserType(f.TextA, "aZ1.,- é");
  EXPECT_EQ(events, (std::vector<std::string>{
                        "TextA Down 65",  "TextA Press 97", "TextA Up 65",
                        "TextA Down 90",  "TextA Press 90", "TextA Up 90",
                        "TextA Down 49",  "TextA Press 49", "TextA Up 49",
                        "TextA Down 190", "TextA Press 46", "TextA Up 190",
                        "TextA Down 188", "TextA Press 44", "TextA Up 188",
                        "TextA Down 189", "TextA Press 45", "TextA Up 189",
                        "TextA Down 32",  "TextA Press 32", "TextA Up 32",
                        "TextA Press 233",  // no key of the layout types it: no KeyDown / KeyUp
                    }));
  EXPECT_EQ(f.TextA.Text(), "aZ1.,- é");
  // Characters beyond Latin-1 and broken UTF-8 type nothing.
  events.clear();
  rt.UserType("\u20ac\xff");
  EXPECT_TRUE(events.empty());
}

TEST(KeyCodeForCharTest, UsualLayoutCodes) {
  // Pairs of character and key code. Characters on the same key share its code, so '!' gives 49
  // like '1' and '_' gives 189 like '-'. The control characters listed map to themselves, and 0
  // means that no key types the character.
  const std::vector<std::pair<int16_t, int16_t>> cases = {
      {'a', 65}, {'z', 90}, {'A', 65}, {'Z', 90}, {'0', 48}, {'9', 57}, {' ', 32},
      {'.', 190}, {',', 188}, {'-', 189}, {'_', 189}, {';', 186}, {'=', 187}, {'+', 187},
      {'/', 191}, {'`', 192}, {'[', 219}, {'\\', 220}, {']', 221}, {'\'', 222}, {'!', 49},
      {'(', 57}, {')', 48}, {'\r', kKeyReturn}, {kKeyBack, kKeyBack}, {kKeyEscape, kKeyEscape},
      {kKeyTab, kKeyTab}, {0xE9, 0}, {127, 0}, {0, 0},
  };
  for (auto [ch, code] : cases) EXPECT_EQ(KeyCodeForChar(ch), code) << "char " << ch;
}

TEST_F(KeyboardTest, TabMovesTheFocusInTabOrderAndRaisesNoKeyEvents) {
  // Default order is creation order; Apply shares TextA's place and comes after it (created later).
  EXPECT_EQ(f.TextA.TabIndex(), 1);
  // Shows that controls which are not stops still use up an index.
  EXPECT_EQ(f.Cancel.TabIndex(), 17);
  f.Apply.SetTabIndex(f.TextA.TabIndex());
  // Index 0 is shared with Frame1, which is no stop, so Check1 becomes the first stop.
  f.Check1.SetTabIndex(0);
  // Returns the name of the focused control after each press, with "-" for no focus, so one
  // comparison covers a whole walk through the form.
  auto names = [this](int presses, int16_t shift) {
    std::vector<std::string> out;
    for (int i = 0; i < presses; ++i) {
      rt.UserKeyStroke(kKeyTab, shift, kKeyTab);
      out.push_back(rt.FocusedControl() != nullptr ? rt.FocusedControl()->Name() : "-");
    }
    return out;
  };
  // No focus yet: Tab starts at the first stop. The picture box, on which no key acts, is passed by.
  EXPECT_EQ(names(8, 0), (std::vector<std::string>{"Check1", "TextA", "Apply", "TextB", "TextC", "Notes", "OK",
                                                   "Cancel"}));
  EXPECT_EQ(names(1, 0), (std::vector<std::string>{"Check1"}));  // wraps
  // Goes backwards from Check1, the first stop, so the first press wraps to Cancel.
  EXPECT_EQ(names(3, kShiftMask), (std::vector<std::string>{"Cancel", "OK", "Notes"}));
  EXPECT_TRUE(events.empty());
  // From a control outside the order (TabStop off) Tab goes on from its place.
  rt.UserFocus(f.NoStop);
  // Between NoStop and Notes lie only a label and the hidden and disabled containers with their
  // boxes, which are passed by.
  EXPECT_EQ(names(1, 0), (std::vector<std::string>{"Notes"}));
  // Ctrl+Tab is an ordinary key.
  rt.UserKeyStroke(kKeyTab, kCtrlMask, 0);
  // The stroke carries character 0, so there is a KeyDown and a KeyUp for code 9 but no KeyPress,
  // and the focus stays.
  EXPECT_EQ(events, (std::vector<std::string>{"Notes Down 9", "Notes Up 9"}));
  EXPECT_EQ(rt.FocusedControl(), &f.Notes);
  // Reloading brings back the design order.
  f.Unload();
  f.Show();
  EXPECT_EQ(f.Apply.TabIndex(), 5);
}

TEST_F(KeyboardTest, ShiftTabWithoutFocusStartsAtTheLastStop) {
  rt.UserKeyStroke(kKeyTab, kShiftMask, kKeyTab);
  EXPECT_EQ(rt.FocusedControl(), &f.Cancel);
}

TEST_F(KeyboardTest, EnterAndEscInADialog) {
  // The button's Click falls between the box's KeyPress and KeyUp. That order lets a handler that
  // sets the code to 0, in KeyDown or KeyPress, keep the key from the Default or Cancel button,
  // while KeyUp still arrives with the original code.
  struct Case {
    const char* name;
    // Null leaves the form without a focused control; the key then goes straight to the Default
    // button.
    Control* focus;
    int16_t key;
    std::function<void()> setup;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"Enter in a text box: its KeyPress, then Default", &f.TextA, kKeyReturn, [] {},
       {"TextA Down 13", "TextA Press 13", "OK Click", "TextA Up 13"}},
      {"Enter cancelled by KeyPress", &f.TextA, kKeyReturn,
       [&] { f.TextA.OnKeyPress = [&](int16_t& k) { events.push_back("TextA Press"), k = 0; }; },
       {"TextA Down 13", "TextA Press", "TextA Up 13"}},
      {"Enter cancelled by KeyDown", &f.TextA, kKeyReturn,
       [&] { f.TextA.OnKeyDown = [&](int16_t& k, int16_t) { events.push_back("TextA Down"), k = 0; }; },
       {"TextA Down", "TextA Up 13"}},
      {"Enter in a multi-line box types a line break", &f.Notes, kKeyReturn, [] {},
       {"Notes Down 13", "Notes Press 13", "Notes Up 13"}},
      {"Enter on a focused button presses it", &f.Apply, kKeyReturn, [] {},
       {"Apply Down 13", "Apply Press 13", "Apply Click", "Apply Up 13"}},
      {"Enter on a check box", &f.Check1, kKeyReturn, [] {},
       {"Check1 Down 13", "Check1 Press 13", "OK Click", "Check1 Up 13"}},
      {"Enter with Default disabled", &f.TextA, kKeyReturn, [&] { f.OK.SetEnabled(false); },
       {"TextA Down 13", "TextA Press 13", "TextA Up 13"}},
      {"Enter with Default hidden", &f.TextA, kKeyReturn, [&] { f.OK.SetVisible(false); },
       {"TextA Down 13", "TextA Press 13", "TextA Up 13"}},
      {"Enter without focus", nullptr, kKeyReturn, [] {}, {"OK Click"}},
      {"Esc in a text box", &f.TextA, kKeyEscape, [] {},
       {"TextA Down 27", "TextA Press 27", "Cancel Click", "TextA Up 27"}},
      {"Esc in a multi-line box", &f.Notes, kKeyEscape, [] {},
       {"Notes Down 27", "Notes Press 27", "Cancel Click", "Notes Up 27"}},
      {"Esc on a focused button", &f.Apply, kKeyEscape, [] {},
       {"Apply Down 27", "Apply Press 27", "Cancel Click", "Apply Up 27"}},
      {"Esc cancelled by KeyPress", &f.TextA, kKeyEscape,
       [&] { f.TextA.OnKeyPress = [&](int16_t& k) { events.push_back("TextA Press"), k = 0; }; },
       {"TextA Down 27", "TextA Press", "TextA Up 27"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.Unload();
    f.Show();
    Trace();
    // Runs after Trace, which would otherwise replace the handlers set here.
    c.setup();
    if (c.focus != nullptr) {
      ASSERT_TRUE(c.focus->SetFocus());
    }
    // Cleared last, so that the log holds only what the key itself caused.
    events.clear();
    rt.UserKeyStroke(c.key);  // Enter and Esc type 13 and 27 without being told
    EXPECT_EQ(events, c.events);
  }
  // The line break typed in one of the cases went away with the reloads after it.
  EXPECT_EQ(f.Notes.Text(), "");
  rt.UserType(f.Notes, "a\rb");
  // In a multi-line box a typed return is stored as the two characters "\r\n".
  EXPECT_EQ(f.Notes.Text(), "a\r\nb");
  EXPECT_EQ(f.TextA.Text(), "");
}

TEST_F(KeyboardTest, EnterTypedIntoAnEditorsValueBoxAppliesIt) {
  // The editors apply a typed value on Enter, in the box's KeyPress.
  std::string applied;
  // By the time Enter raises KeyPress the five characters before it are in the box, so Text()
  // gives the whole "-12.5". Setting k to 0 then keeps OK from being clicked.
  f.TextA.OnKeyPress = [&](int16_t& k) {
    if (k == kKeyReturn) {
      applied = f.TextA.Text();
      k = 0;
    }
  };
  rt.UserType(f.TextA, "-12.5\r");
  EXPECT_EQ(applied, "-12.5");
  EXPECT_EQ(std::count(events.begin(), events.end(), "OK Click"), 0);  // the box took the Enter
}

TEST_F(KeyboardTest, KeysNeedAFormThatTakesInput) {
  rt.UserFocus(f.TextA);
  KeyForm dlg{rt};
  // Queued before Show because a modal Show returns only after the dialog is closed; the callback
  // drives the dialog in the meantime and ends it with Unload.
  hb.QueueModal([&](Form& shown) {
    rt.UserKeyStroke('A', 0, 'a');  // the modal dialog has no focused control: nothing is typed
    rt.UserType(dlg.TextB, "b");
    rt.UserType(f.TextA, "x");  // behind the modal dialog: neither there nor in the dialog
    EXPECT_EQ(dlg.TextB.Text(), "b");
    EXPECT_EQ(f.TextA.Text(), "");
    shown.Unload();
  });
  dlg.Show(ShowMode::Modal);
  // Once the dialog is gone the keys reach TextA again, without the test giving it the focus anew.
  rt.UserKeyStroke('C', 0, 'c');
  EXPECT_EQ(f.TextA.Text(), "c");
}

TEST_F(KeyboardTest, ClipboardEditsOfATextBox) {
  struct Case {
    const char* name;
    bool multiLine, locked;
    // 0 sets no limit. Lengths count bytes: with a limit of 4 and "abc" in the box one byte is
    // free, too little for the two bytes of "é", so nothing is pasted.
    int32_t maxLength;
    int32_t selStart, selLength;  // in "abc"
    std::string op, pasted;
    std::string text, returned;
    // The caret ends behind the pasted text: "XYZ" pasted at 1 gives 1 + 3 = 4. Where nothing is
    // pasted or cut, no Change is expected either. In the case with limit 5, replacing "b" leaves
    // two characters and room for three, so "12345" is cut to "123".
    int32_t caret;
    int changes;
  };
  const std::vector<Case> cases = {
      {"paste replaces the selection", false, false, 0, 1, 1, "paste", "XYZ", "aXYZc", "", 4, 1},
      {"paste stops at a line break", false, false, 0, 3, 0, "paste", "de\r\nfg", "abcde", "", 5, 1},
      {"multi-line keeps line breaks", true, false, 0, 3, 0, "paste", "d\r\ne", "abcd\r\ne", "", 7, 1},
      {"paste fills the room MaxLength leaves", false, false, 5, 1, 1, "paste", "12345", "a123c", "", 4, 1},
      {"no room", false, false, 3, 3, 0, "paste", "d", "abc", "", 3, 0},
      {"never half a character", false, false, 4, 3, 0, "paste", "\xc3\xa9", "abc", "", 3, 0},
      {"locked: no paste", false, true, 0, 0, 0, "paste", "x", "abc", "", 0, 0},
      {"cut", false, false, 0, 0, 2, "cut", "", "c", "ab", 0, 1},
      {"cut without a selection", false, false, 0, 1, 0, "cut", "", "abc", "", 1, 0},
      {"locked: no cut", false, true, 0, 0, 2, "cut", "", "abc", "", 0, 0},
      {"select all (locked too)", false, true, 0, 1, 0, "all", "", "abc", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextBox& box = f.TextA;
    // The handler of the previous case refers to a counter that no longer exists, so it has to go
    // before the setters below can raise Change.
    box.OnChange = nullptr;
    box.SetMultiLine(c.multiLine);
    // Lock and limit are lifted before the text is set and applied afterwards, so the start text
    // is "abc" whatever the previous case left behind.
    box.SetLocked(false);
    box.SetMaxLength(0);
    box.SetText("abc");
    box.SetLocked(c.locked);
    box.SetMaxLength(c.maxLength);
    box.SetSelStart(c.selStart);
    box.SetSelLength(c.selLength);
    int changes = 0;
    // Attached after the setup, so only the edit under test is counted.
    box.OnChange = [&] { ++changes; };
    std::string returned;
    if (c.op == "paste") rt.UserPaste(box, c.pasted);
    if (c.op == "cut") returned = rt.UserCut(box);
    if (c.op == "all") rt.UserSelectAll(box);
    EXPECT_EQ(box.Text(), c.text);
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(box.SelStart(), c.caret);
    EXPECT_EQ(changes, c.changes);
    // SelStart 0 alone would also fit a bare caret; the length of 3 proves that the text is
    // selected.
    if (c.op == "all") {
      EXPECT_EQ(box.SelLength(), 3);
    }
  }
  // Nothing reaches a box that cannot take keys.
  f.TextB.SetText("x");
  f.TextB.SetEnabled(false);
  rt.UserPaste(f.TextB, "y");
  EXPECT_EQ(f.TextB.Text(), "x");
}

TEST_F(KeyboardTest, SliderTrackClickStepsTowardsTheClickNeverPastIt) {
  Slider& s = f.Slider1;  // Min 1, Max 145, LargeChange 5
  int changes = 0;
  s.OnChange = [&] { ++changes; };
  struct Case {
    int32_t from, at, to;
    int changes;
  };
  // A click moves one LargeChange towards its place, but stops there or at the range's end: from
  // 25, a click at 100 gives 30, one at 27 gives 27 and one at 3 gives 20. From 143, a click at
  // 400 ends at 145. No movement means no Change.
  for (const Case& c : {Case{25, 100, 30, 1}, Case{25, 27, 27, 1}, Case{25, 3, 20, 1},
                        Case{25, 25, 25, 0}, Case{143, 400, 145, 1}, Case{2, -50, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.at));
    s.SetValue(c.from);
    // SetValue may itself raise Change, so the counter is reset after it.
    changes = 0;
    rt.UserSliderTrackClick(s, c.at);
    EXPECT_EQ(s.Value(), c.to);
    EXPECT_EQ(changes, c.changes);
  }
  // A LargeChange of 0 moves by 1, so 10 becomes 11 and the click is not lost.
  s.SetLargeChange(0);  // still one step
  s.SetValue(10);
  rt.UserSliderTrackClick(s, 20);
  EXPECT_EQ(s.Value(), 11);
}

}  // namespace
}  // namespace sonvela::ui::testing

namespace sonvela::ui::testing {
namespace {

// A picture dialog as the program's dialogs build them: a box, a list, and two pictures acting as
// buttons with their captions on them (Cancel left, Store right), or no buttons at all.
class PictureDialog : public Form {
 public:
  PictureDialog(Runtime& rt, bool buttons) : Form(rt, "FrmPictures", FormKind::Dialog), buttons_(buttons) {}
  TextBox Name{*this, "Name"};
  ListBox List{*this, "List"};
  ControlArray<Image> Face{*this, "Face", {0, 1}};
  ControlArray<Label> Caption{*this, "Caption", {0, 1}};

 protected:
  // Runs when the dialog is loaded, not while Form is being constructed, so buttons_ and the
  // controls are ready for use here.
  void Design() override {
    SetClientSizeTwips(6000, 4000);
    Name.Move(100, 100, 2000, 300);
    List.Move(100, 500, 2000, 2000);
    for (int16_t i = 0; i < 2; ++i) {
      Face[i].SetVisible(buttons_);
      Face[i].SetActsAsButton(true);
      Face[i].Move(1000 + 2000.0 * i, 3000, 1200, 420);
      // The caption lies on its picture: 75 below its top and 270 high, it leaves 75 of the
      // picture's 420 free underneath.
      Caption[i].Move(1000 + 2000.0 * i, 3075, 1200, 270);
      Caption[i].SetCaption(i == 0 ? "Cancel" : "Store");
    }
    // Without buttons neither flag is set, so Enter has no default to press and Esc falls back to
    // closing the dialog.
    Face[0].SetCancel(buttons_);
    Face[1].SetDefault(buttons_);
  }

 private:
  bool buttons_;
};

// Shown modal, the dialog has the focus on its first stop; Tab reaches both pictures; Enter from
// the box and the list takes the default picture, Enter or Space on a picture presses that one,
// Esc the Cancel picture; without buttons Esc closes the dialog as its close box does.
TEST_F(UiTest, PictureButtonsAreADialogsDefaultAndCancel) {
  struct Case {
    const char* name;
    bool buttons;
    // Stops in order are Name, List, Face(0) and Face(1); the captions are none, so a fourth Tab
    // is back at Name.
    int tabs;  // before the key
    int16_t key;
    // Both pictures report the array's name "Face", so only the index logged in clicks tells which
    // one had the focus.
    std::string focusedBefore;
    std::vector<std::string> clicks;
    bool closedByKey;
  };
  const std::vector<Case> cases = {
      {"Enter in the box", true, 0, kKeyReturn, "Name", {"Face 1"}, false},
      {"Enter in the list", true, 1, kKeyReturn, "List", {"Face 1"}, false},
      {"Enter on Cancel", true, 2, kKeyReturn, "Face", {"Face 0"}, false},
      {"Space on Store", true, 3, ' ', "Face", {"Face 1"}, false},
      {"Esc in the box", true, 0, kKeyEscape, "Name", {"Face 0"}, false},
      {"Esc on Store", true, 3, kKeyEscape, "Face", {"Face 0"}, false},
      {"Tab wraps to the box", true, 4, kKeyEscape, "Name", {"Face 0"}, false},
      {"Esc without buttons", false, 0, kKeyEscape, "Name", {}, true},
      {"Enter without buttons", false, 0, kKeyReturn, "Name", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureDialog d(rt, c.buttons);
    std::vector<std::string> clicks;
    d.Face.OnClick = [&](int16_t i) { clicks.push_back("Face " + std::to_string(i)); };
    std::string first, before;
    bool open = false;
    // The captures by reference hold because the modal Show runs this callback before the locals
    // of the loop step end.
    hb.QueueModal([&](Form& f) {
      first = rt.FocusedControl() != nullptr ? rt.FocusedControl()->Name() : "";
      for (int t = 0; t < c.tabs; ++t) rt.UserKeyStroke(kKeyTab);
      before = rt.FocusedControl() != nullptr ? rt.FocusedControl()->Name() : "";
      // The same value serves as key code and character, which works for Enter, Esc and Space
      // because the two are equal there.
      rt.UserKeyStroke(c.key, 0, c.key);
      // Read before the Unload below, so it tells whether the key closed the dialog; a dialog
      // still open must be unloaded here for Show to return.
      open = f.Loaded();
      if (open) f.Unload();
    });
    d.Show(ShowMode::Modal);
    EXPECT_EQ(first, "Name");
    EXPECT_EQ(before, c.focusedBefore);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(open, !c.closedByKey);
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
