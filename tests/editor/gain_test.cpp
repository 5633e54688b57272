// The gain sender: slider value to image byte, text, fader and frame; the refresh without sending.
#include <gtest/gtest.h>

#include "fired_controls.h"
#include "commands/gain.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Frame;

// Each test starts with a type 0 editor open; a test that needs another type changes DevType
// afterwards.
class GainTest : public testing_support::SenderFixture {
protected:
    void SetUp() override { Open(0); }
};

// One slider position and what it must give. The byte is 145 - v and the text is (byte - 120) / 2
// in dB, so v = 26 gives 119 and "-0.5". The fader's top is 360 + 1220 * (v - 1) / 144, from 360
// at v = 1 down to 1580 at v = 145.
struct GainCase {
    int32_t v;
    uint8_t b;
    const char* text;
    const char* commaText;
    double top;
};

TEST_F(GainTest, SliderValueGivesByteTextFaderAndFrame) {
    const GainCase cases[] = {
        {25, 120, "0", "0", 360 + 1220.0 * 24 / 144},
        {1, 144, "12", "12", 360},
        {145, 0, "-60", "-60", 1580},
        {144, 1, "-59.5", "-59,5", 360 + 1220.0 * 143 / 144},
        {26, 119, "-0.5", "-0,5", 360 + 1220.0 * 25 / 144},
    };
    for (int16_t ch = 0; ch < 5; ++ch) {
        for (const GainCase& c : cases) {
            // The setting changes just the decimal sign in the text; byte, fader and frame are
            // expected to be the same both ways.
            for (int comma : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "ch " << ch << " v " << c.v << " comma " << comma);
                S().DecimalIsComma = comma;
                F().GainSliders[ch].SetValue(c.v);
                // Emptied after the slider is set, so the single frame counted below can come only
                // from this send.
                ClearSent();
                EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(ch)).Applied());
                EXPECT_EQ(F().GainText[ch].Text(), comma ? c.commaText : c.text);
                EXPECT_DOUBLE_EQ(F().GainSl[ch].Top(), c.top);
                EXPECT_EQ(Img().Dsp[GainOfsStd[static_cast<size_t>(ch)]], c.b);
                ASSERT_EQ(Sent().size(), 1u);
                EXPECT_EQ(Sent()[0], Frame(CmdSetGain, {static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0, c.b}));
            }
        }
    }
}

TEST_F(GainTest, InDemoModeOnlyTheWindowAndImageChange) {
    F().GainSliders[2].SetValue(25);
    // The "x" here and the 7 in the image differ from the expected "0" and 120, so a skipped
    // update would show.
    F().GainText[2].SetText("x");
    const int32_t repaints = F().GainText[2].RefreshCount();
    Img().Dsp[GainOfsStd[2]] = 7;
    S().Session.DemoMode = true;
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(2)).Applied());
    EXPECT_EQ(F().GainText[2].Text(), "0");
    EXPECT_GT(F().GainText[2].RefreshCount(), repaints);
    EXPECT_EQ(Img().Dsp[GainOfsStd[2]], 120);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GainTest, TypeThreeLeavesTheStandardEditorAndImageAlone) {
    F().GainSliders[0].SetValue(25);
    F().GainText[0].SetText("x");
    const auto before = Img().Dsp;
    // Changed only after the text and the image copy are in place, so any write by the refused
    // send shows as a difference.
    S().Slot(kSlot).DevType = 3;
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(0)).Failed());
    EXPECT_EQ(F().GainText[0].Text(), "x");
    EXPECT_EQ(Img().Dsp, before);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
