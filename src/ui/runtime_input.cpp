// The runtime's user-input entry points: the mouse, clicks and choices, text, sliders, grids, menus,
// the forms' window events and the keyboard (focus walks, default and cancel buttons, typing). Each
// applies the input to the model and raises its events, the same for a widget and a test.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/control.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

// Picks the handler and the event name in DeliverMouse, which tests for kDown and kMove and takes
// the remaining value as an up.
enum MouseKind { kDown = 0, kMove = 1, kUp = 2 };

}  // namespace

// The gate for the pointer, the keys and the window events alike. While modal forms are open only
// the last one on the stack passes, so input to a form beneath it does nothing.
bool Runtime::FormTakesInput(const Form& f) const {
  return !ended_ && f.Loaded() && f.Visible() && f.Enabled() &&
         (modalStack_.empty() || modalStack_.back() == &f);
}

// The pointer's gate. The keyboard asks KeyTargetOk instead, which does not ask CanTakeMouse but
// wants the control in sight.
bool Runtime::InputAllowed(const Control& c) const {
  return FormTakesInput(c.Owner()) && c.CanTakeMouse();
}

// The point arrives relative to source, the control the input came through, while target may be
// another control that holds the capture. With source at left 1500 and target at 1000, an x of 200
// becomes 700.
void Runtime::DeliverMouse(Control& target, Control& source, int kind, int16_t button,
                           int16_t shift, double x, double y) {
  // The two positions are measured within their own forms, so they can be subtracted only when
  // both controls share one.
  if (&target != &source && &target.Owner() == &source.Owner()) {
    double sl, st, tl, tt;
    source.FormPositionTwips(sl, st);
    target.FormPositionTwips(tl, tt);
    x += sl - tl;
    y += st - tt;
  }
  double ex, ey;
  target.EventPoint(x, y, ex, ey);
  auto handler = kind == kDown ? target.OnMouseDown : kind == kMove ? target.OnMouseMove : target.OnMouseUp;
  if (!handler) return;
  target.Raise(kind == kDown ? "MouseDown" : kind == kMove ? "MouseMove" : "MouseUp",
               [&] { handler(button, shift, ex, ey); });
}

// A press while a control is captured, such as a second button going down, belongs to that control
// and changes neither focus nor active form. The hold ends with the inner block, so MaybeFlush
// runs after it is released.
void Runtime::UserMouseDown(Control& c, int16_t button, int16_t shift, double x, double y) {
  {
    HoldFlush hold(holdFlush_);
    if (captured_ != nullptr) {
      DeliverMouse(*captured_, c, kDown, button, shift, x, y);
    } else if (InputAllowed(c)) {
      Activate(&c.Owner());
      // GotFocus comes before MouseDown; a control out of sight keeps the focus where it was.
      if (c.Focusable() && c.FocusInSight()) c.SetFocus();
      // Asked a second time because activating and focusing can run handlers, and these may have
      // disabled or hidden the control.
      if (InputAllowed(c)) {
        // The capture is set before the handler runs, so input arriving from inside MouseDown
        // already finds its target.
        captured_ = &c;
        pressWasDouble_ = false;
        DeliverMouse(c, c, kDown, button, shift, x, y);
      }
    }
  }
  MaybeFlush();
}

void Runtime::UserMouseMove(Control& c, int16_t button, int16_t shift, double x, double y) {
  {
    HoldFlush hold(holdFlush_);
    if (captured_ != nullptr) {
      DeliverMouse(*captured_, c, kMove, button, shift, x, y);
    } else if (InputAllowed(c)) {
      DeliverMouse(c, c, kMove, button, shift, x, y);
    }
  }
  MaybeFlush();
}

// Ends the capture and raises MouseUp on the control that was pressed, then its click if the
// pointer is still over it. A release without a capture gives a MouseUp and no click.
void Runtime::UserMouseUp(Control& c, int16_t button, int16_t shift, double x, double y) {
  {
    HoldFlush hold(holdFlush_);
    Control* target = captured_;
    if (target == nullptr) {
      if (InputAllowed(c)) DeliverMouse(c, c, kUp, button, shift, x, y);
    } else {
      double tx = x, ty = y;
      // The shifted point is kept apart for the inside test below; DeliverMouse gets the raw x and
      // y because it makes the same shift itself.
      if (target != &c && &target->Owner() == &c.Owner()) {
        double sl, st, tl, tt;
        c.FormPositionTwips(sl, st);
        target->FormPositionTwips(tl, tt);
        tx += sl - tl;
        ty += st - tt;
      }
      // The press state is copied and cleared before MouseUp is raised, so a handler that starts
      // new input finds no old capture in its way.
      const bool wasDouble = pressWasDouble_;
      captured_ = nullptr;
      pressWasDouble_ = false;
      DeliverMouse(*target, c, kUp, button, shift, x, y);
      double l, t, w, h;
      target->BoundsTwips(l, t, w, h);
      // The right and bottom edges are outside: a width of 1000 takes 0 up to just below 1000. The
      // size is read after MouseUp, so a resize made by its handler counts.
      const bool inside = tx >= 0 && ty >= 0 && tx < w && ty < h;
      if (!wasDouble && button == kLeftButton && inside && InputAllowed(*target)) {
        target->UserClickAction();
      }
    }
  }
  MaybeFlush();
}

