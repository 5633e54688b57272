// The widgets that show controls: one class per kind or family of kinds, all custom-painted. A
// widget only shows the model and turns toolkit input into the runtime's User* calls; all state
// (values, selection, focus) lives in the model, which reports back through its peer.
#pragma once

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"

class QPainter;
class QTextLayout;
class QMouseEvent;

namespace sonvela::ui {

// Shared painting helpers.
void SunkenFrame(QPainter& p, const QRect& r, const QPalette& pal);
// The pixels of drawText(room, flags, text) with the painter's pen and font; may narrow the
// painter's clip to the room. A caption painted a second time (the same text, font, room and flags,
// in any widget) is laid out once and kept in `kept`: a window opened again lays out none of its
// captions.
void DrawLaidText(PaintKept& kept, QPainter& p, const QRect& room, int flags, const QString& text);
// QFontMetrics(font).boundingRect(room, flags, text) for a font of `dpi` dots per inch, from the
// layout DrawLaidText keeps where it holds the whole text.
QRect LaidTextBounds(const PaintKept& kept, const QFont& font, int dpi, const QRect& room, int flags,
                     const QString& text);
int AlignFlags(int16_t alignment);  // 0 left, 1 right, 2 centre
// A disabled control's text is its own colour faded toward what lies behind it, so it always reads
// dimmer than the same text enabled (a fixed grey of the style could read better on some grounds).
inline constexpr double kDisabledTextOpacity = 0.5;
// The colour a text of colour `text` shows at kDisabledTextOpacity over a plain `behind`.
QColor Faded(const QColor& text, const QColor& behind);
// `base` (the widget's palette) with the control's colours in `roles`, shared through `kept` with
// every control of the same look and every paint of them: the style keeps what it drew (bevels,
// frames) by the palette's identity, so a palette changed at each paint drew them anew and kept each
// copy. Its colour group is base's.
QPalette StyledPalette(PaintKept& kept, const QPalette& base, StyledRoles roles, uint32_t back, uint32_t fore);

class AccessibleItems;

class ControlWidget : public QWidget {
 public:
  ControlWidget(QtControlPeer& peer, QWidget* parent);
  ~ControlWidget() override;

  // The peer is going away; the widget may outlive it briefly as a deferred delete.
  void Detach();
  bool Attached() const { return peer_ != nullptr; }
  QtControlPeer* Peer() const { return peer_; }
  Control& Ctl() const { return peer_->GetControl(); }
  QtBackend::Impl& D() const { return peer_->D(); }
  Runtime& Rt() const { return *peer_->D().rt; }
  // QStyleOption::initFrom, in an active window's look while the window is rendered before it shows
  // (QtBackend::Impl::drawingAsShown). Every style option of a control's painting starts here.
  void StyleOptionFrom(QStyleOption& opt) const;

  // Places the widget where the model puts the control.
  virtual void Place();
  // Cuts off what of the widget reaches into the border lines of the frame it lies in.
  void ClipToFrame();
  // Where the model's top-left corner of the control lies in the widget, in pixels: mouse points
  // are reported from there (a label shown grown about its centre lies wider than its box).
  virtual QPoint ModelCornerPx() const { return {}; }
  // A text the widget shows, the room it is given there and how it is laid out in it (flags as
  // for QFontMetrics::boundingRect); origin: x of its first character where it is drawn at one.
  struct TextRoom {
    QString text;
    QRect room;
    int flags = 0;
    std::optional<int> origin;
  };
  virtual std::vector<TextRoom> TextRooms() const { return {}; }
  // A property changed (after the peer's common handling). Repaints by default, unless no pixel of
  // the widget lies inside its containers.
  virtual void ModelChanged(Prop what);
  // No pixel of the widget lies inside its containers' rectangles: an update would paint nothing,
  // and whatever brings it into sight (a resize or move of it or a container) repaints it anyway.
  bool OutOfSight() const;
  // Refresh: paints at once what the model changed (by default the whole widget).
  virtual void RepaintNow() { repaint(); }
  // Whether a press, a drag or a release changes how the widget looks (a button's sunken face); a
  // kind that shows none of them is not repainted for them.
  virtual bool MouseChangesLook() const { return true; }
  // Containers: true when the units their controls are placed in changed since the last call.
  virtual bool ChildMappingChanged() { return false; }
  // Back to where a new widget starts, keeping only what follows from the model (the peer shows
  // the model afresh next); false for a kind that keeps too much to start again.
  virtual bool Restart();

