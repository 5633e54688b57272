// What assistive technology reads of the program's windows and controls: the interfaces of the
// windows, client areas, controls, text boxes, grids and their items, and where on the screen each
// is told to be. What the controls tell of their changes is in qt_announce.cpp.
#include "ui/qt/qt_accessible.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/accessible_name.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_bus_states.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

// Where assistive technology is told things are: in the screen's own pixels. A scale factor set for
// the toolkit (QT_SCALE_FACTOR, the desktop's) draws each of the layout's pixels as that many of
// the screen's, and the bridge passes a position on as it is given; told in the layout's pixels, a
// magnifier followed a place a quarter off at 1.25. The screen's corner stands where it does in
// both.
double ScaleOf(const QWidget* w) {
  const QWindow* window = w->window()->windowHandle();
  return window != nullptr ? window->devicePixelRatio() : 1.0;
}

QPoint ScreenOrigin(const QWidget* w) {
  const QScreen* screen = w->screen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint();
}

// A global rectangle of the layout's pixels on `w`'s screen, in the screen's pixels: each edge
// scaled, so that rectangles side by side stay side by side.
QRect ToldRect(const QWidget* w, const QRect& r) {
  const double f = ScaleOf(w);
  if (f == 1.0 || r.isEmpty()) return r;
  const QPoint o = ScreenOrigin(w);
  const auto edge = [f](int v, int origin) { return origin + static_cast<int>(std::lround((v - origin) * f)); };
  const int left = edge(r.left(), o.x()), top = edge(r.top(), o.y());
  const int right = edge(r.left() + r.width(), o.x()), bottom = edge(r.top() + r.height(), o.y());
  return QRect(left, top, right - left, bottom - top);
}

// A told point (the screen's pixels) as a global point of the layout's pixels.
QPoint FromTold(const QWidget* w, const QPoint& p) {
  const double f = ScaleOf(w);
  if (f == 1.0) return p;
  const QPoint o = ScreenOrigin(w);
  return {o.x() + static_cast<int>(std::floor((p.x() - o.x()) / f)),
          o.y() + static_cast<int>(std::floor((p.y() - o.y()) / f))};
}

// Where the widget `w` is drawn, as told.
QRect ToldRectOf(const QWidget* w) { return ToldRect(w, QRect(w->mapToGlobal(QPoint(0, 0)), w->size())); }

// A window of the program: a dialog's (a window the toolkit shows as a dialog) is read as one, so
// that a screen reader reads its texts when it opens.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
  QAccessible::Role role() const override {
    return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
  }
  QRect rect() const override { return isValid() ? ToldRectOf(widget()) : QRect(); }
};

// The widget of the face `c` stands for (a keyboard slider's thumb), or null.
QWidget* FaceWidget(const Control& c) { return c.Face() != nullptr ? QtBackend::WidgetOf(*c.Face()) : nullptr; }

// What assistive technology finds inside `w`: what the toolkit lists but a decorative caption. A
// control that stands for a face lies beside its face (a band's fader in the band's column), so a
// screen reader names the face's groups, not those of the place the hidden control is kept.
QList<QWidget*> Reachable(const QWidget* w) {
  QList<QWidget*> out;
  const Form* form = nullptr;
  for (QObject* o : w->children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child == nullptr || child->isWindow()) continue;
    if (const auto* cw = dynamic_cast<const ControlWidget*>(child); cw != nullptr && cw->Attached()) {
      const Control& c = cw->Ctl();
      form = &c.Owner();
      if (c.Kind() == ControlKind::Label && static_cast<const Label&>(c).Decorative()) continue;
      if (const QWidget* face = FaceWidget(c); face != nullptr && face->parentWidget() != w) continue;
    }
    out.append(child);
  }
  if (form == nullptr) return out;
  for (const Control* c : form->Controls()) {
    const QWidget* face = FaceWidget(*c);
    QWidget* stand = face != nullptr ? QtBackend::WidgetOf(*c) : nullptr;
    if (stand != nullptr && face->parentWidget() == w && stand->parentWidget() != w) out.append(stand);
  }
  return out;
}

