// The backend object: the environment it asks of Qt, its timers, idle and posted work, the desktop's
// measures, the peers it makes, and the program object. Modal loops and dialogs are in
// qt_dialogs.cpp; what its sources share in qt_shared.cpp.
#include "ui/qt/qt_backend.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <thread>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_accessible.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// ---- Environment ---------------------------------------------------------------------------

void PrepareQtEnvironment(bool qtOwnEventLoop) {
  // Qt must not scale by the display's dpi on its own: twips are turned into pixels at that dpi by
  // us. A scale factor set for Qt (QT_SCALE_FACTOR, the desktop's or the user's) stands: Qt then
  // scales whole windows, text included, while the dpi we lay out by stays the display's, so the
  // layout keeps its proportions. Per-screen factors would lower that dpi by as much as they
  // scale, and undo themselves: they are left out.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  // Qt's own event loop, not GLib's: GLib's wakes itself with a system call for every posted event,
  // and showing a window posts one for each of its hundreds of controls (4-6 ms of an editor's
  // showing, against 2 ms).
  if (qtOwnEventLoop) qputenv("QT_NO_GLIB", "1");
}

// ---- Impl ------------------------------------------------------------------------------------

void QtBackend::Impl::Rearm() {
  if (rt == nullptr || ended || !timer) return;
  const int64_t due = rt->NextTimerDue();
  if (due == std::numeric_limits<int64_t>::max()) {
    timer->stop();
    return;
  }
  int64_t wait = std::clamp<int64_t>(due + RealClockLagMs() - self->NowMs(), 0, 24LL * 3600 * 1000);
  if (clock != nullptr && clock->SkipsToTimers()) wait = 0;  // FireTimers moves the clock on
  timer->start(static_cast<int>(wait));
}

void QtBackend::Impl::FireTimers() {
  if (rt == nullptr || ended) return;
  // A clock that skips moves on to the next timer only when timers may run, never inside a wait.
  if (clock != nullptr && clock->SkipsToTimers() && !rt->WaitingForDevice()) {
    const int64_t due = rt->NextTimerDue();
    const int64_t now = self->NowMs();
    if (due != std::numeric_limits<int64_t>::max() && due > now) clock->MoveOn(due - now);
  }
  const int64_t limit = self->NowMs() - RealClockLagMs();
  while (rt->FireNextTimer(limit)) {
  }
  Rearm();
}

// Real time is read in whole milliseconds, so a countdown started late in one would end up to a
// millisecond short: a timer on real time fires once the millisecond after its due has begun, and
// the meter poll's next request never comes closer than its interval after the last tick ended.
int64_t QtBackend::Impl::RealClockLagMs() const { return clock == nullptr ? 1 : 0; }

// ---- Idle work ---------------------------------------------------------------------------------

namespace {

// Below the paints: the toolkit posts a widget's update request at Qt::LowEventPriority.
constexpr int kIdlePriority = Qt::LowEventPriority - 1;

class IdlePass final : public QEvent {
 public:
  explicit IdlePass(bool last) : QEvent(Type()), last_(last) {}
  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  bool Last() const { return last_; }

 private:
  bool last_;
};

// Runs the runtime's idle work two passes of the event loop after it was asked for. A posted event
// of the lowest priority comes after the paints pending, but each pass delivers the posted events
// before the window system's (the user's input among them): the first pass only posts the second,
// so that the input queued meanwhile is handled, and the paints it asks for are posted, before the
// work runs.
class IdleRunner final : public QObject {
 public:
  explicit IdleRunner(QtBackend::Impl& d) : d_(d) {}
  static void Ask(QObject* runner) { QCoreApplication::postEvent(runner, new IdlePass(false), kIdlePriority); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != IdlePass::Type()) return QObject::event(e);
    if (!static_cast<IdlePass*>(e)->Last()) {
      QCoreApplication::postEvent(this, new IdlePass(true), kIdlePriority);
    } else if (d_.rt != nullptr && !d_.ended) {
      d_.rt->RunIdle();
    }
    return true;
  }

