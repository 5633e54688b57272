// The two backends raise the same events for the same user actions. Each case is one script of
// user actions, written once; a headless translator feeds it through the runtime's User* entry
// points, a Qt translator through real toolkit events at window level (offscreen). Every handler of
// every control and of the form logs what it got, and the two logs, followed by the final model
// values, must be equal.
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "qt_test_support.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::ui::testing {
namespace {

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

// ---- The log -------------------------------------------------------------------------------------

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Every event of every control and of the form, as "<name>.<event>(<arguments>)".
void LogEverything(Form& f, std::vector<std::string>& log) {
  auto plain = [&log](const std::string& who, const char* event) {
    return [&log, line = who + "." + event] { log.push_back(line); };
  };
  auto call = [&log](const std::string& who, const char* event, std::initializer_list<std::string> args) {
    std::string line = who + "." + event + "(";
    for (const std::string& a : args) line += (line.back() == '(' ? "" : ",") + a;
    log.push_back(line + ")");
  };
  for (Control* c : f.Controls()) {
    const std::string n = c->Name();
    c->OnClick = plain(n, "Click");
    c->OnDblClick = plain(n, "DblClick");
    c->OnGotFocus = plain(n, "GotFocus");
    c->OnLostFocus = plain(n, "LostFocus");
    c->OnChange = plain(n, "Change");
    c->OnScroll = plain(n, "Scroll");
    auto mouse = [call, n](const char* event) {
      return [call, n, event](int16_t button, int16_t shift, double x, double y) {
        call(n, event, {std::to_string(button), std::to_string(shift), Num(x), Num(y)});
      };
    };
    c->OnMouseDown = mouse("MouseDown");
    c->OnMouseMove = mouse("MouseMove");
    c->OnMouseUp = mouse("MouseUp");
    c->OnKeyPress = [call, n](int16_t& ascii) { call(n, "KeyPress", {std::to_string(ascii)}); };
    auto key = [call, n](const char* event) {
      return [call, n, event](int16_t& code, int16_t shift) {
        call(n, event, {std::to_string(code), std::to_string(shift)});
      };
    };
    c->OnKeyDown = key("KeyDown");
    c->OnKeyUp = key("KeyUp");
  }
  const std::string n = f.Name();
  f.OnLoad = plain(n, "Load");
  f.OnActivate = plain(n, "Activate");
  f.OnGotFocus = plain(n, "GotFocus");
  f.OnResize = plain(n, "Resize");
  f.OnQueryUnload = [call, n](int16_t&, int16_t reason) {
    call(n, "QueryUnload", {std::to_string(reason)});
  };
  f.OnUnload = [unload = plain(n, "Unload")](int16_t&) { unload(); };
}

// The model's values after the script, as log lines.
void LogFinalValues(const ParityForm& f, const std::string& clipboard, std::vector<std::string>& log) {
  auto text = [](const TextBox& t) {
    std::string shown;
    for (char ch : t.Text()) shown += ch == '\r' ? "\\r" : ch == '\n' ? "\\n" : std::string(1, ch);
    return t.Name() + "=\"" + shown + "\" sel " + std::to_string(t.SelStart()) + "+" + std::to_string(t.SelLength());
  };
  log.push_back("-- final --");
  log.push_back(text(f.text1));
  log.push_back(text(f.text2));
  log.push_back("Check1=" + std::to_string(f.check.Value()) + " Check2=" + std::to_string(f.inFrame.Value()) +
                " Opt1=" + std::to_string(f.opt1.Value()) + " Opt2=" + std::to_string(f.opt2.Value()));
  log.push_back("Combo1=" + std::to_string(f.combo.ListIndex()) + " List1=" + std::to_string(f.list.ListIndex()));
  log.push_back("Slider1=" + std::to_string(f.slider.Value()) + " UpDown1=" + std::to_string(f.updown.Value()));
  log.push_back("Grid1=" + std::to_string(f.grid.Row()) + "," + std::to_string(f.grid.Col()));
  const Control* focused = f.Rt().FocusedControl();
  log.push_back("focus " + (focused != nullptr ? focused->Name() : std::string("none")));
  log.push_back("clipboard \"" + clipboard + "\"");
}

// ---- Abstract user actions -----------------------------------------------------------------------

// A key as the user sees it: the toolkit's key, the model's key code and the character it types
// alone (0: none).
struct Key {
  Qt::Key qt;
  int16_t code;
  int16_t ascii;
};
constexpr Key kEnter{Qt::Key_Return, kKeyReturn, 13};
constexpr Key kEsc{Qt::Key_Escape, kKeyEscape, 27};
constexpr Key kTab{Qt::Key_Tab, kKeyTab, 9};
constexpr Key kBacktab{Qt::Key_Backtab, kKeyTab, 9};  // what the system reports for Shift+Tab
constexpr Key kBackspace{Qt::Key_Backspace, kKeyBack, 8};
constexpr Key kDelete{Qt::Key_Delete, kKeyDelete, 0};
constexpr Key kSpace{Qt::Key_Space, 32, ' '};
constexpr Key kLeft{Qt::Key_Left, kKeyLeft, 0};
constexpr Key kRight{Qt::Key_Right, kKeyRight, 0};
constexpr Key kUp{Qt::Key_Up, kKeyUp, 0};
constexpr Key kDown{Qt::Key_Down, kKeyDown, 0};
constexpr Key kHome{Qt::Key_Home, kKeyHome, 0};
constexpr Key kEnd{Qt::Key_End, kKeyEnd, 0};
constexpr Key kF2{Qt::Key_F2, 113, 0};
constexpr Key kA{Qt::Key_A, 'A', 'a'};
constexpr Key kV{Qt::Key_V, 'V', 'v'};
constexpr Key kX{Qt::Key_X, 'X', 'x'};

// The 5 of the numeric keypad (the keypad modifier tells it from the main 5).
constexpr Key kPad5{Qt::Key_5, 101, '5'};

// The character a key types with these modifiers: Shift makes a letter upper case, Ctrl makes it
// its control character.
int16_t Typed(const Key& key, Qt::KeyboardModifiers mods) {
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

// ---- Headless translator: the runtime's entry points, and the system's part (where the pointer
// is, which control is under it) played here ---------------------------------------------------

class HeadlessUser {
 public:
  HeadlessUser(HeadlessBackend& hb, Runtime& rt, ParityForm& f, std::string& clipboard)
      : hb_(hb), rt_(rt), f_(f), clipboard_(clipboard) {}

  void operator()(const TypeText& a) { rt_.UserType(a.text); }
  void operator()(const Press& a) {
    WithModifiers(a.mods, [&](int16_t shift) { rt_.UserKeyStroke(a.key.code, shift, Typed(a.key, a.mods)); });
  }
  void operator()(const Hold& a) {
    for (int i = 0; i < a.downs; ++i) rt_.UserKeyPressed(a.key.code, 0, a.key.ascii, i > 0);
    rt_.UserKeyReleased(a.key.code, 0);
  }
  // Clipboard keys of a text box are edits: no key events of their own, only Ctrl's.
  void operator()(const Paste& a) {
    clipboard_ = a.text;
    WithModifiers(Qt::ControlModifier, [&](int16_t) { rt_.UserPaste(FocusedBox(), clipboard_); });
  }
  void operator()(const Cut&) {
    WithModifiers(Qt::ControlModifier, [&](int16_t) {
      const std::string cut = rt_.UserCut(FocusedBox());
      if (!cut.empty()) clipboard_ = cut;
    });
  }
  void operator()(const SelectAll&) {
    WithModifiers(Qt::ControlModifier, [&](int16_t) { rt_.UserSelectAll(FocusedBox()); });
  }
  void operator()(const Click& a) {
    const int16_t button = a.button == Qt::RightButton ? kRightButton : kLeftButton;
    PressAt(a.at, a.effect, button);
    if (std::holds_alternative<ChooseFromList>(a.effect)) {
      grab_ = nullptr;  // the open list took the release
      return;
    }
    ReleaseAt(a.at, button);
  }
  void operator()(const DoubleClick& a) {
    operator()(Click{a.at, a.effect});
    const Hit hit = Under(a.at);
    grab_ = hit.c;
    if (hit.c != nullptr) rt_.UserDblClickPress(*hit.c, kLeftButton, 0, X(hit.px), Y(hit.px));
    ReleaseAt(a.at, kLeftButton);
  }
  void operator()(const Drag& a) {
    PressAt(a.from, NoEffect{}, kLeftButton);
    for (const At& at : a.path) MoveTo(at, kLeftButton);
    ReleaseAt(a.path.back(), kLeftButton);
  }
  void operator()(const Code& a) { a.run(f_); }
  // The item is found now, by the caption the user will see: what runs meanwhile may unload its
  // form, which takes its caption away.
  void operator()(const PopupChoice& a) {
    std::function<void()> during;
    if (a.meanwhile) during = [this, run = a.meanwhile] { run(f_); };
    Menu* item = nullptr;
    for (Form* form : {static_cast<Form*>(&f_), static_cast<Form*>(&f_.host)}) {
      for (Control* c : form->Controls()) {
        if (c->Kind() == ControlKind::Menu && static_cast<Menu*>(c)->Caption() == a.caption) item = static_cast<Menu*>(c);
      }
    }
    EXPECT_NE(item, nullptr) << a.caption;
    hb_.QueuePopupItem(item, std::move(during));
  }

 private:
  // The control that takes the pointer at a point, and the point in it.
  struct Hit {
    Control* c;  // nullptr: the form's client area (no mouse events)
    QPoint px;
    QPoint onForm;
  };

  static double X(QPoint p) { return p.x() * 15.0; }
  static double Y(QPoint p) { return p.y() * 15.0; }
  static QPoint FormPx(const Control& c) {
    double left, top;
    c.FormPositionTwips(left, top);
    return {static_cast<int>(std::lround(left / 15)), static_cast<int>(std::lround(top / 15))};
  }
  // A hidden or disabled control lets the pointer through to its container.
  Hit Under(const At& at) {
    Control* c = f_.FindControl(at.control);
    EXPECT_NE(c, nullptr) << at.control;
    const QPoint onForm = FormPx(*c) + at.px;
    while (c != nullptr && !(c->EffectivelyEnabled() && c->EffectivelyVisible())) c = c->Container();
    return {c, c != nullptr ? onForm - FormPx(*c) : onForm, onForm};
  }
  // Where the system sends the pointer's events: to the control under it, or while a button is
  // held to the one it went down on (whatever has become of that one since).
  Hit Target(const At& at) {
    Hit hit = Under(at);
    if (grab_ != nullptr) hit.c = grab_, hit.px = hit.onForm - FormPx(*grab_);
    return hit;
  }
  TextBox& FocusedBox() {
    Control* c = rt_.FocusedControl();
    EXPECT_TRUE(c != nullptr && c->Kind() == ControlKind::TextBox) << "clipboard keys go to a text box";
    return static_cast<TextBox&>(*c);
  }
  // Modifier keys report the shift state they leave: Shift going down reports Shift held.
  void WithModifiers(Qt::KeyboardModifiers mods, const std::function<void(int16_t)>& inner) {
    int16_t shift = 0;
    if (mods & Qt::ShiftModifier) rt_.UserKeyPressed(16, shift |= kShiftMask, 0);
    if (mods & Qt::ControlModifier) rt_.UserKeyPressed(17, shift |= kCtrlMask, 0);
    inner(shift);
    if (mods & Qt::ControlModifier) rt_.UserKeyReleased(17, shift &= ~kCtrlMask);
    if (mods & Qt::ShiftModifier) rt_.UserKeyReleased(16, shift &= ~kShiftMask);
  }
  // The pointer comes to the point: a move only when it was elsewhere, as the system reports it.
  void MoveTo(const At& at, int16_t buttons) {
    const Hit hit = Target(at);
    if (hit.onForm == pointer_) return;
    pointer_ = hit.onForm;
    if (hit.c != nullptr) rt_.UserMouseMove(*hit.c, buttons, 0, X(hit.px), Y(hit.px));
  }
  // The pointer arrives, the button goes down, the widget does its part.
  void PressAt(const At& at, const Effect& effect, int16_t button) {
    MoveTo(at, 0);
    const Hit hit = Under(at);
    grab_ = hit.c;
    if (hit.c == nullptr) return;
    Control& c = *hit.c;
    rt_.UserMouseDown(c, button, 0, X(hit.px), Y(hit.px));
    if (button != kLeftButton) return;
    std::visit(
        [&](const auto& e) {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, CaretToEnd>) {
            auto& box = static_cast<TextBox&>(c);
            rt_.UserSetSelection(box, static_cast<int32_t>(box.Text().size()), 0);
          } else if constexpr (std::is_same_v<E, TrackTowards>) {
            auto& s = static_cast<Slider&>(c);
            rt_.UserSliderTrackClick(s, e.max ? s.Max() : s.Min());
          } else if constexpr (std::is_same_v<E, StepBy>) {
            rt_.UserUpDown(static_cast<UpDown&>(c), e.direction);
          } else if constexpr (std::is_same_v<E, PickItem>) {
            rt_.UserSelectItem(c, e.index);
          } else if constexpr (std::is_same_v<E, PickCell>) {
            rt_.UserSelectCell(static_cast<Grid&>(c), e.row, e.col);
          } else if constexpr (std::is_same_v<E, ChooseFromList>) {
            // The list opens on the press and ends it at once.
            rt_.UserMouseUp(c, kLeftButton, 0, X(hit.px), Y(hit.px));
            rt_.UserSelectItem(c, e.index);
          }
        },
        effect);
  }
  void ReleaseAt(const At& at, int16_t button) {
    MoveTo(at, button);
    const Hit hit = Target(at);
    grab_ = nullptr;
    if (hit.c != nullptr) rt_.UserMouseUp(*hit.c, button, 0, X(hit.px), Y(hit.px));
  }

  HeadlessBackend& hb_;
  Runtime& rt_;
  ParityForm& f_;
  std::string& clipboard_;
  QPoint pointer_{-1, -1};  // in the form's client area; off every control at first
  Control* grab_ = nullptr;  // the control a held button went down on
};

// ---- Qt translator: real toolkit events at window level ------------------------------------------

class QtUser {
 public:
  QtUser(ParityForm& f, std::function<void(std::function<bool()>)> repeatedly)
      : f_(f), repeatedly_(std::move(repeatedly)) {
    // The pointer starts off every control (where the last case left it, it would raise no move).
    QWidget* client = QtBackend::ClientOf(f_);
    QTest::mouseMove(Window(), client->mapTo(client->window(), QPoint(595, 395)));
  }