// A form's client area: what the toolkit lists in it but a decorative caption.
class ClientAccessible : public QAccessibleWidget {
 public:
  explicit ClientAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
  QRect rect() const override { return isValid() ? ToldRectOf(widget()) : QRect(); }
  int childCount() const override { return static_cast<int>(Reachable(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Reachable(widget());
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    auto* w = child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
    return w != nullptr ? static_cast<int>(Reachable(widget()).indexOf(w)) : -1;
  }
};

QAccessibleInterface* ControlAccessibleFactory(const QString&, QObject* object) {
  if (auto* w = dynamic_cast<ControlWidget*>(object)) return w->Attached() ? w->CreateAccessible() : nullptr;
  if (auto* window = dynamic_cast<FormWindow*>(object)) return new WindowAccessible(window);
  if (auto* client = dynamic_cast<FormClient*>(object)) return new ClientAccessible(client);
  return nullptr;
}

// True when nothing of `w` can be seen: it is hidden, lies outside what its containers show (the
// holder areas beyond a window's edge), or an opaque sibling in front covers it (the pages of an
// editor lie on top of each other, the one in front is on view).
bool OutOfSight(const QWidget* w) {
  if (!w->isVisible()) return true;
  QRect area = w->geometry();  // in the parent's coordinates
  for (const QWidget* cur = w; !cur->isWindow() && cur->parentWidget() != nullptr; cur = cur->parentWidget()) {
    const QWidget* parent = cur->parentWidget();
    area &= parent->rect();
    if (area.isEmpty()) return true;
    const QObjectList& siblings = parent->children();  // back to front
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(cur)) + 1; i > 0 && i < siblings.size(); ++i) {
      const auto* front = qobject_cast<const QWidget*>(siblings[i]);
      if (front != nullptr && !front->isWindow() && front->isVisible() &&
          front->testAttribute(Qt::WA_OpaquePaintEvent) && front->geometry().contains(area)) {
        return true;
      }
    }
    area.translate(parent->pos());
  }
  return false;
}

// The widget a person sees for `w`: a control that stands for another (a keyboard slider kept out
// of sight for its fader's thumb) is where, and as much in sight as, that one.
const QWidget* Seen(const ControlWidget* w) {
  const QWidget* shown = FaceWidget(w->Ctl());
  return shown != nullptr ? shown : w;
}

// Whether the window `w` lies in is the one in front. A control keeps its form's focus while
// another window is in front (a message box, a dialog, another editor), but only one object may
// then read as focused: the focus of the window in front.
bool InFront(const QWidget* w) {
  if (!w->isActiveWindow()) return false;
  for (const QWidget* p = w->parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget()) {
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(p)) {
      return sub->mdiArea() == nullptr || sub->mdiArea()->activeSubWindow() == sub;
    }
  }
  return true;
}

// Offsets of the shown text (UTF-16) and of the model's text (bytes).
int ShownOffset(const std::string& text, int32_t bytes) {
  const auto n = static_cast<size_t>(std::clamp<int32_t>(bytes, 0, static_cast<int32_t>(text.size())));
  return static_cast<int>(Q(text.substr(0, n)).size());
}

int32_t ByteOffset(const std::string& text, int shown) {
  return static_cast<int32_t>(S(Q(text).left(std::max(0, shown))).size());
}