  // ---- Accessibility (see qt_accessible.h) ----
  virtual QAccessible::Role AccessibleRole() const = 0;
  virtual QString AccessibleName() const;  // see ui/accessible_name.h
  virtual QString AccessibleValue() const { return {}; }
  // What a screen reader reads after the value: the tool tip.
  virtual QString AccessibleDescription() const;
  virtual void AddAccessibleState(QAccessible::State& /*state*/) const {}
  // Actions besides taking the focus; performing one is user input.
  virtual QStringList AccessibleActions() const { return {}; }
  virtual void DoAccessibleAction(const QString& /*action*/) {}
  struct Range {
    double value = 0, min = 0, max = 0, step = 0;
  };
  // Kinds with a numeric value (sliders, up-downs, progress bars).
  virtual bool AccessibleRange(Range& /*range*/) const { return false; }
  virtual void SetAccessibleValue(double /*value*/) {}
  // Sub-items (list items, grid cells), addressed by row and column; the accessible children of a
  // kind that has them.
  virtual bool HasItems() const { return false; }
  virtual int ItemRows() const { return 0; }
  virtual int ItemColumns() const { return 1; }
  virtual int HeaderRows() const { return 0; }
  virtual int HeaderColumns() const { return 0; }
  virtual QString ItemText(int /*row*/, int /*col*/) const { return {}; }
  virtual QAccessible::Role ItemRole(int /*row*/, int /*col*/) const { return QAccessible::ListItem; }
  virtual bool ItemSelected(int /*row*/, int /*col*/) const { return false; }
  // The item reads expanded (the drop-down it belongs to opened while the screen reader was on it).
  virtual bool ItemExpanded(int /*row*/, int /*col*/) const { return false; }
  virtual bool CurrentItem(int& /*row*/, int& /*col*/) const { return false; }
  virtual QRect ItemRect(int /*row*/, int /*col*/) const { return {}; }
  virtual bool ItemPressable(int row, int col) const;
  // Choosing an item: it becomes the current one (a list's selection, a grid's current cell).
  virtual void PressItem(int /*row*/, int /*col*/) {}
  // An item's default action for assistive technology: what Enter on it does; choosing it unless
  // the kind opens its items.
  virtual void OpenItem(int row, int col) { PressItem(row, col); }
  // The accessible object of this widget (the toolkit's cache owns it).
  virtual QAccessibleInterface* CreateAccessible();
  // Tells assistive technology what changed; called only while it listens and the control's window
  // is shown.
  virtual void Announce(Prop what);
  // The focus is here: on the current item of a kind with items, else on the control. Where the
  // toolkit told the bridge of the control's focus itself (it moved its own focus there), only the
  // backend's listener hears it again.
  void AnnounceFocus(bool toolkitTold = false);
  // The row of the item last told as focused; -1: none, or the control itself.
  int ToldFocusRow() const { return focusRow_; }
  // What assistive technology reads of the control as it takes the focus is what it holds now: a
  // change made while nobody listened is not told afterwards as if it were new.
  virtual void ToldAsFocused() {}
  // The interface of a sub-item, made on first use and kept until the items change shape.
  QAccessibleInterface* Item(int row, int col);
  // The name assistive technology read last: its reader may keep it, so a change of it is told; a
  // name nobody read yet is read afresh where the reader comes to it.
  void NoteNameRead(const QString& name) const { nameRead_ = name; }
  void AnnounceNameIfRead();

