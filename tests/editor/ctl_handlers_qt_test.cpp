// The delay box and a band marker in the Qt window (offscreen platform): keys and the mouse reach
// them through Qt's own events, and the frames reach the device simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "editor_qt_fixture.h"
#include "../shell/channel_numbers.h"
#include "../ui/qt/watchdog.h"
#include "found_editor.h"

namespace sonvela::testing_support {
namespace {

using HandlersOnQt = EditorOnSimQt;

TEST_F(HandlersOnQt, TypedDelayIsSnappedShownAndSent) {
    f->SetPageTab(8);
    TypeAndEnter(f->DelayTextBoxes[2], "10.5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(2).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(2)[0], (Bytes{0x8D, 0x1F, 0x00, 0x02, 0x02, 0, 0, 0, 0, 0, 10, 24, 0xF7}));
    EXPECT_EQ(f->DelayTextBoxes[2].Text(), "10.499");
}

TEST_F(HandlersOnQt, AMarkerDragSendsItsBandOnceAtTheRelease) {
    f->SetPageTab(0);
    if (!f->BandMarkers[0].Visible()) QTest::mouseClick(ui::QtBackend::WidgetOf(f->LblShowCursor), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->BandMarkers[0].Visible(); }, test::kWatchdogMs));
    QWidget* marker = ui::QtBackend::WidgetOf(f->BandMarkers[0]);
    ASSERT_NE(marker, nullptr);
    const Press press = PressOn(f->BandMarkers[0], marker->rect().center());
    const std::string freq0 = f->TxtEqFreq[0].Text();
    for (int i = 1; i <= 10; ++i) press.MoveBy(QPoint(4 * i, -i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->TxtEqFreq[0].Text() != freq0; }, test::kWatchdogMs));
    EXPECT_TRUE(f->LblFreqGain.Visible());
    EXPECT_TRUE(Frames(5).empty());
    press.ReleaseBy(QPoint(40, -10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(5).size() == 1; }, test::kWatchdogMs));
    const Bytes band = Frames(5)[0];
    EXPECT_EQ(band[4], 0);
    EXPECT_EQ(band[5], 0);
    EXPECT_EQ(std::to_string(band[8] * 256 + band[9]), f->TxtEqFreq[0].Text());
    EXPECT_FALSE(f->LblFreqGain.Visible());
    EXPECT_FALSE(f->Drag().Dragging);
    QTest::qWait(50);
    EXPECT_EQ(Frames(5).size(), 1u);
}

// The Cursor's button picture and its caption under it: a click on either switches the InL
// markers on (caption orange, kept in the image's editor state) and the next one off again (grey),
// and sends nothing.
TEST_F(HandlersOnQt, TheCursorPictureTakesTheClickItsCaptionTakes) {
    QWidget* tab = ui::QtBackend::WidgetOf(f->ImgNameTab[0]);
    ASSERT_NE(tab, nullptr);
    PressOn(f->ImgNameTab[0], tab->rect().center()).ReleaseBy(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(app->State(), kSlot)->CurChannel == Ch(0); }, test::kWatchdogMs));
    Shared& s = app->State();
    const uint8_t& kept = s.Slot(kSlot).ParamImageStd.UiState[30];
    for (ui::Control* clicked : std::initializer_list<ui::Control*>{&f->ImgBtnCursor, &f->LblShowCursor}) {
        SCOPED_TRACE(clicked->Name());
        for (const bool on : {!f->BandMarkers[0].Visible(), f->BandMarkers[0].Visible()}) {
            sim.ClearRequests();
            QWidget* w = ui::QtBackend::WidgetOf(*clicked);
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return f->BandMarkers[0].Visible() == on; }, test::kWatchdogMs));
            for (int16_t r = 0; r < 12; ++r) EXPECT_EQ(f->BandMarkers[r].Visible(), on) << r;
            EXPECT_EQ(f->LblShowCursor.ForeColor(), on ? 0x80FFu : 0xC0C0C0u);
            EXPECT_EQ(kept, on ? 1 : 0);
            QTest::qWait(20);
            for (const Bytes& r : sim.Requests()) EXPECT_EQ(r.size() > 3 ? r[3] : 0, 57) << "only the meter poll";
        }
    }
}