  void operator()(const TypeText& a) {
    for (char ch : a.text) QTest::keyClick(Window(), ch);
  }
  void operator()(const Press& a) {
    QTest::sendKeyEvent(QTest::Click, Window(), a.key.qt, Text(Typed(a.key, a.mods)), a.mods);
  }
  void operator()(const Hold& a) {
    const QString text = Text(a.key.ascii);
    // The system sends a held key as release/press pairs marked auto-repeat.
    QTest::simulateEvent(Window(), true, a.key.qt, {}, text, false);
    for (int i = 1; i < a.downs; ++i) {
      QTest::simulateEvent(Window(), false, a.key.qt, {}, text, true);
      QTest::simulateEvent(Window(), true, a.key.qt, {}, text, true);
    }
    QTest::simulateEvent(Window(), false, a.key.qt, {}, text, false);
  }
  void operator()(const Paste& a) {
    QApplication::clipboard()->setText(QString::fromStdString(a.text));
    operator()(Press{kV, Qt::ControlModifier});
  }
  void operator()(const Cut&) { operator()(Press{kX, Qt::ControlModifier}); }
  void operator()(const SelectAll&) { operator()(Press{kA, Qt::ControlModifier}); }
  void operator()(const Click& a) {
    if (const auto* choose = std::get_if<ChooseFromList>(&a.effect)) ChooseWhenTheListOpens(choose->index);
    const QPoint p = Point(a.at);
    // Moving there first: a press somewhere new would make the toolkit send that move itself.
    QTest::mouseMove(Window(), p);
    QTest::mouseClick(Window(), a.button, {}, p);
  }
  void operator()(const DoubleClick& a) {
    const QPoint p = Point(a.at);
    QTest::mouseMove(Window(), p);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, p);
  }
  void operator()(const Drag& a) {
    const QPoint from = Point(a.from);
    QTest::mouseMove(Window(), from);
    QTest::mousePress(Window(), Qt::LeftButton, {}, from);
    for (const At& at : a.path) QTest::mouseMove(Window(), Point(at));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Point(a.path.back()));
  }
  void operator()(const Code& a) { a.run(f_); }
  // The menu is a window of its own; the keys and the mouse go to it while it is open.
  void operator()(const PopupChoice& a) {
    repeatedly_([this, a] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return false;
      if (a.meanwhile) a.meanwhile(f_);
      QAction* item = nullptr;
      for (QAction* act : menu->actions()) {
        if (act->text().toStdString() == a.caption) item = act;
      }
      if (item == nullptr) {
        ADD_FAILURE() << "no item " << a.caption << " in the open menu";
        QTest::keyClick(menu, Qt::Key_Escape);
        return true;
      }
      if (a.byMouse) {
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
      } else {
        for (int k = 0; k < 8 && menu->activeAction() != item; ++k) QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
      }
      return true;
    });
  }

 private:
  QWindow* Window() const { return QtBackend::WindowOf(f_)->window()->windowHandle(); }
  QPoint Point(const At& at) const {
    Control* c = f_.FindControl(at.control);
    EXPECT_NE(c, nullptr) << at.control;
    QWidget* w = QtBackend::WidgetOf(*c);
    return w->mapTo(w->window(), at.px);
  }
  static QString Text(int16_t ch) { return ch != 0 ? QString(QChar(ch)) : QString(); }
  void ChooseWhenTheListOpens(int32_t index) {
    repeatedly_([index] {
      auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
      if (list == nullptr) return false;
      QListWidgetItem* item = list->item(index);
      list->scrollToItem(item);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
      return true;
    });
  }

  ParityForm& f_;
  std::function<void(std::function<bool()>)> repeatedly_;
};