// The second press of a double click raises DblClick in place of MouseDown, and pressWasDouble_
// keeps its release from clicking again. Focus is not touched here.
void Runtime::UserDblClickPress(Control& c, int16_t button, int16_t shift, double x, double y) {
  // Other buttons have no double click, and a press during a capture belongs to the captured
  // control, so both go the ordinary way.
  if (button != kLeftButton || captured_ != nullptr) {
    UserMouseDown(c, button, shift, x, y);
    return;
  }
  {
    HoldFlush hold(holdFlush_);
    if (InputAllowed(c)) {
      captured_ = &c;
      pressWasDouble_ = true;
      c.Raise(c.OnDblClick);
    }
  }
  MaybeFlush();
}

// Drops the press without a MouseUp or a click.
void Runtime::UserCancelCapture() {
  captured_ = nullptr;
  pressWasDouble_ = false;
}

// Pressing at the centre makes the release pass the inside test. A control of zero width or height
// gets no click, as 0 < 0 fails there.
void Runtime::UserClick(Control& c) {
  double l, t, w, h;
  c.BoundsTwips(l, t, w, h);
  UserMouseDown(c, kLeftButton, 0, w / 2, h / 2);
  UserMouseUp(c, kLeftButton, 0, w / 2, h / 2);
}

// For a control that stays usable throughout, the order is MouseDown, MouseUp, click, DblClick,
// MouseUp.
void Runtime::UserDblClick(Control& c) {
  double l, t, w, h;
  c.BoundsTwips(l, t, w, h);
  UserMouseDown(c, kLeftButton, 0, w / 2, h / 2);
  UserMouseUp(c, kLeftButton, 0, w / 2, h / 2);
  UserDblClickPress(c, kLeftButton, 0, w / 2, h / 2);
  UserMouseUp(c, kLeftButton, 0, w / 2, h / 2);
}

void Runtime::UserFocus(Control& c) {
  HoldFlush hold(holdFlush_);
  if (FormTakesInput(c.Owner()) && c.FocusInSight()) c.SetFocus();
}

// A control that is not a ListControl is ignored. Focus moves to the list before the selection
// changes.
void Runtime::UserSelectItem(Control& list, int32_t index) {
  auto* items = dynamic_cast<ListControl*>(&list);
  if (items == nullptr) return;
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(list)) return;
    if (list.FocusInSight()) list.SetFocus();
    items->UserSelect(index);
  }
  MaybeFlush();
}

void Runtime::UserSetText(TextBox& box, const std::string& text) {
  {
    HoldFlush hold(holdFlush_);
    if (!CanEditText(box)) return;
    box.UserSetText(text);
  }
  MaybeFlush();
}

// Asks only the form's gate, so a locked box can be selected in too. The start is set before the
// length, as in TabFocus and UserSelectAll.
void Runtime::UserSetSelection(TextBox& box, int32_t start, int32_t length) {
  if (!FormTakesInput(box.Owner())) return;
  box.SetSelStart(start);
  box.SetSelLength(length);
}

void Runtime::UserSliderScroll(Slider& slider, int32_t value) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(slider)) return;
    // Only this call passes true; UserSliderSet and UserSliderTrackClick pass false to the same
    // method.
    slider.UserMoveTo(value, true);
  }
  MaybeFlush();
}

void Runtime::UserSliderSet(Slider& slider, int32_t value) {
  {
    HoldFlush hold(holdFlush_);
    // Assistive technology sets a slider the keys reach even where no pointer can (a keyboard
    // slider kept out of sight for the thumb it moves).
    if (!InputAllowed(slider) && !KeyTargetOk(slider)) return;
    slider.UserMoveTo(value, false);
  }
  MaybeFlush();
}