// Where a piece of `type` may start: between t[i - 1] and t[i] (0 < i < t.size()). The boxes' texts
// are short, so the pieces are found by stepping over the characters; every walk moves one way
// and stops at an end of the text.
bool PieceStartsAt(const QString& t, qsizetype i, QAccessible::TextBoundaryType type) {
  const QChar before = t[i - 1], at = t[i];
  switch (type) {
    case QAccessible::CharBoundary: return !(before.isHighSurrogate() && at.isLowSurrogate());
    // A word runs to the next blank (a number with its sign and points is one word); the blanks
    // between words are a piece of their own.
    case QAccessible::WordBoundary: return before.isSpace() != at.isSpace();
    case QAccessible::SentenceBoundary: {
      if (before == u'\n') return true;
      if (!before.isSpace() || at.isSpace()) return false;
      qsizetype j = i - 1;
      while (j > 0 && t[j].isSpace() && t[j] != u'\n') --j;
      return t[j] == u'.' || t[j] == u'!' || t[j] == u'?';
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return before == u'\n';
    default: return false;  // NoBoundary: the text is one piece
  }
}

// The piece [start, end) of `type` that holds t[offset] (0 <= offset < t.size()).
std::pair<int, int> PieceAround(const QString& t, int offset, QAccessible::TextBoundaryType type) {
  int start = offset, end = offset + 1;
  while (start > 0 && !PieceStartsAt(t, start, type)) --start;
  while (end < t.size() && !PieceStartsAt(t, end, type)) ++end;
  return {start, end};
}

// A drop-down: its choice is also its text. A screen reader reads a drop-down's value from its text
// (the bridge carries no selection of its items); read only, as the box shows it.
class ComboAccessible : public ControlAccessible, public QAccessibleTextInterface {
 public:
  using ControlAccessible::ControlAccessible;
  using ControlAccessible::text;
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return ControlAccessible::interface_cast(t);
  }
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString shown = Shown();
    const auto start = std::clamp<qsizetype>(startOffset, 0, shown.size());
    const auto end = endOffset < 0 ? shown.size() : std::clamp<qsizetype>(endOffset, start, shown.size());
    return shown.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    return {};
  }

 private:
  QString Shown() const { return isValid() ? W()->AccessibleValue() : QString(); }
};

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(&ControlAccessibleFactory); }

// ---- What the widgets say by default -------------------------------------------------------------

QString ControlWidget::AccessibleName() const { return Q(SpokenName(Ctl())); }

QString ControlWidget::AccessibleDescription() const { return Q(Ctl().ToolTipText()); }

bool ControlWidget::ItemPressable(int, int) const { return true; }

QAccessibleInterface* ControlWidget::CreateAccessible() { return new ControlAccessible(this); }

QAccessibleInterface* ControlWidget::Item(int row, int col) {
  if (!items_) items_ = std::make_unique<AccessibleItems>();
  return items_->At(this, row, col);
}

QAccessible::Role StaticWidget::ButtonRole() const {
  switch (static_cast<const StaticControl&>(Ctl()).PressKind()) {
    case StaticControl::Press::Toggle: return QAccessible::CheckBox;
    case StaticControl::Press::PageTab: return QAccessible::PageTab;
    case StaticControl::Press::Push: break;
  }
  return QAccessible::Button;
}

QAccessible::Role ImageWidget::AccessibleRole() const {
  return ActsAsButton() ? ButtonRole() : QAccessible::Graphic;
}

void StaticWidget::AddAccessibleState(QAccessible::State& state) const {
  if (!ActsAsButton()) return;
  const auto& c = static_cast<const StaticControl&>(Ctl());
  state.defaultButton = c.Default();
  if (c.PressKind() == StaticControl::Press::Toggle) {
    state.checkable = true;
    state.checked = c.Checked();
  } else if (c.PressKind() == StaticControl::Press::PageTab) {
    state.selectable = true;
    state.selected = c.Checked();
  }
}

QStringList StaticWidget::AccessibleActions() const {
  if (!ActsAsButton()) return {};
  return {static_cast<const StaticControl&>(Ctl()).PressKind() == StaticControl::Press::Toggle
              ? QAccessibleActionInterface::toggleAction()
              : QAccessibleActionInterface::pressAction()};
}

void StaticWidget::DoAccessibleAction(const QString& action) {
  if (AccessibleActions().contains(action)) Rt().UserClick(Ctl());
}

QAccessibleInterface* ComboWidget::CreateAccessible() { return new ComboAccessible(this); }

QAccessibleInterface* TextWidget::CreateAccessible() { return new TextAccessible(this); }

// The selection as shown, in characters: its start and the caret, which ends it.
std::pair<int, int> TextWidget::ShownSelection() const {
  const auto& box = static_cast<const TextBox&>(Ctl());
  return {ShownOffset(box.Text(), box.SelStart()), ShownOffset(box.Text(), box.SelStart() + box.SelLength())};
}

QAccessibleInterface* GridWidget::CreateAccessible() { return new TableAccessible(this); }

// ---- ControlAccessible ---------------------------------------------------------------------------

ControlAccessible::ControlAccessible(ControlWidget* w) : QAccessibleWidget(w, w->AccessibleRole()) {}

bool ControlAccessible::isValid() const { return QAccessibleWidget::isValid() && W()->Attached(); }