// ---- The cases -----------------------------------------------------------------------------------

struct ParityCase {
  const char* name;
  std::vector<Action> script;
  // Lines the log must hold in this order (others may come between): the behaviour itself, so that
  // the two backends cannot agree on doing nothing.
  std::vector<std::string> expected;
};

void PrintTo(const ParityCase& c, std::ostream* os) { *os << c.name; }

template <class C>
Code Focus(C ParityForm::*control) {
  return Code{[control](ParityForm& f) { (f.*control).SetFocus(); }};
}

const At kText1{"Text1", {140, 12}};  // right of any text the cases type
const At kText2{"Text2", {140, 12}};

// The press's own events go to the control it went down on; one that a MouseDown handler hides or
// disables gets no more of them, nor does what lies beneath it, until the button is up.
ParityCase GoesAwayInItsMouseDown(const char* name, void (*goAway)(Control&)) {
  return {name,
          {Code{[goAway](ParityForm& f) {
             auto logged = f.inFrame.OnMouseDown;
             f.inFrame.OnMouseDown = [&f, logged, goAway](int16_t b, int16_t s, double x, double y) {
               logged(b, s, x, y);
               goAway(f.inFrame);
             };
           }},
           Drag{{"Check2", {8, 10}}, {{"Check2", {20, 10}}, {"Frame1", {75, 90}}}}, Click{{"Check2", {8, 10}}}},
          {"Check2.GotFocus", "Check2.MouseDown(1,0,120,150)", "Frame1.MouseDown(1,0,270,600)",
           "Frame1.MouseUp(1,0,270,600)", "Frame1.Click", "Check1=0 Check2=0 Opt1=0 Opt2=0", "focus none"}};
}

