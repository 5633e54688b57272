// The value controls in the Qt window (offscreen platform): the keys and the mouse reach the gain
// box and the gain thumb through Qt's own events, and the frames reach the device simulator.
#include <gtest/gtest.h>

#include <vector>

#include "fired_controls.h"
#include "commands/gain.h"
#include "editor/param_views.h"
#include "editor_qt_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

// The gain frames the simulator received (the meter poll may send its own).
class ValueControlsOnQt : public testing_support::EditorOnSimQt {
protected:
    std::vector<Bytes> GainFrames() const { return Frames(1); }
};

TEST_F(ValueControlsOnQt, TypingInTheGainBoxAndDraggingTheThumbSendTheGain) {
    TypeAndEnter(f->GainText[0], "5.3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return GainFrames().size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(GainFrames()[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0x83, 0xF7}));
    EXPECT_EQ(f->GainText[0].Text(), "5.5");

    // Two pixels down from +12 dB: step 4, +10.5 dB.
    f->GainSliders[1].SetValue(1);
    EXPECT_TRUE(SendStripParam(app->State(), kSlot, kGainParam, Ch(1)).Applied());
    const size_t before = GainFrames().size();
    const Press press = PressOn(f->GainSl[1], QPoint(10, 20));
    press.MoveBy(QPoint(0, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return GainFrames().size() > before; }, test::kWatchdogMs));
    press.ReleaseBy(QPoint(0, 2));
    EXPECT_EQ(f->GainSliders[1].Value(), 4);
    EXPECT_EQ(f->GainText[1].Text(), "10.5");
    EXPECT_EQ(GainFrames().back(), (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 141, 0xF7}));
    EXPECT_TRUE(f->GainSliders[1].HasFocus());
    // After the release the pointer moves freely.
    const size_t sent = GainFrames().size();
    press.MoveBy(QPoint(0, 30));
    QTest::qWait(50);
    EXPECT_EQ(GainFrames().size(), sent);
    EXPECT_FALSE(f->Drag().Dragging);
}

// A slot that link supervision found gone (Connected false, the editor still open): a typed gain and a
// dragged fader send nothing, and the box, the fader and the image keep the device's 0 dB.
TEST_F(ValueControlsOnQt, EditsOnAnUnreachableSlotSendNothingAndKeepTheDevicesGain) {
    Shared& s = app->State();
    auto& dsp = s.Slot(kSlot).ParamImageStd.Dsp;
    for (int16_t ch : {0, 1}) {
        dsp[GainOfsStd[static_cast<size_t>(ch)]] = 120;
        f->GainSliders[ch].SetValue(25);
        EXPECT_TRUE(SendStripParam(s, kSlot, kGainParam, Ch(ch)).Applied());
    }
    sim.ClearRequests();
    s.Slot(kSlot).LinkState.Connected = false;
    s.Slot(kSlot).DevOffline = true;
    s.Slot(kSlot).DevDataValid = false;
    const auto before = dsp;

    QWidget* box = ui::QtBackend::WidgetOf(f->GainText[0]);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->GainText[0].HasFocus(); }, test::kWatchdogMs));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "5.3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->GainText[0].Text() == "5.3"; }, test::kWatchdogMs));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->GainText[0].Text() == "0"; }, test::kWatchdogMs));
    EXPECT_EQ(f->GainSliders[0].Value(), 25);

    // Twenty pixels down from 0 dB.
    const Press press = PressOn(f->GainSl[1], QPoint(10, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->Drag().Dragging; }, test::kWatchdogMs));
    press.MoveBy(QPoint(0, 20));
    // The failed send ends the drag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Drag().Dragging; }, test::kWatchdogMs));
    press.ReleaseBy(QPoint(0, 20));
    EXPECT_EQ(f->GainSliders[1].Value(), 25);
    EXPECT_EQ(f->GainText[1].Text(), "0");
    EXPECT_NEAR(f->GainSl[1].Top(), 360 + 1220.0 * 24 / 144, 1e-9);

    EXPECT_TRUE(GainFrames().empty());
    EXPECT_EQ(dsp, before);
}

}  // namespace
}  // namespace sonvela
