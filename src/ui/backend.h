// The seam between the window layer's model objects and whatever shows them.
//
// Every control and form is a plain C++ object that holds all its properties itself; a backend only
// mirrors them. The headless backend (tests) attaches no peers at all; the Qt backend creates one
// widget per control through the peer interfaces below.
//
// Peers
//  - When a form loads, after its design step has put every control into its design state and before
//    its Load event, the runtime asks the backend for a FormPeer (CreateFormPeer), then for a
//    ControlPeer of every control (CreatePeer), containers always before the controls inside them
//    (walk: the form's direct controls in creation order, each followed by what it contains).
//    Controls created later (ControlArray::Load) get their peer when they are created; SetContainer
//    reports Prop::Container, and so does a control whose container goes away (an unloaded run-time
//    element or a destroyed control): it moves to the form's top level, its container's peer still
//    alive when it is told.
//  - After that every property change of the model calls peer->Changed(prop) once, after the model
//    already holds the new value; the peer reads what it needs through the control's public getters.
//    A form peer's window must stay hidden until Changed(Prop::Visible) reports Visible() == true:
//    the runtime makes a form visible only after its Load event has returned.
//  - Destroying the peer (its destructor) is the "destroyed" notification. Peers go away when their
//    form unloads or a run-time array element is unloaded; this is deferred until the outermost event
//    dispatch has returned, so a peer is never deleted while one of its own handlers runs. Control
//    peers are destroyed before the peers of their containers, and the form peer last. A peer that
//    holds toolkit objects owned by its parent's toolkit object must cope with that parent having
//    been deleted first (guarded pointers).
//  - User input is never applied by a peer to its widget directly: the peer calls the runtime's
//    User* entry points (runtime.h), which apply it to the model (the same calls the headless tests
//    make), and the model reports the outcome back through Changed(). Coordinates passed to them are
//    twips relative to the control's top-left corner; the runtime converts to the units the events
//    report (a picture box's user scale).
//
// Nested loops
//  - RunModal, ShowMessageBox, ShowFileDialog and ShowPopupMenu block until the user is done and must
//    keep timers and posted callbacks running meanwhile (a nested event loop). The runtime wraps
//    each call so that handlers running inside the nested loop are dispatched as outermost events.
//
// Timers
//  - The runtime keeps all timer arithmetic. A backend arranges to call Runtime::FireNextTimer(limit)
//    once Runtime::NextTimerDue() (on the NowMs() clock) is reached, with a limit that keeps a
//    countdown on a whole-millisecond real clock from ending early; TimersChanged() tells it the next
//    due time may have moved. Sleep() must block without running
//    timers or posted callbacks.
//
// While a device exchange waits
//  - Runtime::PaintWhileWaiting calls PaintOnly() between the slices of the wait: repaint what needs
//    it and answer the desktop (exposes, the window manager's ping), and run nothing of the program:
//    user input, closes, activations and the toolkit's timers stay held, in order, until the event
//    loop runs again after the exchange. The runtime itself holds its timers and posted callbacks
//    meanwhile (FireNextTimer and RunPosted do nothing), so no handler runs and no second exchange
//    starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "ui/types.h"

namespace sonvela::ui {

class Control;
class Form;
class Menu;
class Runtime;

enum class Prop : uint8_t {
  Geometry,      // Left/Top/Width/Height (a Line control: X1/Y1/X2/Y2)
  Visible,
  Enabled,
  ForeColor,
  BackColor,
  Caption,
  Text,          // TextBox text or selection (SelStart/SelLength)
  ToolTipText,
  MousePointer,
  Font,
  ZOrder,        // brought to the front or sent to the back among its siblings
  Container,     // moved into another container
  Value,         // Value/Min/Max/... of check boxes, options, sliders, up-downs, progress bars;
                 // a one-line text box's value taken by Enter
  List,          // items of a combo box or list box, or its ListIndex / Columns
  Picture,
  Drawing,       // a picture box's drawn items or scale changed (Cls, Line, PSet, Scale*)
  Grid,          // grid rows, columns, widths, cells, current cell or Redraw
  Checked,       // menu item check mark
  Style,         // kind-specific look: alignment, border, shape, fill and border colours, ...
  WindowState,   // forms: normal / minimised / maximised
};

// One-off requests to a peer; unlike Prop they report no change of model state.
enum class PeerCommand : uint8_t {
  Focus,     // the control received the keyboard focus: show it there
  Refresh,   // repaint at once
  Activate,  // forms: bring to the front and activate
  Prepare,   // forms: ready a hidden window (loaded or built ahead) for a quick showing; shows nothing
  DropDown,  // combo boxes: open the list of items for a choice, as a press on the box does
  // Forms: the showing that follows runs modal, so the window takes its modality before it first
  // appears (shown once, not shown, hidden and shown again); ModalDropped when it did not run modal.
  ShowModal,
  ModalDropped,
  // The control or form went back to its design state while its peer was kept (Form::KeepBuilt):
  // show every property afresh and drop what the peer kept of the load before (a scroll position,
  // a press, what assistive technology was told, a focus).
  Renew,
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Changed(Prop what) = 0;
  virtual void Do(PeerCommand what) = 0;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void Changed(Prop what) = 0;
  virtual void Do(PeerCommand what) = 0;
  // Readies a window built ahead as PeerCommand::Prepare does, in steps short enough for its
  // builder to stop between two (Form::BuildAheadUntil): does step `step` (0 begins the readying
  // afresh, then each next one in turn) and tells whether more are left.
  virtual bool PrepareAheadStep(size_t step) {
    if (step == 0) Do(PeerCommand::Prepare);
    return false;
  }
};

// A handler that threw: which event of which control (or form), and what it said.
struct HandlerError {
  std::string event;    // "Click", "Timer", ... ("" when not raised as an event)
  std::string control;  // "Form.Control(index)", the form's name for a form event, "" for none
  std::string message;
};

// One line: "<event> of <control>: <message>" (the parts that are empty left out).
std::string DescribeHandlerError(const HandlerError& error);
std::ostream& operator<<(std::ostream& out, const HandlerError& error);

struct MessageBoxRequest {
  std::string text;
  std::string title;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  Form* owner = nullptr;  // may be null or a form that is not visible yet (a box shown during Load)
};

// One entry of a file dialog's filter list.
struct FileFilter {
  std::string description;
  std::string pattern;  // "*.ext" or "*.a;*.b"
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// "Description|*.ext|Description|*.a;*.b" as its pairs; a trailing description without a pattern
// gets an empty pattern.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);

struct FileDialogRequest {
  bool save = false;
  std::string filter;     // "Description|*.ext|Description|*.a;*.b"
  int16_t filterIndex = 0;  // 1-based; 0: the first
  std::string initDir;
  std::string fileName;
  std::string title;
  int32_t flags = 0;
  Form* owner = nullptr;
};

struct FileDialogResult {
  bool ok = false;        // false: cancelled
  std::string path;       // the chosen full path
  int16_t filterIndex = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once by the Runtime constructor.
  virtual void Attach(Runtime& rt) = 0;

