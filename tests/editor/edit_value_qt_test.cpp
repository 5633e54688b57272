// An edit carries the value of the control that fired, and that value alone, to the device and
// back onto the screen: the Qt window (offscreen platform) driven with Qt's own events, the
// simulator over loopback TCP. Before each edit another control of the same setting is written
// from code (no handler runs) to a value the model does not hold: the frame must not carry it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"

namespace sonvela::testing_support {
namespace {

constexpr uint8_t kCmdSetEqBand = 5, kCmdSetSleepMode = 50, kCmdSetLedMode = 53, kCmdSetChannelLinks = 54;

using EditCarriesValueOnQt = EditorOnSimQt;

void Click(const ui::Control& c) {
    QWidget* w = ui::QtBackend::WidgetOf(c);
    ASSERT_NE(w, nullptr) << c.Name();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

// InL band 4 (control index 3): a frequency typed into its box goes out in the band's frame with the
// band's other bytes as the image held them (not the Q its up-down was given from code), and the
// box, the Q box and the marker then show what the device took.
TEST_F(EditCarriesValueOnQt, ATypedBandFrequencyGoesOutAloneAndIsShown) {
    f->SetPageTab(0);
    Shared& s = app->State();
    const auto ofs = static_cast<size_t>(EqBandOfsStd[3]);
    const auto& dsp = s.Slot(kSlot).ParamImageStd.Dsp;
    const uint8_t type = dsp[ofs], q = dsp[ofs + 3], gain = dsp[ofs + 4];
    const uint8_t bypass = (dsp[static_cast<size_t>(BandBypassOfsStd[0]) + 1] >> 3) & 1;
    f->UDEqQ[3].SetValue(q == 7 ? 8 : 7);  // from code: no handler runs, nothing is sent
    TypeAndEnter(f->TxtEqFreq[3], "2500");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetEqBand).size() == 1; }, test::kWatchdogMs));
    // p1 channel InL, p2 row 3, p3 on/off, p4 type, p5..p6 2500 Hz big-endian, p7 Q index, p8 gain byte.
    EXPECT_EQ(Frames(kCmdSetEqBand)[0], (Bytes{0x8D, 0x1F, 0x00, 5, 0, 3, bypass, type, 0x09, 0xC4, q, gain, 0xF7}));
    EXPECT_EQ(dsp[ofs + 1] * 256 + dsp[ofs + 2], 2500);
    EXPECT_EQ(f->TxtEqFreq[3].Text(), "2500");
    EXPECT_EQ(f->UDEqQ[3].Value(), q);
    const GraphScale& g = f->Scale;
    EXPECT_FLOAT_EQ(static_cast<float>(f->BandMarkers[3].Left()),
                    static_cast<float>(std::log10(2500.0 / 20) * g.MarkerFreqScale - g.DbSpan));
}

// The sleep box, the LED mode options and a link box, clicked: each frame carries what the clicked
// control says, the other settings' controls as the model holds them; the clicked control and its
// label show the new state.
TEST_F(EditCarriesValueOnQt, DeviceWideClicksSendTheClickedValue) {
    Shared& s = app->State();
    auto& data = s.Slot(kSlot).ParamImageStd.Data;
    const uint8_t sleep = data[static_cast<size_t>(SleepData)];
    Click(f->CheckSleepMode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetSleepMode).size() == 1; }, test::kWatchdogMs));
    const uint8_t slept = sleep != 0 ? 0 : 1;
    EXPECT_EQ(Frames(kCmdSetSleepMode)[0], (Bytes{0x8D, 0x1F, 0x00, 50, 0, 0, 0, 0, 0, 0, 0, slept, 0xF7}));
    EXPECT_EQ(data[static_cast<size_t>(SleepData)], slept);
    EXPECT_EQ(f->CheckSleepMode.ForeColor(), slept != 0 ? kEdOn : kEdOff);

    const int16_t other = data[static_cast<size_t>(LedModeData)] == 2 ? 1 : 2;
    Click(f->OptionMeterMode[other]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetLedMode).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(kCmdSetLedMode)[0].at(11), static_cast<uint8_t>(other));
    EXPECT_EQ(f->OptionMeterMode[other].ForeColor(), kEdOn);
    EXPECT_EQ(f->OptionMeterMode[0].ForeColor(), kEdOff);

    // Links cleared in the model; Right's box ticked from code; a click on Left's box links Left
    // alone: bit 2.
    s.Slot(kSlot).ParamImageStd.Dsp[static_cast<size_t>(LinkByteStd)] = 0;
    f->CheckLinkOut[3].SetValue(1);
    Click(f->CheckLinkOut[2]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetChannelLinks).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(kCmdSetChannelLinks)[0], (Bytes{0x8D, 0x1F, 0x00, 54, 0, 0, 0, 0, 0, 0, 0, 4, 0xF7}));
    EXPECT_EQ(s.Slot(kSlot).ParamImageStd.Dsp[static_cast<size_t>(LinkByteStd)], 4);
    EXPECT_EQ(f->CheckLinkOut[2].Value(), 1);
    EXPECT_EQ(f->CheckLinkOut[3].Value(), 0);
    EXPECT_EQ(f->LblLinkOut[2].ForeColor(), kEdOn);
}

}  // namespace
}  // namespace sonvela::testing_support
