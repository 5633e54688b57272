// What the Qt backend's sources share (not part of the public interface).
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/backend.h"
#include "ui/instance_lock.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_paint_kept.h"
#include "ui/types.h"

#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QKeyEvent>

namespace sonvela::ui {

// The object name of a drop-down's list window, and the property that keeps what a window was last
// told to assistive technology of its activation.
inline constexpr char kDropDownListName[] = "DropDownList";
inline constexpr char kToldActiveProperty[] = "sonvelaToldActive";

class Control;
class Form;
class Menu;
class Runtime;

// ---- Conversions ----------------------------------------------------------------------------

QString Q(const std::string& s);
std::string S(const QString& s);
// 0xBBGGRR, or a system colour (high bit set) looked up in the application palette.
QColor ToQColor(uint32_t colour);
// Fills `region` (within what the painter may reach) with `colour`, the painter's clip left as it
// was. A fill clipped to a region of several rectangles goes through the clip span by span; one
// clipped to a single rectangle fills row by row at once, so each rectangle is filled on its own.
void FillRegion(QPainter& p, const QRegion& region, const QColor& colour);
// Caption text as shown: "&&" becomes "&", a single "&" (access key marker) disappears.
QString ShownText(const std::string& caption);
// The cursor of a MousePointer value; the custom pointer is drawn from the picture registry by the
// MouseIcon's key (an arrow when there is no such picture). useDefault: leave the parent's cursor.
QCursor CursorFor(int16_t pointer, const Picture& icon, bool& useDefault);
// Sets or clears a widget's cursor for a MousePointer value.
void ApplyCursor(QWidget* w, int16_t pointer, const Picture& icon);
// The font of a control: a family this system lacks and an unusable size fall back to the
// application's.
QFont FontFor(const std::string& name, double pointSize, bool bold);
// Mouse buttons and modifiers as the events report them.
int16_t ButtonCode(Qt::MouseButton b);
int16_t ButtonsCode(Qt::MouseButtons b);
int16_t ShiftCode(Qt::KeyboardModifiers m);
// The key code KeyDown/KeyUp report for a Qt key (0 when there is none).
int16_t KeyCodeFor(const QKeyEvent& e);
// The keys that close an MDI child: Ctrl+F4 first, then the platform's own close keys (`standard`),
// each once. The toolkit's own have Ctrl+F4 only under the Windows key scheme; on X11 they are
// Ctrl+W alone, and Ctrl+F4 would go to the focused control instead.
QList<QKeySequence> SubWindowCloseKeys(const QList<QKeySequence>& standard);

// ---- The backend's state ----------------------------------------------------------------------

class QtControlPeer;
class QtFormPeer;

struct QtBackend::Impl {
  QtBackend* self = nullptr;
  Runtime* rt = nullptr;
  std::unique_ptr<QObject> context;  // receiver of queued calls, lives on the UI thread
  std::unique_ptr<QObject> idle;     // receiver of the idle passes (IdleWork)
  std::unique_ptr<QTimer> timer;     // single shot, armed at the next timer due time
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  QtBackend::Clock* clock = nullptr;  // nullptr: real time since `start`
  bool ended = false;
  QPointer<QEventLoop> mainLoop;
  // Closes every nested loop that is running (the program ended inside one).
  std::vector<std::function<void()>> closers;
  std::unique_ptr<InstanceLock> lock;
  // Decoration that the window manager put around a top-level window, learned from the windows
  // shown so far (0 until then).
  int32_t decoW = 0, decoH = 0;
  // Depth of toolkit event handlers of our widgets running now: a widget whose peer goes away
  // inside one of them is deleted later, never under its own handler.
  int32_t inputDepth = 0;
  // Set while the window system's own activation is given to the model: the model's echo must not
  // activate a window again (its events lag behind, which would make two windows take turns).
  bool systemActivation = false;
  // Handler errors told to the user already (event, control), and the boxes still open.
  std::set<std::pair<std::string, std::string>> errorsShown;
  std::vector<QPointer<QWidget>> errorBoxes;
  // Dialogs closed and hidden whose deletion waits for the event loop (or for the backend's end).
  std::vector<QPointer<QWidget>> leaving;
  SpeedTricks tricks;
  // The indicator columns check boxes and option buttons drew last (CheckWidget::IndicatorColumn):
  // what decides the pixels, and the pixels. Dropped with the backend, or when it grows too long.
  struct IndicatorKey {
    const QStyle* style;
    bool radio;
    int state, direction;
    int columnWidth, columnHeight, top, width, height;
    double ratio, fontDpi;
    QRgb ground;
    std::array<QRgb, QPalette::NColorRoles> colours;
    bool operator==(const IndicatorKey& o) const = default;
  };
  std::vector<std::pair<IndicatorKey, QImage>> indicatorColumns;
  // Set while a window not shown yet is rendered (its readying): its controls are drawn as in the
  // active window a showing makes of it, so that what their painting keeps for that look (indicator
  // columns, the style's own pixmaps) is made then, not at the first showing.
  bool drawingAsShown = false;
  // The window system tells of an activation only later: a modal window opened in the same handler
  // as the one that just closed (the project dialog after the file dialog) finds no active window
  // yet, and takes the one the closed window handed the activation back to (ActivationBack). Set
  // until the event loop turns.
  QPointer<QWidget> handedBack;
  // The palettes and captions the widgets' painting keeps (StyledPalette, DrawLaidText).
  PaintKept paintKept;
  // Hears what the controls tell assistive technology (QtBackend::SetAccessibilityListener).
  QtBackend::AccessibilityListener accessibilityListener = nullptr;

