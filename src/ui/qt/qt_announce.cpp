// What the controls tell assistive technology, and when: the notices of each kind of widget, the
// filter in front of the platform's bridge that keeps the toolkit's copies and a drop-down's noise
// from a screen reader, and the listener a test hears them through.
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/accessible_name.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_accessible.h"
#include "ui/qt/qt_bus_states.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

QAccessible::UpdateHandler g_previousHandler = nullptr;
bool g_telling = false;  // a notice of the controls' own is on its way to the bridge

// The toolkit tells the bridge of its widgets' showing, hiding, enabling and so on by itself. Of a
// control's widget that is a copy of what the control tells (Announce) where a person meets it, and
// comes besides for every widget of a window built, loaded or refreshed by code: hundreds at a
// time, which a screen reader cannot keep up with. Only the focus is the toolkit's to tell (the
// control tells the listener alone of a focus the toolkit moved); what changes the bridge's tree
// passes too.
bool ToolkitCopy(const QAccessibleEvent& e) {
  switch (e.type()) {
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::StateChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::LocationChanged:
      break;
    default:
      return false;
  }
  const auto* w = dynamic_cast<const ControlWidget*>(e.object());
  return w != nullptr;
}

// A drop-down's list takes the keyboard as a popup window, and the window system moves the activation
// to it and back as the list opens and closes. The person never left the box's window: told, the
// screen reader would read the window instead of the box and lose its place. So no window's
// activation is told while a list is open (the box's window counts as told active), and a window's
// activation is told only when it changes what it was last told.
bool DropDownActivationNoise(QAccessibleEvent& e) {
  if (e.type() != QAccessible::StateChanged) return false;
  if (!static_cast<QAccessibleStateChangeEvent&>(e).changedStates().active) return false;
  auto* w = qobject_cast<QWidget*>(e.object());
  QAccessibleInterface* a = e.accessibleInterface();
  if (w == nullptr || !w->isWindow() || a == nullptr) return false;
  const bool active = a->state().active;
  const auto* box = dynamic_cast<const ComboWidget*>(QApplication::focusWidget());
  if (box != nullptr && box->Dropped()) {
    if (box->window() == w) w->setProperty(kToldActiveProperty, true);
    return true;
  }
  const QVariant told = w->property(kToldActiveProperty);
  if (told.isValid() && told.toBool() == active) return true;
  w->setProperty(kToldActiveProperty, active);
  return false;
}

// The drop-down list's own items: the box tells the highlighted one as its own item.
bool FromDropDownList(const QAccessibleEvent& e) {
  for (const QObject* o = e.object(); o != nullptr; o = o->parent()) {
    if (o->objectName() == QLatin1String(kDropDownListName)) return true;
  }
  return false;
}

void PassOn(QAccessibleEvent* e) {
  if (!g_telling && ToolkitCopy(*e)) return;
  if (DropDownActivationNoise(*e) || FromDropDownList(*e)) return;
  // To the handler there was before, or the platform's bridge when there was none.
  const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(g_previousHandler);
  QAccessible::updateAccessibility(e);
  QAccessible::installUpdateHandler(self);
}

// The controls shown inside `container` have new names.
void AnnounceNamesWithin(const Control& container) {
  for (const Control* c : container.Children()) {
    if (!c->Visible()) continue;
    if (auto* w = dynamic_cast<ControlWidget*>(QtBackend::WidgetOf(*c))) w->AnnounceNameIfRead();
    if (c->IsContainer()) AnnounceNamesWithin(*c);
  }
}

}  // namespace

void InstallNoticeFilter() {
  // Once per process although every backend installs it.
  if (const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&PassOn); before != &PassOn) {
    g_previousHandler = before;
  }
}


bool AssistiveTechnologyListens(const QtBackend::Impl& d) {
  return d.accessibilityListener != nullptr || QAccessible::isActive();
}

void Tell(QtBackend::Impl& d, QAccessibleEvent& e) {
  if (d.accessibilityListener != nullptr) d.accessibilityListener(&e);
  struct Telling {
    bool before = std::exchange(g_telling, true);
    ~Telling() { g_telling = before; }
  } telling;
  QAccessible::updateAccessibility(&e);
}