 protected:
  void paintEvent(QPaintEvent* e) final;
  // A window's activation moving away and back (a message box over it, a popup) leaves the model's
  // focus where it is, and with it what the control shows: no repaint then.
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  virtual void Paint(QPainter& p) = 0;
  // The bounds of what the paint under way covers (widget coordinates).
  const QRect& PaintedRect() const { return painted_; }
  // What the paint under way covers (widget coordinates).
  const QRegion& PaintedRegion() const { return paintedRegion_; }
  void PaintFocus(QPainter& p);
  // Where the focus rectangle goes while the control has the model's focus (empty: the kind shows
  // its focus otherwise).
  virtual QRect FocusRect() const { return rect().adjusted(2, 2, -2, -2); }
  // What lies under and around the focus frame, which it must stand out from: the control's own
  // face, or its container's for a control drawn on it.
  virtual QColor FocusGround() const;
  // What lies just inside the frame (the ground, unless the frame closes round something of
  // another colour: a check box's indicator).
  virtual QColor FocusInside() const { return FocusGround(); }
  // The face the control stands on (its container's, or the form's).
  QColor ContainerGround() const;
  // A frame of two tones, one on the other, for a face whose colours the ground does not tell (a
  // picture): one of them stands out from whatever the picture shows there.
  virtual bool TwoToneFocus() const { return false; }
  // What a left press, drag and release do besides the mouse events the runtime raises.
  virtual void Press(QMouseEvent* /*e*/) {}
  virtual void Drag(QMouseEvent* /*e*/) {}
  virtual void Release(QMouseEvent* /*e*/) {}
  // The press ended without a release (a nested loop took it), or the peer went away.
  virtual void PressEnded() {}

  void mousePressEvent(QMouseEvent* e) override { Mouse(e, kPress); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, kMove); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, kRelease); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, kDoublePress); }
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  // Tab and Shift+Tab are keys for the runtime, which decides where the focus goes.
  bool focusNextPrevChild(bool) override { return false; }

  QRect ClientRectPx() const;  // inside a border the model reports
  void PaintText(QPainter& p, const QRect& r, const QString& text, int flags, uint32_t colour);
  // Sets the pen for a text of this colour; a disabled control's text is laid over what lies behind
  // it at kDisabledTextOpacity (the caller keeps the painter's state around it).
  void TextPen(QPainter& p, uint32_t colour) const;
  // Ends the press at once (MouseUp now, the toolkit's release later is ignored).
  void FinishPressEarly(QMouseEvent* e);

  bool pressed_ = false;  // pressed by the left button (look only)

 private:
  enum MouseKind { kPress, kMove, kRelease, kDoublePress };
  void Mouse(QMouseEvent* e, MouseKind kind);
  void ReleaseLostInNestedLoop(Qt::MouseButton qtButton);

  QtControlPeer* peer_;
  QRect painted_;
  QRegion paintedRegion_;
  bool swallowRelease_ = false;  // the press was ended already
  Qt::MouseButtons held_;  // buttons that went down on this widget and are still down
  std::unique_ptr<AccessibleItems> items_;
  // The item assistive technology was last told has the focus: moving off it tells the new one.
  int focusRow_ = -1, focusCol_ = -1;
  mutable std::optional<QString> nameRead_;
};

// ---- Static kinds ----------------------------------------------------------------------------

// Labels and pictures. One that acts as a button (StaticControl::ActsAsButton) is pressed through
// assistive technology as a button is, and shows its focus as a frame of two tones around it: what
// shows through a caption laid on a picture is not its container's ground. Such a button is a
// button, a switch (its checked state) or a page tab (selected while its page is in front).
class StaticWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  void AddAccessibleState(QAccessible::State& state) const override;
  QStringList AccessibleActions() const override;
  void DoAccessibleAction(const QString& action) override;
  void Announce(Prop what) override;

 protected:
  bool ActsAsButton() const;
  QAccessible::Role ButtonRole() const;  // of one that acts as a button
  QRect FocusRect() const override { return rect(); }
  bool TwoToneFocus() const override { return true; }
};

class LabelWidget : public StaticWidget {
 public:
  std::vector<TextRoom> TextRooms() const override;
  LabelWidget(QtControlPeer& peer, QWidget* parent);
  QAccessible::Role AccessibleRole() const override {
    return ActsAsButton() ? ButtonRole() : QAccessible::StaticText;
  }
  void ModelChanged(Prop what) override;
  void Place() override;
  QPoint ModelCornerPx() const override { return modelCorner_; }

 protected:
  void Paint(QPainter& p) override;