 private:
  QtBackend::Impl& d_;
};

}  // namespace

// ---- QtBackend ---------------------------------------------------------------------------------

QtBackend::QtBackend(SpeedTricks tricks) : d_(std::make_unique<Impl>()) {
  d_->self = this;
  d_->tricks = tricks;
  d_->context = std::make_unique<QObject>();
  d_->idle = std::make_unique<IdleRunner>(*d_);
  d_->timer = std::make_unique<QTimer>();
  d_->timer->setSingleShot(true);
  d_->timer->setTimerType(Qt::PreciseTimer);
  Impl* d = d_.get();
  QObject::connect(d_->timer.get(), &QTimer::timeout, d_->context.get(), [d] { d->FireTimers(); });
  // Windows are hidden, not closed, when their form unloads: the program decides when it ends.
  QApplication::setQuitOnLastWindowClosed(false);
  // The raster engine hands a large gradient fill (a scroll bar's groove, a plate) to the global
  // thread pool in pieces and waits for them all. Left alone, an editor's first showing started the
  // pool's threads and then waited for each of them to be scheduled, which on a busy machine took
  // as long as the showing itself. One thread, started now and kept, takes the pieces in turn.
  if (d_->tricks.oneRasterThread) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
  } else {
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
  }
  // The layouts in twips were drawn for an 8 pt sans serif of Arial's widths: Liberation Sans has
  // them. Without it the toolkit's default stays.
  if (QFontDatabase::hasFamily(QString::fromLatin1(kProgramFontFamily))) {
    QFont f(QString::fromLatin1(kProgramFontFamily));
    f.setPointSizeF(kProgramFontPoints);
    QApplication::setFont(f);
  }
  // Our own icon, drawn like every other picture.
  QPixmap icon(64, 64);
  icon.fill(Qt::transparent);
  {
    QPainter p(&icon);
    PaintPicture(p, QRectF(0, 0, 64, 64), "icon");
  }
  QApplication::setWindowIcon(QIcon(icon));
  // The window system loads a pointer from the cursor theme at its first use (about 3 ms on X), and
  // the busy pointer's first use is a double-click reading a device: it is loaded as soon as the
  // program is idle, through a window that is never shown.
  if (d_->tricks.busyPointerAhead) {
    QMetaObject::invokeMethod(
        d_->context.get(),
        [] {
          QWindow scratch;
          scratch.create();
          scratch.setCursor(Qt::BusyCursor);
        },
        Qt::QueuedConnection);
  }
  // The selected row of every list and grid: the style's light blue leaves white text at under 3:1
  // as its thin strokes render; this blue keeps it well above 4.5:1, focused window or not.
  QPalette pal = QApplication::palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Highlight, QColor(24, 80, 130));
    pal.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  QApplication::setPalette(pal);
  InstallAccessibility();
  InstallNoticeFilter();
}

QtBackend::~QtBackend() {
  d_->timer->stop();
  d_->ended = true;
  for (auto& box : d_->errorBoxes) delete box.data();
  for (auto& w : d_->leaving) delete w.data();
}

void QtBackend::Attach(Runtime& rt) { d_->rt = &rt; }

QtBackend::AccessibilityListener QtBackend::SetAccessibilityListener(AccessibilityListener listener) {
  return std::exchange(d_->accessibilityListener, listener);
}

void QtBackend::Run() {
  if (d_->ended || (d_->rt != nullptr && d_->rt->Ended())) return;
  QEventLoop loop;
  d_->mainLoop = &loop;
  loop.exec();
  d_->mainLoop = nullptr;
}

bool QtBackend::ProgramHasEnded() const { return d_->ended; }

const SpeedTricks& QtBackend::Tricks() const { return d_->tricks; }