QString ControlAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  switch (t) {
    case QAccessible::Name: {
      QString name = W()->AccessibleName();
      W()->NoteNameRead(name);
      return name;
    }
    case QAccessible::Value: return W()->AccessibleValue();
    case QAccessible::Description: return W()->AccessibleDescription();
    default: return QAccessibleWidget::text(t);
  }
}

QAccessible::Role ControlAccessible::role() const {
  return isValid() ? W()->AccessibleRole() : QAccessibleWidget::role();
}

QAccessible::State ControlAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  if (!isValid()) return s;
  const Control& c = W()->Ctl();
  s.disabled = !c.EffectivelyEnabled() || !c.Owner().Enabled();
  s.focusable = c.Focusable();
  s.focused = c.HasFocus() && InFront(W());
  const QWidget* seen = Seen(W());
  // A face in sight shows its hidden stand-in.
  if (seen != W()) s.invisible = false;
  if (OutOfSight(seen)) s.invisible = true;
  W()->AddAccessibleState(s);
  return s;
}

QAccessibleInterface* ControlAccessible::parent() const {
  const QWidget* face = isValid() ? FaceWidget(W()->Ctl()) : nullptr;
  if (face == nullptr || face->parentWidget() == nullptr) return QAccessibleWidget::parent();
  return QAccessible::queryAccessibleInterface(face->parentWidget());
}

QRect ControlAccessible::rect() const {
  if (!isValid()) return QAccessibleWidget::rect();
  return ToldRectOf(Seen(W()));
}

int ControlAccessible::childCount() const {
  if (!isValid()) return QAccessibleWidget::childCount();
  if (!W()->HasItems()) return static_cast<int>(Reachable(W()).size());
  return W()->ItemRows() * W()->ItemColumns();
}

QAccessibleInterface* ControlAccessible::child(int index) const {
  if (!isValid()) return QAccessibleWidget::child(index);
  if (!W()->HasItems()) {
    const QList<QWidget*> children = Reachable(W());
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
  }
  const int cols = std::max(1, W()->ItemColumns());
  if (index < 0 || index >= childCount()) return nullptr;
  return W()->Item(index / cols, index % cols);
}

int ControlAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!isValid()) return QAccessibleWidget::indexOfChild(child);
  if (!W()->HasItems()) {
    auto* w = child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
    return w != nullptr ? static_cast<int>(Reachable(W()).indexOf(w)) : -1;
  }
  const auto* item = dynamic_cast<const ItemAccessible*>(child);
  if (item == nullptr || item->parent() != this) return -1;
  return item->rowIndex() * W()->ItemColumns() + item->columnIndex();
}

QAccessibleInterface* ControlAccessible::childAt(int x, int y) const {
  if (!isValid() || !W()->HasItems()) return QAccessibleWidget::childAt(x, y);
  const QPoint at = W()->mapFromGlobal(FromTold(W(), QPoint(x, y)));
  for (int row = 0; row < W()->ItemRows(); ++row) {
    for (int col = 0; col < W()->ItemColumns(); ++col) {
      if (W()->ItemRect(row, col).contains(at)) return W()->Item(row, col);
    }
  }
  return nullptr;
}

QAccessibleInterface* ControlAccessible::focusChild() const {
  if (!isValid() || !W()->HasItems()) return QAccessibleWidget::focusChild();
  int row = 0, col = 0;
  if (!W()->Ctl().HasFocus() || !W()->CurrentItem(row, col)) return nullptr;
  return W()->Item(row, col);
}

void* ControlAccessible::interface_cast(QAccessible::InterfaceType t) {
  ControlWidget::Range range;
  if (t == QAccessible::ValueInterface) {
    return isValid() && W()->AccessibleRange(range) ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
  }
  return QAccessibleWidget::interface_cast(t);
}

QStringList ControlAccessible::actionNames() const {
  if (!isValid()) return {};
  QStringList names = W()->AccessibleActions();
  if (W()->Ctl().Focusable()) names << setFocusAction();
  return names;
}

void ControlAccessible::doAction(const QString& action) {
  AsUser([&action](ControlWidget& w) {
    if (action == setFocusAction()) {
      w.Rt().UserFocus(w.Ctl());
    } else {
      w.DoAccessibleAction(action);
    }
  });
}