 private:
  // A label with an opaque back colour fills every pixel of the widget: its frame is not painted
  // beneath it when only its text changes.
  void MarkOpaque();
  // The caption, where and how it is laid out (TextRooms' one room).
  TextRoom Room() const;

  QPoint modelCorner_;  // of a label grown about its centre
};

class ImageWidget : public StaticWidget {
 public:
  using StaticWidget::StaticWidget;
  // A picture that acts as no button is a graphic.
  QAccessible::Role AccessibleRole() const override;
  bool MouseChangesLook() const override { return false; }

 protected:
  void Paint(QPainter& p) override;
};

class FrameWidget : public ControlWidget {
 public:
  std::vector<TextRoom> TextRooms() const override;
  // A frame fills its whole area: nothing beneath it (hidden pages) needs painting.
  FrameWidget(QtControlPeer& peer, QWidget* parent) : ControlWidget(peer, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
  }
  QAccessible::Role AccessibleRole() const override { return QAccessible::Grouping; }
  // Within the border lines (the whole area for a frame without border); its own coordinates.
  QRect InnerRect() const;

 protected:
  void Paint(QPainter& p) override;
};

// Shapes and lines are drawings: the mouse goes through them.
class ShapeWidget : public ControlWidget {
 public:
  ShapeWidget(QtControlPeer& peer, QWidget* parent);
  QAccessible::Role AccessibleRole() const override { return QAccessible::Graphic; }
  void ModelChanged(Prop what) override;

 protected:
  void Paint(QPainter& p) override;

 private:
  // A filled rectangle of at least 2 x 2 pixels with a solid one-pixel border covers every pixel of
  // the widget: what lies beneath it (its frame, a LED it overlaps) is not painted with it.
  void MarkOpaque();
};

class LineWidget : public ShapeWidget {
 public:
  using ShapeWidget::ShapeWidget;
  void Place() override;
  void ModelChanged(Prop what) override;

 protected:
  void Paint(QPainter& p) override;

 private:
  QPoint origin_;  // the widget spans the two points: their offset inside it
};

class ProgressWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  QAccessible::Role AccessibleRole() const override { return QAccessible::ProgressBar; }
  QString AccessibleValue() const override;
  bool AccessibleRange(Range& range) const override;
  void Announce(Prop what) override;

  bool Restart() override;

 protected:
  void Paint(QPainter& p) override;

 private:
  int toldTenth_ = -1;  // of the way, as last told
  std::optional<int64_t> toldAtMs_;  // the runtime's clock when it was told
};

// ---- Buttons -----------------------------------------------------------------------------------

class ButtonWidget : public ControlWidget {
 public:
  std::vector<TextRoom> TextRooms() const override;
  using ControlWidget::ControlWidget;
  QAccessible::Role AccessibleRole() const override { return QAccessible::PushButton; }
  void AddAccessibleState(QAccessible::State& state) const override;
  QStringList AccessibleActions() const override;
  void DoAccessibleAction(const QString& action) override;

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override { return rect().adjusted(3, 3, -3, -3); }
};

// Check boxes and option buttons.
class CheckWidget : public ControlWidget {
 public:
  std::vector<TextRoom> TextRooms() const override;
  CheckWidget(QtControlPeer& peer, QWidget* parent, bool radio);
  QAccessible::Role AccessibleRole() const override;
  QString AccessibleValue() const override;
  void AddAccessibleState(QAccessible::State& state) const override;
  QStringList AccessibleActions() const override;
  void DoAccessibleAction(const QString& action) override;

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override;
  QColor FocusInside() const override;  // a bare box's frame closes round its indicator

 private:
  int IndicatorWidth() const;
  QRect TextRect() const;
  // The column left of the caption with the indicator of `opt` drawn by the style on `ground`,
  // kept for every box that looks the same; a null image where the indicator leaves the column.
  const QImage& IndicatorColumn(const QStyleOptionButton& opt, QRgb ground) const;
  bool radio_;
};

// ---- Lists -------------------------------------------------------------------------------------

