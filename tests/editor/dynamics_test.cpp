// Noise gate, compressor and limiter senders against the simulated device.
#include "fired_controls.h"
#include "commands/dynamics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "channel_fixture.h"
#include "commands/params_dynamics.h"
#include "editor/dynamics_view.h"
#include "editor/value_control.h"
#include "link/commands.h"
#include "shell/tables.h"
#include "../commands/model_values.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Adds nothing to ChannelFixture; it only gives these tests a suite name of their own. The frames
// compared below are 13 bytes: 8D 1F 00, the command, eight parameters p1 to p8, then F7. So p1,
// the channel, is LastSent()[4] and p8 is LastSent()[11].
class DynamicsTest : public testing_support::ChannelFixture {};

// Each value row of the three blocks is shown by exactly one control of the dynamics families, whose
// keyboard slider has as many steps as the row's scale has bytes.
TEST(DynamicsControls, EveryValueRowHasOneControlOfItsScalesSteps) {
    // Multisets, so a row shown by two controls makes the comparison fail just as a row shown by
    // none does.
    std::multiset<const ChannelParam*> shown;
    for (const ValueFamily* family : {&kNoiseGateFamily, &kCompressorFamily, &kLimiterFamily}) {
        for (const ValueParam& p : family->params) {
            for (int16_t index = p.first; index <= p.last; ++index) {
                const ChannelParam* row = DynamicsRowOf(*family, index);
                ASSERT_NE(row, nullptr) << family->name << " " << index;
                EXPECT_EQ(row->scale->last, p.steps) << row->name;
                shown.insert(row);
            }
        }
    }
    std::multiset<const ChannelParam*> rows;
    // The first row of each block is left out: the value families checked here do not show it.
    for (const ParamBlock* b : kDynamicsBlocks) rows.insert(b->rows.begin() + 1, b->rows.end());
    EXPECT_EQ(shown, rows);
    // An index outside a family's params has to give null. The limiter's controls are 1, 4 and 5,
    // not 0, and the compressor's run from 0 to 5.
    EXPECT_EQ(DynamicsRowOf(kLimiterFamily, 0), nullptr);
    EXPECT_EQ(DynamicsRowOf(kCompressorFamily, 6), nullptr);
}

// The sliders run from 1 upwards while the bytes count down to 0, so a byte is the slider's
// maximum minus its value: 7 - 4 = 3, 13 - 8 = 5 and 29 - 19 = 10. The bypass byte stands first in
// the image and goes out as p5, the three values as p6 to p8.
TEST_F(DynamicsTest, NoiseGateOfInRSendsItsFourBytes) {
    ShowChannel(1);
    F().CheckNGByp.SetValue(0);
    F().SliderNG[0].SetValue(4);
    F().SliderNG[1].SetValue(8);
    F().SliderNG[2].SetValue(19);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());

    EXPECT_EQ(LastSent(), Bytes({0x8D, 0x1F, 0x00, 0x1A, 0x01, 0, 0, 0, 0, 0x03, 0x05, 0x0A, 0xF7}));
    // Channel 1's gate bytes start at 80, channel 0's at 0.
    EXPECT_EQ(Bytes(Img().Dsp.begin() + 80, Img().Dsp.begin() + 84), Bytes({0, 3, 5, 10}));
    EXPECT_EQ(DeviceWork(), ImageWork());
    EXPECT_EQ(F().NGText[0].Text(), "-75");
    // A thumb travels 2020 from its top position 480, in proportion to (value - 1) / (maximum -
    // 1). Slider 4 of 7 is 3/6 of the way, at 1490.
    EXPECT_DOUBLE_EQ(F().NGSl[0].Top(), 480 + 2020.0 * 3 / 6);
    EXPECT_TRUE(F().FrameNG.Enabled());
    EXPECT_EQ(F().CheckNGByp.ForeColor(), kEdOff);
}