void Runtime::UserUpDown(UpDown& updown, int16_t direction) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(updown)) return;
    updown.Step(direction);
  }
  MaybeFlush();
}

// Takes no hold of its own; UserOpenCell calls it inside its hold and flushes once after the
// double click.
void Runtime::UserSelectCell(Grid& grid, int32_t row, int32_t col) {
  if (!InputAllowed(grid)) return;
  if (grid.FocusInSight()) grid.SetFocus();
  grid.UserMoveTo(row, col);
}

void Runtime::UserOpenCell(Grid& grid, int32_t row, int32_t col) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(grid)) return;
    UserSelectCell(grid, row, col);
    // Checked again because the focus change and the move may have run handlers that made the grid
    // unusable.
    if (InputAllowed(grid)) grid.Raise(grid.OnDblClick);
  }
  MaybeFlush();
}

void Runtime::UserChooseMenu(Menu& item) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(item.Owner()) || !item.EffectivelyEnabled() || !item.EffectivelyVisible()) {
      return;
    }
    item.Raise(item.OnClick);
  }
  MaybeFlush();
}

// Unloads with the same reason that ClickFormButton gives when Esc closes a modal form.
void Runtime::UserCloseForm(Form& form) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    form.UnloadWithReason(kUnloadControlMenu);
  }
  MaybeFlush();
}

void Runtime::UserResizeForm(Form& form, double widthTwips, double heightTwips) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    // A resize carries no position, so NaN goes in where Move expects left and top.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    form.Move(nan, nan, widthTwips, heightTwips);
  }
  MaybeFlush();
}

void Runtime::UserMoveForm(Form& form, double leftTwips, double topTwips) {
  if (!FormTakesInput(form)) return;
  form.Move(leftTwips, topTwips);
}

void Runtime::UserActivateForm(Form& form) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    Activate(&form);
  }
  MaybeFlush();
}

void Runtime::UserSetWindowState(Form& form, int16_t state) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    form.SetWindowState(state);
  }
  MaybeFlush();
}

// ---- Keyboard -----------------------------------------------------------------------------------

int16_t KeyCodeForChar(int16_t ch) {
  // A letter's key code is its capital: 'a' is 97 - 97 + 65 = 65, the same as for 'A'.
  if (ch >= 'a' && ch <= 'z') return static_cast<int16_t>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') return ch;
  // Characters that share a key on a US layout share its code, so '1' and '!' both give '1', and
  // ';' and ':' both give 186.
  switch (ch) {
    case kKeyBack: case kKeyTab: case kKeyEscape: return ch;
    case '\r': case '\n': return kKeyReturn;
    case ')': return '0';
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ';': case ':': return 186;
    case '=': case '+': return 187;
    case ',': case '<': return 188;
    case '-': case '_': return 189;
    case '.': case '>': return 190;
    case '/': case '?': return 191;
    case '`': case '~': return 192;
    case '[': case '{': return 219;
    case '\\': case '|': return 220;
    case ']': case '}': return 221;
    case '\'': case '"': return 222;
    // Zero means no key. UserKeyPressed then skips KeyDown and the held list but still raises
    // KeyPress, which is how an accented letter gets typed.
    default: return 0;
  }
}

// Asked before a key acts and again after each handler, since a handler may remove, hide or
// disable the control. An unregistered control fails first, before its owner is looked at.
bool Runtime::KeyTargetOk(const Control& c) const {
  return c.registered_ && FormTakesInput(c.Owner()) && c.EffectivelyVisible() &&
         c.EffectivelyEnabled() && c.FocusInSight();
}

// Clears pointers to one control, or to the controls of one form; a null argument matches nothing.
// Entries are blanked and not erased, so keyOrigins_ keeps its depth for the pop in
// UserKeyPressed, and a held key is still known as held.
void Runtime::ForgetKeyTarget(const Control* c, const Form* form) {
  if (enteringBox_ != nullptr && (enteringBox_ == c || &enteringBox_->Owner() == form)) enteringBox_ = nullptr;
  for (Control*& origin : keyOrigins_) {
    if (origin != nullptr && (origin == c || &origin->Owner() == form)) origin = nullptr;
  }
  for (HeldKey& k : heldKeys_) {
    if (k.target != nullptr && (k.target == c || &k.target->Owner() == form)) k.target = nullptr;
  }
}

