// The delay box and a band marker in the Qt window (offscreen platform): keys and the mouse reach
// them through Qt's own events, and the frames reach the device simulator.
#include <gtest/gtest.h>

#include <string>

#include "editor_qt_fixture.h"

namespace sonvela::testing_support {
namespace {

using HandlersOnQt = EditorOnSimQt;

// The value typed and the value kept differ: 10.5 goes in, 10.499 is shown, so the box is
// rewritten with the snapped delay instead of keeping the typed text.
TEST_F(HandlersOnQt, TypedDelayIsSnappedShownAndSent) {
    f->SetPageTab(8);
    QWidget* box = ui::QtBackend::WidgetOf(f->Text2[2]);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->Text2[2].HasFocus(); }, 5000));
    // Select all and delete first, so that the digits replace the old delay instead of joining it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "10.5");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(2).size() == 1; }, 5000));
    EXPECT_EQ(Frames(2)[0], (Bytes{0x8D, 0x1F, 0x00, 0x02, 0x02, 0, 0, 0, 0, 0, 10, 24, 0xF7}));
    EXPECT_EQ(f->Text2[2].Text(), "10.499");
}

TEST_F(HandlersOnQt, AMarkerDragSendsItsBandOnceAtTheRelease) {
    f->SetPageTab(0);
    // Clicks only while the marker is hidden, so the drag finds a visible marker either way.
    if (!f->Label5[0].Visible()) QTest::mouseClick(ui::QtBackend::WidgetOf(f->LblShowCursor), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->Label5[0].Visible(); }, 5000));
    QWidget* marker = ui::QtBackend::WidgetOf(f->Label5[0]);
    ASSERT_NE(marker, nullptr);
    const Press press = PressOn(f->Label5[0], marker->rect().center());
    const std::string freq0 = f->TxtEqFreq[0].Text();
    // The last step, i = 10, gives (40, -10), the offset the release uses too.
    for (int i = 1; i <= 10; ++i) press.MoveBy(QPoint(4 * i, -i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->TxtEqFreq[0].Text() != freq0; }, 5000));
    EXPECT_TRUE(f->LblFreqGain.Visible());
    // The text follows the drag, but nothing is sent before the release.
    EXPECT_TRUE(Frames(5).empty());
    press.ReleaseBy(QPoint(40, -10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(5).size() == 1; }, 5000));
    const Bytes band = Frames(5)[0];
    EXPECT_EQ(band[4], 0);
    EXPECT_EQ(band[5], 0);
    // The frequency travels high byte first.
    EXPECT_EQ(std::to_string(band[8] * 256 + band[9]), f->TxtEqFreq[0].Text());
    EXPECT_FALSE(f->LblFreqGain.Visible());
    EXPECT_EQ(app->State().Dragging, 0);
    // Leaves time for a surplus second frame to arrive before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(Frames(5).size(), 1u);
}

}  // namespace
}  // namespace sonvela::testing_support
