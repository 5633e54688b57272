// The per-change routines on an open editor: the curves layer recomputes and draws nothing; the
// editor redraws the grid and the changed channel, and a curve told of another channel than the one
// on view leaves only the grid, which the edit on view draws over again.
#include <gtest/gtest.h>

#include "../commands/model_values.h"
#include "curves/curve_store.h"
#include "curves/curves.h"
#include "editor/graph_view.h"
#include "found_editor.h"
#include "graph_fixture.h"
#include "shell/model_change.h"

namespace sonvela {
namespace {

using testing_support::GraphFixture;

class UpdateDrawingTest : public GraphFixture {};

TEST_F(UpdateDrawingTest, ABandOrFilterChangeRedrawsItsOwnChannelOverAFreshGrid) {
    Open();
    KeepBand(S(), kSlot, kBandTypeParam, 30, 0);  // Right's second band: a bell
    KeepBand(S(), kSlot, kBandGainParam, 30, 9);
    KeepBand(S(), kSlot, kBandFreqParam, 30, 400);
    KeepBand(S(), kSlot, kBandQParam, 30, 1);
    KeepBand(S(), kSlot, kBandBypassParam, 30, 0);
    KeepXover(S(), kSlot, kXoverSlopeParam, 4, 6);  // Sub's high-pass
    KeepXover(S(), kSlot, kXoverFreqParam, 4, 60);
    const struct {
        bool band;
        int16_t index;
        int16_t channel;
    } changes[] = {{true, 30, 3}, {false, 4, 4}};
    for (const auto& c : changes) {
        c.band ? RedrawBandResp(test::EditorFamilyOf(S(), kSlot), c.index) : RedrawXoverResp(test::EditorFamilyOf(S(), kSlot), c.index);
        const auto& drawn = Drawn();
        ASSERT_EQ(drawn.size(), 37u + kPointCount) << c.index;
        for (std::size_t i = 0; i < 37; ++i) EXPECT_EQ(drawn[i].color, kGridPen);
        EXPECT_EQ(drawn.back().color, CurveColourStd[static_cast<std::size_t>(c.channel)]);
    }
    ASSERT_EQ(PointFreq[380], 400);
    EXPECT_DOUBLE_EQ(CurvesOf(S(), kSlot).BandResp[30][380], 9.0);
}

TEST_F(UpdateDrawingTest, TheComputeRoutinesLeaveTheGraphAlone) {
    Open();
    RedrawBandResp(test::EditorFamilyOf(S(), kSlot), 0);
    const std::vector<ui::DrawItem> before = Drawn();
    const SlotId slot = *SlotId::Of(kSlot.Number());
    const BandShape bell = ShapeOfBand(0, 9, 400, 1, 0.0);
    const std::array<BandShape, kInputBands> bells{bell, bell, bell, bell, bell, bell, bell, bell, bell, bell, bell, bell};
    EXPECT_EQ(UpdateBandResp(S(), slot, 30, bell), Ch(3));
    EXPECT_EQ(UpdateXoverResp(S(), slot, 4, {6, 60}), Ch(4));
    EXPECT_EQ(UpdateBandResp(S(), slot, 39, bell), std::nullopt);  // beyond the standard layout
    CalcBandRespIn(S(), slot, kLayout860R, 48, bell);
    CalcXoverRespIn(S(), slot, kLayout860R, 1, {6, 60});
    RecalcChannelBands(S(), slot, *ChannelId::Of(0), bells);
    RecalcXoverResp(S(), slot, 0, {6, 60});
    EXPECT_EQ(Drawn(), before);
}

// The told curve: the channel on view is drawn over a fresh grid exactly as a redraw of that channel
// draws it; another channel's leaves the grid alone; a slot whose editor was never made draws nothing.
TEST_F(UpdateDrawingTest, ATellOfACurveDrawsItOnlyForTheChannelOnView) {
    Open();
    editors_.Form(kSlot).CurTab = 2;
    CurvesOf(S(), kSlot).ChanResp[2].fill(4.0);
    CurvesOf(S(), kSlot).ChanResp[3].fill(-7.0);
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(2));
    const std::vector<ui::DrawItem> onView = Drawn();
    ASSERT_EQ(onView.size(), 37u + kPointCount);

    Graph().Cls();
    TellEditor(S(), kSlot, {ModelPart::Curve, Ch(2)});
    EXPECT_EQ(Drawn(), onView);

    TellEditor(S(), kSlot, {ModelPart::Curve, Ch(3)});
    ASSERT_EQ(Drawn().size(), 37u);
    for (const ui::DrawItem& item : Drawn()) EXPECT_EQ(item.color, kGridPen);

    TellEditor(S(), kSlot, {ModelPart::Curve, Ch(2)});
    const std::vector<ui::DrawItem> again = Drawn();
    TellEditor(S(), *SlotId::Of(4), {ModelPart::Curve, Ch(2)});  // no editor on slot 4
    EXPECT_EQ(Drawn(), again);
}

}  // namespace
}  // namespace sonvela
