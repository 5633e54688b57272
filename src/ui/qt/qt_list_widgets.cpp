// Widgets of combo boxes, list boxes and grids. Choosing an item (by mouse or through assistive
// technology) goes to the model, which reports the new selection back.
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>

#include "ui/controls.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// ---- Combo box -----------------------------------------------------------------------------------

void ComboWidget::Options(QStyleOptionComboBox& opt) const {
  auto& combo = static_cast<ComboBox&>(Ctl());
  StyleOptionFrom(opt);
  opt.state &= ~QStyle::State_HasFocus;
  opt.editable = false;
  opt.currentText = Q(combo.Text());
  opt.palette = StyledPalette(D().paintKept, opt.palette, StyledRoles::Field, combo.BackColor(), combo.ForeColor());
}

std::vector<ControlWidget::TextRoom> ComboWidget::TextRooms() const {
  QStyleOptionComboBox opt;
  Options(opt);
  if (opt.currentText.isEmpty()) return {};
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  return {{opt.currentText, field, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, std::nullopt}};
}

void ComboWidget::Paint(QPainter& p) {
  QStyleOptionComboBox opt;
  Options(opt);
  style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
  style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, this);
}

QRect ComboWidget::FocusRect() const {
  QStyleOptionComboBox opt;
  Options(opt);
  return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(0, 1, 0, -1);
}

namespace {

// The drop-down list of a combo box: a scrolling single-choice list under the box, a dozen rows at
// most. A click on an item or Enter chooses; Esc or a press elsewhere closes it without a choice.
// The box keeps the focus and its window stays the active one (the list takes the keys as the open
// popup), so a screen reader stays on the box: it hears the box expand and each item highlighted as
// the box's current item, not a window coming and going.
class DropDownList : public QListWidget {
 public:
  static constexpr int kMaxRows = 12;

  explicit DropDownList(QWidget* owner) : QListWidget(owner) {
    setWindowFlags(Qt::Popup);
    setObjectName(QLatin1String(kDropDownListName));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setFont(owner->font());
    QObject::connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      Choose(row(item));
    });
  }

  // Called with each row highlighted while the list shows, after the first (the box's own choice).
  std::function<void(int row)> OnHighlight;

  // Shows the list under `box` (above it when the screen has no room below) and returns the row
  // chosen, or -1.
  int Exec(QWidget* box, int current, QtBackend::Impl& d) {
    const int rows = std::min(count(), kMaxRows);
    const int rowH = std::max(1, sizeHintForRow(0));
    const int frame = 2 * frameWidth();
    const int scroll = count() > kMaxRows ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const QSize size(std::max(box->width(), sizeHintForColumn(0) + scroll + frame + 4), rows * rowH + frame);
    QPoint at = box->mapToGlobal(QPoint(0, box->height()));
    if (const QScreen* screen = box->screen(); screen != nullptr) {
      const QRect a = screen->availableGeometry();
      if (at.y() + size.height() > a.bottom() + 1) at.setY(box->mapToGlobal(QPoint(0, 0)).y() - size.height());
      at.setX(std::clamp(at.x(), a.left(), std::max(a.left(), a.right() + 1 - size.width())));
      at.setY(std::max(at.y(), a.top()));
    }
    setGeometry(QRect(at, size));
    if (current >= 0 && current < count()) {
      setCurrentRow(current);
      scrollToItem(item(current), QAbstractItemView::PositionAtCenter);
    } else if (count() > 0) {
      setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    QEventLoop loop;
    loop_ = &loop;
    LoopCloser closer(d, [this] { close(); });
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int r) {
      if (isVisible() && OnHighlight) OnHighlight(r);
    });
    show();
    if (isVisible()) loop.exec();
    loop_ = nullptr;
    return chosen_;
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (currentRow() >= 0) Choose(currentRow());
        return;
      case Qt::Key_Escape:
      case Qt::Key_F4:
        close();
        return;
      default:
        QListWidget::keyPressEvent(e);
    }
  }

  void hideEvent(QHideEvent* e) override {
    QListWidget::hideEvent(e);
    if (loop_ != nullptr) loop_->quit();
  }

 private:
  void Choose(int r) {
    chosen_ = r;
    close();
  }

  QEventLoop* loop_ = nullptr;
  int chosen_ = -1;
};

}  // namespace