TEST_F(DynamicsTest, NoiseGateColumnShowsItsTextAndKnob) {
    struct Case {
        int16_t k;
        int32_t v;
        const char* text;
        double top;
    };
    // Both ends of the travel and points between. Low slider values stand at the top (480) and
    // mean high bytes: threshold slider 1 gives byte 6 and "-60", slider 7 gives byte 0 and "-90",
    // in steps of 5.
    const Case cases[] = {
        {0, 1, "-60", 480},
        {0, 7, "-90", 2500},
        {1, 8, "300", 480 + 2020.0 * 7 / 12},
        {1, 13, "10", 2500},
        {2, 19, "15", 480 + 2020.0 * 18 / 28},
        {2, 1, "1000", 480},
    };
    ShowChannel(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " v " << c.v);
        F().SliderNG[c.k].SetValue(c.v);
        // The count is taken before the send, so the later check proves that this send refreshed
        // the label and not merely that its text is right.
        const int32_t refreshes = F().NGText[c.k].RefreshCount();
        EXPECT_TRUE(SendNoiseGate(S(), kSlot, c.k).Applied());
        EXPECT_EQ(F().NGText[c.k].Text(), c.text);
        EXPECT_GT(F().NGText[c.k].RefreshCount(), refreshes);
        EXPECT_DOUBLE_EQ(F().NGSl[c.k].Top(), c.top);
    }
    EXPECT_EQ(Sent().size(), std::size(cases));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(DynamicsTest, NoiseGateBypassDisablesTheGateAndGreyedCountsAsTicked) {
    ShowChannel(0);
    F().SliderNG[0].SetValue(1);
    // 2 is the greyed state of the box. It must reach the image and the frame as 1, not as 2.
    for (int16_t value : {1, 2}) {
        SCOPED_TRACE(value);
        F().CheckNGByp.SetValue(value);
        EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());
        EXPECT_EQ(Img().Dsp[0], 1);
        EXPECT_EQ(LastSent()[8], 1);  // p5
        EXPECT_FALSE(F().FrameNG.Enabled());
        EXPECT_EQ(F().CheckNGByp.ForeColor(), kEdOn);
        // Bypass disables the frame, yet the column's text and thumb still follow the slider.
        EXPECT_EQ(F().NGText[0].Text(), "-60");
        EXPECT_DOUBLE_EQ(F().NGSl[0].Top(), 480);
    }
    F().CheckNGByp.SetValue(0);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());
    EXPECT_EQ(Img().Dsp[0], 0);
    EXPECT_TRUE(F().FrameNG.Enabled());
    EXPECT_EQ(DeviceWork(), ImageWork());
}

// Column 3 does not exist, so no label or thumb is redrawn, but the bytes are still rebuilt from
// all three sliders: slider 2 at 1 gives 29 - 1 = 28, stored at Dsp[3] and sent as p8.
TEST_F(DynamicsTest, NoiseGateOutsideTheColumnsOnlyRebuildsAndSends) {
    ShowChannel(0);
    F().NGText[0].SetText("x");
    F().NGSl[0].SetTop(1000);
    F().SliderNG[2].SetValue(1);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 3).Applied());
    EXPECT_EQ(F().NGText[0].Text(), "x");
    EXPECT_DOUBLE_EQ(F().NGSl[0].Top(), 1000);
    EXPECT_EQ(Img().Dsp[3], 28);
    EXPECT_EQ(LastSent()[11], 28);
}

TEST_F(DynamicsTest, CompressorOfInLColumnByColumn) {
    ShowChannel(0);
    F().CheckCmp.SetValue(0);
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Applied());
    // With maxima 151, 31, 101, 30, 30 and 25, these values become the bytes 90, 2, 50, 4, 9 and
    // 6. The threshold text is byte / 5 - 18, so 90 reads "0".
    const int32_t sliders[] = {61, 29, 51, 26, 21, 19};
    const char* texts[] = {"0", "4:1", "50", "0.5", "14", "3"};
    for (int16_t k = 0; k < 6; ++k) F().SliderCmp[k].SetValue(sliders[k]);
    EXPECT_TRUE(SendCompressor(S(), kSlot, 0).Applied());
    EXPECT_EQ(Img().Dsp[8], 90);
    for (int16_t k = 1; k < 6; ++k) EXPECT_TRUE(SendCompressor(S(), kSlot, k).Applied());

    EXPECT_EQ(Bytes(Img().Dsp.begin() + 8, Img().Dsp.begin() + 14), Bytes({90, 2, 50, 4, 9, 6}));
    // Here p2 is the on/off flag and p3 to p8 are the six column bytes in order.
    EXPECT_EQ(LastSent(), Bytes({0x8D, 0x1F, 0x00, 0x07, 0x00, 0x00, 0x5A, 0x02, 0x32, 0x04, 0x09, 0x06, 0xF7}));
    // One frame from the on/off switch and one from each of the six columns.
    EXPECT_EQ(Sent().size(), 7u);
    EXPECT_EQ(DeviceWork(), ImageWork());
    const double maxMinusOne[] = {150, 30, 100, 29, 29, 24};
    for (int16_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(F().CmpText[k].Text(), texts[k]);
        EXPECT_DOUBLE_EQ(F().CmpSl[k].Top(), 480 + 2020.0 * (sliders[k] - 1) / maxMinusOne[k]);
    }
}

