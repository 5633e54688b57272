// The EQ band markers of both editor windows on the Qt backend (offscreen, 96 dpi), against a
// simulated device over loopback TCP, driven with Qt's own mouse events: a marker is taken wherever a
// person presses on it (its 120 x 120 twip box or the ground its number shows on), a drag brings its
// centre under the pointer and sends the band once, at the release; of two markers on one spot the
// one in front is taken.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "../editor/editor_qt_fixture.h"
#include "../shell/channel_numbers.h"
#include "../ui/qt/watchdog.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

template <class W>
class MarkersOnQt : public testing_support::EditorOnSimQtOf<W> {
protected:
    using Base = testing_support::EditorOnSimQtOf<W>;
    static constexpr uint8_t kCmdSetEqBand = 5;
    static constexpr double kTwipsPerPx = 15;  // at 96 dpi

    // The first input's page from its tab, the markers on from the "Cursor" caption.
    void ShowInputMarkers() {
        W& f = *this->f;
        QWidget* tab = ui::QtBackend::WidgetOf(f.ImgNameTab[0]);
        ASSERT_NE(tab, nullptr);
        this->PressOn(f.ImgNameTab[0], tab->rect().center()).ReleaseBy(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(this->app->State(), this->kSlot)->CurChannel == Ch(0); }, test::kWatchdogMs));
        if (!f.BandMarkers[0].Visible()) {
            QWidget* cursor = ui::QtBackend::WidgetOf(f.LblShowCursor);
            QTest::mouseClick(cursor, Qt::LeftButton, {}, cursor->rect().center());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.BandMarkers[0].Visible() && f.BandMarkers[11].Visible(); }, test::kWatchdogMs));
    }
    QWidget* Graph() const { return ui::QtBackend::WidgetOf(this->f->GraphPicture[0]); }
    // A marker's box as the graph places it: Left and Top in the graph's twips, 120 x 120.
    QRect ModelBox(int16_t row) const {
        const ui::Label& m = this->f->BandMarkers[row];
        return QRect(static_cast<int>(std::lround(m.Left() / kTwipsPerPx)),
                     static_cast<int>(std::lround(m.Top() / kTwipsPerPx)), 8, 8);
    }
    // What the marker shows, in the graph's pixels.
    QRect Shown(int16_t row) const { return ui::QtBackend::WidgetOf(this->f->BandMarkers[row])->geometry(); }
    // A press at `at` (graph pixels), moves to `via` and `to`, the release at `to`.
    void Drag(QPoint at, QPoint via, QPoint to) {
        QWidget* graph = Graph();
        QWindow* window = graph->window()->windowHandle();
        auto in = [&](QPoint p) { return graph->mapTo(graph->window(), p); };
        QTest::mouseMove(window, in(at));
        QTest::mousePress(window, Qt::LeftButton, {}, in(at));
        QTest::mouseMove(window, in(via));
        QTest::mouseMove(window, in(to));
        QTest::mouseRelease(window, Qt::LeftButton, {}, in(to));
    }
    // Types a frequency into a band's box and applies it with Enter.
    void TypeFrequency(int16_t row, const char* hz) {
        QWidget* box = ui::QtBackend::WidgetOf(this->f->TxtEqFreq[row]);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->f->TxtEqFreq[row].HasFocus(); }, test::kWatchdogMs));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, hz);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

using Editors = ::testing::Types<StdEditorWindow, Editor860RWindow>;
TYPED_TEST_SUITE(MarkersOnQt, Editors);

// The number is whole: the marker shows at least its 120 x 120 box, centred on it, and wider where
// its number needs it ("10").
TYPED_TEST(MarkersOnQt, EachMarkerShowsAtLeastItsBoxCentredOnIt) {
    this->ShowInputMarkers();
    for (int16_t row = 0; row < 12; ++row) {
        const QRect box = this->ModelBox(row), shown = this->Shown(row);
        EXPECT_TRUE(shown.contains(box)) << row;
        EXPECT_LE(std::abs((shown.center() - box.center()).x()), 1) << row;
        EXPECT_LE(std::abs((shown.center() - box.center()).y()), 1) << row;
    }
    EXPECT_GT(this->Shown(9).width(), this->Shown(8).width()) << "\"10\" needs more room than \"9\"";
}

