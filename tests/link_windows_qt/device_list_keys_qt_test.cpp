// The device list by keyboard and through assistive technology on the Qt backend: the arrow keys
// move the focus from row to row and the screen reader is told which row has it; Return or Space on
// a row, and the row's press action, open its device's editor as a double-click does. Opening an
// editor tells assistive technology of the new window, not of every control its load set up unseen.
// Three simulated devices over loopback TCP, standard ones in rows 0 and 1 and an 860R in row 2; the
// list comes up with row 1 current.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "device_list_qt_fixture.h"
#include "editor/editor_form.h"
#include "editor_std/std_editor_window.h"
#include "link/commands.h"
#include "ui/qt/qt_backend.h"

namespace sonvela {
namespace {

// One notice assistive technology received, as it reads it when it comes.
struct Notice {
    QAccessible::Event type;
    QString name;
    QAccessible::Role role;
    int row;          // of a table cell; -1 otherwise
    QWidget* widget;  // the control's widget (a cell's: its table's)
};

std::vector<Notice>* g_notices = nullptr;

void Hear(QAccessibleEvent* e) {
    if (g_notices == nullptr) return;
    QAccessibleInterface* i = e->accessibleInterface();
    if (i == nullptr) return;
    QAccessibleTableCellInterface* cell = i->tableCellInterface();
    QObject* object = i->object() != nullptr ? i->object() : (i->parent() != nullptr ? i->parent()->object() : nullptr);
    g_notices->push_back(
        {e->type(), i->text(QAccessible::Name), i->role(), cell != nullptr ? cell->rowIndex() : -1, qobject_cast<QWidget*>(object)});
}

// A screen reader listening for as long as it lives.
class ScreenReader {
public:
    explicit ScreenReader(ui::QtBackend& backend) : backend_(backend) {
        g_notices = &notices;
        before_ = backend_.SetAccessibilityListener(&Hear);
    }
    ~ScreenReader() {
        backend_.SetAccessibilityListener(before_);
        g_notices = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    std::vector<Notice> Of(QAccessible::Event type) const {
        std::vector<Notice> out;
        for (const Notice& n : notices) {
            if (n.type == type) out.push_back(n);
        }
        return out;
    }

    std::vector<Notice> notices;

private:
    ui::QtBackend& backend_;
    ui::QtBackend::AccessibilityListener before_ = nullptr;
};

class DeviceListKeys : public testing::Test, public test::DeviceListOnQt {
protected:
    void SetUp() override {
        Open({0, 0, 3});
        ASSERT_EQ(Grid().Rows(), 3);
        ASSERT_EQ(Grid().Row(), 0);
        // The user tabs into the list, its one stop, and goes down to the second device.
        QTest::keyClick(ui::QtBackend::ClientOf(app->DeviceList()), Qt::Key_Tab);
        ASSERT_EQ(rt.FocusedControl(), &Grid());
        Key(Qt::Key_Down);
        ASSERT_EQ(Grid().Row(), 1);
    }
    void TearDown() override { Close(); }

    // A key as the window system delivers it to the grid, which has the focus (Qt's too).
    void Key(Qt::Key key) { QTest::keyClick(GridWidget(), key); }

    QAccessibleInterface* RowItem(int row) {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(GridWidget());
        return table != nullptr && table->tableInterface() != nullptr ? table->tableInterface()->cellAt(row, 0) : nullptr;
    }

    // Row 2's device was greeted twice and its editor opened; the others were asked nothing but the
    // supervision's pings.
    void ExpectRow2Opened() {
        ExpectPaintedEditor(2);
        EXPECT_EQ(GotOf(CmdHello, 2).size(), 2u);
        for (size_t other : {0u, 1u}) {
            EXPECT_TRUE(GotBesidesPings(other).empty()) << other;
            EXPECT_FALSE(Opened(EditorOf(other))) << other;
        }
        EXPECT_TRUE(backend.titles.empty());
    }
};

class DeviceListOpenKey : public DeviceListKeys, public testing::WithParamInterface<Qt::Key> {};

TEST_P(DeviceListOpenKey, DownThenTheKeyOpensTheEditorOfThatRow) {
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_FALSE(Opened(EditorOf(2)));  // moving opens nothing
    Key(GetParam());
    ExpectRow2Opened();
}

INSTANTIATE_TEST_SUITE_P(Keys, DeviceListOpenKey, testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const testing::TestParamInfo<Qt::Key>& i) {
                             return i.param == Qt::Key_Return ? "Return" : i.param == Qt::Key_Enter ? "Enter" : "Space";
                         });

// Each arrow moves the focus to the new row and the screen reader hears that row by its text; a key
// that moves nothing (Down on the last row) tells nothing.
TEST_F(DeviceListKeys, TheFocusNoticeNamesTheRowTheArrowMovedTo) {
    const QString row1 = QString::fromStdString(Grid().TextMatrix(1, 0));
    const QString row2 = QString::fromStdString(Grid().TextMatrix(2, 0));
    ASSERT_NE(row1, row2);
    ScreenReader reader(backend);
    Key(Qt::Key_Down);
    std::vector<Notice> focus = reader.Of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].row, 2);
    EXPECT_EQ(focus[0].name, row2);
    EXPECT_EQ(focus[0].role, QAccessible::Cell);
    EXPECT_EQ(focus[0].widget, GridWidget());
    ASSERT_NE(RowItem(2), nullptr);
    EXPECT_TRUE(RowItem(2)->state().focused);
    EXPECT_FALSE(RowItem(1)->state().focused);

    Key(Qt::Key_Down);
    EXPECT_EQ(reader.Of(QAccessible::Focus).size(), 1u);