// The items of a combo box or list box as sub-items; picking one is the user's choice.
template <class Base>
class ListItemsWidget : public Base {
 public:
  using Base::Base;
  QString AccessibleValue() const override { return Q(List().Text()); }
  bool HasItems() const override { return true; }
  int ItemRows() const override { return List().ListCount(); }
  QString ItemText(int row, int) const override { return Q(List().List(row)); }
  bool ItemSelected(int row, int) const override { return List().ListIndex() == row; }
  bool CurrentItem(int& row, int& col) const override {
    row = List().ListIndex(), col = 0;
    return row >= 0;
  }
  void PressItem(int row, int) override { this->Rt().UserSelectItem(this->Ctl(), row); }

 protected:
  ListControl& List() const { return static_cast<ListControl&>(this->Ctl()); }
};

class ComboWidget : public ListItemsWidget<ControlWidget> {
 public:
  std::vector<TextRoom> TextRooms() const override;
  using ListItemsWidget::ListItemsWidget;
  QAccessible::Role AccessibleRole() const override { return QAccessible::ComboBox; }
  void AddAccessibleState(QAccessible::State& state) const override;
  QAccessibleInterface* CreateAccessible() override;
  // Opens the list under the box and gives the model the item chosen in it.
  void DropDown();
  // While the list shows, its highlighted item is the box's current one.
  bool CurrentItem(int& row, int& col) const override;
  bool ItemExpanded(int row, int) const override { return dropped_ && row == expandedItem_; }
  bool Dropped() const { return dropped_; }

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override;
  void Press(QMouseEvent* e) override;

 private:
  void Options(QStyleOptionComboBox& opt) const;
  // Tells assistive technology that the list opened or closed.
  void AnnounceDropped();
  bool dropped_ = false;  // its list is open
  int highlight_ = -1;    // the row highlighted in the open list and told focused; -1: the box
  int expandedItem_ = -1;  // the item told focused as the list opened, which reads expanded; -1: the box
};

// Lists and grids: rows that scroll with a vertical scroll bar.
class RowsWidget : public ControlWidget {
 public:
  RowsWidget(QtControlPeer& peer, QWidget* parent);
  bool Restart() override;
  void ModelChanged(Prop what) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  int RowHeightPx() const;
  // The area the rows are drawn in (inside the frame, beside the scroll bar).
  QRect RowArea() const;
  virtual int VisibleRows() const = 0;
  virtual int ScrollRows() const = 0;   // rows that scroll
  virtual int CurrentScrollRow() const = 0;  // -1: none
  virtual bool Scrolls() const { return true; }
  void UpdateScrollBar();
  void ScrollToCurrent();

  QScrollBar* bar_;
  int top_ = 0;  // the first scrolling row shown
};

class ListWidget : public ListItemsWidget<RowsWidget> {
 public:
  std::vector<TextRoom> TextRooms() const override;
  using ListItemsWidget::ListItemsWidget;
  QAccessible::Role AccessibleRole() const override { return QAccessible::List; }
  QRect ItemRect(int row, int col) const override;

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override;
  QColor FocusGround() const override;  // the chosen item's highlight
  void Press(QMouseEvent* e) override;
  int VisibleRows() const override;
  int ScrollRows() const override;
  int CurrentScrollRow() const override;
  bool Scrolls() const override;

 private:
  int IndexAt(const QPoint& pt) const;
  // Draws `text` in `room` as drawText with AlignLeft | AlignVCenter does, from a layout kept per
  // text: a list's items are mostly the same from one paint, and one opening, to the next.
  void PaintItemText(QPainter& p, const QRect& room, const QString& text);
  QHash<QString, std::shared_ptr<QTextLayout>> laid_;  // laid out in laidFont_
  QFont laidFont_;
};

class GridWidget : public RowsWidget {
 public:
  // Its paint covers all of it: a row painted alone leaves what lies behind unpainted.
  GridWidget(QtControlPeer& peer, QWidget* parent);
  std::vector<TextRoom> TextRooms() const override;
  QAccessible::Role AccessibleRole() const override { return QAccessible::Table; }
  QString AccessibleValue() const override;
  bool HasItems() const override { return true; }
  int ItemRows() const override;
  int ItemColumns() const override;
  int HeaderRows() const override;
  int HeaderColumns() const override;
  QString ItemText(int row, int col) const override;
  QAccessible::Role ItemRole(int row, int col) const override;
  bool ItemSelected(int row, int col) const override;
  bool CurrentItem(int& row, int& col) const override;
  QRect ItemRect(int row, int col) const override;
  bool ItemPressable(int row, int col) const override;
  void PressItem(int row, int col) override;
  void OpenItem(int row, int col) override;  // as a double-click on the cell
  QAccessibleInterface* CreateAccessible() override;
  void Announce(Prop what) override;
  // A change of cell texts alone marks only the rows it touched, and a refresh paints just those.
  void ModelChanged(Prop what) override;
  void RepaintNow() override;

