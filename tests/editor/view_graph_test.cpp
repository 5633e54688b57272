// The View All windows of both families: curves, check boxes, input options, reopening and the
// cursor readout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "curves/curve_store.h"
#include "editor/frm_view_graph.h"
#include "graph_fixture.h"
#include "../shell/channel_numbers.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::GraphFixture;

constexpr int16_t kLeft = 1, kRight = 2;  // mouse buttons

// The tests share one path: Prepare opens the editor and gives the slot known curves and names,
// Show opens the matching window on that slot, and the helpers read the result back from the
// picture's list of drawn items. That list starts with 37 grid items, followed by kPointCount
// items for each visible curve in channel order. A hidden curve leaves no gap, so the ones after
// it move up.
class ViewGraphTest : public GraphFixture {
protected:
    // Channel c of the slot at a flat c + 1 dB, names padded with spaces.
    void Prepare(int16_t type) {
        Open(type);
        S().Slot(kSlot).DevType = type;
        auto& slot = S().Slot(kSlot).Curves;
        // Assigning here frees the SlotCurves the slot held before, so a reference into the old
        // curves dangles after a second Prepare. Tests reach the curves through S() again for that
        // reason.
        slot = std::make_unique<SlotCurves>();
        const char* std[] = {"InL", "InR", "Left", "Right", "Sub"};
        const char* r860[] = {"In1L", "In1R", "In2L", "In2R", "Left", "Right", "Sub"};
        const int16_t n = type == 3 ? 7 : 5;
        for (int16_t c = 0; c < n; ++c) {
            // A different level per channel lets a drawn height tell which curve it is: InL lies
            // at 1 dB and, in the five-channel family, Sub at 5 dB.
            slot->ChanResp[static_cast<size_t>(c)].fill(c + 1.0);
            // The padding is there to be removed: the captions are later compared with the bare
            // names.
            S().Slot(kSlot).ChannelName[static_cast<size_t>(c)] = std::string(" ") + (type == 3 ? r860[c] : std[c]) + "  ";
        }
    }
    FrmViewGraph& Show(int16_t type = 0) {
        Prepare(type);
        // Type 3 takes the 860R window and other types the standard one, the same split by which
        // Prepare picks seven or five channels.
        FrmViewGraph& v = type == 3 ? views_.Of(kViewGraph860R) : views_.Std();
        v.ShowFor(SlotId::Of(kSlot.Number()).value(), ui::ShowMode::Modeless);
        return v;
    }
    const std::vector<ui::DrawItem>& Items(FrmViewGraph& v) { return v.GraphPicture[0].DrawnItems(); }
    // The colours of the curves drawn after the grid, one entry per curve (taken at its point 1).
    std::vector<uint32_t> CurveColours(FrmViewGraph& v) {
        std::vector<uint32_t> out;
        const auto& d = Items(v);
        // Index 38 is point 1 of the first curve. Stepping by kPointCount lands on point 1 of the
        // next one, so the result has as many entries as there are visible curves.
        for (size_t i = 37 + 1; i < d.size(); i += kPointCount) out.push_back(d[i].color);
        return out;
    }
    // The y of curve number `nth` as drawn (after the grid, in drawing order) at point 1.
    double CurveY(FrmViewGraph& v, size_t nth) { return Items(v)[37 + nth * kPointCount + 1].y1; }

    // Declared after the base class's members, the windows are destroyed before the runtime and
    // state they refer to. s_ is dereferenced while the test object is being constructed, so the
    // base constructor must have set it; SetUp would be too late.
    ViewGraphWindows views_{rt_, *s_};
};

