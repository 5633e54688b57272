// The Qt 6 Widgets backend of the window layer: one widget per control, a window per form, real
// nested event loops for modal forms, message boxes, file dialogs and popup menus.
//
// This header carries no Qt include, so the program's entry can use it without seeing Qt.
//
//   PrepareQtEnvironment();          // before the QApplication exists
//   QtProgram program(argc, argv);   // the QApplication and the backend
//   Runtime rt(program.Backend());
//   ... show the first form ...
//   program.Backend().Run();         // returns once the program has ended
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/backend.h"

class QAccessibleEvent;
class QWidget;

namespace sonvela::ui {

class Control;
class Form;

// The program's default font, where the system has it: the twips of the layouts were drawn for an
// 8 pt sans serif of these widths.
inline constexpr const char* kProgramFontFamily = "Liberation Sans";
inline constexpr double kProgramFontPoints = 8.25;

// Turns Qt's own high-dpi scaling off (we convert twips to pixels at the display's dots per inch
// ourselves, so nothing must be scaled twice) and, unless told not to, chooses Qt's own event loop
// (a speed trick, see SpeedTricks). Call before the QApplication is constructed.
void PrepareQtEnvironment(bool qtOwnEventLoop = true);

// What the backend does only to be faster. Each is on by default and can be turned off, so that a
// test shows the windows look and behave the same without it; src/ui/README.md names the benchmark
// that justifies each.
struct SpeedTricks {
  // The readying of a window in steps before it shows (QtFormPeer::PrepareStep): polishing, the
  // accessible interfaces, a throw-away render, the buffers. Off: Qt does all that at the showing.
  bool steppedReadying = true;
  // A loaded window's client drawn unseen during the readying; its first paint copies it. Off: the
  // first paint draws every control.
  bool firstFrame = true;
  // Check boxes and option buttons copy the indicator column the style drew last for the same look.
  // Off: the style draws each at every paint.
  bool indicatorColumns = true;
  // The upper halves of the vector registers cleared after a paint (ClearUpperVectorState). Off:
  // left as Qt's drawing leaves them.
  bool clearVectorState = true;
  // Qt's global thread pool held to one thread, started at once. Off: as many threads as Qt would
  // start (the pool is the process's: the last backend made sets it).
  bool oneRasterThread = true;
  // The busy pointer loaded from the cursor theme as soon as the program is idle. Off: at its first
  // use.
  bool busyPointerAhead = true;
};

// Qt's wide-vector drawing routines can return with the upper halves of the vector registers in
// use; until something clears them, every narrower vector instruction of the program's own
// arithmetic pays a penalty (the response curves were computed half as fast after a paint). Called
// at the end of every paint; does nothing on a processor without those registers.
void ClearUpperVectorState();

class QtBackend : public Backend {
 public:
  // Needs a QApplication that lives longer than the backend.
  explicit QtBackend(SpeedTricks tricks = {});
  ~QtBackend() override;
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  // Runs the event loop until the program ends (End() or its last form unloaded). Returns at once
  // when it has ended already.
  void Run();
  bool ProgramHasEnded() const;
  const SpeedTricks& Tricks() const;

  // The widget that shows a control (nullptr for controls without one: menus, timers, dialogs) and
  // the window and client area of a loaded form. For tests and diagnostics.
  static QWidget* WidgetOf(const Control& control);
  static QWidget* WindowOf(const Form& form);
  static QWidget* ClientOf(const Form& form);

  // What the controls tell assistive technology also goes to a listener set here (the signature of
  // QAccessible::UpdateHandler), which the controls then tell as if a screen reader listened: the
  // windowless platform has no bridge to one, and Qt hands no notice on without. For tests; nullptr
  // removes it. Returns the one set before. Each backend has its own.
  using AccessibilityListener = void (*)(QAccessibleEvent* event);
  AccessibilityListener SetAccessibilityListener(AccessibilityListener listener);

  // The clock of the runtime's timers and pauses (NowMs, Sleep): real time unless one is set.
  // A test sets its own so that a pause or a timer's period costs no real time.
  class Clock {
   public:
    virtual ~Clock() = default;
    // Monotonic milliseconds. May be read from any thread.
    virtual int64_t NowMs() = 0;
    // A pause: blocks, running nothing of the program.
    virtual void Sleep(int32_t ms) = 0;
    // The same in microseconds (Backend::NowUs): by default its milliseconds.
    virtual int64_t NowUs() { return NowMs() * 1000; }
    // True when the clock moves on to the next timer instead of letting real time pass: the event
    // loop then runs that timer as soon as it turns, after MoveOn of the time still to go.
    virtual bool SkipsToTimers() const { return false; }
    virtual void MoveOn(int64_t /*ms*/) {}
  };
  // nullptr: real time. The clock must outlive the backend or be unset first.
  void SetClock(Clock* clock);

  // ---- Backend ------------------------------------------------------------------------------
  void Attach(Runtime& rt) override;
  std::unique_ptr<FormPeer> CreateFormPeer(Form& form) override;
  std::unique_ptr<ControlPeer> CreatePeer(Control& control) override;
  int64_t NowMs() override;
  void Sleep(int32_t ms) override;
  int64_t NowUs() override;
  void SleepUs(int64_t us) override;
  void TimersChanged() override;
  void PaintOnly() override;
  void PostedWork() override;
  void IdleWork() override;
  void RunModal(Form& form) override;
  MsgResult ShowMessageBox(const MessageBoxRequest& request) override;
  FileDialogResult ShowFileDialog(const FileDialogRequest& request) override;
  Menu* ShowPopupMenu(Form& owner, Menu& menu, double x, double y) override;
  int32_t ScreenWidthPx() override;
  int32_t ScreenHeightPx() override;
  int32_t LogicalDpi() override;
  void FrameExtentPx(const Form& form, int32_t& extraW, int32_t& extraH) override;
  bool WindowRect(const Form& form, PixelRect& out) override;
  bool ClientRect(const Form& form, PixelRect& out) override;
  void TextExtentTwips(const std::string& fontName, double fontSize, bool bold, const std::string& text,
                       double& width, double& height) override;
  int32_t LocaleDecimalSeparator(std::string& out) override;
  std::string CurrentDirectory() override;
  bool AcquireInstanceLock() override;
  void ProgramEnded() override;
  // Tells the user in a message box that does not block, once per event of a control.
  void HandlerFailed(const HandlerError& error) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

// The QApplication and a QtBackend in one object, for the program's entry (which must not include
// Qt Widgets itself). Construct after PrepareQtEnvironment().
class QtProgram {
 public:
  QtProgram(int& argc, char** argv);
  ~QtProgram();
  QtProgram(const QtProgram&) = delete;
  QtProgram& operator=(const QtProgram&) = delete;
  QtBackend& Backend() { return *backend_; }

 private:
  struct App;
  std::unique_ptr<App> app_;
  std::unique_ptr<QtBackend> backend_;
};

}  // namespace sonvela::ui
