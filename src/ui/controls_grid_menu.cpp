// The grid, and the controls without a widget of their own: menus, timers and common dialogs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// ---- Grid -----------------------------------------------------------------------------------

size_t Grid::At(int32_t row, int32_t col) const {
  // Row and column are tested separately because a bad column could still give an index inside the
  // vector: with three columns, (0, 3) would land on cell (1, 0).
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
    throw std::out_of_range(Name() + ": cell (" + std::to_string(row) + ", " +
                            std::to_string(col) + ") out of range");
  }
  // Cells lie row after row, so the stride is the column count: with three columns, cell (2, 1) is
  // at 2 * 3 + 1 = 7.
  return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col);
}

// Rebuilds the cell store for the new shape and then brings the dependent state back into range.
// It doesn't test Live() itself; SetRows and SetCols do that before calling it. Negative counts
// become 0, and an empty grid is a legal result.
void Grid::Resize(int32_t rows, int32_t cols) {
  rows = std::max(rows, 0), cols = std::max(cols, 0);
  std::vector<std::string> next(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  for (int32_t r = 0; r < std::min(rows, rows_); ++r) {
    for (int32_t c = 0; c < std::min(cols, cols_); ++c) {
      // The new index uses the new column count and the old index the old one, so text stays at
      // its row and column. Going from two columns to three, cell (1, 0) moves from index 2 to
      // index 3. This is why rows_ and cols_ must keep their old values until the loop is done.
      next[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] =
          std::move(cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)]);
    }
  }
  cells_ = std::move(next);
  rows_ = rows, cols_ = cols;
  // Surviving columns and rows keep their sizes; added ones get the same -1.0 that ResetKind
  // gives.
  colWidths_.resize(static_cast<size_t>(cols), -1.0);
  rowHeights_.resize(static_cast<size_t>(rows), -1.0);
  // Heading counts may not exceed the grid, and the current cell must lie in it. With no rows or
  // columns the position falls back to 0, which is then no valid index, so code that reads the
  // current cell has to check for an empty grid first.
  fixedRows_ = std::min(fixedRows_, rows_);
  fixedCols_ = std::min(fixedCols_, cols_);
  row_ = ClampTo(row_, 0, std::max(rows_ - 1, 0));
  col_ = ClampTo(col_, 0, std::max(cols_ - 1, 0));
  Notify(Prop::Grid);
}

void Grid::SetRows(int32_t v) {
  // Resize replaces both dimensions, so the other one is passed through unchanged.
  if (Live()) Resize(v, cols_);
}
void Grid::SetCols(int32_t v) {
  if (Live()) Resize(rows_, v);
}
void Grid::SetFixedRows(int32_t v) {
  Set(fixedRows_, ClampTo(v, 0, rows_), Prop::Grid);
}
void Grid::SetFixedCols(int32_t v) {
  Set(fixedCols_, ClampTo(v, 0, cols_), Prop::Grid);
}

double Grid::ColWidth(int32_t col) const {
  if (col < 0 || col >= cols_) throw std::out_of_range(Name() + ".ColWidth: bad column");
  return colWidths_[static_cast<size_t>(col)];
}
void Grid::SetColWidth(int32_t col, double twips) {
  if (!Live()) return;
  // Unlike the counts, which are clamped, a bad column or row number throws. The Live() test comes
  // first, so a control that isn't live ignores even a bad index.
  if (col < 0 || col >= cols_) throw std::out_of_range(Name() + ".ColWidth: bad column");
  colWidths_[static_cast<size_t>(col)] = twips;
  Notify(Prop::Grid);
}
double Grid::RowHeight(int32_t row) const {
  if (row < 0 || row >= rows_) throw std::out_of_range(Name() + ".RowHeight: bad row");
  return rowHeights_[static_cast<size_t>(row)];
}
void Grid::SetRowHeight(int32_t row, double twips) {
  if (!Live()) return;
  if (row < 0 || row >= rows_) throw std::out_of_range(Name() + ".RowHeight: bad row");
  rowHeights_[static_cast<size_t>(row)] = twips;
  Notify(Prop::Grid);
}

const std::string& Grid::TextMatrix(int32_t row, int32_t col) const { return cells_[At(row, col)]; }
void Grid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
  if (!Live()) return;
  // At checks the range before anything is written, so a bad cell throws with the text unchanged
  // and no notice sent.
  cells_[At(row, col)] = text;
  Notify(Prop::Grid);
}