void ComboWidget::Press(QMouseEvent* e) {
  auto& combo = static_cast<ComboBox&>(Ctl());
  if (!combo.CanTakeMouse() || combo.ListCount() == 0) return;
  // The press opens the list; its release lands in the list, so finish the press first.
  QPointer<ComboWidget> self(this);
  FinishPressEarly(e);
  if (self && Attached()) DropDown();
}

void ComboWidget::DropDown() {
  auto& combo = static_cast<ComboBox&>(Ctl());
  if (combo.ListCount() == 0 || isHidden()) return;
  DropDownList list(this);
  for (int32_t i = 0; i < combo.ListCount(); ++i) list.addItem(Q(combo.List(i)));
  QPointer<ComboWidget> self(this);
  // Each move of the highlight is told as the box's focused item (the first highlight is the box's
  // own choice, where the screen reader already is).
  list.OnHighlight = [self](int row) {
    if (!self || !self->dropped_ || row < 0) return;
    self->highlight_ = row;
    self->AnnounceFocus();
  };
  // Open while the list shows, on every way out. A screen reader tells an expanding only of the
  // object it is on: the box, or the box's item it was told focused (closed, the box tells its
  // choice as its focused item), which then reads expanded. Collapsing, the box itself is told
  // focused, so the next opening is told on the box.
  struct Dropped {
    QPointer<ComboWidget> w;
    explicit Dropped(ComboWidget* c) : w(c) {
      w->expandedItem_ = w->highlight_ = w->ToldFocusRow();
      w->dropped_ = true;
      w->AnnounceDropped();
    }
    ~Dropped() {
      if (!w) return;
      w->highlight_ = w->expandedItem_ = -1;
      w->AnnounceFocus();
      w->dropped_ = false;
      w->AnnounceDropped();
    }
  } dropped(this);
  const int chosen = list.Exec(this, combo.ListIndex(), D());
  // The choice is the box's before it collapses.
  if (self && Attached() && chosen >= 0 && chosen < combo.ListCount()) Rt().UserSelectItem(combo, chosen);
}

bool ComboWidget::CurrentItem(int& row, int& col) const {
  if (dropped_) {
    row = highlight_, col = 0;
    return highlight_ >= 0;
  }
  return ListItemsWidget::CurrentItem(row, col);
}

void ComboWidget::AddAccessibleState(QAccessible::State& state) const {
  state.hasPopup = true;
  state.expandable = true;
  state.expanded = dropped_;
  state.collapsed = !dropped_;
}

// ---- Rows (lists and grids) ------------------------------------------------------------------------

RowsWidget::RowsWidget(QtControlPeer& peer, QWidget* parent) : ControlWidget(peer, parent) {
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->hide();
  QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
    top_ = v;
    update();
  });
}

bool RowsWidget::Restart() {
  bar_->hide();
  bar_->setValue(0);
  top_ = 0;
  return ControlWidget::Restart();
}

void RowsWidget::ModelChanged(Prop what) {
  if (what == Prop::List || what == Prop::Grid) ScrollToCurrent();
  update();
}

void RowsWidget::resizeEvent(QResizeEvent*) {
  if (Attached()) UpdateScrollBar();
}

void RowsWidget::wheelEvent(QWheelEvent* e) {
  if (bar_->isVisible()) {
    bar_->setValue(bar_->value() - e->angleDelta().y() / 40);
    e->accept();
    return;
  }
  QWidget::wheelEvent(e);
}

int RowsWidget::RowHeightPx() const { return std::max(1, fontMetrics().height() + 1); }

QRect RowsWidget::RowArea() const {
  QRect area = rect().adjusted(2, 2, -2, -2);
  if (bar_->isVisible()) area.setRight(bar_->x() - 1);
  return area;
}

void RowsWidget::UpdateScrollBar() {
  const int rows = ScrollRows(), visible = VisibleRows();
  if (Scrolls() && rows > visible && visible > 0) {
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bar_->setGeometry(width() - w - 2, 2, w, std::max(0, height() - 4));
    bar_->setRange(0, rows - visible);
    bar_->setPageStep(visible);
    bar_->show();
  } else {
    bar_->hide();
    bar_->setValue(0);
    top_ = 0;
  }
}