TEST_F(ViewGraphTest, OpensWithEveryCurveShownAndEveryOutputAlone) {
    FrmViewGraph& v = Show();
    EXPECT_EQ(v.Name(), "FrmViewGraph");
    EXPECT_EQ(v.Caption(), "View All Graph");
    EXPECT_EQ(v.ScaleWidth(), 13665);
    EXPECT_EQ(v.ScaleHeight(), 8070);
    const char* names[] = {"InL", "InR", "Left", "Right", "Sub"};
    for (int16_t c = 0; c < 5; ++c) {
        EXPECT_EQ(v.CheckView[c].Caption(), names[c]);
        EXPECT_EQ(v.CheckView[c].Value(), 1);
    }
    // Channels 2 to 4 are the outputs, with three options apiece from index 3 * c: Left has 6 to
    // 8, Right 9 to 11 and Sub 12 to 14. Inputs have none, so the first index in use is 6.
    for (int16_t c = 2; c < 5; ++c) {
        EXPECT_EQ(v.OptionIndex(c, 0), 3 * c);
        EXPECT_EQ(v.CurveOptions[static_cast<int16_t>(3 * c)].Caption(), "No Input");
        EXPECT_TRUE(v.CurveOptions[static_cast<int16_t>(3 * c)].Value());
        EXPECT_EQ(v.CurveOptions[static_cast<int16_t>(3 * c + 1)].Caption(), "+ InL");
        EXPECT_EQ(v.CurveOptions[static_cast<int16_t>(3 * c + 2)].Caption(), "+ InR");
    }
    // The Right curve is dark red, its legend red.
    EXPECT_EQ(CurveColours(v), (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0xFF00FF, 0x0000C0, 0xC0C000}));
    EXPECT_EQ(v.CheckView[3].ForeColor(), 0x0000FFu);
    EXPECT_EQ(Items(v).size(), 37u + 5 * kPointCount);
    // Its grid set its own scale from the taller picture: 96 twips a dB about 2880, 5760 high.
    EXPECT_EQ(Items(v)[0].x1, 12600);  // level lines from the right edge
    // The first level line stands for -29.8 dB: 2880 + 96 * 29.8 = 5740.8, slightly above the
    // bottom edge at 5760.
    EXPECT_NEAR(Items(v)[0].y1, 5740.8, 1e-3);
    EXPECT_EQ(Items(v)[13].y1, 5760);  // frequency lines from the bottom edge
    EXPECT_EQ(v.LblAmpGraph[16].Top(), 5860);
    // With channel c at c + 1 dB, InL comes out at 2880 - 96 = 2784 and Sub at 2880 - 480 = 2400.
    for (int16_t c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(CurveY(v, static_cast<size_t>(c)), 2880 - 96.0 * (c + 1));
}

TEST_F(ViewGraphTest, AnOutputSummedWithAnInputDrawsTheSumInItsOwnColour) {
    FrmViewGraph& v = Show();
    // The window has already been drawn, so these levels reach the picture through the redraw that
    // the option click causes.
    S().Slot(kSlot).Curves->ChanResp[0].fill(6);   // InL
    S().Slot(kSlot).Curves->ChanResp[2].fill(-3);  // Left
    rt_.UserClick(v.CurveOptions[7]);         // Left + InL
    ASSERT_TRUE(v.CurveOptions[7].Value());
    // The two are added in dB: 6 + (-3) = 3 dB, which is y 2592. Left alone would lie at 3168, the
    // value expected once "No Input" is chosen again.
    EXPECT_DOUBLE_EQ(CurveY(v, 2), 2880 - 96.0 * 3);
    EXPECT_EQ(CurveColours(v)[2], 0xFF00FFu);
    rt_.UserClick(v.CurveOptions[6]);
    EXPECT_DOUBLE_EQ(CurveY(v, 2), 2880 + 96.0 * 3);
}

