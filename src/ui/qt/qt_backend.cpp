#include "ui/qt/qt_backend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
namespace {
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }
}  // namespace

void ClearUpperVectorState() {
  static const bool hasUpper = __builtin_cpu_supports("avx");
  if (hasUpper) ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif

void PrepareQtEnvironment() {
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
  qputenv("QT_NO_GLIB", "1");
}

// ---- Conversions ---------------------------------------------------------------------------

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string S(const QString& s) { return s.toUtf8().toStdString(); }

void FillRegion(QPainter& p, const QRegion& region, const QColor& colour) {
  if (region.rectCount() <= 1) {
    if (!region.isEmpty()) p.fillRect(region.boundingRect(), colour);
    return;
  }
  p.save();
  for (const QRect& r : region) {
    p.setClipRect(r);
    p.fillRect(r, colour);
  }
  p.restore();
}

QColor ToQColor(uint32_t colour) {
  if ((colour & 0x80000000u) == 0) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
  }
  const QPalette pal = QApplication::palette();
  switch (colour & 0xFFu) {
    case 0x01: return QColor(58, 110, 165);                       // desktop
    case 0x02: case 0x0A: return pal.color(QPalette::Highlight);  // active caption / border
    case 0x04: return pal.color(QPalette::Window);                // menu
    case 0x05: return pal.color(QPalette::Base);                  // window background
    case 0x06: return pal.color(QPalette::Shadow);                // window frame
    case 0x07: return pal.color(QPalette::WindowText);            // menu text
    case 0x08: return pal.color(QPalette::Text);                  // window text
    case 0x09: return pal.color(QPalette::HighlightedText);       // caption text
    case 0x0C: return pal.color(QPalette::Dark);                  // application workspace
    case 0x0D: return pal.color(QPalette::Highlight);
    case 0x0E: return pal.color(QPalette::HighlightedText);
    case 0x0F: return pal.color(QPalette::Button);                // button face
    case 0x10: return pal.color(QPalette::Dark);                  // button shadow
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x14: return pal.color(QPalette::Light);                 // 3D highlight
    case 0x15: return pal.color(QPalette::Shadow);                // 3D dark shadow
    case 0x16: return pal.color(QPalette::Midlight);
    case 0x17: return pal.color(QPalette::ToolTipText);
    case 0x18: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
  }
}

QString ShownText(const std::string& caption) { return Q(ShownCaption(caption)); }

QCursor CursorFor(int16_t pointer, const Picture& icon, bool& useDefault) {
  useDefault = false;
  switch (pointer) {
    case kPointerArrow: return QCursor(Qt::ArrowCursor);
    case kPointerCross: return QCursor(Qt::CrossCursor);
    case 3: return QCursor(Qt::IBeamCursor);
    case 5: case 15: return QCursor(Qt::SizeAllCursor);
    case 6: return QCursor(Qt::SizeBDiagCursor);
    case 7: return QCursor(Qt::SizeVerCursor);
    case 8: return QCursor(Qt::SizeFDiagCursor);
    case 9: return QCursor(Qt::SizeHorCursor);
    case 10: return QCursor(Qt::UpArrowCursor);
    case kPointerHourglass: return QCursor(Qt::WaitCursor);
    case 12: return QCursor(Qt::ForbiddenCursor);
    case kPointerArrowHourglass: return QCursor(Qt::BusyCursor);
    case 14: return QCursor(Qt::WhatsThisCursor);
    case kPointerCustom: {
      if (icon.Empty() || !HasPicture(icon.key)) return QCursor(Qt::ArrowCursor);
      // Pictures carry no hot spot: the middle suits the program's knob and button pointers.
      const int w = icon.widthPx > 0 ? std::min(icon.widthPx, 128) : 32;
      const int h = icon.heightPx > 0 ? std::min(icon.heightPx, 128) : 32;
      QPixmap shape(w, h);
      shape.fill(Qt::transparent);
      {
        QPainter p(&shape);
        PaintPicture(p, QRectF(0, 0, w, h), icon.key);
      }
      return QCursor(shape, w / 2, h / 2);
    }
    default: useDefault = true; return QCursor(Qt::ArrowCursor);
  }
}

