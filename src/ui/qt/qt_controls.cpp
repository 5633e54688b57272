// Control peers: one custom-drawn widget per control. The widget only shows the model and turns
// toolkit input into the runtime's User* calls; all state (values, selection, focus) lives in the
// model, which reports back through Changed().
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// Takes ownership of w and destroys it at once or through the event loop. Deleting directly while
// inputDepth is above zero or a closer is registered would free a widget whose own code may still
// be on the call stack. Null is accepted and ignored.
void DisposeWidget(QtBackend::Impl& d, QWidget* w) {
  if (w == nullptr) return;
  // Inside one of our handlers, or while a dialog or menu (which may be its child) runs.
  if (d.inputDepth > 0 || !d.closers.empty()) {
    w->deleteLater();
  } else {
    delete w;
  }
}

// Finds the widget a control's own widget must sit in: that of its container if it has one, else
// the form's client area. Returns null when the container's peer is not a QtControlPeer or the
// form has no peer, so callers must allow for a widget without a parent.
QWidget* ParentWidgetFor(QtBackend::Impl& d, Control& c) {
  if (Control* box = c.Container()) {
    if (auto* p = dynamic_cast<QtControlPeer*>(box->Peer())) return p->ChildParent();
    return nullptr;
  }
  QtFormPeer* fp = d.FormPeerOf(c.Owner());
  return fp != nullptr ? fp->Client() : nullptr;
}

// ---- The widget ----------------------------------------------------------------------------

class ControlWidget : public QWidget {
 public:
  // NoFocus stops Qt from moving the keyboard focus by click or Tab, since focus belongs to the
  // model and arrives through QtControlPeer::Do. Mouse tracking is needed so that moves are
  // reported with no button held. Shapes and lines let the mouse through to whatever lies beneath
  // them.
  ControlWidget(QtControlPeer& peer, QWidget* parent) : QWidget(parent), peer_(&peer) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    const ControlKind k = peer.GetControl().Kind();
    if (k == ControlKind::Shape || k == ControlKind::Line) {
      setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    if (k == ControlKind::ListBox || k == ControlKind::Grid) {
      bar_ = new QScrollBar(Qt::Vertical, this);
      bar_->hide();
      // top_ follows the bar's value through this signal alone while the bar is in use, so code
      // that wants to scroll sets the bar and does not touch top_.
      QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        top_ = v;
        update();
      });
    }
    if (k == ControlKind::UpDown) {
      // The press starts this timer with a long first delay; the first timeout then shortens the
      // interval, so a held button steps once, pauses, and then repeats quickly. The next press
      // passes its own delay to start() and so brings the pause back.
      repeat_ = new QTimer(this);
      QObject::connect(repeat_, &QTimer::timeout, this, [this] {
        repeat_->setInterval(60);
        StepUpDown();
      });
    }
  }

  // Cuts the link to the peer when the peer goes first. With a deferred delete the widget can
  // still receive events for a while, which is why the event handlers test peer_ before they use
  // it.
  void Detach() {
    peer_ = nullptr;
    if (repeat_ != nullptr) repeat_->stop();
  }

  // Lines span their two points: the widget is placed over them with this offset.
  QPoint lineOrigin;

  // Brings canvas_ up to date with the picture box's list of drawn items, painting just those
  // added since the last call. drawn_ counts the items already on the canvas, so a long drawing
  // does not start over with each new line. The cast requires that the caller has checked for a
  // PictureBox.
  void DrawingChanged() {
    if (peer_ == nullptr) return;
    auto& pb = static_cast<PictureBox&>(Ctl());
    const auto& items = pb.DrawnItems();
    // At least one pixel each way, because a QImage without area is null and cannot be painted on.
    const QSize want = ClientRectPx().size().expandedTo(QSize(1, 1));
    // A new size keeps the old pixels at the top left and leaves any new area transparent. Items
    // already counted in drawn_ are not drawn again here.
    if (canvas_.size() != want) {
      QImage next(want, QImage::Format_ARGB32_Premultiplied);
      next.fill(Qt::transparent);
      QPainter p(&next);
      p.drawImage(0, 0, canvas_);
      canvas_ = std::move(next);
    }
    // A list shorter than what was drawn means it was emptied in between: with drawn_ at 120 and 3
    // items now, the canvas is wiped and all 3 are drawn from the start.
    if (items.size() < drawn_) {
      canvas_.fill(Qt::transparent);
      drawn_ = 0;
    }
    if (items.size() > drawn_) {
      QPainter p(&canvas_);
      const double tpp = D().Tpp();
      const double cw = pb.ClientWidthTwips(), ch = pb.ClientHeightTwips();
      const double sw = pb.ScaleWidth(), sh = pb.ScaleHeight();
      const double sl = pb.ScaleLeft(), st = pb.ScaleTop();
      // Converts the box's own scale units to pixels by way of twips. With a client width of 3000
      // twips, ScaleLeft 0, ScaleWidth 100 and 15 twips per pixel, x = 50 gives 50 * 3000 / 100 /
      // 15 = 100 pixels. A negative scale height turns the axis round: top 100 and height -100 put
      // y = 100 at the upper edge. A zero scale maps to 0 to avoid the division, and the clamp
      // bounds extreme coordinates before they reach the painter.
      auto map = [&](double x, double y) {
        const double px = sw != 0 ? (x - sl) * cw / sw / tpp : 0.0;
        const double py = sh != 0 ? (y - st) * ch / sh / tpp : 0.0;
        return QPointF(std::clamp(px, -1.0e5, 1.0e5), std::clamp(py, -1.0e5, 1.0e5));
      };
      for (size_t i = drawn_; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        const QColor colour = ToQColor(it.color);
        const int width = std::clamp<int>(it.width, 1, 100);
        if (it.type == DrawItem::Type::Point) {
          const QPointF at = map(it.x1, it.y1);
          // Width 1 is a single pixel; anything wider becomes a filled disc of that diameter,
          // which matches the round caps of the lines below.
          if (width <= 1) {
            p.setPen(colour);
            p.drawPoint(at);
          } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(at, width / 2.0, width / 2.0);
          }
        } else {
          p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
          p.drawLine(map(it.x1, it.y1), map(it.x2, it.y2));
        }
      }
      drawn_ = items.size();
    }
    update();
  }

  // Keeps the current grid row or list item in view.
  void ScrollToCurrent() {
    if (peer_ == nullptr || bar_ == nullptr) return;
    // Range and visibility must be current first, because setValue limits its argument to the
    // bar's range and a row just added would otherwise be out of reach.
    UpdateScrollBar();
    const int visible = VisibleRows();
    int cur = -1;
    if (Ctl().Kind() == ControlKind::ListBox) {
      cur = static_cast<ListBox&>(Ctl()).ListIndex();
    } else {
      auto& g = static_cast<Grid&>(Ctl());
      // Counted from the first scrolling row, as top_ is: row 5 with one fixed row is 4. A current
      // row inside the fixed ones comes out negative and needs no scrolling.
      cur = g.Row() - g.FixedRows();
    }
    if (cur < 0) return;
    // Scrolls by the least amount that shows the row. With 10 visible rows, top_ 0 and cur 12, the
    // second test sets 12 - 10 + 1 = 3, so rows 3 to 12 are shown and the current one is last.
    if (cur < top_) bar_->setValue(cur);
    if (visible > 0 && cur >= top_ + visible) bar_->setValue(cur - visible + 1);
  }

  // Must run whenever the row count or the height changes. The range ends at the last useful top
  // row: 25 rows with 10 visible give 0 to 15, so the final page is full. If the current value
  // falls outside a new range, the bar corrects it and top_ follows through the signal.
  void UpdateScrollBar() {
    if (peer_ == nullptr || bar_ == nullptr) return;
    const int rows = ScrollRows(), visible = VisibleRows();
    // A list with several columns is laid out from item 0 and has no vertical scrolling, so its
    // bar stays hidden.
    const bool need = Ctl().Kind() != ControlKind::ListBox || static_cast<ListBox&>(Ctl()).Columns() == 0;
    if (need && rows > visible && visible > 0) {
      const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      bar_->setGeometry(width() - w - 2, 2, w, std::max(0, height() - 4));
      bar_->setRange(0, rows - visible);
      bar_->setPageStep(visible);
      bar_->show();
    } else {
      // With everything in view the scroll position has to return to the start, or the first rows
      // would stay hidden with no bar to bring them back.
      bar_->hide();
      bar_->setValue(0);
      top_ = 0;
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override {
    if (peer_ == nullptr) return;
    // The canvas has the size of the client area, so it is renewed here; items that arrived
    // earlier stay on it.
    if (Ctl().Kind() == ControlKind::PictureBox) DrawingChanged();
    if (bar_ != nullptr) UpdateScrollBar();
  }
  // The second argument tells Mouse() what happened: 0 press, 1 move, 2 release, 3 double-click.
  // Qt sends 3 in place of the second press, and a release follows it as usual.
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, 0); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, 1); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 2); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, 3); }
  // Keys are not interpreted in the widget, not even for text boxes; they are handed on and any
  // effect returns as a change of the model.
  void keyPressEvent(QKeyEvent* e) override {
    if (peer_ == nullptr) return;
    InputScope scope(D());
    D().DeliverKey(e, true);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (peer_ == nullptr) return;
    InputScope scope(D());
    D().DeliverKey(e, false);
  }
  void wheelEvent(QWheelEvent* e) override {
    if (bar_ != nullptr && bar_->isVisible()) {
      // One notch of an ordinary wheel is 120 units, which makes 3 rows. Turning away from the
      // user is positive and must lower the value, hence the minus sign.
      bar_->setValue(bar_->value() - e->angleDelta().y() / 40);
      e->accept();
      return;
    }
    // The base class ignores the event, which lets Qt offer it to the parent widget.
    QWidget::wheelEvent(e);
  }

 private:
  // These three dereference peer_ without a test. The caller must have checked it, and must check
  // again after a runtime call, since a handler may have removed the control.
  Control& Ctl() const { return peer_->GetControl(); }
  QtBackend::Impl& D() const { return peer_->D(); }
  Runtime& Rt() const { return *peer_->D().rt; }

  QRect ClientRectPx() const {
    // Without a peer there is no inset to ask for, so the whole widget counts as client area.
    if (peer_ == nullptr) return rect();
    const int inset = D().Px(Ctl().ClientInsetTwips());
    return rect().adjusted(inset, inset, -inset, -inset);
  }

  void Mouse(QMouseEvent* e, int kind);
  void KindPress(QMouseEvent* e, double x, double y, int16_t button, int16_t shift);
  void ReleaseLostInNestedLoop(Qt::MouseButton qtButton);
  void KindMove(QMouseEvent* e);
  void KindRelease(QMouseEvent* e);
  // Called for the press itself and then by the timer, which may fire when the control or the
  // runtime is gone; hence its own tests.
  void StepUpDown() {
    if (peer_ == nullptr || D().rt == nullptr) return;
    Rt().UserUpDown(static_cast<UpDown&>(Ctl()), upDownDir_);
  }
  // Never below 1, because the row computations divide by it.
  int RowHeightPx() const { return std::max(1, fontMetrics().height() + 1); }
  int VisibleRows() const;
  int ScrollRows() const;
  int ListIndexAt(const QPoint& pt) const;
  bool GridCellAt(const QPoint& pt, int32_t& row, int32_t& col) const;
  int TextIndexAt(int x) const;
  void SliderOption(QStyleOptionSlider& opt) const;
  int SliderValueAt(const QPoint& pt) const;

  void PaintLabel(QPainter& p);
  void PaintImage(QPainter& p);
  void PaintPictureBox(QPainter& p);
  void PaintFrame(QPainter& p);
  void PaintCheck(QPainter& p, bool radio);
  void PaintCombo(QPainter& p);
  void PaintList(QPainter& p);
  void PaintText(QPainter& p);
  void PaintButton(QPainter& p);
  void PaintShape(QPainter& p);
  void PaintLine(QPainter& p);
  void PaintSlider(QPainter& p);
  void PaintUpDown(QPainter& p);
  void PaintProgress(QPainter& p);
  void PaintGrid(QPainter& p);
  void PaintText(QPainter& p, const QRect& r, const QString& text, int flags, uint32_t colour);

  // Not owned; null from Detach() on.
  QtControlPeer* peer_;
  QImage canvas_;
  // How many entries of DrawnItems() are already painted into canvas_; the two must be reset
  // together.
  size_t drawn_ = 0;
  QScrollBar* bar_ = nullptr;
  int top_ = 0;  // first row shown (lists, grids)
  QTimer* repeat_ = nullptr;
  // 1 or -1, set by the press; the repeat timer steps in this direction and the painting uses it
  // to tell which half is held down.
  int16_t upDownDir_ = 0;
  bool pressed_ = false;  // a button pressed by the left mouse button (look only)
  bool swallowRelease_ = false;  // the press was ended already
  bool sliderDrag_ = false;
  // Distance from the centre of the thumb to the point where it was grabbed; it has meaning only
  // while sliderDrag_ is set.
  int sliderGrab_ = 0;
  bool textDrag_ = false;
  // Byte offset in the text where the drag began; the selection stretches from here to the
  // pointer, either way.
  int32_t textAnchor_ = 0;
  int hscroll_ = 0;  // text box: pixels scrolled to keep the caret in view
};