  bool Restart() override { return false; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void Paint(QPainter& p) override;
  QRect FocusRect() const override;
  void Press(QMouseEvent* e) override;
  int VisibleRows() const override;
  int ScrollRows() const override;
  int CurrentScrollRow() const override;

 private:
  int RowPx(int32_t row) const;
  int ColPx(int32_t col) const;
  bool CellAt(const QPoint& pt, int32_t& row, int32_t& col) const;
  // Everything but the texts that decides where and how cells are drawn.
  std::vector<int> Layout() const;
  std::vector<std::string> Texts() const;
  void MarkUnpainted(const QRect& r);
  int32_t announcedRows_ = -1, announcedCols_ = -1;  // the shape assistive technology was told
  // What the model showed when it last changed, to tell which rows a change touched.
  std::vector<int> layout_;
  std::vector<std::string> texts_;
  QRegion unpainted_;  // what the model changed that has not been painted since
};

// ---- Input -------------------------------------------------------------------------------------

class TextWidget : public ControlWidget {
 public:
  std::vector<TextRoom> TextRooms() const override;
  using ControlWidget::ControlWidget;
  QAccessible::Role AccessibleRole() const override { return QAccessible::EditableText; }
  QString AccessibleValue() const override;
  void AddAccessibleState(QAccessible::State& state) const override;
  QAccessibleInterface* CreateAccessible() override;
  void Announce(Prop what) override;
  void ToldAsFocused() override;
  std::pair<int, int> ShownSelection() const;
  // Character geometry for assistive technology (offsets in bytes of the text).
  QRect CharacterRect(int32_t index) const;
  int32_t IndexAt(int x) const;

  bool Restart() override;

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override { return rect(); }  // around the box: a caret alone is too faint
  void Press(QMouseEvent* e) override;
  void Drag(QMouseEvent* e) override;
  void Release(QMouseEvent*) override { dragging_ = false; }
  void PressEnded() override { dragging_ = false; }

 private:
  QRect TextArea() const { return rect().adjusted(3, 2, -3, -2); }
  int Origin(const QRect& r) const;  // x of the text's first character
  bool dragging_ = false;
  int32_t anchor_ = 0;
  int hscroll_ = 0;  // pixels scrolled to keep the caret in view
  // What assistive technology was last told: the text, the selection and the caret.
  QString announced_;
  std::pair<int, int> announcedSelection_{0, 0};
  int announcedCaret_ = 0;
};

class SliderWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  QAccessible::Role AccessibleRole() const override { return QAccessible::Slider; }
  QString AccessibleValue() const override;
  QString AccessibleDescription() const override;
  bool AccessibleRange(Range& range) const override;
  void SetAccessibleValue(double value) override;
  QStringList AccessibleActions() const override;
  void DoAccessibleAction(const QString& action) override;
  void Announce(Prop what) override;

  bool Restart() override;

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override { return rect().adjusted(1, 1, -1, -1); }
  void Press(QMouseEvent* e) override;
  void Drag(QMouseEvent* e) override;
  void Release(QMouseEvent* e) override;
  void PressEnded() override { dragging_ = false; }

 private:
  void Options(QStyleOptionSlider& opt) const;
  int ValueAt(const QPoint& pt) const;
  bool dragging_ = false;
  int grab_ = 0;  // where on the thumb it was taken
};

class UpDownWidget : public ControlWidget {
 public:
  UpDownWidget(QtControlPeer& peer, QWidget* parent);
  QAccessible::Role AccessibleRole() const override { return QAccessible::SpinBox; }
  QString AccessibleValue() const override;
  // Read only: the user steps it (the increase and decrease actions).
  bool AccessibleRange(Range& range) const override;
  QStringList AccessibleActions() const override;
  void DoAccessibleAction(const QString& action) override;