// Pressed on any corner of its box or of its number's ground, the marker of the seventh band is
// taken: its centre follows the pointer and the band is sent once, at the release, with the same
// values whichever point was pressed: f = 20 * 10 ^ (x / 4200) of the centre's x in twips, the gain
// from the centre's y at 60 twips per dB about the middle (1620), 0.1 dB under the mark, taken to
// the gain control's 0.5 dB step.
TYPED_TEST(MarkersOnQt, ADragFromAnywhereOnTheMarkerMovesItsBandOnce) {
    this->ShowInputMarkers();
    constexpr int16_t kRow = 6;
    const QPoint via(500, 60), to(520, 70);
    std::vector<std::vector<uint8_t>> sent;
    for (int corner = 0; corner < 8; ++corner) {
        SCOPED_TRACE(corner);
        const QRect r = corner < 4 ? this->ModelBox(kRow) : this->Shown(kRow);
        const QPoint at[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
        this->sim.ClearRequests();
        this->Drag(at[corner % 4], corner % 2 == 0 ? via : via + QPoint(-30, 20), to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->Frames(this->kCmdSetEqBand).size() == 1; }, test::kWatchdogMs));
        QTest::qWait(20);
        ASSERT_EQ(this->Frames(this->kCmdSetEqBand).size(), 1u);
        const std::vector<uint8_t> frame = this->Frames(this->kCmdSetEqBand)[0];
        EXPECT_EQ(frame[4], 0);     // In(1)L
        EXPECT_EQ(frame[5], kRow);  // the seventh band
        sent.push_back(frame);
    }
    for (const auto& frame : sent) EXPECT_EQ(frame, sent.front());
    const std::vector<uint8_t>& frame = sent.front();
    const double hz = frame[8] * 256 + frame[9];
    const double expectedHz = 20 * std::pow(10.0, to.x() * this->kTwipsPerPx / 4200);  // 1439 Hz
    EXPECT_NEAR(hz, expectedHz, expectedHz * 0.01);
    const double g = (1620 - (to.y() * this->kTwipsPerPx - 120)) / 60 - 0.1;  // 11.4 dB
    const double step = std::round(31 - 2 * std::floor(g * 10) / 10);
    EXPECT_NEAR(frame[11], 61 - step, 1);
    EXPECT_EQ(this->f->TxtEqFreq[kRow].Text(), std::to_string(static_cast<int>(hz)));
}

// The device drops the line as the band's frame arrives (the editor kept open, off-line handling
// not armed): the model keeps the band, and its marker and boxes go back to it.
TYPED_TEST(MarkersOnQt, ADragTheDeviceDidNotTakeShowsTheModelAgain) {
    this->ShowInputMarkers();
    constexpr int16_t kRow = 6;  // band 6 of the first input on both families
    Shared& s = this->app->State();
    s.OfflineOnError = false;
    const auto unit = [&](const BandParam& p) { return BandUnit(s, this->kSlot, p, kRow); };
    const double hz = unit(kBandFreqParam), db = unit(kBandGainParam);
    const std::string hzText = this->f->TxtEqFreq[kRow].Text(), dbText = this->f->TxtEqGain[kRow].Text();
    const QRect box = this->ModelBox(kRow);
    this->sim.ClearRequests();
    this->sim.FailFrom(this->kCmdSetEqBand, devsim::Failure::DropConnection);
    this->Drag(this->Shown(kRow).center(), QPoint(500, 60), QPoint(520, 70));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->Frames(this->kCmdSetEqBand).size() == 1; }, test::kWatchdogMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->f->TxtEqFreq[kRow].Text() == hzText; }, test::kWatchdogMs));
    EXPECT_EQ(this->f->TxtEqGain[kRow].Text(), dbText);
    EXPECT_EQ(unit(kBandFreqParam), hz);
    EXPECT_EQ(unit(kBandGainParam), db);
    EXPECT_EQ(this->ModelBox(kRow), box);
    EXPECT_TRUE(this->f->Loaded());
    EXPECT_EQ(this->Frames(this->kCmdSetEqBand).size(), 1u);
}

// A press beside the marker's number does not take it.
TYPED_TEST(MarkersOnQt, APressBesideTheMarkerTakesNothing) {
    this->ShowInputMarkers();
    constexpr int16_t kRow = 6;
    const std::string before = this->f->TxtEqFreq[kRow].Text();
    const QRect shown = this->Shown(kRow);
    this->sim.ClearRequests();
    this->Drag(QPoint(shown.left() - 2, shown.center().y()), QPoint(500, 60), QPoint(520, 70));
    QTest::qWait(50);
    EXPECT_TRUE(this->Frames(this->kCmdSetEqBand).empty());
    EXPECT_EQ(this->f->TxtEqFreq[kRow].Text(), before);
}

// Bands 1 and 2 typed to one frequency lie on one spot: marker 1 is in front, shows whole, and is
// the one a press there takes.
TYPED_TEST(MarkersOnQt, OfTwoMarkersOnOneSpotTheOneInFrontIsTaken) {
    this->ShowInputMarkers();
    const std::string hz = this->f->TxtEqFreq[0].Text();
    this->TypeFrequency(1, hz.c_str());
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->f->BandMarkers[1].Left() == this->f->BandMarkers[0].Left(); }, test::kWatchdogMs));
    ASSERT_EQ(this->f->BandMarkers[1].Top(), this->f->BandMarkers[0].Top());
    const QPoint spot = this->Shown(0).center();
    EXPECT_EQ(this->Graph()->childAt(spot), ui::QtBackend::WidgetOf(this->f->BandMarkers[0]));
    this->sim.ClearRequests();
    this->Drag(spot, QPoint(500, 60), QPoint(520, 70));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->Frames(this->kCmdSetEqBand).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(this->Frames(this->kCmdSetEqBand)[0][5], 0);
    EXPECT_EQ(this->f->TxtEqFreq[1].Text(), hz);
}

}  // namespace
}  // namespace sonvela
