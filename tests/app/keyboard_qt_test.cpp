// The keyboard alone in the program as a person meets it (main window, device list of simulated
// devices, editors opened by a double-click on their rows), with Qt's own key events: F10, Alt and
// Alt+C reach the menu bar; Ctrl+F4 closes the editor in front; Tab walks each page column by
// column and passes the response graph by.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "list_editor_qt_fixture.h"
#include "ui/controls.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"
#include "editor/editor_window.h"

namespace sonvela {
namespace {

constexpr int16_t kTabDelayPage = 8;
constexpr int16_t kTabLevelPage = 9;

// A stop: a control's name and index.
using Stop = std::pair<std::string, int16_t>;

class KeysOnQt : public test::ListEditorOnQt {
protected:
    // The stops of the page in front, from the window's first one in tab order (a page shown
    // puts the focus on its own first stop, which need not be the window's).
    std::vector<Stop> Stops() {
        std::vector<const ui::Control*> cycle = Cycle();
        const auto first = std::min_element(cycle.begin(), cycle.end(), [](const ui::Control* a, const ui::Control* b) {
            return a->TabIndex() < b->TabIndex();
        });
        std::rotate(cycle.begin(), first, cycle.end());
        std::vector<Stop> out;
        for (const ui::Control* c : cycle) out.emplace_back(c->Name(), c->Index());
        return out;
    }
};

// `expected` comes in this order among the stops (other stops may stand between them).
void ExpectInOrder(const std::vector<Stop>& stops, const std::vector<Stop>& expected) {
    std::vector<size_t> at;
    for (const Stop& s : expected) {
        const auto it = std::find(stops.begin(), stops.end(), s);
        ASSERT_NE(it, stops.end()) << s.first << "(" << s.second << ") is no stop";
        at.push_back(static_cast<size_t>(it - stops.begin()));
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << testing::PrintToString(expected);
}

Stop S(const char* name, int16_t index = -1) { return {name, index}; }

// The order of a few pages as their columns read, transcribed from the layouts: on the delay page
// the inputs' column before the outputs'; on the level page the inputs' mutes before the outputs'
// (on the 860R the rows of blocks before the speaker drive lists under them);
// the link boxes of the strip above the page before the page; on the 860R output page the
// crossover column before the routing beside it.
TEST_P(KeysOnQt, TabWalksEachPageColumnByColumn) {
    struct Page {
        int16_t tab;
        std::vector<Stop> order;
    };
    std::vector<Page> pages;
    if (GetParam() == 3) {
        pages = {
            {kTabDelayPage,
             {S("CheckLinkOut", 0), S("CheckLinkOut", 6), S("Text2", 0), S("Text2", 1), S("Text2", 2), S("Text2", 3),
              S("Text2", 4), S("Text2", 5), S("Text2", 6)}},
            {kTabLevelPage,
             {S("ImgMute", 0), S("ImgMute", 1), S("ImgMute", 2), S("ImgMute", 3), S("ImgMute", 4), S("ImgMute", 5),
              S("ImgMute", 6), S("ComboVoltage", 0), S("ComboVoltage", 1), S("ComboVoltage", 2)}},
            {4, {S("ComboHpLpS", 0), S("TextHpLpF", 0), S("ComboHpLpS", 1), S("TextHpLpF", 1), S("TextRoutOut", 0)}},
        };
    } else {
        pages = {
            {kTabDelayPage,
             {S("CheckLinkIn"), S("CheckLinkOut", 4), S("Text2", 0), S("Text2", 1), S("Text2", 2), S("Text2", 3),
              S("Text2", 4)}},
            {kTabLevelPage, {S("ImgMute", 0), S("ImgMute", 1), S("ImgMute", 2), S("ImgMute", 3), S("ImgMute", 4)}},
            {2, {S("CheckEqByp"), S("CheckLimByp"), S("ComboRout"), S("ComboHpLpS", 0), S("ComboHpLpS", 1)}},
        };
    }
    for (const Page& page : pages) {
        SCOPED_TRACE("tab " + std::to_string(page.tab));
        ShowTab(page.tab);
        ExpectInOrder(Stops(), page.order);
    }
}

// No key acts on the response graph: Tab passes it by on every channel page.
TEST_P(KeysOnQt, TheResponseGraphIsNoStop) {
    for (int16_t tab : {0, 2}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        ShowTab(tab);
        const std::vector<Stop> stops = Stops();
        ASSERT_GT(stops.size(), 5u);
        EXPECT_EQ(std::count(stops.begin(), stops.end(), S("Picture1", 0)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, KeysOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

// Two devices, the second of the other family; both editors opened from the list.
class TwoEditorsKeysOnQt : public test::ListEditorOnQt {
protected:
    std::vector<int> Types() const override { return {GetParam(), GetParam() == 3 ? 0 : 3}; }
};

// Ctrl+F4 closes the editor in front as its close box does (asking first, the device answering),
// and leaves the one behind open.
TEST_P(TwoEditorsKeysOnQt, CtrlF4ClosesTheEditorInFrontAndLeavesTheOther) {
    EditorForm* second = OpenEditor(1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(rt.ActiveForm(), second);
    const std::size_t open = OpenEditorCount(app->State());
    Key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(second->Visible() && second->Loaded());
    EXPECT_FALSE(app->State().Slots[1].LinkState.EditorOpen);
    EXPECT_EQ(OpenEditorCount(app->State()), open - 1);
    EXPECT_EQ(backend.Seen().size(), 1u) << "the question the close box asks";
    EXPECT_TRUE(editor->Loaded());
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(app->State().Slots[0].LinkState.EditorOpen);
}

// The editor opened from the device list closed by Ctrl+F4, the list is in front again with its
// list focused for the keys: an arrow moves to another row.
TEST_P(TwoEditorsKeysOnQt, AfterTheEditorClosesTheDeviceListTakesTheKeys) {
    EditorForm* second = OpenEditor(1);
    ASSERT_NE(second, nullptr);
    Key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_FALSE(second->Loaded() && second->Visible());
    ui::Grid& grid = app->DeviceList().DeviceGrid;
    EXPECT_EQ(rt.ActiveForm(), &app->DeviceList());
    EXPECT_EQ(rt.FocusedControl(), &grid);
    EXPECT_EQ(QApplication::focusWidget(), ui::QtBackend::WidgetOf(grid));
    const int32_t row = grid.Row();
    QTest::keyClick(QApplication::focusWidget(), row == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(grid.Row(), row);
}

INSTANTIATE_TEST_SUITE_P(Families, TwoEditorsKeysOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Front" + std::to_string(info.param); });

// The device list as a search leaves it: its rows are read again with the list disabled, which
// takes its focus; once they are read the list has the keys, and Return opens the row's editor.
class ListKeysOnQt : public test::ListEditorOnQt {
protected:
    bool OpensEditor() const override { return false; }
};

TEST_P(ListKeysOnQt, AfterItsRowsAreReadTheDeviceListTakesReturn) {
    ui::Grid& grid = app->DeviceList().DeviceGrid;
    EXPECT_EQ(rt.ActiveForm(), &app->DeviceList());
    EXPECT_EQ(rt.FocusedControl(), &grid);
    EXPECT_EQ(QApplication::focusWidget(), ui::QtBackend::WidgetOf(grid));
    Key(Qt::Key_Return);
    EditorForm* opened = EditorOf(0);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->Loaded() && opened->Visible());
    EXPECT_EQ(rt.ActiveForm(), opened);
}

INSTANTIATE_TEST_SUITE_P(Families, ListKeysOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

// Several devices found: the list starts on the first, so Return opens the first device's editor
// (the grid's heading row had left the second one current).
class ListOfThreeKeysOnQt : public ListKeysOnQt {
protected:
    std::vector<int> Types() const override { return {GetParam(), 1, 2}; }
};

TEST_P(ListOfThreeKeysOnQt, TheListStartsOnItsFirstDevice) {
    ui::Grid& grid = app->DeviceList().DeviceGrid;
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Row(), 0);
    ASSERT_EQ(QApplication::focusWidget(), ui::QtBackend::WidgetOf(grid));
    Key(Qt::Key_Return);
    EditorForm* opened = EditorOf(0);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->Loaded() && opened->Visible());
    EXPECT_EQ(rt.ActiveForm(), opened);
    EXPECT_TRUE(app->State().Slots[0].LinkState.EditorOpen);
    EXPECT_FALSE(app->State().Slots[1].LinkState.EditorOpen);
}

INSTANTIATE_TEST_SUITE_P(Families, ListOfThreeKeysOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "First" + std::to_string(info.param); });

// The main window with the device list, no editor open: the Connect menu is usable.
class MenuKeysOnQt : public test::ListEditorOnQt {
protected:
    bool OpensEditor() const override { return false; }

    // The menu open now, as the toolkit shows it (null: none).
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Escape closes the menu and leaves the bar; the focus goes back where it was.
    static void CloseMenu() {
        if (QMenu* m = OpenMenu()) QTest::keyClick(m, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return OpenMenu() == nullptr; }, test::kWatchdogMs)) << "the menu stays open";
        if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) QTest::keyClick(bar, Qt::Key_Escape);
    }
};

TEST_P(MenuKeysOnQt, F10AltAndAltCOpenTheConnectMenuAndShiftF10DoesNot) {
    QWidget* main = ui::QtBackend::WindowOf(app->Main());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, test::kWatchdogMs));
    auto* bar = qobject_cast<QMenuBar*>(static_cast<QMainWindow*>(main)->menuWidget());
    ASSERT_NE(bar, nullptr);
    // F10 and Alt+C open the menu; Alt alone opens it or, where the style walks the bar itself,
    // puts the bar's keys on it.
    const struct {
        const char* how;
        std::function<void(QWidget*)> press;
        bool opens;
    } keys[] = {
        {"F10", [](QWidget* to) { QTest::keyClick(to, Qt::Key_F10); }, true},
        {"Alt+C", [](QWidget* to) { QTest::keyClick(to, Qt::Key_C, Qt::AltModifier); }, true},
        {"Alt alone",
         [](QWidget* to) {
             QTest::keyPress(to, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(to, Qt::Key_Alt, Qt::AltModifier);
         },
         false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.how);
        QWidget* to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main;
        k.press(to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() != nullptr; }, test::kWatchdogMs));
        EXPECT_EQ(bar->activeAction()->text(), "&Connect");
        if (k.opens) {
            ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }, test::kWatchdogMs));
            EXPECT_EQ(OpenMenu()->title(), "&Connect");
        } else if (OpenMenu() == nullptr) {
            // Down opens the menu the bar's keys are on.
            QTest::keyClick(bar, Qt::Key_Down);
            ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }, test::kWatchdogMs));
        }
        CloseMenu();
    }
    QWidget* to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main;
    QTest::keyClick(to, Qt::Key_F10, Qt::ShiftModifier);
    QTest::qWait(50);
    EXPECT_EQ(OpenMenu(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Families, MenuKeysOnQt, testing::Values(0));

}  // namespace
}  // namespace sonvela