  double Tpp() const;  // twips per pixel
  int Px(double twips) const;
  void Rearm();
  void FireTimers();
  // How far behind the clock a timer is fired (FireTimers).
  int64_t RealClockLagMs() const;
  QtFormPeer* FormPeerOf(const Form& f) const;
  QWidget* DialogParent(Form* owner) const;
  void LearnDecoration(QWidget* window);
  // Alt went down with nothing else since: its release reaches the menu bar.
  bool altAlone = false;
  // Depth of key presses being handled now: a popup menu opened by one starts on its current item.
  int32_t keyDepth = 0;
  // Routes a key event that reached `to` (a widget of a form's window) into the runtime, or to the
  // window's menu bar or context menu (F10, Alt alone, Shift+F10, Menu); true when it was consumed.
  bool DeliverKey(QWidget* to, QKeyEvent* e, bool press);
};

// Counts a toolkit event handler of one of our widgets.
class InputScope {
 public:
  explicit InputScope(QtBackend::Impl& d) : d_(d) { ++d_.inputDepth; }
  ~InputScope() { --d_.inputDepth; }
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;

 private:
  QtBackend::Impl& d_;
};

// ClearUpperVectorState at the end of a paint, unless the backend's SpeedTricks say otherwise.
inline void AfterPaint(const QtBackend::Impl& d) {
  if (d.tricks.clearVectorState) ClearUpperVectorState();
}

// Deletes a widget now, or later when one of our event handlers is running.
void DisposeWidget(QtBackend::Impl& d, QWidget* w);

// ---- Menus ---------------------------------------------------------------------------------------

// Fills `into` with the visible items below `parent` (submenus with theirs); `bind` is given each
// action that stands for an item that can be chosen.
void FillMenu(QMenu& into, const Menu& parent, const std::function<void(QAction*, Menu*)>& bind);
// True when `item` is still one of the form's menus (a handler may have unloaded it meanwhile).
bool MenuAlive(const Form& form, const Menu* item);
// Opens the first menu of the menu bar of `from`'s window that can be opened, as F10 does; false
// when the window shows no such menu. The menu's keys then reach the others (Left, Right).
bool OpenMenuBar(QWidget* from);

// RAII registration of a nested loop's closer.
class LoopCloser {
 public:
  LoopCloser(QtBackend::Impl& d, std::function<void()> close);
  ~LoopCloser();
  LoopCloser(const LoopCloser&) = delete;
  LoopCloser& operator=(const LoopCloser&) = delete;

 private:
  QtBackend::Impl& d_;
  size_t index_;
};

// ---- Forms --------------------------------------------------------------------------------------

class QtFormPeer;

// The client area of a form: the parent of the form's control widgets.
class FormClient : public QWidget {
 public:
  FormClient(QtFormPeer& peer, QWidget* parent);
  // Without its form it paints nothing: the window beneath fills it again.
  void Detach() {
    peer_ = nullptr;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  // Tab and Shift+Tab go to the runtime, which moves the focus.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  QtFormPeer* peer_;
};

// The window of a form: a main window (menu bar + client area, or the MDI area for the MDI main
// form). MDI children put it into a sub-window of the main form's MDI area.
class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(QtFormPeer& peer);
  void Detach() { peer_ = nullptr; }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  QtFormPeer* peer_;
};

class QtFormPeer : public FormPeer {
 public:
  QtFormPeer(QtBackend::Impl& d, Form& form);
  ~QtFormPeer() override;
  void Changed(Prop what) override;
  void Do(PeerCommand what) override;
  bool PrepareStep() override;

