// The 860R editor's band "Byp" button on the Qt backend (offscreen), against a simulated 860R over
// loopback TCP: the caption lies on its button picture and a click on it, reached from the channel's
// tab, bypasses the band and sends it.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "../editor_std/editor_qt_fixture.h"

namespace sonvela {
namespace {

using EqButtonsOnQt860R = testing_support::EditorOnSimQtOf<FrmTQ4_860>;

constexpr uint8_t kCmdSetEqBand = 5;

TEST_F(EqButtonsOnQt860R, AClickOnABandsBypassButtonBypassesTheBandAndSendsIt) {
    // The user comes from the editor's first page: the tab "1" shows In1L.
    QWidget* tab = ui::QtBackend::WidgetOf(f->ImgNameTab[0]);
    ASSERT_NE(tab, nullptr);
    PressOn(f->ImgNameTab[0], tab->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::QtBackend::WidgetOf(f->LblEQsByp[2])->isVisible(); }, 5000));
    Shared& s = app->State();
    ASSERT_EQ(s.Slots[kSlot].DevData.EqBandBypass[2], 0.0);
    const size_t sent = Frames(kCmdSetEqBand).size();
    QWidget* byp = ui::QtBackend::WidgetOf(f->LblEQsByp[2]);
    PressOn(f->LblEQsByp[2], byp->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetEqBand).size() > sent; }, 5000));
    EXPECT_EQ(s.Slots[kSlot].DevData.EqBandBypass[2], 1.0);
    EXPECT_EQ(f->LblEQsByp[2].ForeColor(), 0x80FFu);  // orange while bypassed
    EXPECT_FALSE(f->TxtEqFreq[2].Enabled());
    EXPECT_EQ(s.Slots[kSlot].DevData.EqBandBypass[1], 0.0);  // its neighbour stays
}

}  // namespace
}  // namespace sonvela
