// The editor graph's scale, grid lines and axis labels.
#include <gtest/gtest.h>

#include <vector>

#include "editor/graph_view.h"
#include "found_editor.h"
#include "graph_fixture.h"

namespace sonvela {
namespace {

using testing_support::GraphFixture;

class GridTest : public GraphFixture {
protected:
    // Draws the grid as the editor does. ClearForGrid has to come first because it sets the pen;
    // DrawRespGrid uses whatever pen the picture has.
    void Redraw() {
        ClearForGrid(Graph());
        DrawRespGrid(test::EditorFamilyOf(S(), kSlot));
    }
    // The scale the editor keeps for its graph.
    GraphScale& Scale() { return editors_.Form(kSlot).Scale; }
};

// A picture size and the scale it must give: 60 dB over the height, with 0 dB in the middle, and
// three decades over the width. For 12600 x 3240 that is 3240 / 60 = 54 per dB, y0 = 3240 / 2 =
// 1620 and 12600 / 3 = 4200 per decade.
struct ScaleCase {
    double w, h, dbScale, y0, freqScale, midY;
};

TEST_F(GridTest, ScaleFollowsThePictureSize) {
    const ScaleCase cases[] = {
        {12600, 3240, 54, 1620, 4200, 1620},  // editor design size
        {12600, 5760, 96, 2880, 4200, 2880},  // View All's taller picture
        {15120, 3240, 54, 1620, 5040, 1620},
    };
    Open();
    for (const ScaleCase& c : cases) {
        Graph().SetWidth(c.w);
        Graph().SetHeight(c.h);
        // Cleared in each round, so the 60 expected below must have been written by this redraw.
        Scale().DbSpan = 0;
        Redraw();
        EXPECT_DOUBLE_EQ(Scale().DbScale, c.dbScale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(Scale().Y0, c.y0);
        EXPECT_NEAR(Scale().FreqScale, c.freqScale, 1e-9);
        EXPECT_EQ(Scale().MarkerFreqScale, Scale().FreqScale);
        EXPECT_EQ(Scale().DbSpan, 60);
        EXPECT_EQ(Scale().MidY, c.midY);
        EXPECT_EQ(Scale().Width, c.w);
        EXPECT_EQ(Scale().Height, c.h);
    }
}

// The 37 items are 13 level lines followed by 24 frequency lines, and the checks rely on that
// order.
TEST_F(GridTest, ThirteenLevelAndTwentyFourFrequencyLinesWithTheCallersPen) {
    Open();
    Redraw();
    const auto& d = Drawn();
    ASSERT_EQ(d.size(), 37u);
    // From the bottom up in steps of 5 dB, y = 1620 - 54 * dB: +30 dB lies at 0 and -25 dB at
    // 2970. The lowest line is at -29.8 dB, 1620 + 1609.2 = 3229.2, which keeps it just inside the
    // 3240 high picture.
    const double levels[] = {3229.2, 2970, 2700, 2430, 2160, 1890, 1620, 1350, 1080, 810, 540, 270, 0};
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_NEAR(d[i].y1, levels[i], 1e-3) << i;
        EXPECT_EQ(d[i].y2, d[i].y1);
        EXPECT_EQ(d[i].x1, 0);
        EXPECT_EQ(d[i].x2, 12600);
    }
    // Every frequency line in drawing order, x = 4200 * log10(f / 20): no lines at 60..90 Hz, and
    // the last at 19900 Hz, just inside the right edge.
    const std::vector<std::pair<int, double>> freqs = {
        {20, 0},           {30, 739.58},      {40, 1264.33},    {50, 1671.35},    {100, 2935.67},
        {200, 4200},       {300, 4939.58},    {400, 5464.33},   {500, 5871.35},   {600, 6203.91},
        {700, 6485.09},    {800, 6728.65},    {900, 6943.49},   {1000, 7135.67},  {2000, 8400},
        {3000, 9139.58},   {4000, 9664.33},   {5000, 10071.35}, {6000, 10403.91}, {7000, 10685.09},
        {8000, 10928.65},  {9000, 11143.49},  {10000, 11335.67}, {19900, 12590.86}};
    ASSERT_EQ(freqs.size(), 24u);
    for (size_t i = 0; i < freqs.size(); ++i) {
        const auto [hz, x] = freqs[i];
        // The frequency lines start after the 13 levels. For 100 Hz, x = 4200 * log10(5) =
        // 2935.67.
        const ui::DrawItem& it = d[13 + i];
        EXPECT_NEAR(it.x1, x, 0.01) << "frequency line " << i << " (" << hz << " Hz)";
        EXPECT_EQ(it.x2, it.x1);
        EXPECT_EQ(it.y1, 0);
        EXPECT_EQ(it.y2, 3240);
    }
    for (const ui::DrawItem& it : d) {
        EXPECT_EQ(it.color, kGridPen);
        EXPECT_EQ(it.width, kGridPenWidth);
    }
    // The grid sets no pen of its own.
    Graph().SetForeColor(0x123456);
    Graph().SetDrawWidth(3);
    // Called without ClearForGrid, which would put the grid's pen back and hide what is tested
    // here.
    DrawRespGrid(test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(Drawn().back().color, 0x123456u);
    EXPECT_EQ(Drawn().back().width, 3);
}

TEST_F(GridTest, LabelsFollowTheWidthAndComeBackWhenMovedElsewhere) {
    StdEditorWindow& f = Open();
    Graph().SetWidth(15120);
    Redraw();
    // The width is 1.2 times the design width of 12600, and the labels move by that factor: the
    // middle one goes from 7300 to 8760. The first stays at 240.
    const double lefts[] = {240, 3792, 8760, 13800, 15240};
    for (int16_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(f.LblFreqGraph[i].Left(), lefts[i]) << i;
    // The level labels' tops follow the width too, though the height is unchanged: 1720 * 1.2 =
    // 2064 for the fourth. Indexes 0 to 6 are one column and 10 to 16 the other, with equal tops.
    const double tops[] = {192, 816, 1440, 2064, 2724, 3360, 3972};
    for (int16_t k = 0; k < 7; ++k) {
        EXPECT_DOUBLE_EQ(f.LblAmpGraph[k].Top(), tops[k]) << k;
        EXPECT_DOUBLE_EQ(f.LblAmpGraph[static_cast<int16_t>(k + 10)].Top(), tops[k]) << k;
        EXPECT_EQ(f.LblAmpGraph[static_cast<int16_t>(k + 10)].Left(), 12960);
    }
    EXPECT_EQ(f.LblFreqGraph[0].Top(), 3480);

    // Displaced by hand to show that a redraw sets positions afresh from the width, not relative
    // to where the labels stand.
    f.LblFreqGraph[2].SetLeft(10);
    f.LblAmpGraph[13].SetTop(10);
    Graph().SetWidth(12600);
    Redraw();
    EXPECT_EQ(f.LblFreqGraph[2].Left(), 7300);
    EXPECT_EQ(f.LblAmpGraph[3].Top(), 1720);
    EXPECT_EQ(f.LblAmpGraph[13].Top(), 1720);
}

// With both scales at 0 the lines are still recorded, all of them collapsed. The first frequency
// label keeps its fixed 240, while the scaled positions become 0.
TEST_F(GridTest, ZeroSizedPictureDrawsWithoutFault) {
    StdEditorWindow& f = Open();
    Graph().SetWidth(0);
    Graph().SetHeight(0);
    Redraw();
    EXPECT_EQ(Scale().FreqScale, 0);
    EXPECT_EQ(Scale().DbScale, 0);
    EXPECT_EQ(Drawn().size(), 37u);
    EXPECT_EQ(f.LblFreqGraph[0].Left(), 240);
    EXPECT_EQ(f.LblFreqGraph[4].Left(), 0);
    EXPECT_EQ(f.LblAmpGraph[16].Top(), 0);
}

TEST_F(GridTest, NoOpenEditorMeansNothingDrawnAndNoWindowMade) {
    // The slot is made current without an editor. Graph() and Scale() are avoided here, since they
    // go through Form, which Open uses to get the window.
    S().CurDevice = kSlot;
    DrawRespGrid(test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(editors_.Find(kSlot), nullptr);

    StdEditorWindow& f = Open();
    S().Slot(kSlot).DevOffline = true;  // closes without asking
    ASSERT_TRUE(f.Unload());
    // The window object outlives its unloading, so a marker value in its scale shows whether the
    // draw touched it; a draw would have replaced the 7.
    f.Scale.FreqScale = 7;
    DrawRespGrid(test::EditorFamilyOf(S(), kSlot));
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.Scale.FreqScale, 7);
}

TEST_F(GridTest, An860RLeavesTheStandardEditorOfAnotherSlotAlone) {
    Open();
    Redraw();
    const size_t before = Drawn().size();
    S().Slots[5].DevType = 3;
    // A marker: drawing on this editor by mistake would set Y0 back to half the picture's height.
    Scale().Y0 = 1;
    DrawRespGrid(test::EditorFamilyOf(S(), *SlotId::Of(5)));
    EXPECT_EQ(Drawn().size(), before);
    EXPECT_EQ(editors_.Find(*SlotId::Of(5)), nullptr);
    EXPECT_EQ(Scale().Y0, 1);
}

}  // namespace
}  // namespace sonvela
