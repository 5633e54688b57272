// The runtime: one per program instance (a test builds a fresh one; it keeps no process-wide state,
// see src/ui/README.md for the little Qt keeps).
// It owns the event dispatch point, the timers, the form registry and the services the program uses,
// and it offers the user-input entry points through which the Qt peers and the headless tests feed
// input into the controls.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/types.h"

namespace sonvela::ui {

class Control;
class Form;
namespace detail {
void RetireControl(Form& owner, std::unique_ptr<Control> control);
void AttachRuntimeElement(Form& owner, Control& control);
}  // namespace detail
class ControlPeer;
class FormPeer;
class Form;
class Grid;
class Menu;
class Slider;
class TextBox;
class Timer;
class UpDown;

// What raised an event, for the record of a handler that fails.
struct EventSource {
  const char* event = "";
  const Control* control = nullptr;
  const Form* form = nullptr;  // a form's own event (control == nullptr)
};

class Runtime {
 public:
  explicit Runtime(Backend& backend);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Backend& GetBackend() const { return backend_; }

  // ---- Event dispatch -----------------------------------------------------------------------
  // Every event handler runs through here. The outermost dispatch (per event loop level) catches
  // what a handler throws: EndRequest ends the program; anything else is a handler error: it is
  // kept in HandlerErrors() (the latest kHandlerErrorsKept; HandlerErrorCount() counts them all),
  // written as one line to standard error and passed to Backend::HandlerFailed, and the program
  // goes on. `source` names the event and its control or form for that record. Deferred
  // destruction happens when the outermost dispatch returns. After End() nothing is dispatched.
  void Dispatch(const std::function<void()>& handler, const EventSource& source = {});
  // The program's span around each outermost handler (per event loop level): it runs the handler
  // it is given and may do its own work after it. Empty: the handler runs alone.
  using EventSpan = std::function<void(const std::function<void()>& handler)>;
  void SetEventSpan(EventSpan span) { eventSpan_ = std::move(span); }
  int32_t DispatchDepth() const { return depth_; }
  static constexpr size_t kHandlerErrorsKept = 100;
  const std::deque<HandlerError>& HandlerErrors() const { return errors_; }
  uint64_t HandlerErrorCount() const { return errorCount_; }
  void ClearHandlerErrors() {
    errors_.clear();
    errorCount_ = 0;
  }

  // ---- Program end --------------------------------------------------------------------------
  // Ends the program at once: no form is asked, no further event runs, every form is unloaded
  // without events. Inside a handler it throws EndRequest (caught by the dispatch point); outside
  // any handler it returns after ending.
  void End();
  bool Ended() const { return ended_; }

  // ---- Forms --------------------------------------------------------------------------------
  const std::vector<Form*>& Forms() const { return forms_; }
  Form* FormByHandle(int32_t handle) const;  // nullptr when no loaded form has it
  Form* ActiveForm() const { return activeForm_; }
  Form* MdiMain() const;  // the loaded MDI main window, if any
  Form* TopModal() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }
  // The one-line box whose Enter key is under way (its handlers run), or nullptr.
  const TextBox* EnteringBox() const { return enteringBox_; }