void ApplyCursor(QWidget* w, int16_t pointer, const Picture& icon) {
  if (w == nullptr) return;
  bool useDefault = false;
  const QCursor cursor = CursorFor(pointer, icon, useDefault);
  if (useDefault) {
    // Most controls never had a pointer of their own: nothing to take back, and no change event
    // for each of an editor's hundreds of controls as it is built.
    if (w->testAttribute(Qt::WA_SetCursor)) w->unsetCursor();
  } else {
    w->setCursor(cursor);
  }
}

QFont FontFor(const std::string& name, double pointSize, bool bold) {
  QFont f = QApplication::font();
  if (!name.empty() && QFontDatabase::hasFamily(Q(name))) f.setFamily(Q(name));
  if (std::isfinite(pointSize) && pointSize >= 1 && pointSize <= 200) f.setPointSizeF(pointSize);
  f.setBold(bold);
  return f;
}

int16_t ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
  }
}

int16_t ButtonsCode(Qt::MouseButtons b) {
  int16_t v = 0;
  if (b & Qt::LeftButton) v |= kLeftButton;
  if (b & Qt::RightButton) v |= kRightButton;
  if (b & Qt::MiddleButton) v |= kMiddleButton;
  return v;
}

int16_t ShiftCode(Qt::KeyboardModifiers m) {
  int16_t v = 0;
  if (m & Qt::ShiftModifier) v |= kShiftMask;
  if (m & Qt::ControlModifier) v |= kCtrlMask;
  if (m & Qt::AltModifier) v |= kAltMask;
  return v;
}

int16_t KeyCodeFor(const QKeyEvent& e) {
  const int k = e.key();
  if ((e.modifiers() & Qt::KeypadModifier) != 0) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<int16_t>(96 + (k - Qt::Key_0));
    switch (k) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Period: case Qt::Key_Comma: return 110;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  // A character key reports what the model gives the character it types (Qt names such keys by
  // their Latin-1 character, letters in upper case).
  if (k >= Qt::Key_Space && k <= 0xFF) return KeyCodeForChar(static_cast<int16_t>(k));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
  static const std::map<int, int16_t> table = {
      {Qt::Key_Backspace, kKeyBack}, {Qt::Key_Tab, kKeyTab}, {Qt::Key_Backtab, kKeyTab},
      {Qt::Key_Return, kKeyReturn}, {Qt::Key_Enter, kKeyReturn}, {Qt::Key_Shift, 16},
      {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20},
      {Qt::Key_Escape, kKeyEscape}, {Qt::Key_PageUp, kKeyPageUp},
      {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_End, kKeyEnd}, {Qt::Key_Home, kKeyHome},
      {Qt::Key_Left, kKeyLeft}, {Qt::Key_Up, kKeyUp}, {Qt::Key_Right, kKeyRight},
      {Qt::Key_Down, kKeyDown}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, kKeyDelete},
      {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
  };
  auto it = table.find(k);
  return it != table.end() ? it->second : 0;
}

// ---- Impl ------------------------------------------------------------------------------------

double QtBackend::Impl::Tpp() const { return rt != nullptr ? rt->TwipsPerPixelX() : 15.0; }

