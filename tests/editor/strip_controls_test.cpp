// The table of the strip's controls: every strip row has one control, and a row's change told to
// the editor reaches that control on its channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fired_controls.h"
#include "commands/delay.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "editor/param_views.h"
#include "sender_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

TEST(StripControlsTableTest, EveryStripRowHasExactlyOneControlAndAFaderItsScale) {
    const auto bindings = StripBindings();
    ASSERT_EQ(bindings.size(), kStripParams.size());
    for (size_t i = 0; i < kStripParams.size(); ++i) {
        SCOPED_TRACE(kStripParams[i]->name);
        EXPECT_EQ(bindings[i].row, kStripParams[i]) << "in the rows' order";
        if (bindings[i].kind == StripKind::Fader) {
            EXPECT_NE(bindings[i].row->scale, nullptr);
            EXPECT_EQ(&StripFaderFamily(*bindings[i].row).strip->row, &bindings[i].row) << "its family made from it";
        }
    }
}

class StripControlsTest : public testing_support::SenderFixture {
protected:
    void SetUp() override { Open(0); }
};

struct StripCase {
    const ChannelParam* row;
    int16_t ch;
    ParamValue v;
    std::function<void(StdEditorWindow& f)> seen;
};

// The model takes the value without a send, as a link's member or a copy's destination does; the
// told change puts it on the channel's control and sends nothing.
TEST_F(StripControlsTest, AStripRowsChangeShowsOnItsChannelsControl) {
    const StripCase cases[] = {
        {&kDelayParam, 3, 300 * 256 + 1,
         [](StdEditorWindow& f) {
             EXPECT_EQ(f.DelayAdjUpDown[3].Value(), 300);
             EXPECT_EQ(f.DelayFineUpDown[3].Value(), 1);
             EXPECT_EQ(f.DelayTextBoxes[3].Text(), "300.02");
         }},
        {&kGainParam, 1, 144,
         [](StdEditorWindow& f) {
             EXPECT_EQ(f.GainSliders[1].Value(), 1);
             EXPECT_EQ(f.GainText[1].Text(), "12");
             EXPECT_DOUBLE_EQ(f.GainSl[1].Top(), 360);
         }},
        {&kPolarityParam, 0, 1,
         [](StdEditorWindow& f) {
             EXPECT_EQ(f.PolarityChecks[0].Value(), 1);
             EXPECT_EQ(f.PolarityChecks[0].ForeColor(), kEdOn);
         }},
        {&kSpeakerDriveParam, 3, 0,  // Right: the second output's list
         [](StdEditorWindow& f) { EXPECT_EQ(f.ComboVoltage[1].ListIndex(), 0); }},
        {&kMuteParam, 4, 1,
         [](StdEditorWindow& f) {
             EXPECT_EQ(f.ImgMute[4].Picture(), f.ImgMuteON.Picture());
             EXPECT_TRUE(f.ImgMute[4].Checked());
         }},
    };
    Img().Data[18] = 0;  // delays in ms
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.row->name);
        StoreParam(FamilyOf(S(), kSlot), *c.row, Ch(c.ch), c.v);
        RenderModelChange(S(), kSlot, ChangeOf(*c.row, Ch(c.ch)));
        c.seen(F());
    }
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