// Keeps the current row in view.
void RowsWidget::ScrollToCurrent() {
  UpdateScrollBar();
  const int visible = VisibleRows();
  const int cur = CurrentScrollRow();
  if (cur < 0) return;
  if (cur < top_) bar_->setValue(cur);
  if (visible > 0 && cur >= top_ + visible) bar_->setValue(cur - visible + 1);
}

// ---- List box ------------------------------------------------------------------------------------

int ListWidget::VisibleRows() const { return std::max(0, (height() - 4) / RowHeightPx()); }

int ListWidget::ScrollRows() const { return static_cast<ListBox&>(Ctl()).ListCount(); }

int ListWidget::CurrentScrollRow() const { return static_cast<ListBox&>(Ctl()).ListIndex(); }

bool ListWidget::Scrolls() const { return static_cast<ListBox&>(Ctl()).Columns() == 0; }

// Where item `index` is drawn; empty when it is scrolled out of view.
QRect ListWidget::ItemRect(int index, int) const {
  auto& list = static_cast<ListBox&>(Ctl());
  const QRect area = RowArea();
  const int rh = RowHeightPx();
  const int perCol = std::max(1, area.height() / rh);
  if (list.Columns() > 0) {
    const int colW = std::max(1, area.width() / list.Columns());
    return QRect(area.left() + index / perCol * colW, area.top() + index % perCol * rh, colW, rh);
  }
  const int slot = index - top_;
  if (slot < 0 || slot > perCol) return {};
  return QRect(area.left(), area.top() + slot * rh, area.width(), rh);
}

std::vector<ControlWidget::TextRoom> ListWidget::TextRooms() const {
  auto& list = static_cast<ListBox&>(Ctl());
  std::vector<TextRoom> out;
  for (int i = 0; i < list.ListCount(); ++i) {
    const QRect r = QRect(QPoint(0, 0), ItemRect(i, 0).size()).adjusted(2, 0, -2, 0);
    if (r.isEmpty() || list.List(i).empty()) continue;
    out.push_back({Q(list.List(i)), r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, std::nullopt});
  }
  return out;
}

void ListWidget::Paint(QPainter& p) {
  auto& list = static_cast<ListBox&>(Ctl());
  p.fillRect(rect(), ToQColor(list.BackColor()));
  SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  const QRect area = RowArea();
  p.setClipRect(area, Qt::IntersectClip);
  // Only the rows the paint covers; the items do not overlap, so the chosen one can come last, and
  // the others share one text pen.
  QRect chosen;
  p.save();
  TextPen(p, list.ForeColor());
  for (int32_t i = list.Columns() > 0 ? 0 : top_; i < list.ListCount(); ++i) {
    const QRect r = ItemRect(i, 0);
    if (r.isEmpty() || r.top() > area.bottom()) {
      if (list.Columns() == 0) break;
      continue;
    }
    if (i == list.ListIndex()) {
      chosen = r;
    } else if (r.intersects(PaintedRect())) {
      PaintItemText(p, r.adjusted(2, 0, -2, 0), Q(list.List(i)));
    }
  }
  p.restore();
  if (chosen.intersects(PaintedRect())) {
    p.fillRect(chosen, palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    PaintItemText(p, chosen.adjusted(2, 0, -2, 0), Q(list.List(list.ListIndex())));
  }
}

void ListWidget::PaintItemText(QPainter& p, const QRect& room, const QString& text) {
  constexpr qsizetype kKept = 1024;  // a list of its own names; an endless one starts again
  constexpr Qt::Alignment kFlags = Qt::AlignLeft | Qt::AlignVCenter;
  // drawText lays line breaks and tabs out otherwise.
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\t'))) {
    p.drawText(room, kFlags, text);
    return;
  }
  if (p.font() != laidFont_) {
    laid_.clear();
    laidFont_ = p.font();
  }
  auto it = laid_.find(text);
  if (it == laid_.end()) {
    if (laid_.size() >= kKept) laid_.clear();
    // One unwrapped line, as drawText lays it out.
    auto laid = std::make_shared<QTextLayout>(text, laidFont_, p.device());
    laid->setCacheEnabled(true);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(p.layoutDirection());
    laid->setTextOption(option);
    laid->beginLayout();
    QTextLine line = laid->createLine();
    if (line.isValid()) {
      line.setLineWidth(0x01000000);
      line.setPosition(QPointF(0, 0));
    }
    laid->endLayout();
    it = laid_.insert(text, laid);
  }
  const QTextLayout& laid = **it;
  // Placed and cut off as drawText places and cuts it: centred by the line's own height, not the
  // whole pixels QTextLine::height rounds it up to.
  const qreal height = laid.lineCount() > 0 ? laid.lineAt(0).naturalTextRect().height() : 0;
  p.save();
  p.setClipRect(room, Qt::IntersectClip);
  laid.draw(&p, QPointF(room.left(), room.top() + (room.height() - height) / 2));
  p.restore();
}

