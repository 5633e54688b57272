// The editors built ahead on the Qt backend: after the list's refresh the listed device's editor is
// built in idle time without any window showing; the user's double-click then opens it shown once,
// with widgets as those of a window built on demand, and it is built again, unseen, after a close.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../link_windows/editor_description.h"
#include "device_list_qt_fixture.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "link/commands.h"
#include "ui/qt/qt_backend.h"
#include "../ui/qt/show_log.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using test::PaintCounter;
using test::ShowLog;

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
    // The list up with the editor built ahead, opened by the user's double-click and closed.
    void OpenedOnceAndClosed() {
        Open({GetParam()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, test::kWatchdogMs));
        DoubleClickRow0();
        ExpectPaintedEditor(0);
        CloseEditor();
    }
};

TEST_P(EditorAheadOnQt, TheEditorIsBuiltUnseenThenOpensShownOnceAsOneBuiltOnDemand) {
    ShowLog shows;
    Open({GetParam()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, test::kWatchdogMs));
    QTest::qWait(50);
    const ui::Form* editor = EditorOf(0);
    QWidget* window = ui::QtBackend::WindowOf(*editor);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shows.Of(window), 0) << "no window shows before the double-click";
    EXPECT_TRUE(GotBesidesPings().empty()) << "nothing but supervision was sent";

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
    OpenedOnceAndClosed();
    ShowLog shows;
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, test::kWatchdogMs));
    QWidget* window = ui::QtBackend::WindowOf(*EditorOf(0));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shows.Of(window), 0);
    DoubleClickRow0();
    ExpectPaintedEditor(0);
    EXPECT_EQ(shows.Of(window), 1);
    EXPECT_TRUE(backend.titles.empty());
}

// The part of a window's client area in sight as its first paint left it on screen, against what
// its controls paint now.
void ExpectFirstPaintShowsTheControls(QWidget* client, const PaintCounter& painted) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.paints > 0; }, test::kWatchdogMs));
    QCoreApplication::processEvents();  // the end of the first frame, queued by its paint
    const QRect inSight = client->visibleRegion().boundingRect();
    ASSERT_FALSE(inSight.isEmpty());
    QWidget* top = client->window();
    const QPoint at = client->mapTo(top, inSight.topLeft());
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(top->winId(), at.x(), at.y(), inSight.width(), inSight.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = client->grab(inSight).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), drawn.size());
    // A picture blended into the drawing's image and into the window's may round a channel apart.
    const auto apart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 2;
    };
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) differ += apart(shown.pixel(x, y), drawn.pixel(x, y));
    }
    EXPECT_EQ(differ, 0) << "of " << shown.width() << "x" << shown.height();
}

// The device of a closed editor drops its connection at the second hello of the reopen: no window
// shows, and none is built again while the device is off-line. Back, and holding a new gain on
// channel 0 (+5 dB, byte 130), the user's double-click and Yes open the editor painted with it.
TEST_P(EditorAheadOnQt, AReopenCutShortShowsNoWindowAndTheNextShowsWhatTheDeviceHoldsNow) {
    OpenedOnceAndClosed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, test::kWatchdogMs));

    sims[0]->FallSilentAfter(1, devsim::Failure::DropConnection, CmdHello);
    DoubleClickRow0();
    QTest::qWait(100);  // idle time, in which a window would be built ahead
    EXPECT_TRUE(app->State().Slots[0].DevOffline);
    EXPECT_EQ(backend.titles, (std::vector<std::string>{"Communication problem"}));
    EXPECT_FALSE(Opened(EditorOf(0)));
    EXPECT_FALSE(BuiltAhead()) << "a window was built again for a device off-line";
    for (QWidget* w : QApplication::allWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->windowTitle().contains("program loaded")) << w->windowTitle().toStdString();
    }

    sims[0]->FallSilentAfter(std::nullopt);
    sims[0]->WithDevice([](devsim::Device& d) { d.WorkMem()[4] = 130; });
    PaintCounter painted;
    const auto watch = [&](ui::Form& f) {
        QWidget* client = ui::QtBackend::ClientOf(f);
        if (client != nullptr) client->installEventFilter(&painted);
    };
    // The window the reopen shows is made in it: its client is watched from its showing on.
    struct ShowWatch : QObject {
        std::function<void(QObject*)> seen;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show) seen(o);
            return false;
        }
    } showWatch;
    showWatch.seen = [&](QObject* o) {
        ui::Form* f = EditorOf(0);
        if (f != nullptr && o == ui::QtBackend::WindowOf(*f) && painted.paints == 0) watch(*f);
    };
    qApp->installEventFilter(&showWatch);
    DoubleClickRow0();
    qApp->removeEventFilter(&showWatch);
    ui::Form* reopened = EditorOf(0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->Visible());
    EXPECT_EQ(static_cast<EditorForm*>(reopened)->Ctl().GainText[0].Text(), "5");
    ExpectFirstPaintShowsTheControls(ui::QtBackend::ClientOf(*reopened), painted);
    ExpectPaintedEditor(0);
    EXPECT_EQ(backend.titles, (std::vector<std::string>{"Communication problem", "Connect device"}));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(); }, test::kWatchdogMs));
    ASSERT_TRUE(endPaint.seen);
    EXPECT_FALSE(endPaint.builtFirst);
}

INSTANTIATE_TEST_SUITE_P(Families, EditorAheadOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 3 ? "R860" : "Standard"; });

// The prepared window follows the row the person makes current with Qt's own events: a click on
// row 1 moves it there from row 0, the Down key on to row 2; each window it leaves goes.
class PreparedRowOnQt : public testing::Test, public test::DeviceListOnQt {
protected:
    void TearDown() override { Close(); }
    bool BuiltAhead(size_t slot) {
        const ui::Form* f = EditorOf(slot);
        return f != nullptr && f->BuiltAhead();
    }
};

TEST_F(PreparedRowOnQt, AClickAndTheDownKeyMoveThePreparedWindowToTheirRow) {
    Open({0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(0); }, test::kWatchdogMs));
    QWidget* grid = GridWidget();
    ASSERT_NE(grid, nullptr);
    // Row 1's cell where assistive technology finds it.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(table != nullptr && table->tableInterface() != nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    QWindow* window = grid->window()->windowHandle();
    const QPoint row1 = grid->window()->mapFromGlobal(cell->rect().center());
    QTest::mouseMove(window, row1);
    QTest::mouseClick(window, Qt::LeftButton, {}, row1);
    ASSERT_EQ(Grid().Row(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(1); }, test::kWatchdogMs));
    EXPECT_EQ(EditorOf(0), nullptr);

    ASSERT_EQ(rt.FocusedControl(), &Grid());
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(Grid().Row(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return BuiltAhead(2); }, test::kWatchdogMs));
    EXPECT_EQ(EditorOf(1), nullptr);
    for (size_t slot = 0; slot < 3; ++slot) EXPECT_FALSE(Opened(EditorOf(slot))) << slot;
    EXPECT_TRUE(GotBesidesPings().empty()) << "nothing but supervision was sent";
}

}  // namespace
}  // namespace sonvela