  virtual std::unique_ptr<FormPeer> CreateFormPeer(Form& form) = 0;
  virtual std::unique_ptr<ControlPeer> CreatePeer(Control& control) = 0;

  // Monotonic milliseconds and a blocking pause that runs nothing else.
  virtual int64_t NowMs() = 0;
  virtual void Sleep(int32_t ms) = 0;
  // The same clock and pause in microseconds, for a pause that must last its length and no more: a
  // clock of whole milliseconds leaves it up to one too long. By default its milliseconds and a
  // pause of whole milliseconds, rounded up.
  virtual int64_t NowUs() { return NowMs() * 1000; }
  virtual void SleepUs(int64_t us) { Sleep(static_cast<int32_t>((us + 999) / 1000)); }
  virtual void TimersChanged() = 0;
  // See "While a device exchange waits" above.
  virtual void PaintOnly() {}
  // Runtime::Post queued a callback; call Runtime::RunPosted() soon on the UI thread.
  // May be called from any thread.
  virtual void PostedWork() = 0;
  // Runtime::PostIdle queued a callback: call Runtime::RunIdle() once the event loop has handled
  // what is posted, the pending paints and the queued input. UI thread only.
  virtual void IdleWork() = 0;

  // Nested loops (see above). RunModal returns once the form is unloaded or hidden.
  virtual void RunModal(Form& form) = 0;
  virtual MsgResult ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual FileDialogResult ShowFileDialog(const FileDialogRequest& request) = 0;
  // Returns the chosen item (an enabled, visible item below `menu`) or nullptr when dismissed.
  // x, y: twips in the owner form's client area; NaN for "at the mouse pointer".
  virtual Menu* ShowPopupMenu(Form& owner, Menu& menu, double x, double y) = 0;

  // Environment.
  virtual int32_t ScreenWidthPx() = 0;
  virtual int32_t ScreenHeightPx() = 0;
  virtual int32_t LogicalDpi() = 0;  // pixels per logical inch (horizontal)
  // Pixels that borders, caption and menu bar add to a form's client area (0 for none yet known).
  virtual void FrameExtentPx(const Form& form, int32_t& extraW, int32_t& extraH) = 0;
  // Screen rectangles of a loaded form; false when the query fails.
  virtual bool WindowRect(const Form& form, PixelRect& out) = 0;
  virtual bool ClientRect(const Form& form, PixelRect& out) = 0;
  // Extent of `text` drawn on one line per '\n'-separated line in the given font (empty name: the
  // default font; a size that is not a usable point size: the default size), in twips: the widest
  // line and the height of all lines. Empty text is one line of no width. The text is measured as
  // given (callers pass captions through ShownCaption first).
  virtual void TextExtentTwips(const std::string& fontName, double fontSize, bool bold,
                               const std::string& text, double& width, double& height) = 0;
  // Locale decimal separator: returns the characters written including the terminator (0 = failure).
  virtual int32_t LocaleDecimalSeparator(std::string& out) = 0;
  virtual std::string CurrentDirectory() = 0;
  // True when this is the only running instance for this user (the backend holds the lock).
  virtual bool AcquireInstanceLock() = 0;

  // The program has ended (End() or its last form unloaded).
  virtual void ProgramEnded() = 0;

  // A handler threw (the runtime has recorded it and written it to standard error). A backend with
  // a screen tells the user once; the program goes on.
  virtual void HandlerFailed(const HandlerError& /*error*/) {}
};

}  // namespace sonvela::ui