QColor ListWidget::FocusGround() const {
  const auto& list = static_cast<const ListBox&>(Ctl());
  return list.ListIndex() >= 0 ? palette().color(QPalette::Highlight) : ControlWidget::FocusGround();
}

QRect ListWidget::FocusRect() const {
  // The current item (the first when none is chosen), or the whole area of an empty list.
  auto& list = static_cast<ListBox&>(Ctl());
  if (list.ListCount() == 0) return RowArea().adjusted(1, 1, -1, -1);
  const QRect r = ItemRect(std::max(0, list.ListIndex()), 0);
  return r.intersected(RowArea());
}

int ListWidget::IndexAt(const QPoint& pt) const {
  auto& list = static_cast<ListBox&>(Ctl());
  const int rh = RowHeightPx();
  const int row = (pt.y() - 2) / rh;
  if (pt.y() < 2 || row < 0) return -1;
  int index;
  if (list.Columns() > 0) {
    const int perCol = std::max(1, (height() - 4) / rh);
    const int colW = std::max(1, (width() - 4) / list.Columns());
    index = ((pt.x() - 2) / colW) * perCol + row;
  } else {
    index = top_ + row;
  }
  return index < list.ListCount() ? index : -1;
}

void ListWidget::Press(QMouseEvent* e) {
  const int index = IndexAt(e->position().toPoint());
  if (index >= 0) Rt().UserSelectItem(Ctl(), index);
}

// ---- Grid ----------------------------------------------------------------------------------------

GridWidget::GridWidget(QtControlPeer& peer, QWidget* parent) : RowsWidget(peer, parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int GridWidget::RowPx(int32_t row) const {
  const double rh = static_cast<Grid&>(Ctl()).RowHeight(row);
  return rh >= 0 ? D().Px(rh) : RowHeightPx() + 3;
}

int GridWidget::ColPx(int32_t col) const {
  const double cw = static_cast<Grid&>(Ctl()).ColWidth(col);
  return D().Px(cw >= 0 ? cw : 960);
}

int GridWidget::VisibleRows() const {
  auto& g = static_cast<Grid&>(Ctl());
  int fixed = 0;
  for (int32_t r = 0; r < g.FixedRows(); ++r) fixed += RowPx(r);
  return std::max(0, (height() - 4 - fixed) / (RowHeightPx() + 3));
}

int GridWidget::ScrollRows() const {
  auto& g = static_cast<Grid&>(Ctl());
  return std::max(0, g.Rows() - g.FixedRows());
}

int GridWidget::CurrentScrollRow() const {
  auto& g = static_cast<Grid&>(Ctl());
  return g.Row() - g.FixedRows();
}

// Where cell (row, col) is drawn; empty when it is scrolled out of view.
QRect GridWidget::ItemRect(int row, int col) const {
  auto& g = static_cast<Grid&>(Ctl());
  if (row >= g.FixedRows() && row < g.FixedRows() + top_) return {};
  const QRect area = RowArea();
  int x = area.left();
  for (int32_t c = 0; c < col; ++c) x += ColPx(c);
  int y = area.top();
  for (int32_t r = 0; r < row; ++r) {
    if (r >= g.FixedRows() && r < g.FixedRows() + top_) continue;
    y += RowPx(r);
  }
  return QRect(x, y, ColPx(col), RowPx(row));
}

std::vector<ControlWidget::TextRoom> GridWidget::TextRooms() const {
  auto& g = static_cast<Grid&>(Ctl());
  std::vector<TextRoom> out;
  // Each cell where Paint draws it; rows scrolled away lie above the widget, out of sight.
  const QRect area = RowArea();
  int y = area.top();
  for (int32_t r = 0; r < g.Rows(); ++r) {
    const bool scrolledAway = r >= g.FixedRows() && r < g.FixedRows() + top_;
    const int top = scrolledAway ? -RowPx(r) - height() : y;
    int x = area.left();
    for (int32_t c = 0; c < g.Cols(); ++c) {
      const int w = ColPx(c);
      if (w <= 0) continue;
      const QString text = Q(g.TextMatrix(r, c));
      if (!text.isEmpty()) {
        out.push_back({text, QRect(x, top, w, RowPx(r)).adjusted(3, 0, -3, 0),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, std::nullopt});
      }
      x += w;
    }
    if (!scrolledAway) y += RowPx(r);
  }
  return out;
}

std::vector<int> GridWidget::Layout() const {
  auto& g = static_cast<Grid&>(Ctl());
  std::vector<int> out{g.Rows(), g.Cols(), g.FixedRows(), g.FixedCols(), g.Row(), g.Col(), g.Redraw() ? 1 : 0,
                       top_, width(), height(), RowHeightPx()};
  for (int32_t c = 0; c < g.Cols(); ++c) out.push_back(ColPx(c));
  for (int32_t r = 0; r < g.Rows(); ++r) out.push_back(RowPx(r));
  return out;
}

void GridWidget::MarkUnpainted(const QRect& r) {
  unpainted_ += r;
  update(r);
}

std::vector<std::string> GridWidget::Texts() const {
  auto& g = static_cast<Grid&>(Ctl());
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>(g.Rows()) * static_cast<size_t>(std::max(g.Cols(), 0)));
  for (int32_t r = 0; r < g.Rows(); ++r)
    for (int32_t c = 0; c < g.Cols(); ++c) texts.push_back(g.TextMatrix(r, c));
  return texts;
}

