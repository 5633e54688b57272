// What assistive technology sees of the control widgets: role, name, value, state and actions read
// from the model, sub-items for lists and grids, and actions that are user input through the
// runtime's User* entry points (a screen reader pressing a button is a user's click).
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <functional>
#include <map>
#include <utility>

#include "ui/qt/qt_widgets.h"

namespace sonvela::ui {

// Makes the interfaces of control widgets (once per process).
void InstallAccessibility();
// Puts the filter of the controls' notices in front of the platform's bridge (once per process).
void InstallNoticeFilter();

// Whether anything hears the controls' notices: a screen reader through the platform's bridge, or
// the backend's accessibility listener.
bool AssistiveTechnologyListens(const QtBackend::Impl& d);
// Hands a notice to whatever listens.
void Tell(QtBackend::Impl& d, QAccessibleEvent& e);
// Hands a notice the toolkit gives the platform's bridge itself (a focus it moved) to the backend's
// listener only: the screen reader would hear it twice.
void TellListener(QtBackend::Impl& d, QAccessibleEvent& e);

class ControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ControlAccessible(ControlWidget* w);

  bool isValid() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QRect rect() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QStringList actionNames() const override;
  void doAction(const QString& action) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

 protected:
  ControlWidget* W() const { return static_cast<ControlWidget*>(widget()); }
  // Runs `input` as user input while the control is there (a widget whose peer goes away meanwhile
  // is deleted only afterwards).
  void AsUser(const std::function<void(ControlWidget&)>& input) const;
  ControlWidget::Range CurrentRange() const;
};

// Text boxes: the text, its selection and the caret. Offsets are characters of the shown text.
class TextAccessible : public ControlAccessible, public QAccessibleTextInterface {
 public:
  using ControlAccessible::ControlAccessible;
  void* interface_cast(QAccessible::InterfaceType t) override;
  void setText(QAccessible::Text t, const QString& text) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;

  using ControlAccessible::text;

 private:
  TextWidget* Box() const { return static_cast<TextWidget*>(W()); }
  QString Shown() const;
  void Select(int start, int end);
  // The piece of the text at (0), before (-1) or after (+1) the one that holds `offset`.
  QString Piece(int offset, QAccessible::TextBoundaryType type, int which, int* startOffset, int* endOffset) const;
};

// Grids: a table whose cells are the children.
class TableAccessible : public ControlAccessible, public QAccessibleTableInterface {
 public:
  using ControlAccessible::ControlAccessible;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  int SelectedRow() const;  // -1: none
};

// A list item or grid cell: the widget's sub-item at (row, col).
class ItemAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
 public:
  ItemAccessible(ControlWidget* w, int row, int col) : w_(w), row_(row), col_(col) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override;
  void doAction(const QString& action) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The header cells of this cell's column (true) or row (false).
  QList<QAccessibleInterface*> Headers(bool column) const;
  QPointer<ControlWidget> w_;
  int row_, col_;
};

// The sub-item interfaces of one widget: registered on first use, all dropped when the items
// change shape or the widget goes.
class AccessibleItems {
 public:
  AccessibleItems() = default;
  ~AccessibleItems();
  AccessibleItems(const AccessibleItems&) = delete;
  AccessibleItems& operator=(const AccessibleItems&) = delete;
  QAccessibleInterface* At(ControlWidget* w, int row, int col);

 private:
  void Clear();
  int rows_ = -1, cols_ = -1;
  std::map<std::pair<int, int>, QAccessible::Id> ids_;
};

}  // namespace sonvela::ui