TEST_F(ViewGraphTest, UncheckingAnOutputDisablesItsOptionsAndKeepsTheChoice) {
    FrmViewGraph& v = Show();
    rt_.UserClick(v.CurveOptions[11]);  // Right + InR
    rt_.UserClick(v.CheckView[3]);
    EXPECT_EQ(v.CheckView[3].Value(), 0);
    for (int16_t i = 9; i <= 11; ++i) EXPECT_FALSE(v.CurveOptions[i].Enabled()) << i;
    EXPECT_TRUE(v.CurveOptions[11].Value());
    EXPECT_TRUE(v.CurveOptions[6].Enabled());
    // Right's entry is gone and Sub's colour has moved up to fourth place.
    EXPECT_EQ(CurveColours(v), (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0xFF00FF, 0xC0C000}));

    rt_.UserClick(v.CheckView[3]);
    for (int16_t i = 9; i <= 11; ++i) EXPECT_TRUE(v.CurveOptions[i].Enabled()) << i;
    // The kept choice counts again as soon as the box is checked: Right's 4 dB plus InR's 2 dB
    // give 6 dB, y 2304.
    EXPECT_DOUBLE_EQ(CurveY(v, 3), 2880 - 96.0 * (4 + 2));

    // An input's box hides its curve and touches no option.
    rt_.UserClick(v.CheckView[0]);
    for (int16_t i = 6; i <= 14; ++i) EXPECT_TRUE(v.CurveOptions[i].Enabled()) << i;
    EXPECT_EQ(CurveColours(v).front(), 0xFF0000u);

    // InL was hidden just above, so unchecking the other four leaves the bare grid.
    for (int16_t c = 1; c < 5; ++c) rt_.UserClick(v.CheckView[c]);
    EXPECT_EQ(Items(v).size(), 37u);
}

TEST_F(ViewGraphTest, ReopeningStartsFromTheDesignState) {
    FrmViewGraph& v = Show();
    // Option 13 is Sub + InL. Hiding Sub as well disables its options, so the reopened window has
    // a choice, an enabled state and two check boxes to put back.
    rt_.UserClick(v.CurveOptions[13]);
    rt_.UserClick(v.CheckView[4]);
    rt_.UserClick(v.CheckView[1]);
    ASSERT_TRUE(v.Unload());
    // Show names no slot here, unlike ShowFor, yet all five curves must come back.
    v.Show();
    for (int16_t c = 0; c < 5; ++c) EXPECT_EQ(v.CheckView[c].Value(), 1);
    for (int16_t c = 2; c < 5; ++c) EXPECT_TRUE(v.CurveOptions[static_cast<int16_t>(3 * c)].Value());
    for (int16_t i = 6; i <= 14; ++i) EXPECT_TRUE(v.CurveOptions[i].Enabled());
    EXPECT_EQ(Items(v).size(), 37u + 5 * kPointCount);
    EXPECT_FALSE(v.LblFreqGain.Visible());
}

// Both windows are built and opened unseen in idle time before anyone asks; an opening after that
// shows the curves and names as they are when it opens.
TEST_F(ViewGraphTest, PreparedAheadEachWindowShowsWhatTheSlotHoldsWhenItOpens) {
    struct Case {
        int16_t type;
        int16_t curve;
    };
    // The cases take the first and last curve of the standard window, then an input and the last
    // output of the 860R.
    for (const Case c : {Case{0, 0}, Case{0, 4}, Case{3, 2}, Case{3, 6}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", curve " << c.curve);
        Prepare(c.type);
        // Running the pending work performs the preparation ahead. The asserts below pin the state
        // this test depends on: built, but not loaded.
        hb_.RunPending();
        FrmViewGraph& v = c.type == 3 ? views_.Of(kViewGraph860R) : views_.Std();
        ASSERT_TRUE(v.BuiltAhead());
        ASSERT_FALSE(v.Loaded());
        const auto n = static_cast<size_t>(c.curve);
        // Level and name change after the window was prepared, so a picture or caption kept from
        // that moment would fail the checks below.
        S().Slot(kSlot).Curves->ChanResp[n].fill(-7);
        S().Slot(kSlot).ChannelName[n] = "  Mic ";
        v.ShowFor(SlotId::Of(kSlot.Number()).value(), ui::ShowMode::Modeless);
        EXPECT_EQ(v.CheckView[c.curve].Caption(), "Mic");
        // -7 dB lies below the middle: 2880 + 672 = 3552.
        EXPECT_DOUBLE_EQ(CurveY(v, n), 2880 + 96.0 * 7);
        // The next case may use the same window again and needs it not loaded, or its own assert
        // on Loaded() would stop the test.
        ASSERT_TRUE(v.Unload());
        hb_.RunPending();
    }
}