// The main window's "Filter Type" menu popped up over a band's type caption on the Sub page: the
// item picked with Qt's mouse or keys reaches the band, its caption and the device.
TEST_F(HandlersOnQt, AFilterTypePickedInThePopupChangesTheBandAndIsSent) {
    const struct {
        const char* item;
        bool byKeys;
        const char* caption;
        Bytes frame;
    } cases[] = {
        // Row 3 of Sub: 4000 Hz = 15 * 256 + 160, Q index 9, the gain back at 0 dB (byte 30).
        {"Notch Filter", false, "Notch", {0x8D, 0x1F, 0x00, 0x05, 4, 3, 0, 5, 15, 160, 9, 30, 0xF7}},
        {"Hi-Shelving Q", true, "HiShQ", {0x8D, 0x1F, 0x00, 0x05, 4, 3, 0, 1, 15, 160, 9, 30, 0xF7}},
    };
    f->SetPageTab(4);
    QWidget* label = ui::QtBackend::WidgetOf(f->LblEQType[15]);
    ASSERT_NE(label, nullptr);
    std::string ticked = "Bell";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        sim.ClearRequests();
        PopupShown shown;
        PickInNextPopup(c.item, shown, c.byKeys);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(5).size() == 1; }, test::kWatchdogMs));
        EXPECT_EQ(Frames(5)[0], c.frame);
        EXPECT_EQ(f->LblEQType[15].Caption(), c.caption);
        EXPECT_EQ(shown.captions, (std::vector<std::string>{"Bell", "Hi-Shelving Q", "Lo-Shelving Q", "High Pass Q",
                                                            "Low Pass Q", "Notch Filter"}));
        for (size_t i = 0; i < shown.captions.size(); ++i) {
            EXPECT_EQ(shown.ticked[i], shown.captions[i] == ticked) << shown.captions[i];
        }
        ticked = c.item;
    }
}

// The device drops the line as the band's frame arrives (the editor kept open, off-line handling
// not armed): row 3 of Sub (band 37) keeps its type and on/off state in the model, and its caption,
// gain slider and "Byp" show them again.
class BandEditLostOnQt : public HandlersOnQt {
protected:
    void SetUp() override {
        HandlersOnQt::SetUp();
        f->SetPageTab(4);
        app->State().OfflineOnError = false;
        // The band's frame is the one lost; a meter poll before it is answered.
        sim.FailFrom(5, devsim::Failure::DropConnection);
    }
    void ExpectTheBandAsBefore() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(5).size() == 1; }, test::kWatchdogMs));
        QTest::qWait(20);
        EXPECT_EQ(Frames(5).size(), 1u);
        EXPECT_EQ(BandUnit(app->State(), kSlot, kBandTypeParam, 37), 0);
        EXPECT_EQ(BandUnit(app->State(), kSlot, kBandBypassParam, 37), 0.0);
        EXPECT_EQ(f->LblEQType[15].Caption(), "Bell");
        EXPECT_EQ(f->LblEQsByp[15].ForeColor(), 0xC0C0C0u);
        EXPECT_TRUE(f->TxtEqFreq[15].Enabled());
        EXPECT_TRUE(f->Loaded());
    }
};

TEST_F(BandEditLostOnQt, AFilterTypePicked) {
    const int32_t gainStep = f->EqGainSliders[15].Value();
    PopupShown shown;
    PickInNextPopup("Notch Filter", shown);
    QWidget* label = ui::QtBackend::WidgetOf(f->LblEQType[15]);
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    ExpectTheBandAsBefore();
    EXPECT_EQ(f->EqGainSliders[15].Value(), gainStep);
}

TEST_F(BandEditLostOnQt, ABypClick) {
    QWidget* byp = ui::QtBackend::WidgetOf(f->LblEQsByp[15]);
    QTest::mouseClick(byp, Qt::LeftButton, {}, byp->rect().center());
    ExpectTheBandAsBefore();
}

}  // namespace
}  // namespace sonvela::testing_support