void QtBackend::ProgramEnded() {
  d_->ended = true;
  d_->timer->stop();
  // Close what runs in nested loops, innermost first, then leave the main loop.
  auto closers = d_->closers;
  for (auto it = closers.rbegin(); it != closers.rend(); ++it) {
    if (*it) (*it)();
  }
  if (d_->mainLoop) d_->mainLoop->quit();
}

void QtBackend::SetClock(Clock* clock) {
  d_->clock = clock;
  d_->Rearm();
}

int64_t QtBackend::NowMs() {
  if (d_->clock != nullptr) return d_->clock->NowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               d_->start)
      .count();
}

void QtBackend::Sleep(int32_t ms) {
  // Blocks the thread: no timer, posted callback or input runs meanwhile.
  if (ms <= 0) return;
  if (d_->clock != nullptr) return d_->clock->Sleep(ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t QtBackend::NowUs() {
  if (d_->clock != nullptr) return d_->clock->NowUs();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - d_->start).count();
}

void QtBackend::SleepUs(int64_t us) {
  if (us <= 0) return;
  if (d_->clock != nullptr) return d_->clock->Sleep(static_cast<int32_t>((us + 999) / 1000));
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void QtBackend::TimersChanged() { d_->Rearm(); }

namespace {

// During a device wait's pass: the events that would run the program and that the window system's
// user-input flag does not keep back (a close, an activation, a window moved, resized or maximised
// by the window manager, input the toolkit makes up itself) are copied, kept in order and posted
// again when the pass ends, so that the event loop delivers them after the exchange.
class WaitHold final : public QObject {
 public:
  WaitHold() { QCoreApplication::instance()->installEventFilter(this); }
  ~WaitHold() override {
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [to, event] : held_)
      if (to) QCoreApplication::postEvent(to, event.release());
  }
  WaitHold(const WaitHold&) = delete;
  WaitHold& operator=(const WaitHold&) = delete;

  bool eventFilter(QObject* to, QEvent* e) override {
    if (!Holds(to, e->type())) return false;
    held_.emplace_back(to, std::unique_ptr<QEvent>(e->clone()));
    return true;
  }

 private:
  static bool Holds(QObject* to, QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: case QEvent::Wheel: case QEvent::KeyPress: case QEvent::KeyRelease:
      case QEvent::ShortcutOverride: case QEvent::Shortcut: case QEvent::ContextMenu:
      case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd: case QEvent::TouchCancel:
      case QEvent::TabletPress: case QEvent::TabletMove: case QEvent::TabletRelease:
      case QEvent::Close: case QEvent::WindowActivate: case QEvent::WindowDeactivate:
        return true;
      case QEvent::Move: case QEvent::Resize: case QEvent::WindowStateChange: {
        // Only a window's own: the toolkit lays out and paints the widgets inside by their events.
        auto* w = qobject_cast<QWidget*>(to);
        return w != nullptr && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w) != nullptr);
      }
      default:
        return false;
    }
  }

  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace

void QtBackend::PaintOnly() {
  if (d_->ended) return;
  WaitHold hold;
  // Exposes, paints and the window manager's messages; the user's input stays queued by the window
  // system and no timer or socket notifier of the toolkit runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers |
                                  QEventLoop::ExcludeSocketNotifiers);
}

void QtBackend::PostedWork() {
  Impl* d = d_.get();
  QMetaObject::invokeMethod(
      d_->context.get(),
      [d] {
        if (d->rt != nullptr && !d->ended) d->rt->RunPosted();
      },
      Qt::QueuedConnection);
}

void QtBackend::IdleWork() { IdleRunner::Ask(d_->idle.get()); }

// ---- Environment ----------------------------------------------------------------------------

int32_t QtBackend::ScreenWidthPx() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().width() : 1024;
}

int32_t QtBackend::ScreenHeightPx() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().height() : 768;
}

int32_t QtBackend::LogicalDpi() {
  QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s != nullptr ? s->logicalDotsPerInchX() : 96.0;
  return dpi >= 24.0 && dpi <= 960.0 ? static_cast<int32_t>(std::lround(dpi)) : 96;
}