TEST_F(ViewGraphTest, The860RTwinHasSevenCurvesAndFiveOptionsPerOutput) {
    FrmViewGraph& v = Show(3);
    EXPECT_EQ(v.Name(), "FrmViewGraph_860R");
    EXPECT_EQ(v.ScaleWidth(), 13695);
    EXPECT_EQ(v.ScaleHeight(), 8460);
    const char* right[] = {"No Input", "+ In1L", "+ In1R", "+ In2L", "+ In2R"};
    for (int16_t k = 0; k < 5; ++k) {
        // Right is channel 5 here and owns options 5 to 9, five per output. The 3 * c rule of the
        // standard window does not hold for this one.
        EXPECT_EQ(v.OptionIndex(5, k), 5 + k);
        EXPECT_EQ(v.CurveOptions[static_cast<int16_t>(5 + k)].Caption(), right[k]);
        EXPECT_EQ(v.CurveOptions[static_cast<int16_t>(5 + k)].Top(), 240 * k);
    }
    EXPECT_EQ(v.OutputFrames[1].Left(), 8760);
    EXPECT_EQ(v.OutputFrames[1].Height(), 1185);
    EXPECT_EQ(v.CheckView[6].Left(), 10560);
    EXPECT_EQ(v.CheckView[2].ForeColor(), 0x0080FFu);
    EXPECT_EQ(CurveColours(v),
              (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0x0080FF, 0x00FFFF, 0xFF00FF, 0x0000C0, 0xC0C000}));
    rt_.UserClick(v.CurveOptions[9]);  // Right + In2R: 6 + 4 dB
    EXPECT_DOUBLE_EQ(CurveY(v, 5), 2880 - 96.0 * 10);
}

TEST_F(ViewGraphTest, ReadoutTexts) {
    FrmViewGraph& v = Show();
    struct Case {
        double x, y;
        const char* text;
    };
    // Level is (2880 - y) / 96 and frequency 20 * 10 ^ (x / 4200): x 6300 gives 20 * 10 ^ 1.5 =
    // 632.5 Hz, y 2928 gives -0.5 dB. Positions outside the picture are held at its edges. At y
    // 2883 the level is -0.03 dB, which must read "0dB" without a minus sign.
    const Case cases[] = {
        {0, 0, "30dB; 20Hz"},
        {12600, 5760, "-30dB; 20000Hz"},
        {6300, 2880, "0dB; 632.5Hz"},
        {6300, 2883, "0dB; 632.5Hz"},
        {7135.7, 2928, "-0.5dB; 1000Hz"},
        {12590.9, 5740.8, "-29.8dB; 19900.5Hz"},
        {13000, -100, "30dB; 20000Hz"},
        {-500, 7000, "-30dB; 20Hz"},
    };
    for (const Case& c : cases) EXPECT_EQ(v.FormatCursorReadout(c.x, c.y), c.text) << c.x << ", " << c.y;
    // The setting is read when the text is made, so it applies to a window that is already open.
    // Whole numbers carry no separator in either form.
    S().DecimalIsComma = true;
    EXPECT_EQ(v.FormatCursorReadout(12590.9, 5740.8), "-29,8dB; 19900,5Hz");
    EXPECT_EQ(v.FormatCursorReadout(6300, 2880), "0dB; 632,5Hz");
}

