// The per-change routines on an open editor: they redraw the grid and the changed channel only,
// and only the grid when asked for the grid alone.
#include <gtest/gtest.h>

#include "curves/curve_store.h"
#include "curves/curves.h"
#include "curves/graph.h"
#include "graph_fixture.h"

namespace sonvela {
namespace {

using testing_support::GraphFixture;

// Each test opens the editor, calls the curve routines directly and reads back the list of lines
// drawn, so the count and pen colours show what was redrawn.
class UpdateDrawingTest : public GraphFixture {};

TEST_F(UpdateDrawingTest, ABandOrFilterChangeRedrawsItsOwnChannelOverAFreshGrid) {
    Open();
    DevRec& d = S().Slots[kSlot].DevData;
    // Bypass is cleared below so the band's 9 dB at 400 Hz counts in its response.
    d.EqType[30] = 0;  // Right's second band
    d.EqGain[30] = 9;
    d.EqFreq[30] = 400;
    d.EqQ[30] = 1;
    d.EqBandBypass[30] = 0;
    d.XoverSlope[4] = 6;  // Sub's high-pass
    d.XoverFreq[4] = 60;
    const struct {
        bool band;
        int16_t index;
        int16_t channel;
    } changes[] = {{true, 30, 3}, {false, 4, 4}};
    for (const auto& c : changes) {
        // The curve pass comes first, so the grid-only pass must also drop the curve already
        // drawn.
        for (int16_t skip : {int16_t{0}, int16_t{1}}) {
            const CurveDraw draw = skip == 1 ? CurveDraw::GridOnly : CurveDraw::Curve;
            c.band ? UpdateBandResp(S(), kSlot, c.index, draw) : UpdateXoverResp(S(), kSlot, c.index, draw);
            const auto& drawn = Drawn();
            // The exact count proves each call replaces the earlier drawing: 37 grid lines, plus
            // kPointCount for one curve.
            ASSERT_EQ(drawn.size(), skip == 1 ? 37u : 37u + kPointCount) << c.index;
            for (std::size_t i = 0; i < 37; ++i) EXPECT_EQ(drawn[i].color, kGridPen);
            // The curve follows the grid, so the last line carries the channel's colour: band 30
            // gives channel 3.
            if (skip == 0) {
                EXPECT_EQ(drawn.back().color, CurveColourStd[static_cast<std::size_t>(c.channel)]);
            }
        }
    }
    ASSERT_EQ(PointFreq[380], 400);
    // At its own centre frequency the band reaches its full gain.
    EXPECT_DOUBLE_EQ(CurvesOf(S(), kSlot).BandResp[30][380], 9.0);
}

TEST_F(UpdateDrawingTest, The860RComputeRoutinesLeaveTheGraphAlone) {
    Open();
    // Draws something first, so lines added or cleared by the routines below would change the
    // count.
    UpdateBandResp(S(), kSlot, 0);
    const std::size_t before = Drawn().size();
    CalcBandResp860R(S(), kSlot, 48);
    CalcXoverResp860R(S(), kSlot, 1);
    RecalcChannelBands(S(), kSlot, 0);
    RecalcXoverResp(S(), kSlot, 0);
    EXPECT_EQ(Drawn().size(), before);
}

}  // namespace
}  // namespace sonvela
