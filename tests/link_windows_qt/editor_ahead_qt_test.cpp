// The editors built ahead on the Qt backend: after the list's refresh the listed device's editor is
// built in idle time without any window showing; the user's double-click then opens it shown once,
// with widgets as those of a window built on demand, and it is built again, unseen, after a close.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../link_windows/editor_description.h"
#include "device_list_qt_fixture.h"
#include "link/commands.h"
#include "ui/qt/qt_backend.h"

namespace sonvela {
namespace {

// Every widget shown (its Show event), in order.
class ShowLog : public QObject {
public:
    ShowLog() { qApp->installEventFilter(this); }
    ~ShowLog() override { qApp->removeEventFilter(this); }
    ShowLog(const ShowLog&) = delete;
    ShowLog& operator=(const ShowLog&) = delete;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType()) shown.push_back(static_cast<QWidget*>(watched));
        return false;
    }
    // How many of the shows were of `w`.
    int Of(const QWidget* w) const { return static_cast<int>(std::count(shown.begin(), shown.end(), w)); }
    std::vector<QWidget*> shown;
};

// The widgets of the window's controls: place, visibility, state and what they tell assistive
// technology.
std::vector<std::string> DescribeWidgets(const ui::Form& f) {
    std::vector<std::string> lines;
    const QWidget* window = ui::QtBackend::WindowOf(f);
    for (const ui::Control* c : f.Controls()) {
        const QWidget* w = ui::QtBackend::WidgetOf(*c);
        std::ostringstream o;
        o << c->Name() << "(" << c->Index() << ")";
        if (w != nullptr) {
            const QRect g = w->geometry();
            o << " at=" << g.x() << "," << g.y() << " " << g.width() << "x" << g.height()
              << " shown=" << w->isVisibleTo(window) << " enabled=" << w->isEnabled();
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w))) {
                o << " name=" << a->text(QAccessible::Name).toStdString()
                  << " value=" << a->text(QAccessible::Value).toStdString();
            }
        }
        lines.push_back(o.str());
    }
    return lines;
}

class EditorAheadOnQt : public testing::TestWithParam<int>, public test::DeviceListOnQt {
protected:
    void TearDown() override { Close(); }
    bool BuiltAhead() {
        const ui::Form* f = EditorOf(0);
        return f != nullptr && f->BuiltAhead();
    }
    // Closes the open editor as a Yes to the closing question leaves it.
    void CloseEditor() {
        Shared& s = app->State();
        s.Slots[0].DevOffline = true;  // asks nothing
        app->CloseEditor(kAllSlots.front());
        s.Slots[0].DevOffline = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(EditorAheadOnQt, TheEditorIsBuiltUnseenThenOpensShownOnceAsOneBuiltOnDemand) {
    ShowLog shows;
    Open({GetParam()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, 5000));
    QTest::qWait(50);
    const ui::Form* editor = EditorOf(0);
    QWidget* window = ui::QtBackend::WindowOf(*editor);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shows.Of(window), 0) << "no window shows before the double-click";
    EXPECT_TRUE(Got().empty() || GotOf(CmdPing).size() == Got().size()) << "nothing but supervision was sent";

    DoubleClickRow0();
    ExpectPaintedEditor(0);
    EXPECT_EQ(ui::QtBackend::WindowOf(*editor), window) << "the window built ahead is the one shown";
    EXPECT_EQ(shows.Of(window), 1);
    const std::vector<std::string> ahead = DescribeWidgets(*editor);
    const std::vector<std::string> aheadControls = test::DescribeControls(*editor);

    // The same device's window built on demand (the one built again after the close is dropped
    // before the idle time that would build it).
    CloseEditor();
    if (GetParam() == 3) {
        app->Editors860().Discard(*SlotId::Of(0));
    } else {
        app->Editors().Discard(*SlotId::Of(0));
    }
    DoubleClickRow0();
    ExpectPaintedEditor(0);
    const std::vector<std::string> onDemand = DescribeWidgets(*EditorOf(0));
    ASSERT_EQ(ahead.size(), onDemand.size());
    for (size_t i = 0; i < ahead.size(); ++i) EXPECT_EQ(ahead[i], onDemand[i]);
    EXPECT_EQ(aheadControls, test::DescribeControls(*EditorOf(0)));
}

TEST_P(EditorAheadOnQt, AClosedEditorIsBuiltAgainUnseenAndReopens) {
    Open({GetParam()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, 5000));
    DoubleClickRow0();
    ExpectPaintedEditor(0);
    CloseEditor();
    ShowLog shows;
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, 5000));
    QWidget* window = ui::QtBackend::WindowOf(*EditorOf(0));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shows.Of(window), 0);
    DoubleClickRow0();
    ExpectPaintedEditor(0);
    EXPECT_EQ(shows.Of(window), 1);
    EXPECT_TRUE(backend.titles.empty());
}

// The end of the list's refresh (its searching notice gone) is painted before the first editor is
// built ahead: the build waits for the paint, however long it takes.
TEST_P(EditorAheadOnQt, TheListPaintsTheEndOfItsRefreshBeforeAnEditorIsBuiltAhead) {
    // Notes, at the list's first paint once the notice is gone, whether an editor was built ahead.
    struct EndPaint : QObject {
        explicit EndPaint(std::function<bool(const QWidget*)> ended, std::function<bool()> built)
            : ended(std::move(ended)), built(std::move(built)) {
            qApp->installEventFilter(this);
        }
        ~EndPaint() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Paint && !seen && watched->isWidgetType() &&
                ended(static_cast<const QWidget*>(watched))) {
                seen = true;
                builtFirst = built();
            }
            return false;
        }
        std::function<bool(const QWidget*)> ended;
        std::function<bool()> built;
        bool seen = false, builtFirst = false;
    } endPaint(
        [this](const QWidget* w) {
            if (!app || !app->DeviceList().Loaded() || app->DeviceList().SearchingLabel.Visible()) return false;
            const QWidget* window = ui::QtBackend::WindowOf(app->DeviceList());
            return window != nullptr && (w == window || window->isAncestorOf(w));
        },
        [this] { return BuiltAhead(); });
    Open({GetParam()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, 5000));
    ASSERT_TRUE(endPaint.seen);
    EXPECT_FALSE(endPaint.builtFirst);
}

INSTANTIATE_TEST_SUITE_P(Families, EditorAheadOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 3 ? "R860" : "Standard"; });

}  // namespace
}  // namespace sonvela