// ---- Mouse ----------------------------------------------------------------------------------

void ControlWidget::Mouse(QMouseEvent* e, int kind) {
  // Common path of all mouse events. The runtime is told of the event first on press and move, and
  // then the control's own behaviour runs. On release the order is reversed, so a dragged slider
  // has its final value before the mouse-up handler sees it.
  if (peer_ == nullptr || D().rt == nullptr || D().ended) return;
  e->accept();
  InputScope scope(D());
  // Handlers run inside the runtime calls below and may remove this control or close the form.
  // self becomes null if the widget is destroyed, and peer_ becomes null if just the peer went, so
  // both are tested before members are used again.
  QPointer<ControlWidget> self(this);
  // Pixels become twips for the runtime: at 15 twips per pixel, a press 20 pixels from the left is
  // reported as 300.
  const double tpp = D().Tpp();
  const double x = e->position().x() * tpp, y = e->position().y() * tpp;
  const int16_t shift = ShiftCode(e->modifiers());
  Control& c = Ctl();
  switch (kind) {
    case 0:
    case 3: {
      const int16_t button = ButtonCode(e->button());
      if (button == 0) return;
      // A new press starts a new cycle, so a mark left by an earlier press whose release did not
      // arrive must not swallow this one's release.
      swallowRelease_ = false;
      // Set before the runtime call, so that a repaint during the handler already shows the button
      // down.
      if (button == kLeftButton) pressed_ = true;
      if (kind == 0) {
        Rt().UserMouseDown(c, button, shift, x, y);
      } else {
        Rt().UserDblClickPress(c, button, shift, x, y);
      }
      // The built-in action belongs to a plain left press. A double-click reaches the model
      // through its own call and does not open a list, move a caret or start a drag again.
      if (kind == 0 && self && peer_ != nullptr && button == kLeftButton) KindPress(e, x, y, button, shift);
      // Comes after KindPress so that it also ends a slider drag, text drag or repeat timer which
      // KindPress has just started.
      if (self && peer_ != nullptr) ReleaseLostInNestedLoop(e->button());
      break;
    }
    case 1:
      Rt().UserMouseMove(c, ButtonsCode(e->buttons()), shift, x, y);
      // The built-in action of a move is dragging, and that needs the left button held.
      if (self && peer_ != nullptr && (e->buttons() & Qt::LeftButton)) KindMove(e);
      break;
    default: {
      const int16_t button = ButtonCode(e->button());
      if (button == 0) return;
      // The model was already told that this press is over, so the physical release clears the
      // look and raises nothing more.
      if (swallowRelease_) {
        swallowRelease_ = false;
        pressed_ = false;
        break;
      }
      if (button == kLeftButton) {
        KindRelease(e);
        pressed_ = false;
      }
      if (self && peer_ != nullptr) Rt().UserMouseUp(Ctl(), button, shift, x, y);
      break;
    }
  }
  if (self) update();
}