// One key press runs in a fixed order: KeyDown, the control's key-down action, KeyPress, then the
// character's action or the form's default or cancel button. The control focused at the start gets
// all of it; focus is not read again between steps.
void Runtime::UserKeyPressed(int16_t keyCode, int16_t shift, int16_t keyAscii, bool autoRepeat) {
  {
    HoldFlush hold(holdFlush_);
    // The lambda is called on the spot so that its early returns end only the handling of the key,
    // and MaybeFlush still runs.
    [&] {
      Form* form = activeForm_;
      if (form == nullptr || !FormTakesInput(*form)) return;
      auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                               [&](const HeldKey& k) { return k.keyCode == keyCode; });
      // A key that went down before this program saw it (in another window) does not act here.
      if (autoRepeat && keyCode != 0 && held == heldKeys_.end()) return;
      Control* c = FocusedControl();
      if (c != nullptr && !KeyTargetOk(*c)) c = nullptr;
      // A stack, because a handler can send keys of its own. A null goes in too when nothing
      // usable has the focus, so that each push has its pop.
      keyOrigins_.push_back(c);
      struct Popped {
        std::vector<Control*>& origins;
        ~Popped() { origins.pop_back(); }
      } popped{keyOrigins_};
      // With Ctrl or Alt held, Tab is an ordinary key for the control; Shift only turns the walk
      // backwards.
      const bool tab = keyCode == kKeyTab && (shift & (kCtrlMask | kAltMask)) == 0;
      if (keyCode != 0) {
        // KeyUp goes to the control that had the press, even if focus has moved since. Tab raises
        // no KeyDown, so its release raises no KeyUp.
        Control* upTarget = tab ? nullptr : c;
        if (held == heldKeys_.end()) {
          heldKeys_.push_back({keyCode, upTarget});
        } else {
          held->target = upTarget;
        }
      }
      if (tab) {
        TabFocus(*form, (shift & kShiftMask) != 0);
        return;
      }
      // Lets a caller leave out the character for Enter and Esc, and they still reach KeyPress and
      // the form's buttons.
      if (keyAscii == 0 && (keyCode == kKeyReturn || keyCode == kKeyEscape)) keyAscii = keyCode;
      int16_t ch = keyAscii;
      // Enter in a one-line box: what its handlers write into the box is the value it takes, told
      // once as the box then holds it (by the box's Value); where the box took no value after all
      // (the handler kept the key), its text is told as it stands once the key is done.
      auto* box = c != nullptr && c->Kind() == ControlKind::TextBox ? static_cast<TextBox*>(c) : nullptr;
      if (box != nullptr && (box->MultiLine() || keyCode != kKeyReturn)) box = nullptr;
      // Puts back the outer stroke's box on any way out. The text is told only if this stroke's
      // own box is still set: a cleared one tells nothing, and a stroke nested in the same box
      // leaves it to the outer one.
      struct Entering {
        TextBox*& at;
        TextBox* before;
        ~Entering() {
          TextBox* ended = std::exchange(at, before);
          if (ended != nullptr && ended != before) ended->Notify(Prop::Text);
        }
      } entering{enteringBox_, enteringBox_};
      if (box != nullptr) enteringBox_ = box;
      if (c != nullptr) {
        if (keyCode != 0) {
          int16_t key = keyCode;
          // The handler works on a local copy; setting it to 0 stops the rest of the stroke. The
          // key stays in heldKeys_, so its KeyUp still comes.
          if (auto h = c->OnKeyDown) c->Raise("KeyDown", [&] { h(key, shift); });
          if (key == 0 || !KeyTargetOk(*c)) return;  // cancelled, or the control went away
          c->UserKeyDownAction(key, shift);
          if (!KeyTargetOk(*c)) return;
        }
        if (ch != 0) {
          // The character is tested again after the handler, so one set to 0 goes no further and a
          // changed one acts as what it has become.
          if (auto h = c->OnKeyPress) c->Raise("KeyPress", [&] { h(ch); });
          if (!KeyTargetOk(*c)) return;
        }
      }
      if (ch == kKeyReturn || ch == kKeyEscape) {
        // These use Enter themselves, so the form's default button stays out of it. With any other
        // control, or none, Enter clicks that button; Esc goes on to the cancel button whatever
        // has the focus.
        const bool takesEnter =
            c != nullptr && (c->Kind() == ControlKind::CommandButton || c->Kind() == ControlKind::Grid ||
                             StaticControl::IsButton(*c) ||
                             (c->Kind() == ControlKind::TextBox &&
                              static_cast<const TextBox*>(c)->MultiLine()));
        if (c != nullptr) c->UserKeyPressAction(ch);  // a button clicks itself
        if (ch == kKeyEscape || !takesEnter) ClickFormButton(*form, ch == kKeyEscape);
      } else if (ch != 0 && c != nullptr) {
        c->UserKeyPressAction(ch);
      }
    }();
  }
  MaybeFlush();
}