int QtBackend::Impl::Px(double twips) const {
  const double v = std::round(twips / Tpp());
  if (!std::isfinite(v)) return 0;
  // Bytes from a device or a file may put a control anywhere: keep the widget geometry sane.
  return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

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

QtFormPeer* QtBackend::Impl::FormPeerOf(const Form& f) const {
  return dynamic_cast<QtFormPeer*>(f.Peer());
}

QWidget* QtBackend::Impl::DialogParent(Form* owner) const {
  // A box shown during Load has an owner that is not visible yet: it then stands alone.
  auto usable = [](QtFormPeer* p) -> QWidget* {
    if (p == nullptr || p->Window() == nullptr) return nullptr;
    QWidget* w = p->Window()->window();
    return w != nullptr && w->isVisible() ? w : nullptr;
  };
  if (owner != nullptr) {
    if (QWidget* w = usable(FormPeerOf(*owner))) return w;
  }
  if (rt == nullptr) return nullptr;
  if (Form* m = rt->TopModal()) {
    if (QWidget* w = usable(FormPeerOf(*m))) return w;
  }
  if (Form* a = rt->ActiveForm()) {
    if (QWidget* w = usable(FormPeerOf(*a))) return w;
  }
  return nullptr;
}

void QtBackend::Impl::LearnDecoration(QWidget* window) {
  // The window manager may add its frame some time after the window was shown: keep learning.
  if (window == nullptr || !window->isWindow() || !window->isVisible()) return;
  const QRect fg = window->frameGeometry(), g = window->geometry();
  const int w = fg.width() - g.width(), h = fg.height() - g.height();
  if (w < 0 || h < 0 || w > 200 || h > 200) return;
  decoW = w, decoH = h;
}

bool QtBackend::Impl::DeliverKey(QWidget* to, QKeyEvent* e, bool press) {
  if (rt == nullptr || ended) return false;
  const int16_t shift = ShiftCode(e->modifiers());
  const int16_t code = KeyCodeFor(*e);
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  // A style that walks the menu bar with Alt on its own does so already.
  auto altWalksBar = [to] {
    return to->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, to) != 0;
  };
  if (!press) {
    if (e->isAutoRepeat()) return true;  // a held key: only the real release counts
    const bool toBar = e->key() == Qt::Key_Alt && altAlone && (mods & ~Qt::AltModifier) == Qt::NoModifier;
    altAlone = false;
    rt->UserKeyReleased(code, shift);
    if (toBar && !altWalksBar() && QApplication::activePopupWidget() == nullptr) OpenMenuBar(to);
    return true;
  }
  struct KeyScope {
    int32_t& depth;
    explicit KeyScope(int32_t& d) : depth(++d) {}
    ~KeyScope() { --depth; }
  } keyScope(keyDepth);
  if (e->key() == Qt::Key_Alt) {
    if (!e->isAutoRepeat()) altAlone = (mods & ~Qt::AltModifier) == Qt::NoModifier;
  } else {
    altAlone = false;
  }
  // F10 reaches the menu bar; Shift+F10 and the Menu key ask for the context menu of what has the
  // focus, as a right click does.
  if (e->key() == Qt::Key_F10 && mods == Qt::NoModifier && OpenMenuBar(to)) return true;
  if ((e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) || (e->key() == Qt::Key_Menu && mods == Qt::NoModifier)) {
    QContextMenuEvent ask(QContextMenuEvent::Keyboard, to->rect().center(), to->mapToGlobal(to->rect().center()),
                          e->modifiers());
    ask.ignore();
    QApplication::sendEvent(to, &ask);
    if (ask.isAccepted()) return true;
  }
  // Clipboard shortcuts of a focused text box are edits, not typed keys.
  Control* focused = rt->FocusedControl();
  if (focused != nullptr && focused->Kind() == ControlKind::TextBox) {
    auto& box = static_cast<TextBox&>(*focused);
    QClipboard* clip = QApplication::clipboard();
    if (e->matches(QKeySequence::Copy)) {
      if (clip != nullptr && box.SelLength() > 0) clip->setText(Q(box.SelText()));
      return true;
    }
    if (e->matches(QKeySequence::Cut)) {
      const std::string cut = rt->UserCut(box);
      if (clip != nullptr && !cut.empty()) clip->setText(Q(cut));
      return true;
    }
    if (e->matches(QKeySequence::Paste)) {
      if (clip != nullptr) rt->UserPaste(box, S(clip->text()));
      return true;
    }
    if (e->matches(QKeySequence::SelectAll)) {
      rt->UserSelectAll(box);
      return true;
    }
  }
  // The typed characters: only Latin-1 keys exist; Delete types nothing; control characters only
  // those of their own keys, or with Ctrl held.
  std::vector<int16_t> typed;
  for (QChar ch : e->text()) {
    const char16_t u = ch.unicode();
    if (u == 0x7F || u >= 0x100) continue;
    if (u < 0x20 && u != 8 && u != 9 && u != 10 && u != 13 && u != 27 &&
        (e->modifiers() & Qt::ControlModifier) == 0) {
      continue;
    }
    typed.push_back(static_cast<int16_t>(u));
  }
  rt->UserKeyPressed(code, shift, typed.empty() ? 0 : typed.front(), e->isAutoRepeat());
  // An input method may type more than one character with one key: the rest as bare characters.
  for (size_t i = 1; i < typed.size(); ++i) rt->UserKeyPressed(0, shift, typed[i]);
  return true;
}

