// Channel curves on the editor graph: segments, colours, rounding, far-off and broken values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "curves/curve_store.h"
#include "editor/graph_view.h"
#include "found_editor.h"
#include "graph_fixture.h"

namespace sonvela {
namespace {

using testing_support::GraphFixture;

class DrawingTest : public GraphFixture {
protected:
    Curve& Chan(int16_t ch) {
        auto& slot = S().Slot(kSlot).Curves;
        if (!slot) slot = std::make_unique<SlotCurves>();
        slot->ChanStale.reset(static_cast<size_t>(ch));  // written by hand: as the store holds it
        return slot->ChanResp[static_cast<size_t>(ch)];
    }
    // x of point p at design width, from the point's frequency.
    static double X(size_t p) { return std::nearbyint(std::log10(PointFreq[p] / 20.0) * 4200); }
};

TEST_F(DrawingTest, RedrawDrawsGridDotAndSegmentsInTheChannelColour) {
    Open();
    Curve& c = Chan(3);
    c.fill(0);
    c[0] = 0.25;    // y 1606.5 -> 1606
    c[1] = 0.75;    // y 1579.5 -> 1580
    c[2] = -0.25;   // y 1633.5 -> 1634
    c[780] = 12;    // 1 kHz
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(3));
    const auto& d = Drawn();
    ASSERT_EQ(d.size(), 37u + 1 + 1583);
    for (size_t i = 0; i < 37; ++i) {
        EXPECT_EQ(d[i].color, kGridPen);
        EXPECT_EQ(d[i].width, 1);
    }
    const ui::DrawItem& dot = d[37];
    EXPECT_EQ(dot.color, kGridPen);
    EXPECT_EQ(dot.width, 2);
    EXPECT_EQ(dot.x1, 0);
    EXPECT_EQ(dot.x2, 0);
    EXPECT_EQ(dot.y1, 1606);
    EXPECT_EQ(dot.y2, 1606);
    for (size_t p = 1; p < kPointCount; ++p) {
        const ui::DrawItem& seg = d[37 + p];
        ASSERT_EQ(seg.color, 0x0000C0u) << p;  // RGB(192, 0, 0)
        ASSERT_EQ(seg.width, 2);
        // Drawn from the newer point back to the older one.
        ASSERT_EQ(seg.x1, X(p)) << p;
        ASSERT_EQ(seg.x2, X(p - 1)) << p;
    }
    EXPECT_EQ(d[38].y1, 1580);
    EXPECT_EQ(d[38].y2, 1606);
    EXPECT_EQ(d[39].y1, 1634);
    EXPECT_EQ(d[37 + 780].y1, 1620 - 54 * 12);
    EXPECT_EQ(d[37 + 780].x1, 7136);
    EXPECT_EQ(d.back().x1, 12600);
    EXPECT_EQ(d.back().y1, 1620);
    // The pen keeps the curve's width and colour.
    EXPECT_EQ(Graph().ForeColor(), 0x0000C0u);
    EXPECT_EQ(Graph().DrawWidth(), 2);
}

TEST_F(DrawingTest, NeverComputedSlotDrawsTheZeroLine) {
    Open();
    S().Slot(kSlot).Curves.reset();
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(0));
    const auto& d = Drawn();
    ASSERT_EQ(d.size(), 37u + 1584);
    for (size_t i = 38; i < d.size(); ++i) {
        ASSERT_EQ(d[i].y1, 1620);
        ASSERT_EQ(d[i].y2, 1620);
        ASSERT_EQ(d[i].color, 0x0000FFu);  // InL red
    }
    EXPECT_FALSE(S().Slot(kSlot).Curves);
}

TEST_F(DrawingTest, AChannelTheFamilyLacksLeavesTheGridAlone) {
    Open();
    Chan(2).fill(3);
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(5));
    EXPECT_EQ(Drawn().size(), 37u);
    EXPECT_EQ(Graph().DrawWidth(), 1);
    EXPECT_EQ(Graph().ForeColor(), kGridPen);

    // The next channel drawn still takes its own colour.
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(2));
    ASSERT_EQ(Drawn().size(), 37u + 1584);
    EXPECT_EQ(Drawn().back().color, 0xFF00FFu);  // Left magenta
}

TEST_F(DrawingTest, FarAndBrokenValuesDrawWithoutFault) {
    Open();
    Curve& c = Chan(4);
    c.fill(-45);  // an EQ notch's bottom: below the graph, still drawn
    c[100] = 1e300;
    c[200] = -1e300;
    c[300] = std::numeric_limits<double>::quiet_NaN();
    c[400] = std::numeric_limits<double>::infinity();
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(4));
    const auto& d = Drawn();
    // The segments ending at and starting from a point that is not finite are left out.
    ASSERT_EQ(d.size(), 37u + 1584 - 4);
    EXPECT_EQ(d[37 + 50].y1, 1620 + 54 * 45);
    EXPECT_EQ(d[37 + 100].y1, -3240);  // clamped one picture height above the top
    EXPECT_EQ(d[37 + 101].y2, -3240);
    EXPECT_EQ(d[37 + 200].y1, 6480);   // one picture height below the bottom
    for (const ui::DrawItem& it : d) {
        ASSERT_TRUE(std::isfinite(it.y1) && std::isfinite(it.y2));
        ASSERT_GE(it.x1, -12600);
        ASSERT_LE(it.x1, 25200);
    }
}

TEST_F(DrawingTest, ClosedEditorOrAn860RDrawsNothingAndMakesNoWindow) {
    S().CurDevice = kSlot;
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(0));
    EXPECT_EQ(editors_.Find(kSlot), nullptr);

    StdEditorWindow& f = Open();
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(0));
    const size_t shown = Drawn().size();
    S().Slot(kSlot).DevType = 3;
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(5));
    EXPECT_EQ(Drawn().size(), shown);

    S().Slot(kSlot).DevType = 0;
    S().Slot(kSlot).DevOffline = true;
    ASSERT_TRUE(f.Unload());
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(0));
    EXPECT_FALSE(f.Loaded());
}

}  // namespace
}  // namespace sonvela