// Raises KeyUp only for a key whose press was recorded, and on the control noted then.
void Runtime::UserKeyReleased(int16_t keyCode, int16_t shift) {
  auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                           [&](const HeldKey& k) { return k.keyCode == keyCode; });
  if (keyCode == 0 || held == heldKeys_.end()) return;
  Control* target = held->target;
  // The target is read first because erasing invalidates the iterator. The entry goes before the
  // handler runs, so a press of the same key from inside it counts as new.
  heldKeys_.erase(held);
  if (target == nullptr || !KeyTargetOk(*target)) return;
  {
    HoldFlush hold(holdFlush_);
    int16_t key = keyCode;
    if (auto h = target->OnKeyUp) target->Raise("KeyUp", [&] { h(key, shift); });
  }
  MaybeFlush();
}

void Runtime::UserKeyStroke(int16_t keyCode, int16_t shift, int16_t keyAscii) {
  UserKeyPressed(keyCode, shift, keyAscii);
  UserKeyReleased(keyCode, shift);
}

// Finds the stop in one pass without sorting. With tab indexes 1, 3 and 5 and focus on 3, next
// ends as 5 and wrap as 1; from 5, next stays null and the walk goes round to 1.
void Runtime::TabFocus(Form& form, bool backwards) {
  // From a control out of sight (a focus sink, a page put behind) the walk starts over.
  Control* from = form.ActiveControl();
  if (from != nullptr && !from->FocusInSight()) from = nullptr;
  // Equal tab indexes fall back to the serial number. Without that, controls sharing an index
  // would be neither before nor after each other, and the walk would step over them.
  auto before = [](const Control* a, const Control* b) {
    return a->TabIndex() != b->TabIndex() ? a->TabIndex() < b->TabIndex() : a->serial_ < b->serial_;
  };
  // The nearest stop after (before) the focused control in tab order, else the first (last) one.
  Control* next = nullptr;
  Control* wrap = nullptr;
  for (Control* c : form.Controls()) {
    // The focused control is left out, so when it is the only stop nothing is found and focus
    // stays put.
    if (c == from || !c->Focusable() || !c->TabStop() || !c->EffectivelyVisible() || !c->EffectivelyEnabled()) {
      continue;
    }
    const bool nearer = !backwards ? (from == nullptr || before(from, c)) && (next == nullptr || before(c, next))
                                   : (from == nullptr || before(c, from)) && (next == nullptr || before(next, c));
    const bool outer = !backwards ? wrap == nullptr || before(c, wrap) : wrap == nullptr || before(wrap, c);
    // Whether it is in sight costs a walk over its containers and their siblings: asked only of a
    // control that would be the stop.
    if (!nearer && !outer) continue;
    if (!c->FocusInSight()) continue;
    if (c->Kind() == ControlKind::OptionButton && static_cast<const OptionButton*>(c)->PassedByTab()) continue;
    if (nearer) next = c;
    if (outer) wrap = c;
  }
  Control* to = next != nullptr ? next : wrap;
  if (to == nullptr) return;
  to->SetFocus();
  // A one-line box entered by Tab holds its whole text selected, so that typing replaces it. The
  // focus comes first: assistive technology reads the box by name, then what is selected in it.
  if (to->Kind() == ControlKind::TextBox && !static_cast<TextBox*>(to)->MultiLine() && to->HasFocus()) {
    auto& box = static_cast<TextBox&>(*to);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int32_t>(box.Text().size()));
  }
}

// Clicks the first marked control, in Controls() order, that is visible and enabled, then stops
// looking.
void Runtime::ClickFormButton(Form& form, bool cancelButton) {
  if (!FormTakesInput(form)) return;
  // Any kind that acts as a button may be the one (a command button, a picture); of a form's
  // pages, the one shown.
  bool marked = false;
  for (Control* c : form.Controls()) {
    if (!(cancelButton ? c->Cancel() : c->Default())) continue;
    if (c->EffectivelyVisible() && c->EffectivelyEnabled()) {
      c->UserClickAction();
      return;
    }
    // A marked button that cannot be pressed does not end the search, as a later one may be
    // usable. It is remembered so that Esc does not close the form past it.
    marked = true;
  }
  // Esc leaves a modal form that has no Cancel button as its close box does; one whose Cancel
  // button cannot be pressed now stays.
  if (cancelButton && !marked && form.IsModal() && form.ControlBox()) form.UnloadWithReason(kUnloadControlMenu);
}