LoopCloser::LoopCloser(QtBackend::Impl& d, std::function<void()> close) : d_(d) {
  index_ = d_.closers.size();
  d_.closers.push_back(std::move(close));
}

LoopCloser::~LoopCloser() {
  if (index_ < d_.closers.size()) d_.closers[index_] = nullptr;
  while (!d_.closers.empty() && !d_.closers.back()) d_.closers.pop_back();
}

namespace {

// Takes the idle work's turns. A turn is posted below the paints' priority, and a turn posted while
// the toolkit sends its posted events waits for the next pass of the event loop, after the window
// system's events (the user's input) of this one: one piece of idle work per pass, each behind the
// paints and the input pending when it was asked for.
class IdleTurns final : public QObject {
 public:
  explicit IdleTurns(QtBackend::Impl& d) : d_(d) {}
  static QEvent::Type Turn() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  static constexpr int kPriority = Qt::LowEventPriority - 1;

  bool event(QEvent* e) override {
    if (e->type() != Turn()) return QObject::event(e);
    if (d_.rt != nullptr && !d_.ended) d_.rt->RunIdle();
    return true;
  }

 private:
  QtBackend::Impl& d_;
};

}  // namespace

// ---- QtBackend ---------------------------------------------------------------------------------

QtBackend::QtBackend() : d_(std::make_unique<Impl>()) {
  d_->self = this;
  d_->context = std::make_unique<QObject>();
  d_->idle = std::make_unique<IdleTurns>(*d_);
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
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  pool->start([] {});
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
  QMetaObject::invokeMethod(
      d_->context.get(),
      [] {
        QWindow scratch;
        scratch.create();
        scratch.setCursor(Qt::BusyCursor);
      },
      Qt::QueuedConnection);
  // The selected row of every list and grid: the style's light blue leaves white text at under 3:1
  // as its thin strokes render; this blue keeps it well above 4.5:1, focused window or not.
  QPalette pal = QApplication::palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Highlight, QColor(24, 80, 130));
    pal.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  QApplication::setPalette(pal);
  InstallAccessibility();
}

QtBackend::~QtBackend() {
  d_->timer->stop();
  d_->ended = true;
  for (auto& box : d_->errorBoxes) delete box.data();
  for (auto& w : d_->leaving) delete w.data();
}

void QtBackend::Attach(Runtime& rt) { d_->rt = &rt; }

void QtBackend::Run() {
  if (d_->ended || (d_->rt != nullptr && d_->rt->Ended())) return;
  QEventLoop loop;
  d_->mainLoop = &loop;
  loop.exec();
  d_->mainLoop = nullptr;
}

bool QtBackend::ProgramHasEnded() const { return d_->ended; }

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