TEST_F(DynamicsTest, DecimalTextsFollowTheLocaleSeparator) {
    ShowChannel(1);
    S().DecimalIsComma = true;
    F().SliderCmp[0].SetValue(60);   // (151 - 60) / 5 - 18
    F().SliderCmp[3].SetValue(28);   // release 0.3 s
    F().SliderCmp[5].SetValue(24);   // make-up 0.5 dB
    // Byte 151 - 150 = 1, and 1 / 5 - 18 = -17.8. The value has to be still in place after
    // ShowChannel(2).
    F().SliderLim[1].SetValue(150);  // limiter threshold of an output, below
    for (int16_t k : {0, 3, 5}) EXPECT_TRUE(SendCompressor(S(), kSlot, k).Applied());
    EXPECT_EQ(F().CmpText[0].Text(), "0,2");
    EXPECT_EQ(F().CmpText[3].Text(), "0,3");
    EXPECT_EQ(F().CmpText[5].Text(), "0,5");
    ShowChannel(2);
    EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
    EXPECT_EQ(F().LimText[1].Text(), "-17,8");
    // Release texts come from the list as they are, so the comma setting must not alter them.
    EXPECT_EQ(F().LimText[4].Text(), LimReleaseList[50 - F().SliderLim[4].Value()]);  // stored texts
}

// Unlike the noise gate, an index outside the columns does not rebuild bytes from the sliders: the
// 77 written straight into the image must survive and go out.
TEST_F(DynamicsTest, CompressorOutsideTheColumnsSendsTheBytesAsTheyStand) {
    ShowChannel(1);
    Img().Dsp[88] = 77;
    F().CmpText[0].SetText("x");
    EXPECT_TRUE(SendCompressor(S(), kSlot, 6).Applied());
    EXPECT_EQ(F().CmpText[0].Text(), "x");
    EXPECT_EQ(Img().Dsp[88], 77);
    EXPECT_EQ(LastSent()[6], 77);  // p3
}

// The limiter shares command 7 with the compressor but carries its values in p6 to p8, leaving p3
// to p5 at 0. The bytes are 151 - 91 = 60, 50 - 41 = 9 and 41 - 31 = 10; threshold byte 60 reads
// 60 / 5 - 18 = -6.
TEST_F(DynamicsTest, LimiterOfSubSendsItsThreeBytes) {
    ShowChannel(4);
    F().CheckLimByp.SetValue(0);
    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Applied());
    F().SliderLim[1].SetValue(91);
    F().SliderLim[4].SetValue(41);
    F().SliderLim[5].SetValue(31);
    EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
    EXPECT_EQ(Bytes(Img().Dsp.begin() + 261, Img().Dsp.begin() + 264), Bytes({60, 9, 10}));
    EXPECT_EQ(LastSent(), Bytes({0x8D, 0x1F, 0x00, 0x07, 0x04, 0, 0, 0, 0, 0x3C, 0x09, 0x0A, 0xF7}));
    EXPECT_EQ(F().LimText[1].Text(), "-6");
    EXPECT_EQ(F().LimText[4].Text(), "1.0");
    EXPECT_EQ(F().LimText[5].Text(), "11");
    EXPECT_DOUBLE_EQ(F().LimSl[1].Top(), 480 + 2020.0 * 90 / 150);
    EXPECT_DOUBLE_EQ(F().LimSl[4].Top(), 480 + 2020.0 * 40 / 49);
    EXPECT_DOUBLE_EQ(F().LimSl[5].Top(), 480 + 2020.0 * 30 / 40);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(DynamicsTest, BypassSwitchesKeepOneBitPerChannel) {
    // Starting from 0 lets the whole byte be compared: channel 3 owns bit 3 (8) and channel 1 owns
    // bit 1 (2).
    PutWork(DynBypassByteStd, 0);
    ShowChannel(3);
    F().CheckLimByp.SetValue(1);
    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Applied());
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], 8);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 3), 1);
    EXPECT_FALSE(F().FrameLim.Enabled());
    EXPECT_EQ(F().CheckLimByp.ForeColor(), kEdOn);
    // The limiter bytes of the outputs lie 48 apart: 165 for channel 2, 213 for channel 3, 261 for
    // channel 4. A bypass change sends them along unchanged.
    EXPECT_EQ(LastSent(), Frame(CmdSetDynamics, {3, 1, 0, 0, 0, Img().Dsp[213], Img().Dsp[214], Img().Dsp[215]}));

    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Applied());  // set again: cleared, then set
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], 8);

    ShowChannel(1);
    F().CheckCmp.SetValue(2);
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Applied());
    // Switching channel 1 must keep channel 3's bit, and clearing channel 3 further down must
    // leave 2.
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], 8 + 2);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 1);
    EXPECT_FALSE(F().FrameCmp.Enabled());
    EXPECT_EQ(DeviceWork(), ImageWork());

    ShowChannel(3);
    F().CheckLimByp.SetValue(0);
    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Applied());
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], 2);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 3), 0);
    EXPECT_TRUE(F().FrameLim.Enabled());
    EXPECT_EQ(F().CheckLimByp.ForeColor(), kEdOff);
    EXPECT_EQ(LastSent()[5], 0);  // p2
    EXPECT_EQ(DeviceWork(), ImageWork());
}

