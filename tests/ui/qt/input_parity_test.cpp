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
#include "input_parity.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::ui::testing {
namespace {

using namespace parity;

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