    Key(Qt::Key_Up);
    focus = reader.Of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[1].row, 1);
    EXPECT_EQ(focus[1].name, row1);
    for (size_t slot : {0u, 1u, 2u}) EXPECT_FALSE(Opened(EditorOf(slot))) << slot;
}

// The row's default action (press) opens it as a double-click would; setFocus and the table's row
// selection only make it the current row.
TEST_F(DeviceListKeys, TheRowsPressActionOpensItsDeviceAndSelectionOnlySelects) {
    QAccessibleInterface* item = RowItem(2);
    ASSERT_NE(item, nullptr);
    QAccessibleActionInterface* actions = item->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().front(), QAccessibleActionInterface::pressAction());

    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(Grid().Row(), 2);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(GridWidget());
    ASSERT_TRUE(table != nullptr && table->tableInterface() != nullptr);
    EXPECT_TRUE(table->tableInterface()->selectRow(0));
    EXPECT_EQ(Grid().Row(), 0);
    EXPECT_TRUE(RowItem(0)->tableCellInterface()->isSelected());
    for (size_t slot : {0u, 1u, 2u}) EXPECT_TRUE(GotBesidesPings(slot).empty()) << slot;

    RowItem(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Grid().Row(), 2);
    ExpectRow2Opened();
}

// Opening an editor from the list by Return tells assistive technology only what a person meets:
// the list's own changes while it reads the device and the new window's focus on its first control.
// The list holds its grid off and gives it back (2 state changes), shows and hides its hint and its
// progress bar (4), and the bar's value is told at each tenth of the way (its start at 0 and ten
// more at most, however many blocks it steps by). The editor, built and loaded unseen meanwhile,
// tells nothing of the hundreds of controls its load sets up: once in front, only where its focus
// is.
TEST_F(DeviceListKeys, OpeningAnEditorTellsTheListsProgressAndTheEditorsFocusNotItsLoad) {
    Key(Qt::Key_Down);
    ScreenReader reader(backend);
    Key(Qt::Key_Return);
    const std::vector<Notice> notices = reader.notices;
    ExpectRow2Opened();
    ui::Form* editor = EditorOf(2);
    ASSERT_NE(editor, nullptr);
    QWidget* window = ui::QtBackend::WindowOf(*editor);
    ASSERT_NE(window, nullptr);
    QWidget* list = ui::QtBackend::WindowOf(app->DeviceList());
    QWidget* progress = ui::QtBackend::WidgetOf(app->DeviceList().LoadProgress);
    std::vector<Notice> fromList, fromEditor;
    std::string seen;
    for (const Notice& n : notices) {
        seen += std::to_string(n.type) + " " + n.name.toStdString() + "; ";
        if (n.widget != nullptr && list->isAncestorOf(n.widget)) {
            fromList.push_back(n);
        } else {
            fromEditor.push_back(n);
        }
    }
    int steps = 0;
    for (const Notice& n : fromList) {
        if (n.type == QAccessible::ValueChanged) {
            EXPECT_EQ(n.widget, progress) << n.name.toStdString();
            ++steps;
        }
    }
    EXPECT_GT(steps, 0) << seen;
    EXPECT_LE(steps, 11) << seen;
    EXPECT_LE(fromList.size() - static_cast<size_t>(steps), 6u) << seen;

    // Only where its focus is: on its first control, in sight.
    EXPECT_EQ(fromEditor.size(), 1u) << seen;
    for (const Notice& n : fromEditor) {
        EXPECT_EQ(n.type, QAccessible::Focus) << seen;
        const ui::Control* focused = editor->ActiveControl();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->FocusInSight());
        EXPECT_EQ(n.widget, ui::QtBackend::WidgetOf(*focused));
        EXPECT_TRUE(window->isAncestorOf(n.widget));
    }
}

// A click on a page's tab in the standard editor opened by Return: the page's controls, set anew for
// the page by code, tell nothing of it (before, every control of the page told its new name and
// value: hundreds of notices a screen reader's queue could not hold). What is told is the focus,
// the tabs' selection, a few controls shown or hidden and the new names of those whose names were
// read before (a screen reader may keep them); no value or text of a control the person is not on.
TEST_F(DeviceListKeys, SwitchingPagesTellsTheFocusNotThePagesRefresh) {
    Key(Qt::Key_Return);
    ExpectPaintedEditor(1);
    auto* editor = static_cast<StdEditorWindow*>(EditorOf(1));
    ASSERT_NE(editor, nullptr);
    editor->SetWindowState(ui::kStateNormal);
    editor->Move(0, 0, 1280 * 15, 1000 * 15);
    for (int16_t tab : {2, 0, 1, 0}) {
        SCOPED_TRACE(tab);
        QWidget* w = ui::QtBackend::WidgetOf(editor->ImgNameTab[tab]);
        ASSERT_NE(w, nullptr);
        ScreenReader reader(backend);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        const ui::Control* focused = rt.FocusedControl();
        ASSERT_NE(focused, nullptr);
        QWidget* focusedWidget = ui::QtBackend::WidgetOf(*focused);
        std::string seen;
        for (const Notice& n : reader.notices) seen += std::to_string(n.type) + " " + n.name.toStdString() + "; ";
        EXPECT_LE(reader.notices.size(), 50u) << seen;
        ASSERT_FALSE(reader.notices.empty());
        EXPECT_EQ(reader.notices.back().type, QAccessible::Focus) << seen;
        EXPECT_EQ(reader.notices.back().widget, focusedWidget) << seen;
        for (const Notice& n : reader.notices) {
            if (n.type == QAccessible::ValueChanged || n.type == QAccessible::TextUpdated) {
                EXPECT_EQ(n.widget, focusedWidget) << seen;
            }
        }
    }
}

}  // namespace
}  // namespace sonvela