// A click on Label1 pops up a menu at 300,300, Label1's own form's or the host form's.
Code LabelPopsUp(Menu& (*menu)(ParityForm&)) {
  return Code{[menu](ParityForm& f) {
    auto logged = f.label.OnClick;
    f.label.OnClick = [&f, logged, menu] {
      logged();
      f.PopupMenu(menu(f), 4500, 4500);
    };
  }};
}
Menu& OwnPopup(ParityForm& f) { return f.pop; }
Menu& HostPopup(ParityForm& f) { return f.host.pop; }

std::vector<ParityCase> Cases() {
  return {
      {"TypeAString",
       {Click{kText1, CaretToEnd{}}, TypeText{"ab -1.5"}, Press{kLeft}, Press{kBackspace},
        Press{kA, Qt::ShiftModifier}, Press{kHome}, Press{kDelete}, Press{kPad5, Qt::KeypadModifier}, Press{kF2}},
       {"Text1.GotFocus", "Text1.MouseDown(1,0,2100,180)", "Text1.KeyDown(65,0)", "Text1.KeyPress(97)",
        "Text1.Change", "Text1.KeyUp(65,0)", "Text1.KeyDown(32,0)", "Text1.KeyPress(32)", "Text1.KeyDown(189,0)",
        "Text1.KeyPress(45)", "Text1.KeyDown(49,0)", "Text1.KeyDown(190,0)", "Text1.KeyPress(46)",
        "Text1.KeyDown(37,0)", "Text1.KeyUp(37,0)", "Text1.KeyDown(8,0)", "Text1.KeyPress(8)", "Text1.Change",
        "Text1.KeyDown(16,1)", "Text1.KeyDown(65,1)", "Text1.KeyPress(65)", "Text1.KeyUp(65,1)",
        "Text1.KeyUp(16,0)", "Text1.KeyDown(46,0)", "Text1.Change", "Text1.KeyDown(101,0)", "Text1.KeyPress(53)",
        "Text1.KeyDown(113,0)", "Text1.KeyUp(113,0)", "Text1=\"5b -1A5\" sel 1+0"}},
      {"PasteUpToMaxLength",
       {Code{[](ParityForm& f) { f.text2.SetMaxLength(5); }}, Click{kText2, CaretToEnd{}}, TypeText{"ab"},
        Paste{"xyz123\nmore"}, Paste{"q"}},
       {"Text2.KeyDown(17,2)", "Text2.Change", "Text2.KeyUp(17,0)", "Text2=\"abxyz\" sel 5+0",
        "clipboard \"q\""}},
      {"CutAndSelectAll",
       {Click{kText1, CaretToEnd{}}, TypeText{"hello"}, Code{[](ParityForm& f) {
          f.text1.SetSelStart(1);
          f.text1.SetSelLength(3);
        }},
        Cut{}, SelectAll{}, Cut{}},
       {"Text1.KeyDown(17,2)", "Text1.Change", "Text1.KeyUp(17,0)", "Text1.KeyDown(17,2)", "Text1.KeyUp(17,0)",
        "Text1.KeyDown(17,2)", "Text1.Change", "Text1=\"\" sel 0+0", "clipboard \"ho\""}},
      {"HoldAKey",
       {Click{kText1, CaretToEnd{}}, Hold{kX, 4}, Hold{kEnter, 2}, Hold{kTab, 3}, Focus(&ParityForm::slider),
        Hold{kRight, 3}},
       {"Text1.KeyDown(88,0)", "Text1.KeyPress(120)", "Text1.KeyDown(88,0)", "Text1.KeyPress(120)",
        "Text1.KeyDown(88,0)", "Text1.KeyDown(88,0)", "Text1.KeyUp(88,0)", "Text1.KeyDown(13,0)", "CmdOk.Click",
        "Text1.KeyDown(13,0)", "CmdOk.Click", "Text1.KeyUp(13,0)", "Text2.GotFocus", "Check1.GotFocus",
        "Opt1.GotFocus", "Slider1.KeyDown(39,0)", "Slider1.Change", "Slider1.KeyDown(39,0)", "Slider1.Change",
        "Slider1.KeyDown(39,0)", "Slider1.Change", "Slider1.KeyUp(39,0)", "Text1=\"xxxx\" sel 4+0",
        "Slider1=3 UpDown1=0"}},
      {"EnterMovingTheFocusInKeyPress",
       {Code{[](ParityForm& f) {
          auto logged = f.text1.OnKeyPress;
          f.text1.OnKeyPress = [&f, logged](int16_t& key) {
            logged(key);
            if (key == 13) f.text2.SetFocus();
          };
        }},
        Click{kText1, CaretToEnd{}}, Press{kEnter}},
       {"Text1.KeyDown(13,0)", "Text1.KeyPress(13)", "Text1.LostFocus", "Text2.GotFocus", "CmdOk.Click",
        "Text1.KeyUp(13,0)", "focus Text2"}},
      {"HandlersCancelAndReplaceKeys",
       {Code{[](ParityForm& f) {
          auto down = f.text1.OnKeyDown;
          f.text1.OnKeyDown = [down](int16_t& key, int16_t shift) {
            down(key, shift);
            if (key == 'B') key = 0;
          };
          auto press = f.text1.OnKeyPress;
          f.text1.OnKeyPress = [press](int16_t& key) {
            press(key);
            if (key == 'c') key = 'Z';
            if (key == 13) key = 0;
          };
        }},
        Click{kText1, CaretToEnd{}}, TypeText{"abcd"}, Press{kEnter}},
       {"Text1.KeyDown(66,0)", "Text1.KeyUp(66,0)", "Text1.KeyDown(67,0)", "Text1.KeyPress(99)", "Text1.Change",
        "Text1.KeyDown(13,0)", "Text1.KeyPress(13)", "Text1.KeyUp(13,0)", "Text1=\"aZd\" sel 3+0"}},
      {"TabAndShiftTab",
       {Click{kText1, CaretToEnd{}}, Press{kTab}, Press{kTab}, Press{kBacktab, Qt::ShiftModifier},
        Click{{"Check2", {8, 10}}}, Press{kTab}},
       {"Text1.LostFocus", "Text2.GotFocus", "Text2.LostFocus", "Check1.GotFocus", "Check1.KeyDown(16,1)",
        "Check1.LostFocus", "Text2.GotFocus",
        // Shift's release goes where it went down.
        "Check1.KeyUp(16,0)",
        // The last in tab order: Tab wraps.
        "Check2.GotFocus", "Check2.LostFocus", "Text1.GotFocus", "focus Text1"}},
      {"KeysWithoutAFocusedControl",
       {Press{kEnter}, Press{kEsc}, Press{kX}, Press{kBacktab, Qt::ShiftModifier}},
       {"CmdOk.Click", "CmdCancel.Click", "Check2.GotFocus", "focus Check2"}},
      {"EnterPressesTheDefaultButtonEscTheCancelButton",
       {Click{kText1, CaretToEnd{}}, Press{kEnter}, Press{kEsc}, Focus(&ParityForm::cancel), Press{kEnter},
        Code{[](ParityForm& f) { f.text2.SetMultiLine(true); }}, Click{kText2, CaretToEnd{}}, TypeText{"a"},
        Press{kEnter}, TypeText{"b"}},
       {"Text1.KeyDown(13,0)", "Text1.KeyPress(13)", "CmdOk.Click", "Text1.KeyUp(13,0)", "Text1.KeyDown(27,0)",
        "Text1.KeyPress(27)", "CmdCancel.Click", "Text1.KeyUp(27,0)", "CmdCancel.KeyDown(13,0)",
        "CmdCancel.KeyPress(13)", "CmdCancel.Click", "CmdCancel.KeyUp(13,0)",
        // A multi-line text box takes Enter: a line break, no button.
        "Text2.KeyPress(13)", "Text2.Change", "Text2.KeyUp(13,0)", "Text2=\"a\\r\\nb\" sel 4+0"}},
      {"SpaceTogglesACheckBoxAndPressesAButton",
       {Focus(&ParityForm::check), Press{kSpace}, Focus(&ParityForm::ok), Press{kSpace}},
       {"Check1.KeyPress(32)", "Check1.Click", "CmdOk.KeyPress(32)", "CmdOk.Click",
        "Check1=1 Check2=0 Opt1=0 Opt2=0"}},
      {"ClicksOnEveryKind",
       {Click{{"Check1", {8, 10}}}, Click{{"Opt2", {8, 10}}}, Click{{"Opt1", {8, 10}}}, Click{{"CmdOk", {50, 15}}},
        Click{{"Label1", {4, 6}}}, Click{{"Image1", {50, 30}}}, Click{{"Frame1", {75, 90}}},
        Click{{"Check2", {8, 10}}}, Click{{"Picture1", {20, 20}}},
        Click{{"Label1", {4, 6}}, NoEffect{}, Qt::RightButton},
        Click{kText2, NoEffect{}, Qt::RightButton}},
       {"Check1.GotFocus", "Check1.MouseDown(1,0,120,150)", "Check1.MouseUp(1,0,120,150)", "Check1.Click",
        "Opt2.Click", "Opt1.Click", "CmdOk.Click", "Label1.MouseDown(1,0,60,90)", "Label1.Click", "Image1.Click",
        "Frame1.MouseDown(1,0,1125,1350)", "Frame1.Click", "Check2.Click",
        // A picture box reports its client area: inside its 2 pixel border.
        "Picture1.MouseDown(1,0,270,270)", "Picture1.Click",
        // The right button: focus, no Click.
        "Label1.MouseDown(2,0,60,90)", "Label1.MouseUp(2,0,60,90)", "Text2.GotFocus", "Text2.MouseDown(2,0,2100,180)",
        "Text2.MouseUp(2,0,2100,180)", "Check1=1 Check2=1 Opt1=1 Opt2=0", "focus Text2"}},
      {"ADisabledControlLetsClicksThroughToItsContainer",
       {Code{[](ParityForm& f) {
          f.inFrame.SetEnabled(false);
          f.label.SetEnabled(false);
        }},
        Click{{"Check2", {8, 10}}}, Click{{"Label1", {4, 6}}}},
       {"Frame1.MouseDown(1,0,270,600)", "Frame1.Click", "Check1=0 Check2=0 Opt1=0 Opt2=0", "focus none"}},
      GoesAwayInItsMouseDown("AControlHiddenByItsMouseDown", [](Control& c) { c.SetVisible(false); }),
      GoesAwayInItsMouseDown("AControlDisabledByItsMouseDown", [](Control& c) { c.SetEnabled(false); }),
      {"DoubleClicks",
       {DoubleClick{{"Label1", {4, 6}}}, DoubleClick{{"Check1", {8, 10}}}, DoubleClick{{"Picture1", {30, 40}}},
        DoubleClick{{"List1", {20, 5}}, PickItem{0}}, DoubleClick{{"Slider1", {170, 15}}, TrackTowards{true}},
        DoubleClick{kText1, CaretToEnd{}}},
       {"Label1.MouseDown(1,0,60,90)", "Label1.MouseUp(1,0,60,90)", "Label1.Click", "Label1.DblClick",
        "Label1.MouseUp(1,0,60,90)", "Check1.Click", "Check1.DblClick", "Picture1.DblClick", "List1.Click",
        "List1.DblClick", "Slider1.Change", "Slider1.DblClick", "Text1.DblClick",
        // The second press of a double click does not act again.
        "Check1=1 Check2=0 Opt1=0 Opt2=0", "Slider1=10 UpDown1=0"}},
      {"DragKeepsTheMouseOnThePressedControl",
       {Drag{{"Picture1", {10, 10}},
             {{"Picture1", {60, 50}}, {"Label1", {5, 5}}, {"Check2", {5, 5}}, {"Image1", {10, 20}}}},
        Drag{{"Label1", {4, 6}}, {{"Check1", {5, 5}}}}, Drag{{"Check1", {8, 10}}, {{"Check1", {100, 12}}}}},
       {"Picture1.MouseDown(1,0,120,120)", "Picture1.MouseMove(1,0,870,720)",
        // Over the label (360,180) and the image (360,220), relative to the box (200,180).
        "Picture1.MouseMove(1,0,2445,45)",
        // Over a control in the frame (430,40).
        "Picture1.MouseMove(1,0,3495,-2055)", "Picture1.MouseMove(1,0,2520,870)", "Picture1.MouseUp(1,0,2520,870)",
        // Released outside: no Click.
        "Label1.MouseDown(1,0,60,90)", "Label1.MouseMove(1,0,-5175,-1575)", "Label1.MouseUp(1,0,-5175,-1575)",
        "Check1.MouseDown(1,0,120,150)", "Check1.MouseMove(1,0,1500,180)", "Check1.Click"}},
      {"SliderTrackClicks",
       {Click{{"Slider1", {170, 15}}, TrackTowards{true}}, Click{{"Slider1", {170, 15}}, TrackTowards{true}},
        Click{{"Slider1", {3, 15}}, TrackTowards{false}}},
       {"Slider1.GotFocus", "Slider1.MouseDown(1,0,2550,225)", "Slider1.Change", "Slider1.MouseUp(1,0,2550,225)",
        "Slider1.Click", "Slider1.Change", "Slider1.Change", "Slider1=10 UpDown1=0"}},
      {"ArrowKeys",
       {Focus(&ParityForm::slider), Press{kRight}, Press{kRight}, Press{kLeft}, Press{kEnd}, Focus(&ParityForm::list),
        Press{kDown}, Press{kDown}, Press{kUp}, Focus(&ParityForm::updown), Press{kUp}, Press{kUp}, Press{kDown},
        Focus(&ParityForm::combo), Press{kDown}, Press{kHome}, Focus(&ParityForm::grid), Press{kDown}, Press{kDown}},
       {"Slider1.KeyDown(39,0)", "Slider1.Change", "Slider1.KeyDown(35,0)", "Slider1.Change",
        "List1.KeyDown(40,0)", "List1.Click", "UpDown1.KeyDown(38,0)", "UpDown1.Change", "Combo1.Click",
        "Grid1.KeyDown(40,0)", "Combo1=0 List1=0", "Slider1=100 UpDown1=1", "Grid1=3,1"}},
      {"ListUpDownAndGridClicks",
       {Click{{"List1", {20, 5}}, PickItem{0}}, Click{{"UpDown1", {10, 5}}, StepBy{1}},
        Click{{"UpDown1", {10, 5}}, StepBy{1}}, Click{{"UpDown1", {10, 25}}, StepBy{-1}},
        Click{{"Grid1", {140, 50}}, PickCell{2, 2}}},
       {"List1.GotFocus", "List1.MouseDown(1,0,300,75)", "List1.Click", "List1.MouseUp(1,0,300,75)",
        "UpDown1.GotFocus", "UpDown1.Change", "Grid1.GotFocus", "Grid1.MouseDown(1,0,2100,750)", "Grid1.Click",
        "Combo1=-1 List1=0", "Slider1=0 UpDown1=1", "Grid1=2,2"}},
      {"ChooseFromAComboBoxList",
       {Click{{"Combo1", {20, 10}}, ChooseFromList{1}}, Click{{"Combo1", {20, 10}}, ChooseFromList{2}}},
       {"Combo1.GotFocus", "Combo1.MouseDown(1,0,300,150)", "Combo1.MouseUp(1,0,300,150)", "Combo1.Click",
        "Combo1.Click", "Combo1=2 List1=-1"}},
      {"ChooseFromAPopupMenu",
       {LabelPopsUp(OwnPopup), PopupChoice{"Three", false, {}}, Click{{"Label1", {4, 6}}}, PopupChoice{"One", true, {}},
        Click{{"Label1", {4, 6}}}},
       {"Label1.MouseDown(1,0,60,90)", "Label1.Click", "MnuThree.Click", "Label1.Click", "MnuOne.Click"}},
      // As an editor pops up its main window's menu.
      {"ChooseFromAnotherFormsPopupMenu",
       {Code{[](ParityForm& f) { f.host.Load(); }}, LabelPopsUp(HostPopup), PopupChoice{"Beta", false, {}},
        Click{{"Label1", {4, 6}}}, PopupChoice{"Alpha", true, {}}, Click{{"Label1", {4, 6}}}},
       {"FrmHost.Load", "Label1.Click", "MnuBeta.Click", "Label1.Click", "MnuAlpha.Click"}},
      {"APopupChoiceWhoseFormWentAwayIsDropped",
       {Code{[](ParityForm& f) {
          f.host.Load();
          f.host.alpha.OnClick = [&f] { f.check.SetValue(1); };
        }},
        LabelPopsUp(HostPopup), PopupChoice{"Alpha", false, [](ParityForm& f) { f.host.Unload(); }},
        Click{{"Label1", {4, 6}}}},
       {"FrmHost.Load", "Label1.Click", "FrmHost.Unload", "Check1=0 Check2=0 Opt1=0 Opt2=0"}},
  };
}

