// The 860R channel copy made as the user makes it, in the copy dialog opened from the toolbar, with
// a page of the other kind on view: the curve on the graph stays as it was, and the destination's
// stored curves follow the copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "../commands/model_values.h"
#include "curves/curves.h"
#include "editor/frm_copy_out.h"
#include "editor_860r_fixture.h"
#include "shell/slot_curves.h"

namespace sonvela {
namespace {

struct OtherKindCase {
    const char* name;
    int16_t tab;          // the page on view
    uint32_t colour;      // its curve's colour
    int16_t button;       // the toolbar button that opens the dialog
    int32_t src, dst;     // list positions chosen in the dialog
    int16_t srcCh, dstCh; // the channels they are
};

void PrintTo(const OtherKindCase& c, std::ostream* os) { *os << c.name; }

class CopyDialog860R : public testing_support::Editor860RFixture, public testing::WithParamInterface<OtherKindCase> {
protected:
    // The pen strokes of the channel's curve on the graph: its first point and its segments.
    size_t CurveStrokes(uint32_t colour) {
        size_t n = 0;
        for (const ui::DrawItem& d : F().GraphPicture[0].DrawnItems()) {
            if (d.width == 2 && (d.color == colour || d.color == 0x505050u)) ++n;
        }
        return n;
    }
    const Curve& Chan(int16_t ch) { return ChanCurve(S(), kSlot, *ChannelId::Of(ch)); }
};

TEST_P(CopyDialog860R, ACopyOfTheOtherKindLeavesTheCurveOnView) {
    const OtherKindCase& c = GetParam();
    OpenOn(c.tab);
    if (HasFatalFailure()) return;
    // The source's curve differs from the destination's: a band raised by 6 dB.
    const int16_t band = EqBandBase860R[static_cast<size_t>(c.srcCh)];
    KeepBand(S(), kSlot, kBandGainParam, static_cast<int16_t>(band), 6);
    RecalcModelChannel(S(), kSlot, c.srcCh);
    ASSERT_NE(Chan(c.dstCh), Chan(c.srcCh));
    ASSERT_EQ(CurveStrokes(c.colour), 1584u);  // the page's curve: its first point and 1583 segments
    const auto drawn = F().GraphPicture[0].DrawnItems();

    bool shown = false;
    hb_.QueueModal([&](ui::Form& w) {
        shown = true;
        auto& d = dynamic_cast<FrmCopyOut&>(w);
        d.ChannelCombos[0].SetListIndex(c.src);
        d.ChannelCombos[1].SetListIndex(c.dst);
        hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        rt_.UserClick(d.LblShowCursor[0]);  // "Confirm"
    });
    rt_.UserClick(F().ImageBtn[c.button]);
    ASSERT_TRUE(shown);

    EXPECT_EQ(CurveStrokes(c.colour), 1584u);
    EXPECT_EQ(F().GraphPicture[0].DrawnItems().size(), drawn.size());
    EXPECT_EQ(Chan(c.dstCh), Chan(c.srcCh));
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back()[3], 55);  // the copy command, the copy's only one
    EXPECT_EQ(Sent().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CopyDialog860R,
    testing::Values(OtherKindCase{"InputCopyWithLeftOnView", 4, 0xFF00FFu, 11, 0, 3, 0, 3},  // Left magenta
                    OtherKindCase{"OutputCopyWithIn1LOnView", 0, 0x0000FFu, 8, 0, 2, 4, 6}),  // In1L red
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela
