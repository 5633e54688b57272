#pragma once
// The input parity tests' vocabulary: the forms a script acts on, the user actions a script is made
// of (keys, clicks, drags, the program's own steps) and a case, a script with the lines its log
// must hold.

#include <gtest/gtest.h>

#include <QPoint>
#include <Qt>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "ui/ui.h"

namespace sonvela::ui::testing::parity {

// A form that holds a popup menu for other forms to show, kept out of its menu bar.
class HostForm : public Form {
 public:
  explicit HostForm(Runtime& rt) : Form(rt, "FrmHost") {}

  Menu pop{*this, "MnuHost"};
  Menu alpha{*this, "MnuAlpha", &pop};
  Menu beta{*this, "MnuBeta", &pop};

 protected:
  void Design() override {
    pop.SetCaption("Host");
    pop.SetVisible(false);
    alpha.SetCaption("Alpha");
    beta.SetCaption("Beta");
  }
};

// 600 x 400 pixels at the offscreen platform's 96 dpi (15 twips a pixel); pixel positions in the
// comments.
class ParityForm : public Form {
 public:
  explicit ParityForm(Runtime& rt) : Form(rt, "FrmParity") {}

  TextBox text1{*this, "Text1"};
  TextBox text2{*this, "Text2"};
  CheckBox check{*this, "Check1"};
  OptionButton opt1{*this, "Opt1"};
  OptionButton opt2{*this, "Opt2"};
  CommandButton ok{*this, "CmdOk"};
  CommandButton cancel{*this, "CmdCancel"};
  ComboBox combo{*this, "Combo1"};
  ListBox list{*this, "List1"};
  Slider slider{*this, "Slider1"};
  UpDown updown{*this, "UpDown1"};
  PictureBox box{*this, "Picture1"};
  Grid grid{*this, "Grid1"};
  Label label{*this, "Label1"};
  Image image{*this, "Image1"};
  Frame frame{*this, "Frame1"};
  CheckBox inFrame{*this, "Check2", &frame};
  Menu pop{*this, "MnuPop"};  // a popup menu only: no menu bar
  Menu one{*this, "MnuOne", &pop};
  Menu two{*this, "MnuTwo", &pop};
  Menu three{*this, "MnuThree", &pop};
  HostForm host{Rt()};

