// The View All window in the Qt window (offscreen platform), opened by a click on "View All" of an
// editor on the device simulator: a press on the graph's top-left corner shows its readout, and a
// person closes the window with Esc or with its Close button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "editor/frm_view_graph.h"
#include "editor_qt_fixture.h"

namespace sonvela::testing_support {
namespace {

using ViewAllOnQt = EditorOnSimQt;

// What the person saw while the window was open.
struct Seen {
    bool opened = false;
    bool readoutShown = false;
    std::string readout;
    bool readoutHiddenAfterRelease = false;
};

// Once the View All window is shown, presses the left button on the graph's top-left pixel,
// releases it, then closes the window by `close`.
void WhenViewAllOpens(QObject& owner, FrmViewGraph& v, Seen& seen, std::function<void(QWidget*)> close) {
    auto* poll = new QTimer(&owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &v, &seen, close] {
        QWidget* graph = ui::QtBackend::WidgetOf(v.GraphPicture[0]);
        if (!v.Visible() || graph == nullptr || !graph->isVisible()) return;
        poll->stop();
        seen.opened = true;
        QWidget* window = graph->window();
        const QPoint corner = graph->mapTo(window, QPoint(0, 0));
        QTest::mouseMove(window->windowHandle(), corner);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, corner);
        seen.readoutShown = v.LblFreqGain.Visible();
        seen.readout = v.LblFreqGain.Caption();
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner);
        seen.readoutHiddenAfterRelease = !v.LblFreqGain.Visible();
        close(window);
    });
    poll->start();
}

struct CloseWay {
    const char* name;
    std::function<void(FrmViewGraph&, QWidget*)> close;
};

TEST_F(ViewAllOnQt, GraphCornerReadoutThenTheWindowCloses) {
    const CloseWay ways[] = {
        {"Esc", [](FrmViewGraph&, QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Close button",
         [](FrmViewGraph& v, QWidget*) {
             QWidget* button = ui::QtBackend::WidgetOf(v.CmdClose);
             ASSERT_NE(button, nullptr);
             ASSERT_TRUE(button->isVisible());
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    // The user is on the InL channel page, where "View All" stands.
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FoundEditorControls(app->State(), kSlot)->CurTab == 0; }, 5000));
    FrmViewGraph& v = app->State().ViewGraphs->Std();
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        Seen seen;
        QObject watch;
        WhenViewAllOpens(watch, v, seen, [&](QWidget* window) { way.close(v, window); });
        // The click returns once the modal window has closed.
        QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgViewAll), Qt::LeftButton);
        ASSERT_TRUE(seen.opened);
        EXPECT_TRUE(seen.readoutShown);
        EXPECT_EQ(seen.readout, "30dB; 20Hz");
        EXPECT_TRUE(seen.readoutHiddenAfterRelease);
        EXPECT_FALSE(v.Visible());
        EXPECT_FALSE(v.Loaded());
    }
}

}  // namespace
}  // namespace sonvela::testing_support