// A handler of the press ran a nested loop (a popup menu, a message box) that took the button's
// release: the toolkit will not deliver it here, so end the capture now, raising nothing (no
// MouseUp, no Click).
void ControlWidget::ReleaseLostInNestedLoop(Qt::MouseButton qtButton) {
  // While the button is still held, the normal release is yet to come and nothing has been lost.
  if ((QGuiApplication::mouseButtons() & qtButton) != 0) return;
  // If the runtime no longer holds the capture for this control, the press has been finished in
  // some other way and there is nothing to cancel.
  if (Rt().Captured() != &Ctl()) return;
  pressed_ = false;
  // Should a release for this press turn up here after all, Mouse() drops it instead of reporting
  // a mouse-up without a press.
  swallowRelease_ = true;
  // What the press started on the widget ends with it.
  sliderDrag_ = false;
  textDrag_ = false;
  if (repeat_ != nullptr) repeat_->stop();
  Rt().UserCancelCapture();
}

// Runs the built-in left-button action of each kind of control. Values are not changed here
// directly: the result goes to the runtime as a User call and comes back through Changed().
void ControlWidget::KindPress(QMouseEvent* e, double, double, int16_t, int16_t) {
  Control& c = Ctl();
  const QPoint pt = e->position().toPoint();
  QPointer<ControlWidget> self(this);
  switch (c.Kind()) {
    case ControlKind::ComboBox: {
      auto& combo = static_cast<ComboBox&>(c);
      if (!c.CanTakeMouse() || combo.ListCount() == 0) break;
      // The drop-down list: a menu of the items; choosing one goes to the model.
      QMenu menu(this);
      menu.setMinimumWidth(width());
      // Kept in item order, so the position of the chosen action is the item's index. Matching by
      // text would fail with two equal items.
      std::vector<QAction*> actions;
      for (int32_t i = 0; i < combo.ListCount(); ++i) {
        QAction* a = menu.addAction(Q(combo.List(i)));
        a->setCheckable(true);
        a->setChecked(i == combo.ListIndex());
        actions.push_back(a);
      }
      // The press opens the list; its release lands in the list, so finish the press first.
      pressed_ = false;
      swallowRelease_ = true;
      // Reported before the menu opens, because exec() below does not return until the menu closes
      // and the release would then come too late. The position is that of the press.
      Rt().UserMouseUp(c, kLeftButton, ShiftCode(e->modifiers()), e->position().x() * D().Tpp(),
                       e->position().y() * D().Tpp());
      if (!self || peer_ == nullptr) return;
      QAction* chosen = nullptr;
      {
        // The inner block ends the closer's life as soon as the menu has returned, before the
        // selection handlers run and before the menu itself is destroyed.
        LoopCloser closer(D(), [&menu] { menu.close(); });
        // The menu opens at the lower left corner of the control. Passing the current item's
        // action makes Qt place that entry at this point; with no selection, null puts the menu's
        // top there.
        chosen = menu.exec(mapToGlobal(QPoint(0, height())),
                           combo.ListIndex() >= 0 ? actions[static_cast<size_t>(combo.ListIndex())] : nullptr);
      }
      // Dismissing the menu returns null, which leaves the selection as it was.
      if (!self || peer_ == nullptr || chosen == nullptr) return;
      auto it = std::find(actions.begin(), actions.end(), chosen);
      if (it != actions.end()) {
        const auto index = static_cast<int32_t>(it - actions.begin());
        // Handlers may have shortened the list while the menu was open, so the index is checked
        // against the present count.
        if (index < combo.ListCount()) Rt().UserSelectItem(c, index);
      }
      break;
    }
    case ControlKind::ListBox: {
      // A click below the last item or on the frame gives -1 and leaves the selection alone.
      const int index = ListIndexAt(pt);
      if (index >= 0) Rt().UserSelectItem(c, index);
      break;
    }
    case ControlKind::Grid: {
      int32_t row = 0, col = 0;
      if (GridCellAt(pt, row, col)) Rt().UserSelectCell(static_cast<Grid&>(c), row, col);
      break;
    }
    case ControlKind::TextBox: {
      const int32_t index = TextIndexAt(pt.x());
      // The press sets the caret with an empty selection and keeps its place as the fixed end for
      // a drag.
      textAnchor_ = index;
      textDrag_ = true;
      Rt().UserSetSelection(static_cast<TextBox&>(c), index, 0);
      break;
    }
    case ControlKind::Slider: {
      auto& s = static_cast<Slider&>(c);
      QStyleOptionSlider opt;
      SliderOption(opt);
      const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
      if (handle.contains(pt)) {
        sliderDrag_ = true;
        // Remembering the offset keeps the thumb from jumping under the pointer: with its centre
        // at 50 and a press at 53, the 3 is taken off each later position.
        sliderGrab_ = s.Orientation() == 0 ? pt.x() - handle.center().x() : pt.y() - handle.center().y();
      } else {
        // A click beside the thumb moves it by a large step towards the click.
        const int at = SliderValueAt(pt);
        const int32_t step = std::max<int32_t>(1, s.LargeChange());
        // The step stops at the clicked value, so the thumb does not overshoot. From 10 with a
        // large change of 5, a click at 40 goes to 15, one at 12 goes to 12, and one at 3 goes to
        // 5.
        const int32_t next = at > s.Value() ? std::min<int32_t>(s.Value() + step, at)
                                            : std::max<int32_t>(s.Value() - step, at);
        Rt().UserSliderSet(s, next);
      }
      break;
    }
    case ControlKind::UpDown: {
      const bool horizontal = width() > height();
      // The longer side decides the layout, by the same test as in PaintUpDown. The right half or
      // the upper half counts up, the other half down.
      upDownDir_ = horizontal ? (pt.x() >= width() / 2 ? 1 : -1) : (pt.y() < height() / 2 ? 1 : -1);
      StepUpDown();
      // The first repeat waits 400 ms, later ones 60 ms. The step before it ran a handler, so the
      // widget is checked first.
      if (self && repeat_ != nullptr) repeat_->start(400);
      break;
    }
    default:
      break;
  }
}

void ControlWidget::KindMove(QMouseEvent* e) {
  Control& c = Ctl();
  const QPoint pt = e->position().toPoint();
  // sliderDrag_ is set when the press hit the thumb, so a move after a click beside it does
  // nothing.
  if (c.Kind() == ControlKind::Slider && sliderDrag_) {
    // Dragging the thumb: Scroll for each step, Change once on release.
    Rt().UserSliderScroll(static_cast<Slider&>(c), SliderValueAt(pt));
  } else if (c.Kind() == ControlKind::TextBox && textDrag_) {
    const int32_t index = TextIndexAt(pt.x());
    // The selection needs the smaller offset and a length, whichever way the drag went: anchor 5
    // and pointer at 2 give start 2, length 3.
    Rt().UserSetSelection(static_cast<TextBox&>(c), std::min(index, textAnchor_),
                          std::abs(index - textAnchor_));
  }
}

void ControlWidget::KindRelease(QMouseEvent* e) {
  Control& c = Ctl();
  // The final value is read while sliderDrag_ is still set, because SliderValueAt subtracts the
  // grab offset only then. Clearing the flag first would shift the thumb on release.
  if (c.Kind() == ControlKind::Slider && sliderDrag_)
    Rt().UserSliderSet(static_cast<Slider&>(c), SliderValueAt(e->position().toPoint()));
  sliderDrag_ = false;
  textDrag_ = false;
  if (repeat_ != nullptr) repeat_->stop();
}