  Form& GetForm() const { return form_; }
  QtBackend::Impl& D() const { return d_; }
  // The widget that is the form's outer window (a top-level window or an MDI sub-window).
  QWidget* Outer() const;
  FormWindow* Window() const { return window_; }
  QWidget* Client() const;  // the client area (the MDI area for the MDI main form)
  QMdiArea* MdiArea() const { return mdi_; }
  void FrameExtent(int32_t& w, int32_t& h) const;
  void ApplyGeometry();
  void MenusChanged();       // rebuild the menu bar now
  void MenusChangedLater();  // ... once the current call is over (a control is being destroyed)
  void SetModalLoop(QEventLoop* loop) { modalLoop_ = loop; }
  void PrepareModal();
  // The widget that shows the form's focus indication (its last focused control's): each form keeps
  // its own, so a focus moving on in one form repaints that form's last holder, whatever other
  // form (a dialog) had the focus in between.
  QPointer<QWidget> focusShown;

  // The first frame: the client area drawn while the window was still unseen (Prepare, during a
  // pause), so that its first showing copies pixels instead of painting every control again. A
  // control that changes after the drawing paints its own part as usual.
  void ControlChanged(const QWidget* w);
  // The part of `w` whose pixels on screen are the first frame's and still good: nothing paints
  // there (w's coordinates; empty once that first paint is over).
  QRegion FromFirstFrame(const QWidget* w) const;
  // Draws the first frame, where still good, into the client's first paint; what it drew.
  QRegion PaintFirstFrame(QPainter& p, const QRegion& region);
  void DropFirstFrame();

  // Window events from the toolkit.
  void UserClose();
  void UserMovedOrResized();
  void UserActivated();
  void UserStateChanged();

 private:
  void BuildWindow();
  // What the window shows of the form's properties besides its caption, as the model has them.
  void ApplyAll();
  void Renew();
  void ApplyStyle();
  void ApplyVisible();
  void PlaceOverOwner();
  void PrepareHidden();
  void RebuildMenus();
  void EndModal();
  void DropModal();
  void SetModality(Qt::WindowModality modality);

  QtBackend::Impl& d_;
  Form& form_;
  QPointer<FormWindow> window_;
  QPointer<QMdiSubWindow> sub_;
  QPointer<QMdiArea> mdi_;
  QPointer<FormClient> client_;
  QPointer<QEventLoop> modalLoop_;
  bool applying_ = false;
  bool menusQueued_ = false;
  bool shownOnce_ = false;
  std::vector<QPointer<QMenu>> menus_;
  QImage firstFrame_;
  QRegion firstFrameLeft_;   // client coordinates: not yet covered by a paint
  QRegion firstFrameStale_;  // client coordinates: controls changed since it was drawn
  QRegion fromFirstFrame_;   // client coordinates: on screen from it and still good
  std::vector<QPointer<QWidget>> firstFrameOpaque_;  // controls that cover their ground, told not to meanwhile
  bool firstFrameEnding_ = false;
  // The readying in steps (PrepareStep): the next step, for the load state it began in, and the
  // band of the buffer or of the first frame it has reached; the first frame while it is drawn.
  enum class Readying : uint8_t { Start, Polish, Accessible, Render, Store, Frame, Done };
  Readying readying_ = Readying::Start;
  bool readyingLoaded_ = false;
  int readyBand_ = 0;
  std::vector<QPointer<QWidget>> readyWidgets_;  // those the Accessible steps go through
  QImage pendingFrame_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- Controls ------------------------------------------------------------------------------------

// Peers of controls that have no widget (menus, timers, file dialogs).
class QtPlainPeer : public ControlPeer {
 public:
  QtPlainPeer(QtBackend::Impl& d, Control& c);
  ~QtPlainPeer() override;
  void Changed(Prop what) override;
  void Do(PeerCommand what) override;

 private:
  QtBackend::Impl& d_;
  Control& c_;
  Form& owner_;
  bool menu_;
};

class ControlWidget;

class QtControlPeer : public ControlPeer {
 public:
  QtControlPeer(QtBackend::Impl& d, Control& c);
  ~QtControlPeer() override;
  void Changed(Prop what) override;
  void Do(PeerCommand what) override;
  QWidget* Widget() const;
  Control& GetControl() const { return c_; }
  QtBackend::Impl& D() const { return d_; }
  // The widget that controls inside this one are children of (containers only).
  QWidget* ChildParent() const;
  void ApplyGeometry();       // this control, and what it contains where its units changed
  void ApplyChildGeometry();  // the controls this container holds
  // Tells assistive technology that the control has the focus, when it listens and the window shows.
  // toolkitTold: the toolkit told the bridge of this focus itself (ControlWidget::AnnounceFocus).
  void AnnounceFocus(bool toolkitTold = false);

 private:
  // Whether assistive technology is told of the control's changes now.
  bool Heard() const;
  void Apply(Prop what);
  void Reparent();
  void ApplyAll();
  void ApplyZOrder();
  // PeerCommand::Renew: the widget as a new one would start, showing the model as it is now.
  void Renew();

  QtBackend::Impl& d_;
  Control& c_;
  QPointer<ControlWidget> w_;
};

QWidget* ParentWidgetFor(QtBackend::Impl& d, Control& c);

}  // namespace sonvela::ui
