// The 860R editor's band "Byp" button on the Qt backend (offscreen), against a simulated 860R over
// loopback TCP: the caption lies on its button picture and a click on it, reached from the channel's
// tab, bypasses the band and sends it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "../commands/model_values.h"
#include "../editor/editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using EqButtonsOnQt860R = testing_support::EditorOnSimQtOf<Editor860RWindow>;

constexpr uint8_t kCmdSetEqBand = 5;

TEST_F(EqButtonsOnQt860R, AClickOnABandsBypassButtonBypassesTheBandAndSendsIt) {
    // The user comes from the editor's first page: the tab "1" shows In1L.
    QWidget* tab = ui::QtBackend::WidgetOf(f->ImgNameTab[0]);
    ASSERT_NE(tab, nullptr);
    PressOn(f->ImgNameTab[0], tab->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::QtBackend::WidgetOf(f->LblEQsByp[2])->isVisible(); }, test::kWatchdogMs));
    Shared& s = app->State();
    ASSERT_EQ(BandUnit(s, kSlot, kBandBypassParam, 2), 0.0);
    const size_t sent = Frames(kCmdSetEqBand).size();
    QWidget* byp = ui::QtBackend::WidgetOf(f->LblEQsByp[2]);
    PressOn(f->LblEQsByp[2], byp->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetEqBand).size() > sent; }, test::kWatchdogMs));
    EXPECT_EQ(BandUnit(s, kSlot, kBandBypassParam, 2), 1.0);
    EXPECT_EQ(f->LblEQsByp[2].ForeColor(), 0x80FFu);  // orange while bypassed
    EXPECT_FALSE(f->TxtEqFreq[2].Enabled());
    EXPECT_EQ(BandUnit(s, kSlot, kBandBypassParam, 1), 0.0);  // its neighbour stays
}

// The colour the window shows at `at` inside `c` (a point of the label's ground, beside its caption).
QColor ShownAt(ui::Control& c, QPoint at) {
    QWidget* w = ui::QtBackend::WidgetOf(c);
    QWidget* top = w->window();
    return top->grab().toImage().pixelColor(w->mapTo(top, at));
}

// A bypassed band's "Byp" shows a red ground; once active again the button picture shows through.
TEST_F(EqButtonsOnQt860R, ABypassedBandsButtonShowsRed) {
    QWidget* tab = ui::QtBackend::WidgetOf(f->ImgNameTab[0]);
    PressOn(f->ImgNameTab[0], tab->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::QtBackend::WidgetOf(f->LblEQsByp[5])->isVisible(); }, test::kWatchdogMs));
    QWidget* byp = ui::QtBackend::WidgetOf(f->LblEQsByp[5]);
    const QPoint corner(2, byp->height() / 2);
    const QColor red(255, 0, 0);
    const QColor before = ShownAt(f->LblEQsByp[5], corner);
    EXPECT_NE(before, red);

    const size_t sent = Frames(kCmdSetEqBand).size();
    PressOn(f->LblEQsByp[5], byp->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetEqBand).size() > sent; }, test::kWatchdogMs));
    ASSERT_EQ(BandUnit(app->State(), kSlot, kBandBypassParam, 5), 1.0);
    EXPECT_EQ(ShownAt(f->LblEQsByp[5], corner), red);
    EXPECT_NE(ShownAt(f->LblEQsByp[4], corner), red);  // its neighbour is active

    PressOn(f->LblEQsByp[5], byp->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetEqBand).size() > sent + 1; }, test::kWatchdogMs));
    EXPECT_EQ(BandUnit(app->State(), kSlot, kBandBypassParam, 5), 0.0);
    EXPECT_EQ(ShownAt(f->LblEQsByp[5], corner), before);
}

}  // namespace
}  // namespace sonvela