void TellListener(QtBackend::Impl& d, QAccessibleEvent& e) {
  if (d.accessibilityListener != nullptr) d.accessibilityListener(&e);
}

void ControlWidget::Announce(Prop what) {
  switch (what) {
    case Prop::Caption:
    case Prop::ToolTipText: {
      // A caption a timer sets where the person is not (a meter's readout, on every tick) is read
      // where they come to it; one their own input changed (a page switch) or the focused
      // control's is news.
      if (what == Prop::ToolTipText || D().inputDepth > 0 || Ctl().HasFocus()) AnnounceNameIfRead();
      QAccessibleEvent description(this, QAccessible::DescriptionChanged);
      if (what == Prop::ToolTipText) Tell(D(), description);
      // A container's caption and accessible name are part of the names of what it holds.
      if (Ctl().IsContainer()) AnnounceNamesWithin(Ctl());
      break;
    }
    case Prop::Visible: {
      QAccessibleEvent e(this, Ctl().Visible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
      Tell(D(), e);
      break;
    }
    case Prop::Enabled: {
      QAccessible::State changed;
      changed.disabled = true;
      QAccessibleStateChangeEvent e(this, changed);
      Tell(D(), e);
      break;
    }
    case Prop::Value:
    case Prop::Text:
    case Prop::List:
    case Prop::Grid: {
      QAccessible::State state;
      AddAccessibleState(state);
      Range range;
      if (state.checkable) {
        QAccessible::State changed;
        changed.checked = true;
        changed.checkStateMixed = true;
        QAccessibleStateChangeEvent e(this, changed);
        Tell(D(), e);
      } else if (!Ctl().HasFocus() && AccessibleRole() != QAccessible::ProgressBar) {
        // A value set by code where the person is not (a page's refresh) is read where they come
        // to it; a progress bar's is the news itself.
      } else if (AccessibleRange(range)) {
        QAccessibleValueChangeEvent e(this, range.value);
        Tell(D(), e);
      } else if (AccessibleRole() == QAccessible::ComboBox) {
        // The bridge reads a drop-down's choice anew; a list or a grid tells its current item below.
        QAccessibleValueChangeEvent e(this, AccessibleValue());
        Tell(D(), e);
      }
      int row = 0, col = 0;
      if (HasItems() && Ctl().HasFocus() && CurrentItem(row, col)) {
        if (QAccessibleInterface* item = Item(row, col)) {
          QAccessibleEvent selection(item, QAccessible::Selection);
          Tell(D(), selection);
          // The focus moves with the current item (arrow keys): the screen reader reads the new one.
          if (row != focusRow_ || col != focusCol_) AnnounceFocus();
        }
      }
      break;
    }
    default:
      break;
  }
}

void ControlWidget::AnnounceNameIfRead() {
  if (!nameRead_ || *nameRead_ == AccessibleName()) return;
  QAccessibleEvent e(this, QAccessible::NameChanged);
  Tell(D(), e);
}

void ControlWidget::AnnounceFocus(bool toolkitTold) {
  ToldAsFocused();
  int row = 0, col = 0;
  QAccessibleInterface* item = HasItems() && CurrentItem(row, col) ? Item(row, col) : nullptr;
  focusRow_ = item != nullptr ? row : -1;
  focusCol_ = item != nullptr ? col : -1;
  if (item != nullptr) {
    QAccessibleEvent e(item, QAccessible::Focus);
    Tell(D(), e);
  } else {
    QAccessibleEvent e(this, QAccessible::Focus);
    if (toolkitTold) {
      TellListener(D(), e);
    } else {
      Tell(D(), e);
    }
  }
}

void StaticWidget::Announce(Prop what) {
  if (what == Prop::Value && ActsAsButton() &&
      static_cast<const StaticControl&>(Ctl()).PressKind() == StaticControl::Press::PageTab) {
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent e(this, changed);
    Tell(D(), e);
    return;
  }
  ControlWidget::Announce(what);
}

// A value the person changed is read by a screen reader as the bridge's bare number; the shown
// text with its unit follows as the new description (see SliderWidget::AccessibleDescription).
void SliderWidget::Announce(Prop what) {
  ControlWidget::Announce(what);
  if (what == Prop::Value && Ctl().HasFocus() && static_cast<const Slider&>(Ctl()).Reading()) {
    QAccessibleEvent e(this, QAccessible::DescriptionChanged);
    Tell(D(), e);
  }
}

// A bar that steps once per block read would tell a screen reader dozens of values a second: it is
// told at each tenth of the way, and not again within a tenth of a second. A bar run through from
// the start many times in a row (a project read fills each empty position byte by byte) told a
// screen reader hundreds of values in three seconds; it read them out for half a minute after the
// dialog had closed, and said nothing of the transfer.
constexpr int64_t kProgressToldGapMs = 100;

bool ProgressWidget::Restart() {
  toldTenth_ = -1;
  toldAtMs_.reset();
  return ControlWidget::Restart();
}

bool TextWidget::Restart() {
  dragging_ = false;
  anchor_ = 0;
  hscroll_ = 0;
  announced_.clear();
  announcedSelection_ = {0, 0};
  announcedCaret_ = 0;
  return ControlWidget::Restart();
}

void ProgressWidget::Announce(Prop what) {
  Range r;
  if (what == Prop::Value && AccessibleRange(r) && r.max > r.min) {
    const int tenth = static_cast<int>(std::floor(10 * std::clamp((r.value - r.min) / (r.max - r.min), 0.0, 1.0)));
    if (tenth == toldTenth_) return;
    const int64_t now = D().rt != nullptr ? Rt().NowMs() : 0;
    if (toldAtMs_ && now - *toldAtMs_ < kProgressToldGapMs) return;
    toldTenth_ = tenth;
    toldAtMs_ = now;
  }
  ControlWidget::Announce(what);
}

void ComboWidget::AnnounceDropped() {
  QAccessible::State changed;
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent e(this, changed);
  Tell(D(), e);
  QAccessibleInterface* told = dropped_ && expandedItem_ >= 0 ? Item(expandedItem_, 0) : nullptr;
  TellExpandedOnBus(told != nullptr ? told : QAccessible::queryAccessibleInterface(this), dropped_);
}

void TextWidget::ToldAsFocused() {
  announced_ = Q(static_cast<TextBox&>(Ctl()).Text());
  announcedSelection_ = ShownSelection();
  announcedCaret_ = announcedSelection_.second;
}

void TextWidget::Announce(Prop what) {
  auto& box = static_cast<TextBox&>(Ctl());
  const QString now = Q(box.Text());
  if (what == Prop::Value) {
    // Enter took the value: it is told once, as the whole text written anew, which a screen reader
    // reads out (a box has no value of its own for the bridge to tell): what the person typed gives
    // way to what the box now holds, the program's own correction included. Told at once, a
    // correction and then the same text again, the reader took the second for an echo.
    QAccessibleTextUpdateEvent e(this, 0, announced_, now);
    Tell(D(), e);
    announced_ = now;
    announcedCaret_ = e.cursorPosition();
    return;
  }
  if (what != Prop::Text) {
    ControlWidget::Announce(what);
    return;
  }
  // A text set by code where the person is not is read where they come to it (ToldAsFocused); one
  // the handlers of Enter write is told with the value the box takes.
  if (!box.HasFocus() || Rt().EnteringBox() == &box) return;
  const auto [start, caret] = ShownSelection();
  if (now != announced_) {
    QAccessibleTextUpdateEvent e(this, 0, announced_, now);
    Tell(D(), e);
    announced_ = now;
    announcedCaret_ = e.cursorPosition();  // the update tells a caret after the new text
  } else if (start != announcedSelection_.first || caret != announcedSelection_.second) {
    QAccessibleTextSelectionEvent e(this, start, caret);
    Tell(D(), e);
  }
  announcedSelection_ = {start, caret};
  if (caret != announcedCaret_) {
    QAccessibleTextCursorEvent e(this, caret);
    Tell(D(), e);
    announcedCaret_ = caret;
  }
}

void GridWidget::Announce(Prop what) {
  if (what == Prop::Grid && (ItemRows() != announcedRows_ || ItemColumns() != announcedCols_)) {
    announcedRows_ = ItemRows(), announcedCols_ = ItemColumns();
    QAccessibleTableModelChangeEvent e(this, QAccessibleTableModelChangeEvent::ModelReset);
    Tell(D(), e);
  }
  ControlWidget::Announce(what);
}

}  // namespace sonvela::ui