void GridWidget::ModelChanged(Prop what) {
  auto& g = static_cast<Grid&>(Ctl());
  if (what == Prop::Grid) ScrollToCurrent();
  std::vector<int> layout = Layout();
  const size_t cells = static_cast<size_t>(g.Rows()) * static_cast<size_t>(std::max(g.Cols(), 0));
  if (what == Prop::Grid && !layout_.empty() && layout == layout_ && texts_.size() == cells) {
    // Only texts changed: the whole width of each row touched, as a long text runs on past its cell.
    // A cell at a time is told (a refresh writes a row per device), so the copy is kept in step in
    // place rather than taken anew.
    const QRect area = RowArea();
    for (size_t i = 0; i < cells; ++i) {
      const auto row = static_cast<int32_t>(i / static_cast<size_t>(g.Cols()));
      const auto col = static_cast<int32_t>(i % static_cast<size_t>(g.Cols()));
      const std::string& text = g.TextMatrix(row, col);
      if (text == texts_[i]) continue;
      texts_[i] = text;
      const QRect cell = ItemRect(row, col);
      if (!cell.isEmpty()) MarkUnpainted(QRect(area.left(), cell.top(), area.width(), cell.height()));
    }
  } else {
    MarkUnpainted(rect());
    texts_ = Texts();
  }
  layout_ = std::move(layout);
}

void GridWidget::RepaintNow() {
  // Nothing known to have changed: an explicit refresh still paints everything.
  if (unpainted_.isEmpty()) {
    repaint();
  } else {
    repaint(unpainted_);
  }
}

bool GridWidget::event(QEvent* e) {
  if (e->type() == QEvent::Paint) unpainted_ -= static_cast<QPaintEvent*>(e)->region();
  return RowsWidget::event(e);
}

void GridWidget::resizeEvent(QResizeEvent* e) {
  RowsWidget::resizeEvent(e);
  unpainted_ += rect();
}