void ControlAccessible::AsUser(const std::function<void(ControlWidget&)>& input) const {
  if (!isValid() || W()->D().rt == nullptr || W()->D().ended) return;
  InputScope scope(W()->D());
  input(*W());
}

ControlWidget::Range ControlAccessible::CurrentRange() const {
  ControlWidget::Range r;
  if (isValid()) W()->AccessibleRange(r);
  return r;
}

QVariant ControlAccessible::currentValue() const { return CurrentRange().value; }
QVariant ControlAccessible::maximumValue() const { return CurrentRange().max; }
QVariant ControlAccessible::minimumValue() const { return CurrentRange().min; }
QVariant ControlAccessible::minimumStepSize() const { return CurrentRange().step; }

void ControlAccessible::setCurrentValue(const QVariant& value) {
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (ok) AsUser([v](ControlWidget& w) { w.SetAccessibleValue(v); });
}

// ---- TextAccessible ------------------------------------------------------------------------------

void* TextAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return ControlAccessible::interface_cast(t);
}

void TextAccessible::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) return;
  AsUser([&text](ControlWidget& w) { w.Rt().UserSetText(static_cast<TextBox&>(w.Ctl()), S(text)); });
}

void TextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || selectionCount() == 0) return;
  auto& box = static_cast<TextBox&>(W()->Ctl());
  *startOffset = ShownOffset(box.Text(), box.SelStart());
  *endOffset = ShownOffset(box.Text(), box.SelStart() + box.SelLength());
}

int TextAccessible::selectionCount() const {
  return isValid() && static_cast<TextBox&>(W()->Ctl()).SelLength() > 0 ? 1 : 0;
}

void TextAccessible::Select(int start, int end) {
  AsUser([start, end](ControlWidget& w) {
    auto& box = static_cast<TextBox&>(w.Ctl());
    const int32_t a = ByteOffset(box.Text(), std::min(start, end));
    const int32_t b = ByteOffset(box.Text(), std::max(start, end));
    w.Rt().UserSetSelection(box, a, b - a);
  });
}

void TextAccessible::addSelection(int startOffset, int endOffset) { Select(startOffset, endOffset); }

void TextAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) setCursorPosition(cursorPosition());
}

void TextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) Select(startOffset, endOffset);
}

int TextAccessible::cursorPosition() const {
  if (!isValid()) return 0;
  auto& box = static_cast<TextBox&>(W()->Ctl());
  return ShownOffset(box.Text(), box.SelStart() + box.SelLength());  // the caret ends the selection
}

void TextAccessible::setCursorPosition(int position) { Select(position, position); }

QString TextAccessible::Shown() const { return isValid() ? Q(static_cast<TextBox&>(W()->Ctl()).Text()) : QString(); }

QString TextAccessible::text(int startOffset, int endOffset) const {
  const QString t = Shown();
  const auto size = static_cast<int>(t.size());
  if (endOffset == -1) endOffset = size;  // -1: to the end
  const int start = std::clamp(startOffset, 0, size);
  return t.mid(start, std::clamp(endOffset, start, size) - start);
}

int TextAccessible::characterCount() const { return static_cast<int>(Shown().size()); }

QRect TextAccessible::characterRect(int offset) const {
  if (offset < 0 || offset >= characterCount()) return {};
  const QRect r = Box()->CharacterRect(ByteOffset(static_cast<TextBox&>(W()->Ctl()).Text(), offset));
  return r.isEmpty() ? QRect() : ToldRect(Box(), QRect(Box()->mapToGlobal(r.topLeft()), r.size()));
}

int TextAccessible::offsetAtPoint(const QPoint& point) const {
  if (!isValid()) return -1;
  const int32_t index = Box()->IndexAt(Box()->mapFromGlobal(FromTold(Box(), point)).x());
  return ShownOffset(static_cast<TextBox&>(W()->Ctl()).Text(), index);
}

// The text has one look throughout: one run of no attributes covers all of it (an empty run makes a
// screen reader stop reading short of the end).
QString TextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  const int size = characterCount();
  if (offset == -2) offset = cursorPosition();
  if (offset == -1) offset = size;
  *startOffset = 0;
  *endOffset = size;
  if (offset < 0 || offset > size) *startOffset = *endOffset = std::clamp(offset, 0, size);
  return {};
}