// Demo mode still reports Applied and updates texts and image bytes (7 - 2 = 5, 31 - 1 = 30, 151 -
// 1 = 150); only the frames are left out.
TEST_F(DynamicsTest, InDemoModeOnlyTheWindowAndImageChange) {
    S().Session.DemoMode = true;
    ShowChannel(0);
    F().SliderNG[0].SetValue(2);
    F().SliderCmp[1].SetValue(1);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());
    EXPECT_TRUE(SendCompressor(S(), kSlot, 1).Applied());
    ShowChannel(2);
    F().SliderLim[1].SetValue(1);
    EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().NGText[0].Text(), "-65");
    EXPECT_EQ(F().CmpText[1].Text(), "32:1");
    EXPECT_EQ(F().LimText[1].Text(), "12");
    EXPECT_EQ(Img().Dsp[1], 5);
    EXPECT_EQ(Img().Dsp[9], 30);
    EXPECT_EQ(Img().Dsp[165], 150);
    EXPECT_TRUE(S().Session.DemoMode);
}

TEST_F(DynamicsTest, An860RSlotTouchesNothingOfTheStandardEditor) {
    // The type changes while the standard editor's controls are still there to be set, so the
    // refusal has to come from the slot's type.
    S().Slot(kSlot).DevType = 3;
    // A copy, not a reference, so the last line can show that no image byte changed.
    const ImageStdRec before = Img();
    ShowChannel(0);
    F().SliderNG[0].SetValue(3);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Failed());
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Failed());
    EXPECT_TRUE(SendCompressor(S(), kSlot, 0).Failed());
    ShowChannel(2);
    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Failed());
    EXPECT_TRUE(SendLimiter(S(), kSlot).Failed());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().NGText[0].Text(), "");
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

// A slot of either family whose editor was never made.
class DynamicsWithoutEditor : public testing_support::SlotFixture, public testing::WithParamInterface<int> {
protected:
    // The parameter is the slot's device type, 0 or 3. No editor is made here, so the senders have
    // no controls to read and must report Failed without a frame.
    void SetUp() override { Open(GetParam()); }
};

TEST_P(DynamicsWithoutEditor, TheEditorsOperationsSendNothing) {
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Failed());
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Failed());
    EXPECT_TRUE(SendCompressor(S(), kSlot, 0).Failed());
    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Failed());
    EXPECT_TRUE(SendLimiter(S(), kSlot).Failed());
    EXPECT_TRUE(Sent().empty());
}

// Names the two runs by device type instead of by index; GoogleTest accepts only letters, digits
// and underscores in such a name.
INSTANTIATE_TEST_SUITE_P(Types, DynamicsWithoutEditor, testing::Values(0, 3), [](const testing::TestParamInfo<int>& i) {
    return i.param == 3 ? std::string("Type860R") : std::string("Standard");
});

}  // namespace
}  // namespace sonvela