  // ---- Message box (blocks in a nested loop) ------------------------------------------------
  MsgResult MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK,
                   MsgIcon icon = MsgIcon::None, const std::string& title = "",
                   Form* owner = nullptr);

  // ---- Repaints held together --------------------------------------------------------------
  // While a hold lives, a control's Refresh (repaint at once) is only marked: at the outermost
  // hold's end each window asked paints once, all it was asked for. A refresh of many controls in
  // one handler with no wait between them (a whole editor from its image) looks the same at its end
  // and paints each place once, not once per control.
  class RefreshHold {
   public:
    explicit RefreshHold(Runtime& rt);
    ~RefreshHold();
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

   private:
    Runtime& rt_;
  };
  bool RefreshesHeld() const { return refreshHolds_ > 0; }

  // ---- Environment services -----------------------------------------------------------------
  int32_t ScreenWidthPx();
  int32_t ScreenHeightPx();
  int32_t LogicalDpi();      // pixels per logical inch
  double TwipsPerPixelX();   // 1440 / dpi
  double TwipsPerPixelY();
  // Screen rectangles of the window with this handle; false (and a zero rectangle) on failure.
  bool GetWindowRect(int32_t handle, PixelRect& out);
  bool GetClientRect(int32_t handle, PixelRect& out);
  // Gives the window this outer size in pixels without moving it, changing its Z order or
  // activating it; false when the window does not exist or its rectangles cannot be read.
  bool SetWindowSize(int32_t handle, int32_t widthPx, int32_t heightPx);
  // The same for the client area (outer size = client + frame); false on failure.
  bool SetClientSize(int32_t handle, int32_t widthPx, int32_t heightPx);
  // The user locale's decimal separator; returns the characters written including the terminator,
  // 0 when the query fails (`out` is then empty).
  int32_t LocaleDecimalSeparator(std::string& out);
  // The process's current directory when the runtime was created.
  const std::string& StartDirectory() const { return startDir_; }
  // True when no other instance of the program runs for this user (the lock is held from then on).
  bool IsOnlyInstance();
  // Monotonic milliseconds; Sleep blocks without running timers, posted callbacks or input.
  int64_t NowMs();
  void Sleep(int32_t ms);
  // The same clock and pause in microseconds (Backend::NowUs).
  int64_t NowUs();
  void SleepUs(int64_t us);
  // Runs `fn` later on the UI thread, through the dispatch point. Thread-safe.
  void Post(std::function<void()> fn);
  // Runs `fn` on the UI thread once the program is idle: after the callbacks posted before it, the
  // paints pending and the input the window system has queued. One such callback per pass of the
  // event loop, so that whatever came in meanwhile goes first: each should be a short slice of
  // work. UI thread only.
  void PostIdle(std::function<void()> fn);
  // The most a piece of idle work should take, so that a person does not notice it.
  static constexpr int64_t kIdleSliceUs = 8'000;
  // The longest piece of idle work so far (NowUs clock), for benchmarks.
  int64_t LongestIdlePieceUs() const { return longestIdleUs_; }
  // Between the slices of a device exchange's wait (the transport calls it): the backend repaints
  // and answers the desktop (Backend::PaintOnly) while the program's timers, posted callbacks and
  // the user's input wait until the exchange is over. Counted (WaitPasses), for tests.
  void PaintWhileWaiting();
  bool WaitingForDevice() const { return waiting_ > 0; }
  uint64_t WaitPasses() const { return waitPasses_; }

  // ---- For backends -------------------------------------------------------------------------
  // The earliest due time of a running timer (NowMs() clock), or INT64_MAX.
  int64_t NextTimerDue() const;
  // Fires the earliest running timer due at or before `limit` (ties in the order they were
  // started); false when there is none. A timer never fires inside its own handler; the others
  // keep firing in the nested loops that handler runs (TimersChanged is called as it starts).
  bool FireNextTimer(int64_t limit);
  // Fires every timer that is due now, each at most once.
  void FireDueTimers();
  // Runs the callbacks queued by Post (those queued while running wait for the next call). Timers
  // and posted callbacks do nothing while a device exchange waits (PaintWhileWaiting): they run
  // once the event loop calls again after it.
  void RunPosted();
  bool HasPosted() const;
  // Runs the first callback queued by PostIdle and asks the backend again (IdleWork) while more
  // wait; nothing while a device exchange waits (asked again once it is over).
  void RunIdle();
  bool HasIdle() const { return !idle_.empty(); }
  // Marks a nested event loop: while it lives, dispatches at the current depth count as outermost.
  class NestedLoop {
   public:
    explicit NestedLoop(Runtime& rt);
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

   private:
    Runtime& rt_;
    int32_t savedBase_;
  };

  // ---- User input (Qt peers and headless tests) ---------------------------------------------
  // Coordinates are twips relative to the control's top-left corner. Input to a control that cannot
  // take it (form not shown or behind a modal form, control hidden, disabled or clipped out) is
  // ignored. While a button is held, moves and the release go to the pressed control.
  void UserMouseDown(Control& c, int16_t button, int16_t shift, double x, double y);
  void UserMouseMove(Control& c, int16_t button, int16_t shift, double x, double y);
  void UserMouseUp(Control& c, int16_t button, int16_t shift, double x, double y);
  // The second press of a double click: DblClick instead of MouseDown.
  void UserDblClickPress(Control& c, int16_t button, int16_t shift, double x, double y);
  // Left click in the middle: MouseDown, MouseUp, Click (or the control's own click action).
  void UserClick(Control& c);
  // MouseDown, MouseUp, Click, DblClick, MouseUp.
  void UserDblClick(Control& c);
  void UserFocus(Control& c);
  // ---- Keyboard: one model for every backend ----
  // A backend reports each key going down (again for every auto-repeat) and coming up, with the
  // character it types (Latin-1; 0 for none); everything else happens here.
  //  - A key goes to the focused control of the active form (a form that takes input: shown,
  //    enabled, not behind a modal form; the control effectively visible and enabled). It raises
  //    KeyDown (keyCode, shift); setting keyCode to 0 cancels the key: no KeyPress and no default
  //    action follow. Otherwise the control's own key action runs (arrows, Delete, ...), then, when
  //    the key types a character, KeyPress (keyAscii): the character the handler leaves is what is
  //    typed, 0 cancels. Enter and Esc type 13 and 27 even when the backend reports no
  //    character.
  //  - KeyUp goes to the control that received the key's latest KeyDown, even when a handler moved
  //    the focus meanwhile; nothing when that control was hidden, disabled or destroyed, or its
  //    form no longer takes input. A held key repeats: KeyDown and KeyPress per repeat (to the
  //    focused control, like a fresh press), one KeyUp at the release. A repeat of a key whose
  //    first press was not seen here is ignored, so is a release.
  //  - Only what a person sees takes keys: a focused control whose focus is out of sight
  //    (Control::FocusInSight: a page behind, beyond a container's edge, under a frame) gets none,
  //    nor does a click or UserFocus give it the focus.
  //  - Tab and Shift+Tab (without Ctrl or Alt) raise no key events: they move the focus to the
  //    next / previous control in tab order (TabIndex, ties by creation order), wrapping, among the
  //    form's focusable, effectively visible and enabled controls with TabStop set whose focus is
  //    in sight; from a control out of sight they go to the first / last of them.
  //  - Enter (the character 13 left by KeyPress): a focused CommandButton or picture acting as a
  //    button is clicked, and a multi-line text box types a line break, and there it stops; a grid
  //    opens its current cell and stops there; otherwise the focused control takes it, then the
  //    form's enabled, visible Default control is clicked (Control::Default, of any kind). Esc (27):
  //    the focused control takes it, then the form's Cancel control is clicked; a modal form with a
  //    close box and no Cancel control closes as by its close box. A cancelled key presses neither.
  //  - Without a focused control only Tab, Enter and Esc act (on the active form).
  void UserKeyPressed(int16_t keyCode, int16_t shift, int16_t keyAscii, bool autoRepeat = false);
  void UserKeyReleased(int16_t keyCode, int16_t shift);
  // Press and release.
  void UserKeyStroke(int16_t keyCode, int16_t shift = 0, int16_t keyAscii = 0);
  // Types UTF-8 text (Latin-1 characters; others are skipped) as key strokes: per character
  // KeyDown with KeyCodeForChar's code, KeyPress with the character, KeyUp. No shift state.
  void UserType(const std::string& text);
  void UserType(Control& c, const std::string& text);  // focuses c first
  // Clipboard edits of a text box (the backend owns the clipboard). Nothing while the box cannot
  // take keys or is Locked. Pasted text is cut at the first line break of a single-line box and
  // to the room MaxLength leaves; Change when the text changes.
  void UserPaste(TextBox& box, const std::string& text);
  // Removes the selection and returns it (for the clipboard); "" when nothing was removed.
  std::string UserCut(TextBox& box);
  void UserSelectAll(TextBox& box);
  // A click on a slider's track beside the thumb: one LargeChange step towards valueAtClick (never
  // past it), then Change.
  void UserSliderTrackClick(Slider& slider, int32_t valueAtClick);
  // Picks an item of a combo box or list box (Click when the selection changes).
  void UserSelectItem(Control& list, int32_t index);
  // Text changed by editing other than typed keys (an input method): Change when it changes.
  void UserSetText(TextBox& box, const std::string& text);
  void UserSetSelection(TextBox& box, int32_t start, int32_t length);
  // Slider moved by the user: Scroll for each step of a thumb drag; UserSliderSet ends a drag (or
  // sets a value directly, also on a slider only the keys reach) and raises Change when the value
  // differs from where it began.
  void UserSliderScroll(Slider& slider, int32_t value);
  void UserSliderSet(Slider& slider, int32_t value);
  void UserUpDown(UpDown& updown, int16_t direction);  // +1 up, -1 down
  void UserSelectCell(Grid& grid, int32_t row, int32_t col);
  // Opens a grid's cell as a double-click on it does: the cell becomes current (the grid takes the
  // focus), then DblClick. Return and Space on the grid and assistive technology's press come here.
  void UserOpenCell(Grid& grid, int32_t row, int32_t col);
  void UserChooseMenu(Menu& item);  // a menu-bar item chosen: its Click
  void UserCloseForm(Form& form);   // close box: QueryUnload with kUnloadControlMenu
  void UserResizeForm(Form& form, double widthTwips, double heightTwips);
  void UserMoveForm(Form& form, double leftTwips, double topTwips);
  void UserActivateForm(Form& form);
  void UserSetWindowState(Form& form, int16_t state);
  // Ends a mouse capture without raising anything: the press is forgotten, the release that
  // follows (if any) is an ordinary one. For a backend whose release was taken by a nested loop (a
  // popup menu or message box opened by a MouseDown handler).
  void UserCancelCapture();
  Control* Captured() const { return captured_; }
  Control* FocusedControl() const;

  // Unloads a form without asking it and without events (a backend closing a modal form that its
  // script left open).
  void ForceUnload(Form& form);

 private:
  friend class Control;
  friend class Form;
  friend class Timer;
  friend class CommonDialog;
  friend void detail::RetireControl(Form&, std::unique_ptr<Control>);
  friend void detail::AttachRuntimeElement(Form&, Control&);

  struct Posted {
    std::function<void()> fn;
  };

  // Asks the backend for a RunIdle unless it owes one already.
  void AskIdle();
  void RegisterForm(Form* f);
  void UnregisterForm(Form* f);
  int32_t NewHandle();
  void Activate(Form* f);
  // The form left the screen (hidden or unloaded): out of the activation order, its capture
  // released, the next most recent form activated when it was the active one.
  void WithdrawForm(Form* f);
  // The control can no longer hold the focus or the mouse (hidden, disabled, destroyed).
  void ReleaseFocusAndCapture(Control* c);
  // A Refresh under a hold: the control is repainted with its form's others at the hold's end.
  void HoldRefresh(Control& c);
  // The control goes: its held refreshes are forgotten (its form's others still paint).
  void ForgetHeldRefresh(const Control* c);
  void ScheduleTimer(Timer* t);
  void UnscheduleTimer(Timer* t);
  // Deferred destruction: a removed run-time element, and the peers of an unloaded form.
  void Retire(std::unique_ptr<Control> c);
  void Retire(Form& owner, std::unique_ptr<ControlPeer> p);
  void Retire(Form& owner, std::unique_ptr<FormPeer> p);
  void FlushRetired();
  void MaybeFlush() {
    if (depth_ == 0 && holdFlush_ == 0) FlushRetired();
  }
  // The form is being destroyed: what is retired of it goes at once; other forms' wait.
  void DropRetiredOf(Form* f);
  // One round of deferred destruction of form `f`'s retired objects (every form's when null).
  void DestroyRetired(const Form* f);
  void AttachPeer(Control& c);
  void DeliverMouse(Control& target, Control& source, int kind, int16_t button, int16_t shift,
                    double x, double y);
  void FinishEnd();
  void ThrowIfEnded() const;
  void RunModal(Form& f);
  Menu* ShowPopup(Form& owner, Menu& menu, double x, double y);
  FileDialogResult ShowFileDialog(const FileDialogRequest& req);
  bool InputAllowed(const Control& c) const;
  bool FormTakesInput(const Form& f) const;
  void MoveFocus(Control* to);
  void CheckLastFormGone();
  void RecordHandlerError(const EventSource& source, const char* message);
  // Keyboard.
  bool KeyTargetOk(const Control& c) const;
  void TabFocus(Form& form, bool backwards);
  void ClickFormButton(Form& form, bool cancelButton);
  // Held keys whose KeyUp would go to `c`, or to a control of `form`, get none.
  void ForgetKeyTarget(const Control* c, const Form* form);
  bool CanEditText(const TextBox& box) const;

  Backend& backend_;
  int32_t depth_ = 0;
  EventSpan eventSpan_;
  int32_t holdFlush_ = 0;
  int32_t refreshHolds_ = 0;
  std::vector<Control*> heldRefreshes_;  // the controls asked under the hold, in order
  int64_t controlSerial_ = 0;
  int64_t zTop_ = int64_t{1} << 40;
  int64_t zBottom_ = 0;
  bool pressWasDouble_ = false;
  bool endNotified_ = false;
  int32_t loopBase_ = 0;
  bool ended_ = false;
  std::deque<HandlerError> errors_;
  uint64_t errorCount_ = 0;
  struct HeldKey {
    int16_t keyCode;
    Control* target;  // receives the KeyUp; nullptr: none (Tab, no focus, or it went away)
  };
  std::vector<HeldKey> heldKeys_;
  // The controls the key presses under way went to, the latest last (nullptr: none, or it went
  // away); a press is under way while its handlers run, nested loops included.
  std::vector<Control*> keyOrigins_;
  TextBox* enteringBox_ = nullptr;  // nullptr as well when it went away
  std::vector<Form*> forms_;
  std::vector<Form*> activation_;  // visible forms, most recently active last
  std::vector<Form*> modalStack_;
  Form* activeForm_ = nullptr;
  Control* captured_ = nullptr;
  int16_t capturedButton_ = 0;
  int32_t nextHandle_ = 0x10000;
  std::vector<Timer*> timers_;
  uint64_t timerSeq_ = 0;
  template <class P>
  struct RetiredPeer {
    Form* owner;
    std::unique_ptr<P> peer;
  };
  std::vector<std::unique_ptr<Control>> retiredControls_;
  std::vector<RetiredPeer<ControlPeer>> retiredPeers_;
  std::vector<RetiredPeer<FormPeer>> retiredFormPeers_;
  mutable std::mutex postMutex_;
  std::vector<Posted> posted_;
  std::deque<std::function<void()>> idle_;  // PostIdle's, UI thread only
  int64_t longestIdleUs_ = 0;
  bool idleHeld_ = false;                   // RunIdle came during a device exchange's wait
  bool idleAsked_ = false;                  // the backend owes a RunIdle
  std::string startDir_;
  int lockState_ = -1;  // -1 not asked, 0 another instance runs, 1 we hold the lock
  bool hadForms_ = false;
  int32_t waiting_ = 0;
  uint64_t waitPasses_ = 0;
  bool postedHeld_ = false;
  bool timersHeld_ = false;
};

}  // namespace sonvela::ui