// True when `want` appears in `log` in this order.
bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& want, std::string& missing) {
  size_t at = 0;
  for (const std::string& w : want) {
    auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(at), log.end(), w);
    if (it == log.end()) {
      missing = w;
      return false;
    }
    at = static_cast<size_t>(it - log.begin()) + 1;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

class InputParityTest : public QtUiTest, public ::testing::WithParamInterface<ParityCase> {};

TEST_P(InputParityTest, BothBackendsRaiseTheSameEvents) {
  const ParityCase& c = GetParam();

  std::vector<std::string> headless;
  {
    HeadlessBackend hb;
    Runtime hrt(hb);
    ParityForm f(hrt);
    LogEverything(f, headless);
    LogEverything(f.host, headless);
    f.Show();
    std::string clipboard;
    HeadlessUser user(hb, hrt, f, clipboard);
    for (const Action& a : c.script) std::visit(user, a);
    LogFinalValues(f, clipboard, headless);
    EXPECT_TRUE(hrt.HandlerErrors().empty()) << hrt.HandlerErrors().front();
    EXPECT_TRUE(hb.Errors().empty()) << hb.Errors().front();
  }

  std::vector<std::string> qt;
  {
    QApplication::clipboard()->clear();
    ParityForm f(rt);
    LogEverything(f, qt);
    LogEverything(f.host, qt);
    ShowAndWait(f);
    QtUser user(f, [this](std::function<bool()> step) { Repeatedly(std::move(step), 5000); });
    for (const Action& a : c.script) std::visit(user, a);
    LogFinalValues(f, QApplication::clipboard()->text().toStdString(), qt);
    EXPECT_FALSE(WatchdogFired());
  }

  const auto parted = std::mismatch(headless.begin(), headless.end(), qt.begin(), qt.end()).first;
  EXPECT_TRUE(headless == qt) << "the logs part at line " << (parted - headless.begin() + 1) << ":\nheadless:\n"
                              << Joined(headless) << "qt:\n" << Joined(qt);
  std::string missing;
  EXPECT_TRUE(InOrder(headless, c.expected, missing)) << "missing or out of order: " << missing << "\n"
                                                     << Joined(headless);
}

INSTANTIATE_TEST_SUITE_P(Actions, InputParityTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ParityCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sonvela::ui::testing