void QtBackend::IdleWork() {
  QCoreApplication::postEvent(d_->idle.get(), new QEvent(IdleTurns::Turn()), IdleTurns::kPriority);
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

// ---- Nested loops ------------------------------------------------------------------------------

namespace {

// A modal window gives the activation back to the window that had it when it opened. A window
// manager mostly does so itself; where it does not (or there is none) no window of the program was
// active any more: the keys still came, but a screen reader, which follows the active window,
// heard nothing of the focus behind the closed box.
class ActivationBack {
 public:
  // `self`: the modal window, when it is already shown.
  explicit ActivationBack(const QWidget* self = nullptr) : before_(ActiveOrHandedBack(self)) {}
  ActivationBack(const ActivationBack&) = delete;
  ActivationBack& operator=(const ActivationBack&) = delete;
  ~ActivationBack() {
    const QWidget* now = QApplication::activeWindow();
    // Another window the program put in front meanwhile keeps it.
    if (before_ && before_->isVisible() && (now == nullptr || !now->isVisible())) {
      before_->activateWindow();
      // Only until the event loop turns: by then the window system has told of the activation.
      HandedBack() = before_;
      QTimer::singleShot(0, QCoreApplication::instance(), [] { HandedBack() = nullptr; });
    }
  }

 private:
  // The window system tells of an activation only later: a modal window opened in the same handler
  // as the one that just closed (the project dialog after the file dialog) finds no active window
  // yet, and takes the one the closed window handed the activation back to.
  static QPointer<QWidget>& HandedBack() {
    static QPointer<QWidget> handed;
    return handed;
  }
  // The window active now; only while none is, the one a modal window closed in this same turn of
  // the event loop handed the activation back to (never `self`).
  static QWidget* ActiveOrHandedBack(const QWidget* self) {
    QWidget* now = QApplication::activeWindow();
    if (now != nullptr && now->isVisible()) return now;
    QWidget* handed = HandedBack();
    return handed != nullptr && handed != self && handed->isVisible() ? handed : nullptr;
  }

  QPointer<QWidget> before_;
};

}  // namespace

void QtBackend::RunModal(Form& form) {
  QtFormPeer* peer = d_->FormPeerOf(form);
  if (peer == nullptr || d_->ended || !form.Loaded() || !form.Visible()) return;
  ActivationBack back(WindowOf(form));
  QEventLoop loop;
  peer->SetModalLoop(&loop);
  LoopCloser closer(*d_, [&loop] { loop.quit(); });
  // The form may have been unloaded already while it was being shown.
  if (form.Loaded() && form.Visible() && !d_->ended) loop.exec();
  if (QtFormPeer* p = d_->FormPeerOf(form)) p->SetModalLoop(nullptr);
}

MsgResult QtBackend::ShowMessageBox(const MessageBoxRequest& request) {
  const MsgResult first = request.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::OK;
  if (d_->ended) return first;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (request.icon) {
    case MsgIcon::Critical: icon = QMessageBox::Critical; break;
    case MsgIcon::Exclamation: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::None: break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (request.buttons) {
    case MsgButtons::OK: break;
    case MsgButtons::OKCancel:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MsgButtons::YesNo:
      buttons = QMessageBox::Yes | QMessageBox::No;
      escape = QMessageBox::No;
      break;
  }
  QPointer<QMessageBox> box =
      new QMessageBox(icon, Q(request.title), Q(request.text), buttons, d_->DialogParent(request.owner));
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setDefaultButton(request.buttons == MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
  box->setEscapeButton(escape);
  box->setTextFormat(Qt::PlainText);
  if (request.title.empty()) box->setWindowTitle(QStringLiteral("Sonvela"));
  ActivationBack back;
  int answer;
  {
    LoopCloser closer(*d_, [box, escape] {
      if (box) box->done(escape);
    });
    answer = box->exec();
  }
  delete box.data();
  switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Ok: return MsgResult::OK;
    default:
      // Closed by the window's close box: the escape answer.
      return request.buttons == MsgButtons::OK ? MsgResult::OK
             : request.buttons == MsgButtons::YesNo ? MsgResult::No
                                                    : MsgResult::Cancel;
  }
}

namespace {

// "Preset (*.860)|*.860|All|*.a;*.b" -> "Preset (*.860) (*.860)", "All (*.a *.b)". The toolkit reads
// the patterns from the last parentheses; the dialog hides them (HideNameFilterDetails), so each
// filter shows its description as written, with a pattern of its own only where it names one
// ("file project (*.Pj8)" once, not again as "(*.pj8)").
QStringList NameFilters(const std::string& filter) {
  QStringList parts = Q(filter).split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.trimmed());
  }
  return out;
}

// The extension of a filter's first pattern ("Preset (*.860 *.86x)" -> "860"); none for a pattern
// that names no single extension ("*.*", "*").
QString FilterSuffix(const QString& nameFilter) {
  const qsizetype open = nameFilter.lastIndexOf(u'('), close = nameFilter.lastIndexOf(u')');
  if (open < 0 || close < open) return {};
  const QStringList patterns = nameFilter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
  if (patterns.isEmpty()) return {};
  const QString& first = patterns.front();
  if (!first.startsWith(QStringLiteral("*."))) return {};
  const QString suffix = first.mid(2);
  if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') || suffix.contains(u'[')) return {};
  return suffix;
}

// The style shows a list's focus only on its current item: the file dialog's places list before one
// is chosen and the files of an empty folder showed none. A list of the dialog is given a ring two
// pixels wide along its edge, in the text colour, seen while it has the focus, as the program's
// controls frame theirs. It lies over the list's frame and the outer pixel of what it shows, so the
// list keeps its size (a wider frame would cut the places' names); a style sheet on the dialog cost
// a fifth of a preset's wait in restyling every widget of it.
class ListFocusRing : public QWidget {
 public:
  explicit ListFocusRing(QAbstractItemView* list) : QWidget(list), list_(list) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    list->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Resize:
      case QEvent::Show: Follow(); break;
      default: break;
    }
    return false;
  }
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::WindowText));
  }

 private:
  void Follow() {
    if (!list_->hasFocus()) {
      hide();
      return;
    }
    setGeometry(list_->rect());
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(2, 2, -2, -2))));
    raise();
    show();
  }

  QAbstractItemView* list_;
};

}  // namespace