// ---- Geometry helpers ------------------------------------------------------------------------

int ControlWidget::VisibleRows() const {
  const int h = height() - 4;
  if (Ctl().Kind() == ControlKind::Grid) {
    auto& g = static_cast<Grid&>(Ctl());
    int fixed = 0;
    for (int32_t r = 0; r < g.FixedRows(); ++r) {
      const double rh = g.RowHeight(r);
      // A negative row height stands for the default, one text line plus 3 pixels. GridCellAt and
      // PaintGrid follow the same rule and have to be changed with it.
      fixed += rh >= 0 ? D().Px(rh) : RowHeightPx() + 3;
    }
    return std::max(0, (h - fixed) / (RowHeightPx() + 3));
  }
  return std::max(0, h / RowHeightPx());
}

// Rows that take part in scrolling, so without a grid's fixed rows. Any other kind is treated as a
// list box, which holds because bar_ exists for these two kinds alone.
int ControlWidget::ScrollRows() const {
  if (Ctl().Kind() == ControlKind::Grid) {
    auto& g = static_cast<Grid&>(Ctl());
    return std::max(0, g.Rows() - g.FixedRows());
  }
  return static_cast<ListBox&>(Ctl()).ListCount();
}

// The inverse of the layout in PaintList; returns -1 where there is no item.
int ControlWidget::ListIndexAt(const QPoint& pt) const {
  auto& list = static_cast<ListBox&>(Ctl());
  const int rh = RowHeightPx();
  const int row = (pt.y() - 2) / rh;
  // Integer division rounds towards zero, so y = 1 would yield row 0 although it lies on the
  // frame; the test on y itself catches that.
  if (pt.y() < 2 || row < 0) return -1;
  int index;
  if (list.Columns() > 0) {
    const int perCol = std::max(1, (height() - 4) / rh);
    const int colW = std::max(1, (width() - 4) / list.Columns());
    // Columns are filled downwards. In a list 154 by 104 pixels with 3 columns and 20-pixel rows,
    // a column is 50 wide and holds 5 items, so the point (60, 30) is column 1, row 1, and item 1
    // * 5 + 1 = 6.
    index = ((pt.x() - 2) / colW) * perCol + row;
  } else {
    index = top_ + row;
  }
  return index < list.ListCount() ? index : -1;
}

// Walks the widths and heights just as PaintGrid lays them out, starting inside the two-pixel
// frame. row and col may have been written even when it returns false, so they count only on true.
bool ControlWidget::GridCellAt(const QPoint& pt, int32_t& row, int32_t& col) const {
  auto& g = static_cast<Grid&>(Ctl());
  int x = 2;
  col = -1;
  for (int32_t c = 0; c < g.Cols(); ++c) {
    const double cw = g.ColWidth(c);
    // A negative width stands for the default of 960 twips, or 64 pixels at 15 twips per pixel.
    const int w = cw >= 0 ? D().Px(cw) : D().Px(960);
    if (pt.x() >= x && pt.x() < x + w) {
      col = c;
      break;
    }
    x += w;
  }
  int y = 2;
  row = -1;
  for (int32_t r = 0; r < g.Rows(); ++r) {
    // Rows scrolled away take no space. With one fixed row and top_ 3, rows 1 to 3 are passed over
    // and row 4 comes directly below row 0.
    if (r >= g.FixedRows() && r < g.FixedRows() + top_) continue;
    const double rh = g.RowHeight(r);
    const int h = rh >= 0 ? D().Px(rh) : RowHeightPx() + 3;
    if (pt.y() >= y && pt.y() < y + h) {
      row = r;
      break;
    }
    y += h;
  }
  // Fixed cells are headings: the current cell stays among the others.
  if (row < 0 || col < 0 || row < g.FixedRows()) return false;
  // A click in a fixed column selects the row at its first ordinary cell: with one fixed column,
  // column 0 becomes 1. If all columns are fixed, the last one is used, which keeps the index in
  // range.
  col = std::max(col, std::min(g.FixedCols(), g.Cols() - 1));
  return true;
}