QString TextAccessible::Piece(int offset, QAccessible::TextBoundaryType type, int which, int* startOffset,
                              int* endOffset) const {
  const QString t = Shown();
  const auto size = static_cast<int>(t.size());
  // -1 stands for the end of the text, -2 for the caret.
  if (offset == -2) offset = cursorPosition();
  if (offset == -1) offset = size;
  const auto none = [&](int at) {
    *startOffset = *endOffset = std::clamp(at, 0, size);
    return QString();
  };
  if (offset < 0 || offset > size) return none(offset);
  std::pair<int, int> piece{size, size};  // at the end a character is none
  if (type == QAccessible::NoBoundary) {
    piece = {0, size};
  } else if (offset < size) {
    piece = PieceAround(t, offset, type);
  } else if (type != QAccessible::CharBoundary && size > 0) {
    piece = PieceAround(t, size - 1, type);  // at the end: the word (line...) that ends there
  }
  if (which < 0) {
    if (type == QAccessible::NoBoundary || piece.first == 0) return none(0);
    piece = PieceAround(t, piece.first - 1, type);
  } else if (which > 0) {
    if (type == QAccessible::NoBoundary || piece.second >= size) return none(size);
    piece = PieceAround(t, piece.second, type);
  }
  *startOffset = piece.first;
  *endOffset = piece.second;
  return t.mid(piece.first, piece.second - piece.first);
}

QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
  return Piece(offset, boundaryType, -1, startOffset, endOffset);
}

QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const {
  return Piece(offset, boundaryType, 1, startOffset, endOffset);
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const {
  return Piece(offset, boundaryType, 0, startOffset, endOffset);
}

// ---- TableAccessible -----------------------------------------------------------------------------

void* TableAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return ControlAccessible::interface_cast(t);
}

QAccessibleInterface* TableAccessible::cellAt(int row, int column) const {
  if (!isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
  return W()->Item(row, column);
}

int TableAccessible::SelectedRow() const {
  int row = 0, col = 0;
  if (!isValid() || !W()->CurrentItem(row, col) || row < W()->HeaderRows()) return -1;
  return row;
}

QList<QAccessibleInterface*> TableAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  const int row = SelectedRow();
  if (row < 0) return cells;
  for (int col = W()->HeaderColumns(); col < columnCount(); ++col) cells << W()->Item(row, col);
  return cells;
}

int TableAccessible::selectedCellCount() const { return static_cast<int>(selectedCells().size()); }

QString TableAccessible::columnDescription(int column) const {
  return isValid() && W()->HeaderRows() > 0 && column >= 0 && column < columnCount() ? W()->ItemText(0, column)
                                                                                     : QString();
}

QString TableAccessible::rowDescription(int row) const {
  return isValid() && W()->HeaderColumns() > 0 && row >= 0 && row < rowCount() ? W()->ItemText(row, 0) : QString();
}

int TableAccessible::selectedRowCount() const { return SelectedRow() >= 0 ? 1 : 0; }

int TableAccessible::columnCount() const { return isValid() ? W()->ItemColumns() : 0; }

int TableAccessible::rowCount() const { return isValid() ? W()->ItemRows() : 0; }

QList<int> TableAccessible::selectedRows() const {
  const int row = SelectedRow();
  return row >= 0 ? QList<int>{row} : QList<int>{};
}

bool TableAccessible::isRowSelected(int row) const { return row >= 0 && row == SelectedRow(); }

bool TableAccessible::selectRow(int row) {
  if (!isValid() || row < W()->HeaderRows() || row >= rowCount()) return false;
  int current = 0, col = 0;
  W()->CurrentItem(current, col);
  col = std::clamp(col, W()->HeaderColumns(), std::max(W()->HeaderColumns(), columnCount() - 1));
  AsUser([row, col](ControlWidget& w) { w.PressItem(row, col); });
  return true;
}

// ---- ItemAccessible ------------------------------------------------------------------------------

bool ItemAccessible::isValid() const {
  return w_ && w_->Attached() && row_ < w_->ItemRows() && col_ < w_->ItemColumns();
}