FileDialogResult QtBackend::ShowFileDialog(const FileDialogRequest& request) {
  FileDialogResult result;
  if (d_->ended) return result;
  QPointer<QFileDialog> dlg = new QFileDialog(d_->DialogParent(request.owner));
  dlg->setOption(QFileDialog::DontUseNativeDialog, true);
  for (QAbstractItemView* list : dlg->findChildren<QAbstractItemView*>()) new ListFocusRing(list);
  dlg->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  constexpr int32_t kOverwritePrompt = 0x2;
  if (request.save && (request.flags & kOverwritePrompt) == 0) {
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
  }
  if (!request.title.empty()) {
    dlg->setWindowTitle(Q(request.title));
  } else {
    dlg->setWindowTitle(request.save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  }
  const QStringList filters = NameFilters(request.filter);
  dlg->setOption(QFileDialog::HideNameFilterDetails, true);
  if (!filters.isEmpty()) {
    dlg->setNameFilters(filters);
    // FilterIndex counts from 1; 0 means the first filter.
    const int idx = std::clamp<int>(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
    dlg->selectNameFilter(filters[idx]);
    if (request.save) {
      // A name typed without an extension gets the chosen filter's; one typed with it keeps it.
      dlg->setDefaultSuffix(FilterSuffix(filters[idx]));
      QObject::connect(dlg, &QFileDialog::filterSelected, dlg,
                       [dlg](const QString& f) { dlg->setDefaultSuffix(FilterSuffix(f)); });
    }
  }
  QString dir = Q(request.initDir);
  QFileInfo name(Q(request.fileName));
  if (!request.fileName.empty() && name.isAbsolute()) {
    dlg->setDirectory(name.absolutePath());
    dlg->selectFile(name.fileName());
  } else {
    if (!dir.isEmpty()) dlg->setDirectory(dir);
    if (!request.fileName.empty()) dlg->selectFile(name.fileName());
  }
  ActivationBack back;
  int answer;
  {
    LoopCloser closer(*d_, [dlg] {
      if (dlg) dlg->reject();
    });
    answer = dlg->exec();
  }
  if (dlg && answer == QDialog::Accepted && !dlg->selectedFiles().isEmpty()) {
    result.ok = true;
    result.path = S(QDir::toNativeSeparators(dlg->selectedFiles().front()));
    const qsizetype fi = filters.indexOf(dlg->selectedNameFilter());
    result.filterIndex = static_cast<int16_t>(fi >= 0 ? fi + 1 : std::max<int16_t>(request.filterIndex, 1));
  }
  // Deleting the dialog waits for its directory reader to stop, which can take a while: the name
  // goes back at once, and the hidden dialog is deleted once the loop is idle again.
  if (dlg) {
    dlg->hide();
    dlg->deleteLater();
    std::erase_if(d_->leaving, [](const QPointer<QWidget>& w) { return w.isNull(); });
    d_->leaving.emplace_back(dlg.data());
  }
  return result;
}

Menu* QtBackend::ShowPopupMenu(Form& owner, Menu& menu, double x, double y) {
  if (d_->ended) return nullptr;
  // The menu may belong to another form than the one it pops up over (a main window's menu shown
  // by an editor): its items are looked for in the form that holds them.
  const Form& holder = menu.Owner();
  QtFormPeer* peer = d_->FormPeerOf(owner);
  QPoint at = QCursor::pos();
  if (peer != nullptr && peer->Client() != nullptr && !std::isnan(x) && !std::isnan(y)) {
    at = peer->Client()->mapToGlobal(QPoint(d_->Px(x), d_->Px(y)));
  }
  QPointer<QMenu> qm = new QMenu(peer != nullptr ? peer->Client() : nullptr);
  std::map<QAction*, Menu*> map;
  FillMenu(*qm, menu, [&map](QAction* a, Menu* item) { map[a] = item; });
  QAction* chosen = nullptr;
  if (!qm->isEmpty()) {
    LoopCloser closer(*d_, [qm] {
      if (qm) qm->close();
    });
    // Opened by a key, the menu starts on its ticked item (else its first): a screen reader reads
    // the menu and where its keys start as it opens, not only once an arrow moved. A menu the mouse
    // opened shows no item lit until the pointer is on one.
    if (d_->keyDepth > 0) {
      QAction* current = nullptr;
      for (QAction* a : qm->actions()) {
        if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
        if (current == nullptr || a->isChecked()) current = a;
        if (a->isChecked()) break;
      }
      if (current != nullptr) {
        QTimer::singleShot(0, qm, [qm, current] {
          if (!qm || !qm->isVisible() || qm->activeAction() != nullptr) return;
          qm->setActiveAction(current);
          // The toolkit tells the bridge of the item it made current; the listener hears it too.
          QAccessibleEvent focus(qm.data(), QAccessible::Focus);
          focus.setChild(static_cast<int>(qm->actions().indexOf(current)));
          TellListener(focus);
        });
      }
    }
    chosen = qm->exec(at);
  }
  Menu* item = nullptr;
  if (auto it = map.find(chosen); chosen != nullptr && it != map.end()) item = it->second;
  delete qm.data();
  // The item may have gone while the menu was open (a handler unloaded its form).
  return item != nullptr && MenuAlive(holder, item) ? item : nullptr;
}

void QtBackend::HandlerFailed(const HandlerError& error) {
  // Once per event of a control: a timer that fails on every tick must not bury the user in boxes.
  if (d_->ended || !d_->errorsShown.emplace(error.event, error.control).second) return;
  QString where;
  if (!error.event.empty() && !error.control.empty()) {
    where = QStringLiteral(" in the %1 event of %2").arg(Q(error.event), Q(error.control));
  } else if (!error.event.empty()) {
    where = QStringLiteral(" in the %1 event").arg(Q(error.event));
  } else if (!error.control.empty()) {
    where = QStringLiteral(" in %1").arg(Q(error.control));
  }
  const QString text = QStringLiteral("An error occurred%1:\n\n%2").arg(where, Q(error.message));
  // Shown from the event loop, never inside the failing handler, and without blocking it.
  Impl* d = d_.get();
  QMetaObject::invokeMethod(
      d_->context.get(),
      [d, text] {
        if (d->ended) return;
        // Without a parent: it stays when the failing control's window goes.
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Sonvela"), text, QMessageBox::Ok);
        box->setTextFormat(Qt::PlainText);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose, true);
        std::erase_if(d->errorBoxes, [](const QPointer<QWidget>& b) { return b.isNull(); });
        d->errorBoxes.emplace_back(box);
        box->show();
      },
      Qt::QueuedConnection);
}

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

QWidget* QtBackend::WidgetOf(const Control& control) {
  auto* p = dynamic_cast<QtControlPeer*>(control.Peer());
  return p != nullptr ? p->Widget() : nullptr;
}

QWidget* QtBackend::WindowOf(const Form& form) {
  auto* p = dynamic_cast<QtFormPeer*>(form.Peer());
  return p != nullptr ? p->Outer() : nullptr;
}

QWidget* QtBackend::ClientOf(const Form& form) {
  auto* p = dynamic_cast<QtFormPeer*>(form.Peer());
  return p != nullptr ? p->Client() : nullptr;
}

// ---- QtProgram ---------------------------------------------------------------------------------

struct QtProgram::App {
  App(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

QtProgram::QtProgram(int& argc, char** argv) : app_(std::make_unique<App>(argc, argv)) {
  QApplication::setApplicationName(QStringLiteral("Sonvela"));
  backend_ = std::make_unique<QtBackend>();
}

QtProgram::~QtProgram() {
  backend_.reset();
  app_.reset();
}

}  // namespace sonvela::ui
