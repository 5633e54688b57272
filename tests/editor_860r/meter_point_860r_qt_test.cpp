// The 860R editor's meter-point popup on the Qt backend (offscreen): the main window's menu shown
// over a gain strip's label, an item picked with Qt's own mouse or keys, against a simulated 860R
// over loopback TCP.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "../editor/editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using MeterPointOnQt860R = testing_support::EditorOnSimQtOf<Editor860RWindow>;

TEST_F(MeterPointOnQt860R, AnItemPickedInThePopupBecomesTheChannelsMeterPointAndNothingIsSent) {
    const struct {
        int16_t tab;    // the page shown: 9 the level page, 0..6 a channel page
        int16_t label;  // LabelMeterSel index: 0..6 a channel's strip, 7 the channel page's
        const char* item;
        bool byKeys;
        std::vector<std::string> items;
        int16_t channel;
        int16_t point;
        const char* caption;
    } cases[] = {
        {9, 2, "AC", false, {"BG", "AG", "AC"}, 2, 2, "AC"},
        {9, 5, "BL", true, {"AM", "BL", "AL"}, 5, 1, "BL"},
        {6, 7, "After Limiter", false, {"After Mute", "Before Limiter", "After Limiter"}, 6, 2, "AL"},
        {1, 7, "After Gain", true, {"Before Gain", "After Gain", "After Compressor"}, 1, 1, "AG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        if (test::FoundEditorControls(app->State(), kSlot)->CurTab != c.tab) {
            QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[c.tab]), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(app->State(), kSlot)->CurTab == c.tab; }, test::kWatchdogMs));
        }
        sim.ClearRequests();
        QWidget* label = ui::QtBackend::WidgetOf(f->LabelMeterSel[c.label]);
        ASSERT_NE(label, nullptr);
        PopupShown shown;
        PickInNextPopup(c.item, shown, c.byKeys);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->LabelMeterSel[c.label].Caption() == c.caption; }, test::kWatchdogMs));
        EXPECT_EQ(shown.captions, c.items);
        EXPECT_EQ(shown.ticked, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(app->State().Slot(kSlot).DevData.MeterPoint[static_cast<size_t>(c.channel)], c.point);
        // A choice of the display only: the meter poll is all the device hears.
        for (const Bytes& r : sim.Requests()) EXPECT_EQ(r[3], 57);
    }
}

}  // namespace
}  // namespace sonvela