void Grid::SetRow(int32_t v) {
  if (!Live()) return;
  if (v < 0 || v >= rows_) throw std::out_of_range(Name() + ".Row: bad row");
  Set(row_, v, Prop::Grid);
}
void Grid::SetCol(int32_t v) {
  if (!Live()) return;
  if (v < 0 || v >= cols_) throw std::out_of_range(Name() + ".Col: bad column");
  Set(col_, v, Prop::Grid);
}

const std::string& Grid::Text() const {
  // The function returns a reference, so the empty text needs static storage to outlive the call.
  static const std::string kEmpty;
  if (rows_ == 0 || cols_ == 0) return kEmpty;
  return cells_[At(row_, col_)];
}
void Grid::SetText(const std::string& v) {
  // An empty grid has no current cell: the text is dropped here, where SetTextMatrix would throw
  // from At.
  if (!Live() || rows_ == 0 || cols_ == 0) return;
  SetTextMatrix(row_, col_, v);
}
void Grid::SetRedraw(bool v) { Set(redraw_, v, Prop::Grid); }

void Grid::UserKeyDownAction(int16_t keyCode, int16_t) {
  if (rows_ == 0) return;
  // Down stops at the last row and Up at the first row below the headings, so the arrow keys don't
  // enter the fixed rows from below.
  if (keyCode == kKeyDown && row_ + 1 < rows_) UserMoveTo(row_ + 1, col_);
  if (keyCode == kKeyUp && row_ > fixedRows_) UserMoveTo(row_ - 1, col_);
}

// Moves the current cell for a person. The event is raised here and not in SetRow or SetCol, so
// assigning Row or Col directly raises nothing, and a move that changes both still raises
// RowColChange once, after both are in place.
void Grid::UserMoveTo(int32_t row, int32_t col) {
  const int32_t rowBefore = row_, colBefore = col_;
  SetRow(row);
  SetCol(col);
  if (row_ != rowBefore || col_ != colBefore) Raise("RowColChange", OnRowColChange);
}

// As a double-click on it would; a heading cell opens nothing.
void Grid::UserKeyPressAction(int16_t keyAscii) {
  if (keyAscii != ' ' && keyAscii != kKeyReturn) return;
  // The upper bounds matter for an empty grid, where the current position is 0 but no cell exists.
  if (row_ < fixedRows_ || col_ < fixedCols_ || row_ >= rows_ || col_ >= cols_) return;
  Rt().UserOpenCell(*this, row_, col_);
}

void Grid::ResetKind() {
  // The default is two by two with one heading row and one heading column, so (1, 1) is the single
  // ordinary cell. The sizes of the three vectors below must match these counts, because At and
  // the width and height getters index by them.
  rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1, row_ = 1, col_ = 1;
  cells_.assign(4, std::string());
  colWidths_.assign(2, -1.0);
  rowHeights_.assign(2, -1.0);
  redraw_ = true;
  C().backColor = kWindowBackground;
}
void Grid::CopyKindFrom(const Control& other) {
  const auto& o = Same<Grid>(other);
  // Counts, position, texts and sizes are copied together, since the vectors are indexed through
  // the counts.
  rows_ = o.rows_, cols_ = o.cols_, fixedRows_ = o.fixedRows_, fixedCols_ = o.fixedCols_;
  row_ = o.row_, col_ = o.col_, cells_ = o.cells_, colWidths_ = o.colWidths_;
  rowHeights_ = o.rowHeights_, redraw_ = o.redraw_;
}

// ---- Menu -----------------------------------------------------------------------------------

Menu::Menu(Form& owner, std::string name, Control* parent) : Control(owner, std::move(name), parent) {}

void Menu::SetChecked(bool v) { Set(checked_, v, Prop::Checked); }
std::vector<Menu*> Menu::Items() const {
  std::vector<Menu*> out;
  // Takes direct children that are menus, in the order Children() gives them; deeper levels are
  // reached by calling Items on each result. The Kind test is what makes the static_cast valid.
  for (Control* c : Children()) {
    if (c->Kind() == ControlKind::Menu) out.push_back(static_cast<Menu*>(c));
  }
  return out;
}
void Menu::ResetKind() { checked_ = false; }
void Menu::CopyKindFrom(const Control& other) { checked_ = Same<Menu>(other).checked_; }

// ---- Timer ----------------------------------------------------------------------------------

Timer::~Timer() { Rt().UnscheduleTimer(this); }

// There is no test for an unchanged value, so enabling a timer that is already enabled goes
// through Restart again.
void Timer::SetEnabled(bool v) {
  if (!Live()) return;
  C().enabled = v;
  Restart();
}

