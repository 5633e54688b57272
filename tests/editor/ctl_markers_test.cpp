// Dragging the band markers on the response graph against the simulator: the band follows on
// screen and is sent once, at the release.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../commands/model_values.h"
#include "curves/curve_store.h"
#include "editor/ctl_markers.h"
#include "editor_sim_fixture.h"
#include "silent_clock.h"

namespace sonvela::testing_support {
namespace {

constexpr uint8_t kCmdEqBand = 5;

class Markers : public EditorSim {
protected:
    // The input page of InL with its markers shown; band 0's type set first.
    ui::Label& Marker0(uint8_t type = 0) {
        Open(0, 0, [type](ImageStdRec& img) { img.Dsp[static_cast<size_t>(EqBandOfsStd[0])] = type; });
        if (!F().BandMarkers[0].Visible()) rt_.UserClick(F().LblShowCursor);
        ClearSent();
        return F().BandMarkers[0];
    }
    // Moves the held marker's centre by dx, dy (the grab point is its centre).
    void MoveBy(ui::Label& m, double dx, double dy, int16_t button = 1) {
        rt_.UserMouseMove(m, button, 0, F().Scale.DbSpan + dx, F().Scale.DbSpan + dy);
    }
    double TopOf(double gain) { return F().Scale.MidY - (gain + 0.1) * 60 + F().Scale.DbSpan; }
};

TEST_F(Markers, TwentyMovesSendTheBandOnceAtTheRelease) {
    ui::Label& m = Marker0();
    ASSERT_TRUE(m.Visible());
    ASSERT_GT(F().Scale.MarkerFreqScale, 0);
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    EXPECT_TRUE(F().LblFreqGain.Visible());
    EXPECT_TRUE(F().Drag().Dragging);
    for (int i = 0; i < 20; ++i) MoveBy(m, 30, -6);
    EXPECT_TRUE(Sent().empty());
    // The readout follows the marker as its boxes do.
    EXPECT_EQ(F().LblFreqGain.Caption(), "Freq=" + F().TxtEqFreq[0].Text() + "Hz; Gain=" + F().TxtEqGain[0].Text() + "dB");
    const std::string freq = F().TxtEqFreq[0].Text();
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::to_string(sent[0][8] * 256 + sent[0][9]), freq);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_FALSE(F().Drag().MarkerMoved);
    EXPECT_FALSE(F().LblFreqGain.Visible());
}

TEST_F(Markers, APlainClickShowsTheReadoutAndSendsNothing) {
    ui::Label& m = Marker0();
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    EXPECT_TRUE(F().LblFreqGain.Visible());
    EXPECT_EQ(F().LblFreqGain.Caption().rfind("Freq=", 0), 0u);
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    EXPECT_FALSE(F().LblFreqGain.Visible());
    EXPECT_FALSE(F().Drag().MarkerMoved);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Markers, ReleasedAt2Point3DbSends2Point5Db) {
    ui::Label& m = Marker0();
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    MoveBy(m, 0, TopOf(2.3) - m.Top());
    EXPECT_EQ(F().TxtEqGain[0].Text(), "2.3");
    EXPECT_EQ(F().EqGainSliders[0].Value(), 26);
    EXPECT_TRUE(Sent().empty());
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][11], 35);  // +2.5 dB
    EXPECT_EQ(F().TxtEqGain[0].Text(), "2.5");
    EXPECT_DOUBLE_EQ(m.Top(), TopOf(2.5));
}

TEST_F(Markers, AHighPassMarkerMovesOnlySideways) {
    ui::Label& m = Marker0(3);
    const double top = m.Top();
    const uint8_t gainByte = Img().Dsp[static_cast<size_t>(EqBandOfsStd[0]) + 4];
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    for (int i = 0; i < 5; ++i) MoveBy(m, 200, -300);
    EXPECT_DOUBLE_EQ(m.Top(), top);
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][11], gainByte);
    EXPECT_EQ(sent[0][7], 3);
}

TEST_F(Markers, TheEdgesHoldTheMarkerAtTwentyHertzAndFifteenDb) {
    ui::Label& m = Marker0();
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    MoveBy(m, -20000, -20000);
    EXPECT_EQ(F().TxtEqFreq[0].Text(), "20");
    EXPECT_EQ(F().TxtEqGain[0].Text(), "15");
    EXPECT_DOUBLE_EQ(m.Top(), TopOf(15));
    // The centre at the middle of the width: 20 x 10^1.5 Hz, cut to whole Hz.
    MoveBy(m, F().Scale.Width / 2 - (m.Left() + F().Scale.DbSpan), 0);
    EXPECT_EQ(F().TxtEqFreq[0].Text(), "632");
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][8] * 256 + sent[0][9], 632);
    EXPECT_EQ(sent[0][11], 60);
}

// The band the drag did not send shows the model again: marker, boxes and curve where they were.
TEST_F(Markers, AMoveWithoutTheButtonEndsTheDragAndNothingIsSent) {
    ui::Label& m = Marker0();
    const double left0 = m.Left();
    const std::string freq0 = F().TxtEqFreq[0].Text();
    const double hz0 = BandUnit(S(), kSlot, kBandFreqParam, 0);
    const Curve curve0 = ChanCurve(S(), kSlot, *ChannelId::Of(0));
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    MoveBy(m, 100, -120);  // some 2 dB up
    EXPECT_NE(F().TxtEqFreq[0].Text(), freq0);
    EXPECT_NE(ChanCurve(S(), kSlot, *ChannelId::Of(0)), curve0);
    rt_.UserCancelCapture();
    MoveBy(m, 100, 0, 0);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_FALSE(F().Drag().MarkerMoved);
    EXPECT_FALSE(F().LblFreqGain.Visible());
    EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, 0), hz0);
    EXPECT_EQ(F().TxtEqFreq[0].Text(), freq0);
    EXPECT_DOUBLE_EQ(m.Left(), left0);
    EXPECT_EQ(ChanCurve(S(), kSlot, *ChannelId::Of(0)), curve0);
    const double left = m.Left();
    MoveBy(m, 100, 0, 0);
    EXPECT_DOUBLE_EQ(m.Left(), left);
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Markers, ASilentDeviceAtTheReleaseClosesTheEditorAndLeavesNothingHeld) {
    ui::Label& m = Marker0();
    rt_.UserMouseDown(m, 1, 0, 60, 60);
    MoveBy(m, 100, 0);
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    EXPECT_FALSE(F().Loaded());
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_FALSE(F().Drag().MarkerMoved);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "Communication problem");
    EXPECT_EQ(SentOf(kCmdEqBand).size(), 1u);
    // The pointer goes on over where the marker was: nothing happens.
    MoveBy(m, 100, 0);
    rt_.UserMouseUp(m, 1, 0, 60, 60);
    EXPECT_EQ(SentOf(kCmdEqBand).size(), 1u);
}

TEST_F(Markers, EqFlatOnASilentDeviceStopsAtTheFirstBandAndGivesThePointersBack) {
    Marker0();
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt_.UserClick(F().LblFlatEQ);
    EXPECT_FALSE(F().Loaded());
    EXPECT_EQ(SentOf(kCmdEqBand).size(), 1u);
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(app_->Main().MousePointer(), ui::kPointerDefault);
}

}  // namespace
}  // namespace sonvela::testing_support