 protected:
  void Design() override {
    SetCaption("Parity");
    pop.SetCaption("Pop");
    pop.SetVisible(false);
    one.SetCaption("One");
    two.SetCaption("Two");
    two.SetChecked(true);
    three.SetCaption("Three");
    SetClientSizeTwips(9000, 6000);
    text1.Move(150, 150, 2250, 375);     // 10,10 150x25
    text2.Move(150, 600, 2250, 375);     // 10,40 150x25
    check.Move(150, 1050, 2250, 300);    // 10,70 150x20
    check.SetCaption("Check");
    opt1.Move(150, 1500, 2250, 300);     // 10,100 150x20
    opt1.SetCaption("One");
    opt2.Move(150, 1875, 2250, 300);     // 10,125 150x20
    opt2.SetCaption("Two");
    ok.Move(150, 2400, 1500, 450);       // 10,160 100x30
    ok.SetCaption("OK");
    ok.SetDefault(true);
    cancel.Move(1800, 2400, 1500, 450);  // 120,160 100x30
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    combo.Move(3000, 150, 2250, 345);    // 200,10 150x23
    list.Move(3000, 600, 2250, 1200);    // 200,40 150x80
    for (const char* item : {"Low", "Mid", "High"}) {
      combo.AddItem(item);
      list.AddItem(item);
    }
    slider.Move(3000, 1950, 2700, 450);  // 200,130 180x30
    slider.SetMax(100);
    slider.SetLargeChange(10);
    updown.Move(5850, 1950, 300, 450);   // 390,130 20x30
    box.Move(3000, 2700, 2250, 1500);    // 200,180 150x100, a 2 pixel border
    grid.Move(150, 3300, 2700, 1500);    // 10,220 180x100
    grid.SetRows(4);
    grid.SetCols(3);
    // Cells of 60 x 20 pixels inside the grid's 2 pixel frame: cell (r, c) starts at
    // (2 + 60 c, 2 + 20 r).
    for (int32_t c = 0; c < 3; ++c) grid.SetColWidth(c, 900);
    for (int32_t r = 0; r < 4; ++r) grid.SetRowHeight(r, 300);
    label.Move(5400, 2700, 1500, 450);   // 360,180 100x30
    label.SetCaption("Gain");
    image.Move(5400, 3300, 1500, 900);   // 360,220 100x60
    frame.Move(6300, 150, 2250, 1500);   // 420,10 150x100
    frame.SetCaption("Group");
    inFrame.Move(150, 450, 1800, 300);   // 430,40 120x20
    inFrame.SetCaption("Inside");
  }
};

// ---- Abstract user actions -----------------------------------------------------------------------

// A key as the user sees it: the toolkit's key, the model's key code and the character it types
// alone (0: none).
struct Key {
  Qt::Key qt;
  int16_t code;
  int16_t ascii;
};
inline constexpr Key kEnter{Qt::Key_Return, kKeyReturn, 13};
inline constexpr Key kEsc{Qt::Key_Escape, kKeyEscape, 27};
inline constexpr Key kTab{Qt::Key_Tab, kKeyTab, 9};
inline constexpr Key kBacktab{Qt::Key_Backtab, kKeyTab, 9};  // what the system reports for Shift+Tab
inline constexpr Key kBackspace{Qt::Key_Backspace, kKeyBack, 8};
inline constexpr Key kDelete{Qt::Key_Delete, kKeyDelete, 0};
inline constexpr Key kSpace{Qt::Key_Space, 32, ' '};
inline constexpr Key kLeft{Qt::Key_Left, kKeyLeft, 0};
inline constexpr Key kRight{Qt::Key_Right, kKeyRight, 0};
inline constexpr Key kUp{Qt::Key_Up, kKeyUp, 0};
inline constexpr Key kDown{Qt::Key_Down, kKeyDown, 0};
inline constexpr Key kHome{Qt::Key_Home, kKeyHome, 0};
inline constexpr Key kEnd{Qt::Key_End, kKeyEnd, 0};
inline constexpr Key kF2{Qt::Key_F2, 113, 0};
inline constexpr Key kA{Qt::Key_A, 'A', 'a'};
inline constexpr Key kV{Qt::Key_V, 'V', 'v'};
inline constexpr Key kX{Qt::Key_X, 'X', 'x'};

// The 5 of the numeric keypad (the keypad modifier tells it from the main 5).
inline constexpr Key kPad5{Qt::Key_5, 101, '5'};

// The character a key types with these modifiers: Shift makes a letter upper case, Ctrl makes it
// its control character.
inline int16_t Typed(const Key& key, Qt::KeyboardModifiers mods) {
  const bool letter = key.ascii >= 'a' && key.ascii <= 'z';
  if (letter && (mods & Qt::ControlModifier)) return static_cast<int16_t>(key.ascii - 'a' + 1);
  if (letter && (mods & Qt::ShiftModifier)) return static_cast<int16_t>(key.ascii - 'a' + 'A');
  return key.ascii;
}

// What a left press does to a control besides the mouse events (the widget's own part).
struct NoEffect {};
struct CaretToEnd {};  // a press in a text box right of its text
struct TrackTowards {  // a press on a slider's track beside the thumb, towards one end
  bool max;
};
struct StepBy {  // a press on an up-down's half
  int16_t direction;
};
struct PickItem {  // a press on a list box item
  int32_t index;
};
struct PickCell {  // a press on a grid cell
  int32_t row, col;
};
struct ChooseFromList {  // a press on a combo box opens its list; the user chooses an item
  int32_t index;
};
using Effect = std::variant<NoEffect, CaretToEnd, TrackTowards, StepBy, PickItem, PickCell, ChooseFromList>;

struct At {
  std::string control;
  QPoint px;  // in the control's widget
};

struct TypeText {
  std::string text;  // lower case letters, digits, space: no Shift
};
struct Press {  // a key stroke, with Shift and/or Ctrl held around it
  Key key;
  Qt::KeyboardModifiers mods = {};
};
struct Hold {  // a key held down for `downs` presses: the first one real, the rest auto-repeats
  Key key;
  int downs;
};
struct Paste {  // the clipboard holds `text`, then Ctrl+V
  std::string text;
};
struct Cut {};        // Ctrl+X
struct SelectAll {};  // Ctrl+A
struct Click {
  At at;
  Effect effect = NoEffect{};  // of a left press
  Qt::MouseButton button = Qt::LeftButton;
};
struct DoubleClick {
  At at;
  Effect effect = NoEffect{};  // of the first press
};
struct Drag {  // press at `from`, move over `path` with the button held, release at its last point
  // Made by a constructor: the compiler cannot follow the strings of a nested aggregate through the
  // case tables and warns of them as unset.
  Drag(At start, std::vector<At> over) : from(std::move(start)), path(std::move(over)) {}
  At from;
  std::vector<At> path;
};
struct Code {  // the program itself does something (the same on both backends)
  std::function<void(ParityForm&)> run;
};
struct PopupChoice {  // in the next popup menu that opens the user picks the item with this caption
  std::string caption;
  bool byMouse = false;                        // else with the arrow keys and Enter
  std::function<void(ParityForm&)> meanwhile;  // the program's doing while the menu is open
};
using Action = std::variant<TypeText, Press, Hold, Paste, Cut, SelectAll, Click, DoubleClick, Drag, Code, PopupChoice>;

struct ParityCase {
  const char* name;
  std::vector<Action> script;
  // Lines the log must hold in this order (others may come between): the behaviour itself, so that
  // the two backends cannot agree on doing nothing.
  std::vector<std::string> expected;
};

inline void PrintTo(const ParityCase& c, std::ostream* os) { *os << c.name; }

// Every case, one script each; the test runs each on both backends.
std::vector<ParityCase> Cases();

}  // namespace sonvela::ui::testing::parity