TEST_F(ViewGraphTest, ReadoutFollowsAHeldButtonAndEndsWithAnyRelease) {
    FrmViewGraph& v = Show();
    ui::PictureBox& pic = v.GraphPicture[0];
    rt_.UserMouseMove(pic, 0, 0, 6300, 2880);
    EXPECT_FALSE(v.LblFreqGain.Visible());

    rt_.UserMouseDown(pic, kRight, 0, 6300, 2880);
    EXPECT_TRUE(v.LblFreqGain.Visible());
    EXPECT_EQ(v.LblFreqGain.Caption(), "0dB; 632.5Hz");
    EXPECT_EQ(pic.MousePointer(), ui::kPointerCross);
    EXPECT_EQ(v.LblFreqGain.Left(), 120);
    EXPECT_EQ(v.LblFreqGain.Top(), 120);

    // The pointer is beyond the right and top edges, so the values stop at the limits while the
    // label stays where it was.
    rt_.UserMouseMove(pic, kRight, 0, 13000, -100);
    EXPECT_EQ(v.LblFreqGain.Caption(), "30dB; 20000Hz");
    EXPECT_EQ(v.LblFreqGain.Left(), 120);

    // A second button pressed during the drag carries the readout on at its own position.
    rt_.UserMouseDown(pic, kLeft, 0, 0, 0);
    EXPECT_EQ(v.LblFreqGain.Caption(), "30dB; 20Hz");
    rt_.UserMouseUp(pic, kRight, 0, 0, 0);
    EXPECT_FALSE(v.LblFreqGain.Visible());
    EXPECT_EQ(pic.MousePointer(), ui::kPointerDefault);
    // Left is still held after Right's release, but the readout has ended. A live one would now
    // read "-30dB; 20000Hz", so the old caption shows that the move was ignored.
    rt_.UserMouseMove(pic, kLeft, 0, 12600, 5760);
    EXPECT_FALSE(v.LblFreqGain.Visible());
    EXPECT_EQ(v.LblFreqGain.Caption(), "30dB; 20Hz");
}

TEST_F(ViewGraphTest, TheEditorOpensItsFamilysWindowModally) {
    Prepare(0);
    StdEditorWindow& f = editors_.Form(kSlot);
    // Right is made the current channel because closing the window recomputes the current output;
    // the last check looks for Right's colour.
    test::FoundEditorControls(S(), kSlot)->CurChannel = Ch(3);
    std::string opened;
    // The script has to be queued before the click, since a modal window keeps the click from
    // returning until it is closed. The Unload at its end is what lets the test go on.
    hb_.QueueModal([&](ui::Form& w) {
        opened = w.Name();
        EXPECT_TRUE(w.IsModal());
        auto* view = dynamic_cast<FrmViewGraph*>(&w);
        ASSERT_NE(view, nullptr);
        EXPECT_DOUBLE_EQ(view->CurveY(0)[0], 2880 - 96.0);  // its own scale: 96 twips a dB about 2880
        // The editor's graph behind keeps its own scale.
        EXPECT_EQ(f.Scale.DbScale, 54);
        w.Unload();
    });
    rt_.UserClick(f.LblViewAll);
    EXPECT_EQ(opened, "FrmViewGraph");
    // Nothing left in the queue means that the script really ran and its checks were made.
    EXPECT_EQ(hb_.PendingModalScripts(), 0u);
    // Closing it recomputes the Right output through its high-pass filter, which redraws the
    // editor graph on the editor's own scale.
    EXPECT_EQ(f.Scale.DbScale, 54);
    // On the editor's scale, 30 dB * 54 twips = 1620, so 0 dB lies at 1620 and +30 dB at the top
    // edge.
    EXPECT_EQ(f.Scale.Y0, 1620);
    EXPECT_EQ(Graph().DrawnItems().back().color, 0x0000C0u);
}

}  // namespace
}  // namespace sonvela
