// The 860R editor's faders and mixer levels on the Qt backend (offscreen), driven by Qt's own mouse events against a
// simulated 860R over loopback TCP.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "../editor/editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using KnobsOnQt860R = testing_support::EditorOnSimQtOf<Editor860RWindow>;

TEST_F(KnobsOnQt860R, AFaderDraggedWithTheMouseSendsTheGainOfEachStepItReaches) {
    ASSERT_EQ(test::FoundEditorControls(app->State(), kSlot)->CurTab, 9);  // the level page with the faders
    ASSERT_EQ(f->GainSliders[1].Value(), 25);  // 0 dB
    const Press press = PressOn(f->GainSl[1], QPoint(8, 8));
    // Three pixels (45 twips) down: step 30, -2.5 dB.
    press.MoveBy(QPoint(0, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(1).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(1)[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0x73, 0xF7}));
    EXPECT_EQ(f->GainText[1].Text(), "-2.5");
    // One more pixel: lower still (the cap's pixel rounding decides by how much).
    press.MoveBy(QPoint(0, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(1).size() == 2; }, test::kWatchdogMs));
    EXPECT_LT(Frames(1)[1][11], 0x73);
    EXPECT_EQ(Frames(1)[1][11], 145 - f->GainSliders[1].Value());
    press.ReleaseBy(QPoint(0, 4));
    EXPECT_TRUE(f->GainSliders[1].HasFocus());
    EXPECT_FALSE(f->Drag().Dragging);
    // After the release the pointer moves freely.
    press.MoveBy(QPoint(0, 30));
    QTest::qWait(50);
    EXPECT_EQ(Frames(1).size(), 2u);
}

TEST_F(KnobsOnQt860R, AMixerLevelDraggedWithTheMouseStepsOnceForEachMove) {
    ASSERT_EQ(test::FoundEditorControls(app->State(), kSlot)->CurTab, 9);  // the level page with the mixer
    ASSERT_EQ(f->TextRoutIn[1].Text(), "-30");  // the mixer bytes of a device not yet read are 0
    const Press press = PressOn(f->TextRoutIn[1], QPoint(6, 10));
    // A short move and a long one: one dB louder each.
    press.MoveBy(QPoint(0, -1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(28).size() == 1; }, test::kWatchdogMs));
    press.MoveBy(QPoint(0, -60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(28).size() == 2; }, test::kWatchdogMs));
    press.ReleaseBy(QPoint(0, -60));
    EXPECT_EQ(f->TextRoutIn[1].Text(), "-28");
    // Row 0, cell 1 (analog 1 right, off): level code 2.
    EXPECT_EQ(Frames(28).back(), (Bytes{0x8D, 0x1F, 0x00, 28, 0, 0, 0, 0, 0, 2, 0, 0, 0xF7}));
    EXPECT_FALSE(f->Drag().Dragging);
}

}  // namespace
}  // namespace sonvela