// The runtime is given a plain pointer to the timer, so it is withdrawn on unload as well as in
// the destructor.
void Timer::ElementUnloaded() { Rt().UnscheduleTimer(this); }

// All three conditions must hold; an interval of 0 therefore stops a timer even while it is
// enabled.
bool Timer::Running() const { return Owner().Loaded() && Enabled() && interval_ > 0; }

void Timer::SetInterval(int32_t ms) {
  ms = std::max(ms, 0);
  // The same interval is ignored, so a running timer is left undisturbed. Negative values were
  // already turned into 0, which stops it.
  if (!Live() || ms == interval_) return;
  interval_ = ms;
  Restart();
}

// Differs from SetInterval in going on when the interval is unchanged: with 500 already set,
// SetInterval(500) returns early while Rearm(500) schedules again.
void Timer::Rearm(int32_t ms) {
  if (!Live()) return;
  interval_ = std::max(ms, 0);
  Restart();
}

// Brings the runtime's schedule into line with Running(). Whatever changes the interval or the
// enabled state must do so before calling this.
void Timer::Restart() {
  if (Running()) {
    Rt().ScheduleTimer(this);
  } else {
    Rt().UnscheduleTimer(this);
  }
}

void Timer::ResetKind() {
  interval_ = 0;
  Rt().UnscheduleTimer(this);
}
void Timer::CopyKindFrom(const Control& other) {
  interval_ = Same<Timer>(other).interval_;
  // The copied interval starts the timer only if this element's own form is loaded and it is
  // itself enabled.
  Restart();
}

// ---- CommonDialog ---------------------------------------------------------------------------

void CommonDialog::SetFilter(const std::string& v) {
  // The dialog settings are just stored, without a Notify, because Show reads them at the moment
  // the dialog opens.
  if (Live()) filter_ = v;
}
void CommonDialog::SetFilterIndex(int16_t v) {
  if (Live()) filterIndex_ = v;
}
void CommonDialog::SetInitDir(const std::string& v) {
  if (Live()) initDir_ = v;
}
void CommonDialog::SetFileName(const std::string& v) {
  if (Live()) fileName_ = v;
}
void CommonDialog::SetFlags(int32_t v) {
  if (Live()) flags_ = v;
}
void CommonDialog::SetCancelError(bool v) {
  if (Live()) cancelError_ = v;
}
void CommonDialog::SetDialogTitle(const std::string& v) {
  if (Live()) dialogTitle_ = v;
}
bool CommonDialog::ShowOpen() { return Show(false); }
bool CommonDialog::ShowSave() { return Show(true); }

bool CommonDialog::Show(bool save) {
  // Without a loaded form, or once the runtime has ended, the answer is false even when
  // cancelError_ is set; the exception is kept for a dialog that was really asked for.
  if (!Owner().Loaded() || Rt().Ended()) return false;
  FileDialogRequest req;
  req.save = save;
  req.filter = filter_;
  req.filterIndex = filterIndex_;
  req.initDir = initDir_;
  req.fileName = fileName_;
  req.title = dialogTitle_;
  req.flags = flags_;
  req.owner = &Owner();
  FileDialogResult res = Rt().ShowFileDialog(req);
  if (!res.ok) {
    // Cancelling leaves the file name, title and filter index as they were. The caller learns of
    // it by exception or by false, depending on cancelError_.
    if (cancelError_) throw DialogCancelled();
    return false;
  }
  fileName_ = res.path;
  const auto slash = fileName_.find_last_of("/\\");
  // Either kind of slash ends the folder part: "C:\docs\a.txt" and "/docs/a.txt" both give
  // "a.txt". A path without one is its own title.
  fileTitle_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
  // The filter the person chose is kept and goes into the next request.
  filterIndex_ = res.filterIndex;
  return true;
}

void CommonDialog::ResetKind() {
  filter_.clear(), initDir_.clear(), fileName_.clear(), fileTitle_.clear(), dialogTitle_.clear();
  filterIndex_ = 0, flags_ = 0, cancelError_ = false;
}
void CommonDialog::CopyKindFrom(const Control& other) {
  const auto& o = Same<CommonDialog>(other);
  filter_ = o.filter_, initDir_ = o.initDir_, fileName_ = o.fileName_, fileTitle_ = o.fileTitle_;
  dialogTitle_ = o.dialogTitle_, filterIndex_ = o.filterIndex_, flags_ = o.flags_;
  cancelError_ = o.cancelError_;
}

}  // namespace sonvela::ui