  bool Restart() override;

 protected:
  void Paint(QPainter& p) override;
  // Round both buttons at their edges, clear of the arrows; between the face the box stands on and
  // the buttons' own.
  QRect FocusRect() const override { return rect(); }
  QColor FocusGround() const override { return ContainerGround(); }
  QColor FocusInside() const override { return palette().color(QPalette::Button); }
  void Press(QMouseEvent* e) override;
  void Release(QMouseEvent*) override { repeat_->stop(); }
  void PressEnded() override { repeat_->stop(); }

 private:
  void Step(int16_t direction);
  QTimer* repeat_;
  int16_t direction_ = 0;
};

// ---- Picture box -------------------------------------------------------------------------------

// Drawing is batched: the model's drawn items are painted onto a cached canvas when the widget
// paints, all that came since the last paint in one pass.
class PictureBoxWidget : public ControlWidget {
 public:
  // An item as painted: the pen and where it lay in twips.
  struct Drawn {
    DrawItem item;
    PictureBox::TwipsSegment at;
  };
  PictureBoxWidget(QtControlPeer& peer, QWidget* parent);
  QAccessible::Role AccessibleRole() const override { return QAccessible::Graphic; }
  bool ChildMappingChanged() override;
  // A curve is thousands of lines: once a paint is asked for, further lines only wait for it.
  void ModelChanged(Prop what) override;
  // Keeps the canvas and the kept first items: each is checked against the model before it is
  // used, and a reopened graph then starts from its grid instead of from a new canvas.
  bool Restart() override;

 protected:
  void Paint(QPainter& p) override;
  QRect FocusRect() const override { return ClientRectPx().adjusted(1, 1, -1, -1); }

 private:
  void CatchUp();
  // True when the canvas no longer shows the model: a new frame starts.
  bool NewFrameDue(const QSize& size, double perTwip) const;
  // A new frame painted straight into the image the painter paints, where this paint covers the
  // whole client there one pixel to one (a window being shown): the canvas would be started, drawn
  // and then copied there whole. False, nothing done, elsewhere.
  bool PaintFrameInPlace(QPainter& p);
  // A new frame: the canvas brought back to its ground, or to the kept state when the frame begins
  // with the items kept; drawn_ is where drawing goes on.
  void Restart(const QSize& size, double perTwip);
  // The back colour and the picture over all of target.
  void PaintGround(QImage& target, uint32_t back, const ui::Picture& picture) const;
  // Items [from, to) onto target at `perTwip` pixels per twip; true when the painter drew some
  // (their ink is not recorded).
  bool DrawOnto(QImage& target, size_t from, size_t to, double perTwip, std::vector<QRect>* inked);
  bool paintPending_ = false;
  // The client area as shown: the back colour, the picture and the drawn items, opaque.
  QImage canvas_;
  uint32_t canvasBack_ = 0;    // the back colour, picture and pixels per twip it was started from
  ui::Picture canvasPicture_;
  double canvasPerTwip_ = 0;
  // The canvas after a frame's first items when they were the same two frames running (a graph's
  // grid): each later frame that begins with them starts from it.
  QImage kept_;
  std::vector<Drawn> keptItems_;
  std::vector<Drawn> lead_;        // the current frame's first items
  std::vector<Drawn> leadBefore_;  // and the frame's before
  std::vector<QPointF> chain_;  // kept for its room: a curve is some 1,600 points every time
  // Where the items have set pixels since the canvas was last at its ground or kept state: putting
  // those rectangles back restores it. Unknown (the whole canvas) once the painter has drawn.
  std::vector<QRect> inked_;
  bool inkedUnknown_ = true;
  size_t drawn_ = 0;       // items painted onto the canvas
  uint64_t epoch_ = 0;     // the model's DrawEpoch when they were
  std::array<double, 5> mapping_{};  // units per twip x/y, scale origin x/y, border inset
};

// The widget of a control kind that has one.
ControlWidget* NewControlWidget(QtControlPeer& peer, QWidget* parent);

}  // namespace sonvela::ui