void GridWidget::Paint(QPainter& p) {
  auto& g = static_cast<Grid&>(Ctl());
  // The first paint shows the model as it is: later changes are told apart from it.
  if (layout_.empty()) {
    layout_ = Layout();
    texts_ = Texts();
  }
  p.fillRect(rect(), ToQColor(g.BackColor()));
  SunkenFrame(p, rect().adjusted(0, 0, -1, -1), palette());
  if (!g.Redraw()) return;
  const QRect area = RowArea();
  p.setClipRect(area, Qt::IntersectClip);
  const QColor fixedBack = palette().color(QPalette::Button);
  const QColor lines = palette().color(QPalette::Mid);
  // Only the rows that this paint covers (a text is clipped to its cell): a refresh that paints
  // one row's band shapes one row's text, not the grid's.
  const QRect painted = PaintedRect();
  int y = area.top();
  for (int32_t r = 0; r < g.Rows() && y <= area.bottom(); ++r) {
    if (r >= g.FixedRows() && r < g.FixedRows() + top_) continue;
    const int h = RowPx(r);
    if (y + h <= painted.top() || y > painted.bottom()) {
      y += h;
      continue;
    }
    int x = area.left();
    for (int32_t c = 0; c < g.Cols() && x <= area.right(); ++c) {
      const int w = ColPx(c);
      if (w <= 0) continue;
      const QRect cell(x, y, w, h);
      const bool fixed = r < g.FixedRows() || c < g.FixedCols();
      const bool current = r == g.Row() && !fixed;
      if (fixed) {
        p.fillRect(cell, fixedBack);
      } else if (current) {
        p.fillRect(cell, palette().color(QPalette::Highlight));
      }
      p.setPen(lines);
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

QRect GridWidget::FocusRect() const {
  auto& g = static_cast<Grid&>(Ctl());
  if (g.Row() < 0 || g.Row() >= g.Rows() || g.Col() < 0 || g.Col() >= g.Cols()) {
    return RowArea().adjusted(1, 1, -1, -1);
  }
  return ItemRect(g.Row(), g.Col()).adjusted(1, 1, -2, -2).intersected(RowArea());
}

bool GridWidget::CellAt(const QPoint& pt, int32_t& row, int32_t& col) const {
  auto& g = static_cast<Grid&>(Ctl());
  int x = 2;
  col = -1;
  for (int32_t c = 0; c < g.Cols(); ++c) {
    const int w = ColPx(c);
    if (pt.x() >= x && pt.x() < x + w) {
      col = c;
      break;
    }
    x += w;
  }
  int y = 2;
  row = -1;
  for (int32_t r = 0; r < g.Rows(); ++r) {
    if (r >= g.FixedRows() && r < g.FixedRows() + top_) continue;
    const int h = RowPx(r);
    if (pt.y() >= y && pt.y() < y + h) {
      row = r;
      break;
    }
    y += h;
  }
  // Fixed cells are headings: the current cell stays among the others.
  if (row < 0 || col < 0 || row < g.FixedRows()) return false;
  col = std::max(col, std::min(g.FixedCols(), g.Cols() - 1));
  return true;
}

void GridWidget::Press(QMouseEvent* e) {
  int32_t row = 0, col = 0;
  if (CellAt(e->position().toPoint(), row, col)) Rt().UserSelectCell(static_cast<Grid&>(Ctl()), row, col);
}

QString GridWidget::AccessibleValue() const { return Q(static_cast<Grid&>(Ctl()).Text()); }

int GridWidget::ItemRows() const { return static_cast<Grid&>(Ctl()).Rows(); }

int GridWidget::ItemColumns() const { return static_cast<Grid&>(Ctl()).Cols(); }

int GridWidget::HeaderRows() const { return static_cast<Grid&>(Ctl()).FixedRows(); }

int GridWidget::HeaderColumns() const { return static_cast<Grid&>(Ctl()).FixedCols(); }

QString GridWidget::ItemText(int row, int col) const { return Q(static_cast<Grid&>(Ctl()).TextMatrix(row, col)); }

QAccessible::Role GridWidget::ItemRole(int row, int col) const {
  if (row < HeaderRows()) return QAccessible::ColumnHeader;
  if (col < HeaderColumns()) return QAccessible::RowHeader;
  return QAccessible::Cell;
}

// The current row is shown selected across its cells.
bool GridWidget::ItemSelected(int row, int col) const {
  return row == static_cast<Grid&>(Ctl()).Row() && ItemPressable(row, col);
}

bool GridWidget::CurrentItem(int& row, int& col) const {
  auto& g = static_cast<Grid&>(Ctl());
  row = g.Row(), col = g.Col();
  return row >= 0 && row < g.Rows() && col >= 0 && col < g.Cols();
}

bool GridWidget::ItemPressable(int row, int col) const { return row >= HeaderRows() && col >= HeaderColumns(); }

void GridWidget::PressItem(int row, int col) { Rt().UserSelectCell(static_cast<Grid&>(Ctl()), row, col); }

void GridWidget::OpenItem(int row, int col) { Rt().UserOpenCell(static_cast<Grid&>(Ctl()), row, col); }

}  // namespace sonvela::ui
