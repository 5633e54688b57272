// What the backend's sources share (qt_internal.h): conversions between the model's values and the
// toolkit's, the vector state cleared after a paint, the backend state's twips and form lookups,
// the routing of a key into the runtime, and the closers of nested loops.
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

}  // namespace sonvela::ui