// Finds the character boundary nearest to x by measuring the text up to each one. The result is a
// byte offset into the UTF-8 text, the unit in which SelStart and SelLength are used for painting.
int ControlWidget::TextIndexAt(int x) const {
  auto& box = static_cast<TextBox&>(Ctl());
  const std::string& text = box.Text();
  const QFontMetrics fm = fontMetrics();
  const QRect r = rect().adjusted(3, 0, -3, 0);
  const int textW = fm.horizontalAdvance(Q(text));
  // The origin must match the one in PaintText, including hscroll_ as the last painting left it,
  // or the caret would land beside the clicked character.
  int origin = r.left() - hscroll_;
  if (box.Alignment() == 1) origin = r.right() - textW;
  if (box.Alignment() == 2) origin = r.center().x() - textW / 2;
  int32_t best = 0;
  int bestDist = std::abs(x - origin);
  for (size_t i = 1; i <= text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so cutting there would split it. For
    // a two-byte letter followed by a plain one, the candidates are 0, 2 and 3.
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    const int px = origin + fm.horizontalAdvance(Q(text.substr(0, i)));
    if (std::abs(x - px) < bestDist) {
      bestDist = std::abs(x - px);
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// Describes the slider to the style. Painting, the thumb test and SliderValueAt all use this one
// description, which keeps the drawn thumb and the place that reacts to the mouse together.
void ControlWidget::SliderOption(QStyleOptionSlider& opt) const {
  auto& s = static_cast<Slider&>(Ctl());
  opt.initFrom(this);
  opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
  opt.orientation = s.Orientation() == 0 ? Qt::Horizontal : Qt::Vertical;
  // Min may be greater than Max in the model, but the style and std::clamp below need them in
  // order.
  opt.minimum = std::min(s.Min(), s.Max());
  opt.maximum = std::max(s.Min(), s.Max());
  opt.sliderPosition = std::clamp(s.Value(), opt.minimum, opt.maximum);
  opt.sliderValue = opt.sliderPosition;
  opt.singleStep = std::max(1, s.SmallChange());
  opt.pageStep = std::max(1, s.LargeChange());
  opt.tickPosition = opt.orientation == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight;
  // Computed in 64 bits because the difference of two ints can overflow an int. Short ranges get a
  // tick per unit, longer ones about ten: 0 to 100 gives an interval of 10.
  const int64_t range = static_cast<int64_t>(opt.maximum) - opt.minimum;
  opt.tickInterval = range <= 50 ? 1 : static_cast<int>(range / 10);
  if (hasFocus()) opt.state |= QStyle::State_HasFocus;
}

// Turns a point into a value by finding where the thumb's leading edge would be with its centre at
// the point. With a groove from 0 to 199, a 10-pixel thumb and a range of 0 to 100, the edge
// travels 190 pixels; a click at 100 puts it at 95, which is the value 50.
int ControlWidget::SliderValueAt(const QPoint& pt) const {
  QStyleOptionSlider opt;
  SliderOption(opt);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  const bool horizontal = opt.orientation == Qt::Horizontal;
  const int len = horizontal ? handle.width() : handle.height();
  const int lo = horizontal ? groove.x() : groove.y();
  const int hi = (horizontal ? groove.right() : groove.bottom()) - len + 1;
  const int pos = (horizontal ? pt.x() : pt.y()) - (sliderDrag_ ? sliderGrab_ : 0) - len / 2 - lo;
  // Points beyond the ends are clamped to the first or last value. A groove shorter than the thumb
  // leaves a travel of 0, for which Qt returns the minimum.
  return QStyle::sliderValueFromPosition(opt.minimum, opt.maximum, std::clamp(pos, 0, std::max(0, hi - lo)),
                                         std::max(0, hi - lo), false);
}

// ---- Painting --------------------------------------------------------------------------------

void ControlWidget::PaintText(QPainter& p, const QRect& r, const QString& text, int flags,
                              uint32_t colour) {
  // Disabled controls take the palette's grey instead of their own colour. Rows on the highlight
  // colour do not use this helper, since it would replace their pen.
  p.setPen(isEnabled() ? ToQColor(colour) : palette().color(QPalette::Disabled, QPalette::WindowText));
  p.drawText(r, flags, text);
}

void ControlWidget::paintEvent(QPaintEvent*) {
  if (peer_ == nullptr) return;
  QPainter p(this);
  switch (Ctl().Kind()) {
    case ControlKind::Label: PaintLabel(p); break;
    case ControlKind::Image: PaintImage(p); break;
    case ControlKind::PictureBox: PaintPictureBox(p); break;
    case ControlKind::Frame: PaintFrame(p); break;
    case ControlKind::CheckBox: PaintCheck(p, false); break;
    case ControlKind::OptionButton: PaintCheck(p, true); break;
    case ControlKind::ComboBox: PaintCombo(p); break;
    case ControlKind::ListBox: PaintList(p); break;
    case ControlKind::TextBox: PaintText(p); break;
    case ControlKind::CommandButton: PaintButton(p); break;
    case ControlKind::Shape: PaintShape(p); break;
    case ControlKind::Line: PaintLine(p); break;
    case ControlKind::Slider: PaintSlider(p); break;
    case ControlKind::UpDown: PaintUpDown(p); break;
    case ControlKind::ProgressBar: PaintProgress(p); break;
    case ControlKind::Grid: PaintGrid(p); break;
    default: break;
  }
}

namespace {

// Two nested one-pixel outlines, dark at the top and left and light at the bottom and right, give
// the sunken look. The light lines come second and so own the corners they share with the dark
// ones.
void SunkenFrame(QPainter& p, const QRect& r, const QPalette& pal) {
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  const QRect in = r.adjusted(1, 1, -1, -1);
  p.setPen(pal.color(QPalette::Shadow));
  p.drawLine(in.topLeft(), in.topRight());
  p.drawLine(in.topLeft(), in.bottomLeft());
  p.setPen(pal.color(QPalette::Midlight));
  p.drawLine(in.bottomLeft(), in.bottomRight());
  p.drawLine(in.topRight(), in.bottomRight());
}

int AlignFlags(int16_t alignment) {
  switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

}  // namespace

void ControlWidget::PaintLabel(QPainter& p) {
  auto& l = static_cast<Label&>(Ctl());
  // With any other back style nothing is filled, and what lies behind the label shows through.
  if (l.BackStyle() == 1) p.fillRect(rect(), ToQColor(l.BackColor()));
  QRect r = rect();
  if (l.BorderStyle() == 1) {
    SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
    const int b = Label::kLabelBorderPx;
    r.adjust(b, b, -b, -b);
  }
  // A label sized to its text shows it on the lines it has; wrapping could only cut it short.
  const int wrap = l.AutoSize() ? 0 : Qt::TextWordWrap;
  PaintText(p, r, ShownText(l.Caption()), AlignFlags(l.Alignment()) | Qt::AlignTop | wrap, l.ForeColor());
}

void ControlWidget::PaintImage(QPainter& p) {
  auto& img = static_cast<Image&>(Ctl());
  const ui::Picture& pic = img.Picture();
  if (!pic.Empty()) {
    QRectF target = rect();
    // Unstretched, the picture keeps its own size at the top left and is cut off by the widget's
    // edge. If the size is unknown it fills the control.
    if (!img.Stretch() && pic.widthPx > 0 && pic.heightPx > 0) {
      target = QRectF(0, 0, pic.widthPx, pic.heightPx);
    }
    PaintPicture(p, target, pic.key);
  }
  if (img.BorderStyle() == 1) {
    p.setPen(palette().color(QPalette::Shadow));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and height,
    // so the rectangle is made smaller to keep the border inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// Painted from back to front: background, picture, then the drawn items. The canvas is transparent
// where nothing was drawn, so the picture stays visible beneath it.
void ControlWidget::PaintPictureBox(QPainter& p) {
  auto& pb = static_cast<PictureBox&>(Ctl());
  const QRect client = ClientRectPx();
  p.fillRect(client, ToQColor(pb.BackColor()));
  const ui::Picture& pic = pb.Picture();
  if (!pic.Empty()) {
    const QSizeF size = pic.widthPx > 0 && pic.heightPx > 0 ? QSizeF(pic.widthPx, pic.heightPx) : QSizeF(client.size());
    PaintPicture(p, QRectF(client.topLeft(), size), pic.key);
  }
  p.drawImage(client.topLeft(), canvas_);
  if (pb.BorderStyle() != 0) SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
}

void ControlWidget::PaintFrame(QPainter& p) {
  auto& f = static_cast<Frame&>(Ctl());
  p.fillRect(rect(), ToQColor(f.BackColor()));
  if (f.BorderStyle() == 0) return;  // a plain area without caption or border
  const QFontMetrics fm = fontMetrics();
  const QString caption = ShownText(f.Caption());
  // The border begins at half the text height, which puts the line through the middle of the
  // caption: at y = 8 for a 16-pixel font.
  const int top = fm.height() / 2;
  const QRect box = rect().adjusted(0, top, -1, -1);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Light));
  // The same rectangle in the light colour, moved by one pixel, makes the line look engraved.
  p.drawRect(box.adjusted(1, 1, 0, 0));
  if (!caption.isEmpty()) {
    const QRect tr(8, 0, fm.horizontalAdvance(caption) + 4, fm.height());
    // Wipes the border behind the caption so that it does not run through the letters.
    p.fillRect(tr, ToQColor(f.BackColor()));
    PaintText(p, tr, caption, Qt::AlignCenter, f.ForeColor());
  }
}

void ControlWidget::PaintCheck(QPainter& p, bool radio) {
  Control& c = Ctl();
  p.fillRect(rect(), ToQColor(c.BackColor()));
  QStyleOptionButton opt;
  opt.initFrom(this);
  const int iw = style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
  const int ih = style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
  opt.rect = QRect(1, (height() - ih) / 2, iw, ih);
  opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
  if (radio) {
    opt.state |= static_cast<OptionButton&>(c).Value() ? QStyle::State_On : QStyle::State_Off;
  } else {
    const int16_t v = static_cast<CheckBox&>(c).Value();
    // The value 2 is the third, undecided state; anything other than 1 or 2 is shown as unchecked.
    opt.state |= v == 1 ? QStyle::State_On : v == 2 ? QStyle::State_NoChange : QStyle::State_Off;
  }
  // Looks pressed only while the pointer is over the control, so dragging off it with the button
  // held lifts it again.
  if (pressed_ && underMouse()) opt.state |= QStyle::State_Sunken;
  style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, this);
  const QRect tr = rect().adjusted(iw + 5, 0, 0, 0);
  PaintText(p, tr, ShownText(c.Caption()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, c.ForeColor());
  if (c.HasFocus() && !c.Caption().empty()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    // The focus frame hugs the text as it is really wrapped, one pixel wider on each side; it
    // therefore uses the same flags as the caption above.
    fr.rect = p.boundingRect(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, ShownText(c.Caption()))
                  .adjusted(-1, 0, 1, 0);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
  }
}

void ControlWidget::PaintCombo(QPainter& p) {
  auto& combo = static_cast<ComboBox&>(Ctl());
  QStyleOptionComboBox opt;
  opt.initFrom(this);
  opt.editable = false;
  opt.currentText = Q(combo.Text());
  opt.palette.setColor(QPalette::Base, ToQColor(combo.BackColor()));
  opt.palette.setColor(QPalette::Button, ToQColor(combo.BackColor()));
  opt.palette.setColor(QPalette::Text, ToQColor(combo.ForeColor()));
  opt.palette.setColor(QPalette::ButtonText, ToQColor(combo.ForeColor()));
  if (combo.HasFocus()) opt.state |= QStyle::State_HasFocus;
  // The complex control draws the frame and arrow but not the text; the label element after it
  // adds that.
  style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
  style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, this);
}

void ControlWidget::PaintList(QPainter& p) {
  auto& list = static_cast<ListBox&>(Ctl());
  p.fillRect(rect(), ToQColor(list.BackColor()));
  SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  const int rh = RowHeightPx();
  QRect area = rect().adjusted(2, 2, -2, -2);
  // Keeps the text clear of the scroll bar, which is a child widget lying on top of the list.
  if (bar_ != nullptr && bar_->isVisible()) area.setRight(bar_->x() - 1);
  p.setClipRect(area);
  // The items per column and the column width have to agree with ListIndexAt, otherwise clicks
  // select the wrong item.
  const int perCol = std::max(1, area.height() / rh);
  const int colW = list.Columns() > 0 ? std::max(1, area.width() / list.Columns()) : area.width();
  const int first = list.Columns() > 0 ? 0 : top_;
  for (int32_t i = first; i < list.ListCount(); ++i) {
    const int slot = i - first;
    const int col = list.Columns() > 0 ? slot / perCol : 0;
    const int row = list.Columns() > 0 ? slot % perCol : slot;
    // One row more than fits completely is drawn, so a partly visible item appears at the bottom
    // and the clip cuts it. Later items are out of sight.
    if (list.Columns() == 0 && row >= perCol + 1) break;
    const QRect r(area.left() + col * colW, area.top() + row * rh, colW, rh);
    uint32_t fore = list.ForeColor();
    if (i == list.ListIndex()) {
      p.fillRect(r, palette().color(QPalette::Highlight));
      p.setPen(palette().color(QPalette::HighlightedText));
      p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(list.List(i)));
      continue;
    }
    PaintText(p, r.adjusted(2, 0, -2, 0), Q(list.List(i)), Qt::AlignLeft | Qt::AlignVCenter, fore);
  }
}

void ControlWidget::PaintText(QPainter& p) {
  auto& box = static_cast<TextBox&>(Ctl());
  p.fillRect(rect(), ToQColor(box.BackColor()));
  if (box.BorderStyle() != 0) SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  const QRect r = rect().adjusted(3, 2, -3, -2);
  p.setClipRect(r);
  const std::string& text = box.Text();
  const QFontMetrics fm = fontMetrics();
  const QColor fore = isEnabled() ? ToQColor(box.ForeColor()) : palette().color(QPalette::Disabled, QPalette::Text);
  if (box.MultiLine()) {
    p.setPen(fore);
    p.drawText(r, AlignFlags(box.Alignment()) | Qt::AlignTop | Qt::TextWordWrap, Q(text));
    return;
  }
  const auto size = static_cast<int32_t>(text.size());
  // The selection is limited to the present text so that substr stays in range: in 5 bytes, start
  // 4 with length 3 becomes length 1.
  const int32_t start = std::clamp(box.SelStart(), 0, size);
  const int32_t len = std::clamp(box.SelLength(), 0, size - start);
  const QString all = Q(text);
  const int textW = fm.horizontalAdvance(all);
  const int caretX = fm.horizontalAdvance(Q(text.substr(0, static_cast<size_t>(start + len))));
  // Scrolls just far enough to show the caret. With a 100-pixel field and the caret at 150,
  // hscroll_ becomes 51 and the caret lands on 99, the last pixel. The third line pulls the text
  // back when it has become shorter, so no needless gap stays at the right.
  if (box.Alignment() == 0) {
    if (caretX - hscroll_ > r.width() - 1) hscroll_ = caretX - r.width() + 1;
    if (caretX - hscroll_ < 0) hscroll_ = caretX;
    hscroll_ = std::max(0, std::min(hscroll_, std::max(0, textW - r.width() + 1)));
  } else {
    // Right-aligned and centred text is placed by its alignment and does not scroll.
    hscroll_ = 0;
  }
  int origin = r.left() - hscroll_;
  if (box.Alignment() == 1) origin = r.right() - textW;
  if (box.Alignment() == 2) origin = r.center().x() - textW / 2;
  const int baseY = r.top() + (r.height() - fm.height()) / 2;
  // Despite its name this is the y of the baseline, which is what drawText takes when given a
  // point.
  const int ascent = baseY + fm.ascent();
  p.setPen(fore);
  p.drawText(origin, ascent, all);
  // The selected part is drawn a second time over the full text, on the highlight. Its left edge
  // is measured from the text before it, so it covers the first drawing.
  if (len > 0) {
    const int x1 = origin + fm.horizontalAdvance(Q(text.substr(0, static_cast<size_t>(start))));
    const QString sel = Q(text.substr(static_cast<size_t>(start), static_cast<size_t>(len)));
    const QRect sr(x1, baseY, fm.horizontalAdvance(sel), fm.height());
    p.fillRect(sr, palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(x1, ascent, sel);
  }
  if (box.HasFocus() && isEnabled()) {
    // The caret stands at the end of the selection, or at its start when the length is 0.
    const int cx = origin + caretX;
    p.setPen(fore);
    p.drawLine(cx, baseY, cx, baseY + fm.height() - 1);
  }
}

void ControlWidget::PaintButton(QPainter& p) {
  auto& b = static_cast<CommandButton&>(Ctl());
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.features = b.Default() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
  if (pressed_ && underMouse()) opt.state |= QStyle::State_Sunken;
  else opt.state |= QStyle::State_Raised;
  if (b.HasFocus()) opt.state |= QStyle::State_HasFocus;
  opt.palette.setColor(QPalette::Button, ToQColor(b.BackColor()));
  opt.palette.setColor(QPalette::ButtonText, ToQColor(b.ForeColor()));
  // Without a picture the style draws the button and its caption in one go. With one, only the
  // bevel comes from the style, the caption gets a strip at the bottom and the picture is centred
  // in what remains.
  if (b.Picture().Empty()) {
    opt.text = Q(b.Caption());
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    return;
  }
  style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
  QRect area = rect().adjusted(3, 3, -3, -3);
  if (!b.Caption().empty()) {
    const int th = fontMetrics().height();
    PaintText(p, QRect(area.left(), area.bottom() - th, area.width(), th), ShownText(b.Caption()),
              Qt::AlignCenter, b.ForeColor());
    area.setBottom(area.bottom() - th);
  }
  const ui::Picture& pic = b.Picture();
  QRectF target = area;
  if (pic.widthPx > 0 && pic.heightPx > 0) {
    target = QRectF(area.center().x() - pic.widthPx / 2.0, area.center().y() - pic.heightPx / 2.0, pic.widthPx,
                    pic.heightPx);
  }
  // Moves the picture by one pixel with the pressed bevel.
  if (opt.state & QStyle::State_Sunken) target.translate(1, 1);
  PaintPicture(p, target, pic.key);
}

void ControlWidget::PaintShape(QPainter& p) {
  auto& s = static_cast<Shape&>(Ctl());
  // The half pixel puts a one-pixel outline on pixel centres, inside the widget.
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const int16_t type = s.ShapeType();
  // These three types are the equal-sided forms of the rectangle, ellipse and rounded rectangle: a
  // 100 by 60 area gives a centred square with sides of about 60.
  if (type == 1 || type == 3 || type == 5) {
    const double d = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
  }
  const double bw = std::clamp<int>(s.BorderWidth(), 1, 100);
  // A pen is centred on its outline, so half of a thick border would fall outside the widget;
  // pulling the outline in by half the width prevents that.
  if (bw > 1) r.adjust(bw / 2, bw / 2, -bw / 2, -bw / 2);
  auto draw = [&](const QBrush& brush, const QPen& pen) {
    p.setBrush(brush);
    p.setPen(pen);
    if (type == 2 || type == 3) {
      p.drawEllipse(r);
    } else if (type == 4 || type == 5) {
      const double rad = std::min(r.width(), r.height()) / 6;
      p.drawRoundedRect(r, rad, rad);
    } else {
      p.drawRect(r);
    }
  };
  // The opaque background goes first, so that its colour shows between the lines of a hatched fill
  // drawn over it.
  if (s.BackStyle() == 1) draw(ToQColor(s.BackColor()), Qt::NoPen);
  static const Qt::BrushStyle fills[] = {Qt::SolidPattern, Qt::NoBrush,       Qt::HorPattern,   Qt::VerPattern,
                                         Qt::BDiagPattern, Qt::FDiagPattern,  Qt::CrossPattern, Qt::DiagCrossPattern};
  const int16_t fs = s.FillStyle();
  // FillStyle indexes the table: 0 is solid and 1 is empty. Values outside it are treated as
  // empty, and border styles outside theirs as solid.
  const Qt::BrushStyle fill = fs >= 0 && fs < 8 ? fills[fs] : Qt::NoBrush;
  static const Qt::PenStyle pens[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                      Qt::DashDotDotLine, Qt::SolidLine};
  const int16_t bs = s.BorderStyle();
  const Qt::PenStyle pen = bs >= 0 && bs < 7 ? pens[bs] : Qt::SolidLine;
  draw(QBrush(ToQColor(s.FillColor()), fill), pen == Qt::NoPen ? QPen(Qt::NoPen) : QPen(ToQColor(s.BorderColor()), bw, pen));
}

void ControlWidget::PaintLine(QPainter& p) {
  auto& l = static_cast<Line&>(Ctl());
  if (l.BorderStyle() == 0) return;
  double ax, ay, bx, by;
  l.ContainerPointToTwips(l.X1(), l.Y1(), ax, ay);
  l.ContainerPointToTwips(l.X2(), l.Y2(), bx, by);
  // lineOrigin is the widget's corner in the container's pixels, before the container's inset is
  // added, so subtracting it gives widget coordinates. At 15 twips per pixel, a line starting at
  // 300 with width 1 has its end at 20, its origin at 19, and is drawn from 1.
  const QPointF a(D().Px(ax) - lineOrigin.x(), D().Px(ay) - lineOrigin.y());
  const QPointF b(D().Px(bx) - lineOrigin.x(), D().Px(by) - lineOrigin.y());
  static const Qt::PenStyle pens[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                      Qt::DashDotDotLine, Qt::SolidLine};
  const int16_t bs = l.BorderStyle();
  p.setPen(QPen(ToQColor(l.BorderColor()), std::clamp<int>(l.BorderWidth(), 1, 100),
                bs > 0 && bs < 7 ? pens[bs] : Qt::SolidLine, Qt::FlatCap));
  p.drawLine(a, b);
}

void ControlWidget::PaintSlider(QPainter& p) {
  p.fillRect(rect(), ToQColor(Ctl().BackColor()));
  QStyleOptionSlider opt;
  SliderOption(opt);
  if (sliderDrag_) {
    opt.activeSubControls = QStyle::SC_SliderHandle;
    opt.state |= QStyle::State_Sunken;
  }
  style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
}

void ControlWidget::PaintUpDown(QPainter& p) {
  const bool horizontal = width() > height();
  const QRect first = horizontal ? QRect(0, 0, width() / 2, height()) : QRect(0, 0, width(), height() / 2);
  // Takes the remainder, so an odd size leaves no gap: 31 pixels become 15 and 16, split at the
  // same pixel as in KindPress.
  const QRect second = horizontal ? QRect(width() / 2, 0, width() - width() / 2, height())
                                  : QRect(0, height() / 2, width(), height() - height() / 2);
  auto half = [&](const QRect& r, QStyle::PrimitiveElement arrow, int16_t dir) {
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    // Tells the held half from the other by its direction.
    const bool down = pressed_ && upDownDir_ == dir && underMouse();
    opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    opt.rect = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
    style()->drawPrimitive(arrow, &opt, &p, this);
  };
  if (horizontal) {
    half(first, QStyle::PE_IndicatorArrowLeft, -1);
    half(second, QStyle::PE_IndicatorArrowRight, 1);
  } else {
    half(first, QStyle::PE_IndicatorArrowUp, 1);
    half(second, QStyle::PE_IndicatorArrowDown, -1);
  }
}

void ControlWidget::PaintProgress(QPainter& p) {
  auto& bar = static_cast<ProgressBar&>(Ctl());
  QStyleOptionProgressBar opt;
  opt.initFrom(this);
  opt.minimum = 0;
  opt.maximum = 1000;
  const double span = bar.Max() - bar.Min();
  // The style works in whole numbers, so the value is scaled to thousandths: 2 in a range of 0 to
  // 8 becomes 250. An empty or reversed range shows no progress instead of dividing by zero.
  const double frac = span > 0 ? std::clamp((bar.Value() - bar.Min()) / span, 0.0, 1.0) : 0.0;
  opt.progress = static_cast<int>(std::lround(frac * 1000));
  opt.textVisible = false;
  opt.state |= QStyle::State_Horizontal;
  style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
}

void ControlWidget::PaintGrid(QPainter& p) {
  auto& g = static_cast<Grid&>(Ctl());
  p.fillRect(rect(), ToQColor(g.BackColor()));
  SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  // While redrawing is switched off, the cells are left out and the background and frame remain.
  if (!g.Redraw()) return;
  QRect area = rect().adjusted(2, 2, -2, -2);
  if (bar_ != nullptr && bar_->isVisible()) area.setRight(bar_->x() - 1);
  p.setClipRect(area);
  const QColor fixedBack = palette().color(QPalette::Button);
  const QColor lines = palette().color(QPalette::Mid);
  int y = area.top();
  // Both loops stop once they pass the visible area, so a large grid costs no more than what is on
  // show.
  for (int32_t r = 0; r < g.Rows() && y <= area.bottom(); ++r) {
    if (r >= g.FixedRows() && r < g.FixedRows() + top_) continue;
    const double rh = g.RowHeight(r);
    const int h = rh >= 0 ? D().Px(rh) : RowHeightPx() + 3;
    int x = area.left();
    for (int32_t c = 0; c < g.Cols() && x <= area.right(); ++c) {
      const double cw = g.ColWidth(c);
      const int w = cw >= 0 ? D().Px(cw) : D().Px(960);
      // Columns of zero width are hidden; they must not even draw their border line.
      if (w <= 0) continue;
      const QRect cell(x, y, w, h);
      const bool fixed = r < g.FixedRows() || c < g.FixedCols();
      // The whole current row is highlighted, apart from its fixed cells, which keep their heading
      // look.
      const bool current = r == g.Row() && !fixed;
      if (fixed) {
        p.fillRect(cell, fixedBack);
      } else if (current) {
        p.fillRect(cell, palette().color(QPalette::Highlight));
      }
      p.setPen(lines);
      // Each cell draws just its right and bottom lines, so neighbouring cells share one line
      // instead of doubling it.
      p.drawLine(cell.topRight(), cell.bottomRight());
      p.drawLine(cell.bottomLeft(), cell.bottomRight());
      if (current) {
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(g.TextMatrix(r, c)));
      } else {
        PaintText(p, cell.adjusted(3, 0, -3, 0), Q(g.TextMatrix(r, c)), Qt::AlignLeft | Qt::AlignVCenter,
                  g.ForeColor());
      }
      x += w;
    }
    y += h;
  }
}

// ---- QtPlainPeer --------------------------------------------------------------------------------

QtPlainPeer::QtPlainPeer(QtBackend::Impl& d, Control& c)
    : d_(d), c_(c), owner_(c.Owner()), menu_(c.Kind() == ControlKind::Menu) {
  // A new menu has to announce itself, or the form's menu bar would not learn of it.
  if (menu_) Changed(Prop::Visible);
}

QtPlainPeer::~QtPlainPeer() {
  // The control may be half destroyed already: touch nothing of it.
  if (menu_) {
    // owner_ was copied in the constructor for this moment, since asking c_ for its owner could
    // reach into a control that is being destroyed.
    if (QtFormPeer* fp = d_.FormPeerOf(owner_)) fp->MenusChangedLater();
  }
}

void QtPlainPeer::Do(PeerCommand) {}

void QtPlainPeer::Changed(Prop what) {
  if (!menu_) return;
  // Items are listed afresh each time a menu opens; only the bar's own entries need a rebuild.
  if (c_.Container() == nullptr || what == Prop::Container) {
    if (QtFormPeer* fp = d_.FormPeerOf(c_.Owner())) fp->MenusChanged();
  }
}

// ---- QtControlPeer ------------------------------------------------------------------------------

QtControlPeer::QtControlPeer(QtBackend::Impl& d, Control& c) : d_(d), c_(c) {
  w_ = new ControlWidget(*this, ParentWidgetFor(d_, c_));
  ApplyAll();
}

QtControlPeer::~QtControlPeer() {
  if (w_) {
    // The order matters: the widget is detached first, since it may live on until the event loop
    // deletes it, and hidden so that it leaves the screen at once.
    w_->Detach();
    w_->hide();
    DisposeWidget(d_, w_);
  }
}

QWidget* QtControlPeer::Widget() const { return w_.data(); }

QWidget* QtControlPeer::ChildParent() const { return w_.data(); }

// Copies the whole state of the control to its widget, after creation and after a change of
// parent. Geometry comes before the drawing because the canvas takes its size from the widget, and
// visibility comes last so that the widget does not appear half set up.
void QtControlPeer::ApplyAll() {
  if (!w_) return;
  Changed(Prop::Font);
  Changed(Prop::ToolTipText);
  Changed(Prop::MousePointer);
  Changed(Prop::Enabled);
  ApplyGeometry();
  ApplyZOrder();
  if (c_.Kind() == ControlKind::PictureBox) w_->DrawingChanged();
  Changed(Prop::Visible);
}

void QtControlPeer::ApplyGeometry() {
  if (!w_) return;
  double l, t, w, h;
  c_.BoundsTwips(l, t, w, h);
  double inset = 0;
  if (c_.Container() != nullptr) inset = c_.Container()->ClientInsetTwips();
  if (c_.Kind() == ControlKind::Line) {
    auto& line = static_cast<Line&>(c_);
    double ax, ay, bx, by;
    line.ContainerPointToTwips(line.X1(), line.Y1(), ax, ay);
    line.ContainerPointToTwips(line.X2(), line.Y2(), bx, by);
    // The pen width is added on all sides, so a thick or slanted line is not cut off at the
    // widget's edge.
    const int pen = std::clamp<int>(line.BorderWidth(), 1, 100);
    const int x1 = d_.Px(std::min(ax, bx)) - pen, y1 = d_.Px(std::min(ay, by)) - pen;
    const int x2 = d_.Px(std::max(ax, bx)) + pen, y2 = d_.Px(std::max(ay, by)) + pen;
    w_->lineOrigin = QPoint(x1, y1);
    w_->setGeometry(x1 + d_.Px(inset), y1 + d_.Px(inset), x2 - x1 + 1, y2 - y1 + 1);
    w_->update();
    return;
  }
  const int x = d_.Px(l + inset), y = d_.Px(t + inset);
  // The size is the difference of two converted edges, not a converted width. Two controls that
  // touch in twips thus touch in pixels too, with no gap or overlap from rounding.
  w_->setGeometry(x, y, std::max(0, d_.Px(l + inset + w) - x), std::max(0, d_.Px(t + inset + h) - y));
  if (c_.IsContainer()) {
    // Children are placed in this container's units, which may have changed with its size.
    for (Control* child : c_.Children()) {
      if (auto* p = dynamic_cast<QtControlPeer*>(child->Peer())) p->ApplyGeometry();
    }
  }
}

void QtControlPeer::ApplyZOrder() {
  if (!w_ || w_->parentWidget() == nullptr) return;
  // A widget starts in front of its siblings; most controls come in rank order anyway, so only
  // one that ranks below a sibling already shown has to go behind it.
  QWidget* above = nullptr;
  int64_t aboveRank = 0;
  // Looks for the lowest-ranked sibling that belongs in front of this control. With siblings
  // ranked 1, 4 and 7 and this one at 3, it goes directly beneath 4; with none above, it is raised
  // to the top. Widgets with another parent are left out, as stacking works among siblings.
  for (Control* other : c_.Owner().Controls()) {
    if (other == &c_ || other->Container() != c_.Container() || other->ZRank() < c_.ZRank()) continue;
    auto* p = dynamic_cast<QtControlPeer*>(other->Peer());
    if (p == nullptr || p->Widget() == nullptr || p->Widget()->parentWidget() != w_->parentWidget()) continue;
    if (above == nullptr || other->ZRank() < aboveRank) {
      above = p->Widget();
      aboveRank = other->ZRank();
    }
  }
  if (above == nullptr) {
    w_->raise();
  } else {
    w_->stackUnder(above);
  }
}

void QtControlPeer::Reparent() {
  if (!w_) return;
  QWidget* parent = ParentWidgetFor(d_, c_);
  // setParent hides the widget, so the ApplyAll that follows is needed to place and show it again,
  // not merely to refresh it.
  if (parent != w_->parentWidget()) w_->setParent(parent);
  ApplyAll();
}

void QtControlPeer::Do(PeerCommand what) {
  if (!w_) return;
  switch (what) {
    case PeerCommand::Focus:
      // An explicit setFocus works in spite of the NoFocus policy, which concerns clicks and Tab.
      w_->setFocus(Qt::OtherFocusReason);
      w_->update();
      break;
    case PeerCommand::Refresh:
      // repaint draws before it returns, whereas update waits for the event loop; a handler in a
      // long loop can thus show its progress.
      w_->repaint();
      break;
    case PeerCommand::Activate:
      break;
  }
}

void QtControlPeer::Changed(Prop what) {
  if (!w_) return;
  switch (what) {
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Visible:
      w_->setVisible(c_.Visible());
      break;
    case Prop::Enabled:
      w_->setEnabled(c_.Enabled());
      w_->update();
      break;
    case Prop::ToolTipText:
      w_->setToolTip(Q(c_.ToolTipText()));
      break;
    case Prop::MousePointer:
      ApplyCursor(w_, c_.MousePointer(), c_.MouseIcon());
      break;
    case Prop::Font:
      w_->setFont(FontFor(c_.FontName(), c_.FontSize(), c_.FontBold()));
      w_->update();
      break;
    case Prop::ZOrder:
      ApplyZOrder();
      break;
    case Prop::Container:
      Reparent();
      break;
    case Prop::Drawing:
      if (c_.Kind() == ControlKind::PictureBox) {
        w_->DrawingChanged();
        // The children's positions are in the box's scale units, which may have changed along with
        // the drawing.
        for (Control* child : c_.Children()) {
          if (auto* p = dynamic_cast<QtControlPeer*>(child->Peer())) p->ApplyGeometry();
        }
      }
      break;
    case Prop::List:
    case Prop::Grid:
      // Has an effect where there is a scroll bar; a combo box has none and is simply repainted.
      w_->ScrollToCurrent();
      w_->update();
      break;
    case Prop::Style:
      // The border width is part of a line's rectangle, so the widget may have to grow or shrink
      // with it.
      if (c_.Kind() == ControlKind::Line) ApplyGeometry();
      w_->update();
      break;
    default:
      // Captions, values and colours are read from the model during painting, so a repaint is all
      // they need.
      w_->update();
      break;
  }
}

}  // namespace sonvela::ui