QWindow* ItemAccessible::window() const { return w_ ? w_->window()->windowHandle() : nullptr; }

QAccessibleInterface* ItemAccessible::parent() const {
  return w_ ? QAccessible::queryAccessibleInterface(w_.data()) : nullptr;
}

QString ItemAccessible::text(QAccessible::Text t) const {
  if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
  return w_->ItemText(row_, col_);
}

QRect ItemAccessible::rect() const {
  if (!isValid()) return {};
  const QRect r = w_->ItemRect(row_, col_);
  return r.isEmpty() ? QRect() : ToldRect(w_, QRect(w_->mapToGlobal(r.topLeft()), r.size()));
}

QAccessible::Role ItemAccessible::role() const {
  return isValid() ? w_->ItemRole(row_, col_) : QAccessible::ListItem;
}

QAccessible::State ItemAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  const Control& c = w_->Ctl();
  s.disabled = !c.EffectivelyEnabled() || !c.Owner().Enabled();
  s.selectable = s.focusable = w_->ItemPressable(row_, col_);
  s.selected = w_->ItemSelected(row_, col_);
  s.expandable = s.expanded = w_->ItemExpanded(row_, col_);
  int row = 0, col = 0;
  s.focused = c.HasFocus() && InFront(w_) && w_->CurrentItem(row, col) && row == row_ && col == col_;
  s.invisible = OutOfSight(w_);
  s.offscreen = w_->ItemRect(row_, col_).isEmpty();
  return s;
}

void* ItemAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  if (t == QAccessible::TableCellInterface && w_ && w_->AccessibleRole() == QAccessible::Table) {
    return static_cast<QAccessibleTableCellInterface*>(this);
  }
  return nullptr;
}

bool ItemAccessible::isSelected() const { return isValid() && w_->ItemSelected(row_, col_); }

QList<QAccessibleInterface*> ItemAccessible::Headers(bool column) const {
  QList<QAccessibleInterface*> cells;
  if (!isValid()) return cells;
  const int count = column ? w_->HeaderRows() : w_->HeaderColumns();
  for (int i = 0; i < count; ++i) {
    if (column && i != row_) cells << w_->Item(i, col_);
    if (!column && i != col_) cells << w_->Item(row_, i);
  }
  return cells;
}

QList<QAccessibleInterface*> ItemAccessible::columnHeaderCells() const { return Headers(true); }

QList<QAccessibleInterface*> ItemAccessible::rowHeaderCells() const { return Headers(false); }

// Press (the default) does what Enter on the item does; setFocus only makes it the current one.
QStringList ItemAccessible::actionNames() const {
  if (!isValid() || !w_->ItemPressable(row_, col_)) return {};
  return {pressAction(), setFocusAction()};
}

void ItemAccessible::doAction(const QString& action) {
  if ((action != pressAction() && action != setFocusAction()) || !isValid() || !w_->ItemPressable(row_, col_)) return;
  if (w_->D().rt == nullptr || w_->D().ended) return;
  InputScope scope(w_->D());
  QPointer<ControlWidget> w = w_;
  if (action == pressAction()) {
    w->OpenItem(row_, col_);
  } else {
    w->PressItem(row_, col_);
  }
}

// ---- AccessibleItems -----------------------------------------------------------------------------

AccessibleItems::~AccessibleItems() { Clear(); }

void AccessibleItems::Clear() {
  for (const auto& entry : ids_) QAccessible::deleteAccessibleInterface(entry.second);
  ids_.clear();
}

QAccessibleInterface* AccessibleItems::At(ControlWidget* w, int row, int col) {
  const int rows = w->ItemRows(), cols = w->ItemColumns();
  if (rows != rows_ || cols != cols_) {
    // Items that came or went: those handed out so far become invalid.
    Clear();
    rows_ = rows, cols_ = cols;
  }
  if (row < 0 || col < 0 || row >= rows || col >= cols) return nullptr;
  auto it = ids_.find({row, col});
  if (it == ids_.end()) {
    it = ids_.emplace(std::make_pair(row, col),
                      QAccessible::registerAccessibleInterface(new ItemAccessible(w, row, col))).first;
  }
  return QAccessible::accessibleInterface(it->second);
}

}  // namespace sonvela::ui