// Sends each character as a full key stroke to whatever has the focus at that moment, so a tab
// character in the text sends the rest to the next stop.
void Runtime::UserType(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    // One UTF-8 code point; a malformed byte is skipped on its own.
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length; 0 marks a byte that cannot start a character. For 'é', bytes
    // C3 A9, the length is 2 and the value (3 << 6) | 0x29 = 0xE9.
    const size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                          : (lead & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t cp = len == 1 ? lead : len == 2 ? lead & 0x1Fu : len == 3 ? lead & 0x0Fu : lead & 0x07u;
    bool ok = len != 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // After a malformed sequence only one byte is passed over, so a good character right behind it
    // is still read. A valid one above 0xFF is skipped whole.
    i += ok ? len : 1;
    if (!ok || cp > 0xFF) continue;  // only Latin-1 characters have keys
    const auto ch = static_cast<int16_t>(cp);
    // The shift state is sent as 0 for capitals and symbols too; the character itself carries the
    // difference.
    UserKeyStroke(KeyCodeForChar(ch), 0, ch);
  }
}

// Types only if the focus really arrived, as the text would otherwise go into some other control.
void Runtime::UserType(Control& c, const std::string& text) {
  UserFocus(c);
  if (FocusedControl() == &c) UserType(text);
}

// Locked stops changes only; focusing and selecting do not ask for it.
bool Runtime::CanEditText(const TextBox& box) const { return KeyTargetOk(box) && !box.Locked(); }

void Runtime::UserPaste(TextBox& box, const std::string& text) {
  {
    HoldFlush hold(holdFlush_);
    if (!CanEditText(box)) return;
    std::string insert = text;
    // A one-line box takes the text up to the first line break: "ab\r\ncd" gives "ab". Without a
    // break the whole text is kept.
    if (!box.MultiLine()) insert = insert.substr(0, insert.find_first_of("\r\n"));
    if (box.MaxLength() > 0) {
      // What stays once the selection is replaced, in bytes. With MaxLength 10, 8 bytes of text
      // and 3 selected, 5 stay and there is room for 5.
      const auto kept = static_cast<int32_t>(box.Text().size()) - box.SelLength();
      // Text already over the limit would make this negative, and the cast to size_t would turn
      // that into a huge room.
      auto room = static_cast<size_t>(std::max<int32_t>(0, box.MaxLength() - kept));
      if (insert.size() > room) {
        // Never half a character.
        while (room > 0 && (static_cast<unsigned char>(insert[room]) & 0xC0) == 0x80) --room;
        insert.resize(room);
      }
    }
    box.UserReplace(box.SelStart(), box.SelLength(), insert);
  }
  MaybeFlush();
}

// Returns the removed text for the caller to keep, or an empty string when nothing is selected or
// the box cannot be edited. The text is read first, since the replacement takes it away.
std::string Runtime::UserCut(TextBox& box) {
  if (!CanEditText(box) || box.SelLength() == 0) return "";
  std::string cut = box.SelText();
  {
    HoldFlush hold(holdFlush_);
    box.UserReplace(box.SelStart(), box.SelLength(), "");
  }
  MaybeFlush();
  return cut;
}

void Runtime::UserSelectAll(TextBox& box) {
  // Not CanEditText, so the text of a locked box can be selected as well.
  if (!KeyTargetOk(box)) return;
  box.SetSelStart(0);
  box.SetSelLength(static_cast<int32_t>(box.Text().size()));
}

void Runtime::UserSliderTrackClick(Slider& slider, int32_t valueAtClick) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(slider)) return;
    // 64-bit, so that adding or subtracting the step cannot overflow near the ends of the 32-bit
    // range.
    const int64_t value = slider.Value();
    // A LargeChange of zero or less counts as 1, so a click still moves the slider.
    const int64_t step = std::max<int32_t>(1, slider.LargeChange());
    const int64_t at = valueAtClick;
    // One step towards the click but never past it. From 20 with a step of 10, a click at 50 gives
    // 30, at 25 gives 25 and at 5 gives 10; a click at 20 stays there.
    const int64_t next = at > value ? std::min(value + step, at) : std::max(value - step, at);
    slider.UserMoveTo(static_cast<int32_t>(next), false);
  }
  MaybeFlush();
}

}  // namespace sonvela::ui