void QtBackend::FrameExtentPx(const Form& form, int32_t& extraW, int32_t& extraH) {
  extraW = 0, extraH = 0;
  if (QtFormPeer* p = d_->FormPeerOf(form)) {
    p->FrameExtent(extraW, extraH);
  } else if (form.BorderStyle() != 0 && form.Kind() != FormKind::MdiChild) {
    extraW = d_->decoW, extraH = d_->decoH;
  }
}

bool QtBackend::WindowRect(const Form& form, PixelRect& out) {
  QtFormPeer* p = d_->FormPeerOf(form);
  if (p == nullptr || !form.Loaded() || p->Outer() == nullptr) return false;
  QWidget* outer = p->Outer();
  QRect r;
  if (outer->isWindow()) {
    r = outer->frameGeometry();
  } else {
    r = QRect(outer->parentWidget() != nullptr ? outer->parentWidget()->mapToGlobal(outer->pos())
                                               : outer->pos(),
              outer->size());
  }
  out = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

bool QtBackend::ClientRect(const Form& form, PixelRect& out) {
  QtFormPeer* p = d_->FormPeerOf(form);
  if (p == nullptr || !form.Loaded() || p->Client() == nullptr) return false;
  // As the system call reports it: the client area's own coordinates.
  int32_t ew = 0, eh = 0;
  p->FrameExtent(ew, eh);
  PixelRect wr;
  if (!WindowRect(form, wr)) return false;
  out = {0, 0, std::max(0, wr.right - wr.left - ew), std::max(0, wr.bottom - wr.top - eh)};
  return true;
}

void QtBackend::TextExtentTwips(const std::string& fontName, double fontSize, bool bold, const std::string& text,
                                double& width, double& height) {
  // The caller passes the text as shown (access-key markers already removed); whole pixels.
  const QFontMetrics fm(FontFor(fontName, fontSize, bold));
  const QString shown = Q(text);
  QSize px = fm.size(0, shown);
  if (shown.isEmpty()) px = QSize(0, fm.height());
  const double tpp = d_->Tpp();
  width = px.width() * tpp;
  height = px.height() * tpp;
}

int32_t QtBackend::LocaleDecimalSeparator(std::string& out) {
  const QString sep = QLocale::system().decimalPoint();
  out = S(sep);
  if (out.empty()) return 0;
  return static_cast<int32_t>(out.size()) + 1;  // with the terminator, as the system call counts
}

std::string QtBackend::CurrentDirectory() { return S(QDir::currentPath()); }

bool QtBackend::AcquireInstanceLock() {
  if (!d_->lock) d_->lock = std::make_unique<InstanceLock>();
  return d_->lock->Held();
}

// ---- Peers --------------------------------------------------------------------------------------

std::unique_ptr<FormPeer> QtBackend::CreateFormPeer(Form& form) {
  return std::make_unique<QtFormPeer>(*d_, form);
}

std::unique_ptr<ControlPeer> QtBackend::CreatePeer(Control& control) {
  switch (control.Kind()) {
    case ControlKind::Menu:
    case ControlKind::Timer:
    case ControlKind::CommonDialog:
      return std::make_unique<QtPlainPeer>(*d_, control);
    default:
      return std::make_unique<QtControlPeer>(*d_, control);
  }
}

// ---- QtProgram ---------------------------------------------------------------------------------

struct QtProgram::App {
  App(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

QtProgram::QtProgram(int& argc, char** argv) : app_(std::make_unique<App>(argc, argv)) {
  QApplication::setApplicationName(QStringLiteral("Sonvela"));
  // Names the installed desktop entry, so a desktop (Wayland's included) shows its icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.sonvela.Sonvela"));
  backend_ = std::make_unique<QtBackend>();
}

QtProgram::~QtProgram() {
  backend_.reset();
  app_.reset();
}

}  // namespace sonvela::ui
