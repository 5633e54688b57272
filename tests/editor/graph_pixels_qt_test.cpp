// The response graphs as a person sees them on the device simulator's factory settings, in the Qt
// window (offscreen platform): on every channel page of each family's editor and in View All, the
// canvas's drawing of the graph's curves and grid sets exactly the pixels of the plain drawing, and
// the graph on screen shows them. The factory curves are flat; then every channel is given narrow
// bells of 12 dB up and down and its crossovers steep slopes, for curves that rise and fall steeply
// and leave the graph at its bottom edge.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <string>

#include "../commands/model_values.h"
#include "../ui/qt/same_pixels.h"
#include "curves/response.h"
#include "editor/frm_view_graph.h"
#include "editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"
#include "found_editor.h"

namespace sonvela::testing_support {
namespace {

constexpr double kTwipsPerPixel = 15;  // 96 dots per inch

// The graph's drawing both ways alike, and what its widget shows inside the border alike to them.
void ExpectDrawnAlike(const ui::PictureBox& graph) {
    ASSERT_FALSE(graph.Strokes().empty());
    const QSize client(static_cast<int>(std::lround(graph.ClientWidthTwips() / kTwipsPerPixel)),
                       static_cast<int>(std::lround(graph.ClientHeightTwips() / kTwipsPerPixel)));
    // Both graphs are black with nothing under their lines.
    ASSERT_EQ(graph.BackColor(), 0u);
    ASSERT_TRUE(graph.Picture().Empty());
    EXPECT_TRUE(ui::testing::PlainTwinDrawsAlike(graph, client, 1 / kTwipsPerPixel, 0xFF000000));
    QWidget* w = ui::QtBackend::WidgetOf(graph);
    ASSERT_NE(w, nullptr);
    const int inset = static_cast<int>(std::lround(graph.ClientInsetTwips() / kTwipsPerPixel));
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(inset, inset), client));
    const QImage drawn = ui::testing::DrawnBy(ui::DrawStrokes, graph, client, 1 / kTwipsPerPixel, 0xFF000000);
    EXPECT_TRUE(ui::testing::SameImages(shown, drawn, "shown", "canvas"));
}

// Each channel page of `editor` in turn, then View All opened by its button and closed by Esc.
void EveryPageAndViewAll(ui::Form& editor, const EditorControls& controls, ui::Image& viewAllButton,
                         FrmViewGraph& viewAll, const std::string& family) {
    auto& tabs = editor.Array<ui::Image>("ImgNameTab");
    // The channel pages: each shows its channel's curve over the grid.
    for (int16_t tab = 0; tab < 8; ++tab) {
        SCOPED_TRACE(family + " editor, page " + std::to_string(tab));
        // Only the pages whose button lies within the window, where a person can click it.
        QWidget* button = ui::QtBackend::WidgetOf(tabs[tab]);
        QWidget* client = ui::QtBackend::ClientOf(editor);
        if (button == nullptr || !button->isVisible() ||
            !client->rect().intersects(QRect(button->mapTo(client, QPoint(0, 0)), button->size())))
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controls.CurTab == tab; }, test::kWatchdogMs));
        ExpectDrawnAlike(controls.GraphPicture[0]);
    }
    // View All: every channel's curve over its grid. The click returns once the window has closed.
    SCOPED_TRACE(family + " View All");
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* graph = ui::QtBackend::WidgetOf(viewAll.GraphPicture[0]);
        if (!viewAll.Visible() || graph == nullptr || !graph->isVisible()) return;
        poll.stop();
        seen = true;
        ExpectDrawnAlike(viewAll.GraphPicture[0]);
        QTest::keyClick(graph->window(), Qt::Key_Escape);
    });
    poll.start();
    QTest::mouseClick(ui::QtBackend::WidgetOf(viewAllButton), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(viewAll.Visible());
}

// Every channel's first bands as narrow bells, 12 dB up at a low frequency and down at a high
// one, a third at the top of the range; each output's crossover 48 dB an octave at 80 Hz and 8 kHz.
void ShapeEveryCurve(Shared& s, SlotId slot) {
    const Family fam = FamilyOf(s, slot);
    for (int16_t ch = 0; ch < fam.L.channels; ++ch) {
        const auto base = static_cast<int16_t>(fam.L.eqBandBase[static_cast<size_t>(ch)]);
        const struct {
            double hz, db, q;
        } bells[] = {{60.0 * (ch + 1), 12, 8}, {2000.0 + 500 * ch, -12, 4}, {16000, 12, 2}};
        for (int16_t k = 0; k < 3; ++k) {
            const auto band = static_cast<int16_t>(base + k);
            KeepBand(s, slot, kBandTypeParam, band, kBell);
            KeepBand(s, slot, kBandFreqParam, band, bells[k].hz);
            KeepBand(s, slot, kBandGainParam, band, bells[k].db);
            KeepBand(s, slot, kBandQParam, band, bells[k].q);
            KeepBand(s, slot, kBandBypassParam, band, 0);
        }
        KeepEqBypass(s, slot, ch, false);
        RecalcModelChannel(s, slot, ch);
    }
    for (int16_t filter = 0; filter < 6; ++filter) {
        KeepXoverFilter(s, slot, filter, filter % 2 == 0 ? 80 : 8000, 7);
        RecalcModelXover(s, slot, filter);
    }
}

using GraphPixelsStd = EditorOnSimQt;
using GraphPixels860R = EditorOnSimQtOf<Editor860RWindow>;

TEST_F(GraphPixelsStd, EveryPageAndViewAllDrawTheSamePixelsBothWays) {
    EveryPageAndViewAll(*f, *test::FoundEditorControls(app->State(), kSlot), f->ImgViewAll, app->State().ViewGraphs->Std(),
                        "standard");
    ShapeEveryCurve(app->State(), kSlot);
    EveryPageAndViewAll(*f, *test::FoundEditorControls(app->State(), kSlot), f->ImgViewAll, app->State().ViewGraphs->Std(),
                        "standard, shaped");
}

TEST_F(GraphPixels860R, EveryPageAndViewAllDrawTheSamePixelsBothWays) {
    EveryPageAndViewAll(*f, *test::FoundEditorControls(app->State(), kSlot), f->ImgViewAll,
                        app->State().ViewGraphs->Of(kViewGraph860R), "860R");
    ShapeEveryCurve(app->State(), kSlot);
    EveryPageAndViewAll(*f, *test::FoundEditorControls(app->State(), kSlot), f->ImgViewAll,
                        app->State().ViewGraphs->Of(kViewGraph860R), "860R, shaped");
}

}  // namespace
}  // namespace sonvela::testing_support
