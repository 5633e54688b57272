// The channel page refresh against the simulated device: round trips, clamped bytes, guards,
// linked channels and a lost device.
#include "commands/channel_page.h"

#include <gtest/gtest.h>

#include "../commands/model_values.h"
#include "channel_fixture.h"
#include "editor/channel_page_view.h"
#include "editor/editor_family.h"
#include "link/commands.h"
#include "shell/tables.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

class ChannelPageTest : public testing_support::ChannelFixture {
protected:
    // Shows channel ch from the editor's tab strip, as the user does.
    void SelectTab(int16_t ch) { F().SetPageTab(ch); }
};

// Shows the channels in turn without sending, to prove that filling the controls writes nothing
// back. A control that rounded or held a value and stored it would change one of the three
// compared parts.
TEST_F(ChannelPageTest, RefreshOfEveryChannelLeavesTheImageByteIdentical) {
    for (int16_t ch = 0; ch < 5; ++ch) {
        SCOPED_TRACE(ch);
        // Taken anew for each channel, so a failure points at the page that caused it.
        const ImageStdRec before = Img();
        // This sets only the editor's current channel and draws nothing, so the page is shown by
        // the next call.
        ShowChannel(ch);
        ShowChannelPage(test::EditorFamilyOf(S(), kSlot));
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Img().Dsp, before.Dsp);
        EXPECT_EQ(Img().Data, before.Data);
        EXPECT_EQ(Img().UiState, before.UiState);
    }
}

TEST_F(ChannelPageTest, InputPageSetsItsControlsFromTheImage) {
    // InR's noise gate block: bypass off, then threshold 0, release 12 and attack 28.
    PutWork(80, 0);
    PutWork(81, 0);
    PutWork(82, 12);
    PutWork(83, 28);
    // Band 12 + 11 = 23 is InR's last, shown in row 11, because both inputs share rows 0 to 11.
    const auto o = static_cast<size_t>(EqBandOfsStd[12 + 11]);
    PutWork(o, 1);
    // The frequency is stored high byte first: 78 * 256 + 32 = 20000.
    PutWork(o + 1, 78);
    PutWork(o + 2, 32);
    PutWork(o + 3, 100);
    PutWork(o + 4, 42);
    // Clears bit 1 alone, InR's, and keeps the other channels' bits. The EQ frame is enabled only
    // while the channel's EQ is not bypassed.
    PutWork(EqBypassByteStd, static_cast<uint8_t>(Img().Dsp[EqBypassByteStd] & ~2U));  // InR's EQ on
    SelectTab(1);
    EXPECT_TRUE(Sent().empty());
    // Sliders run against their bytes: 7 - 0 = 7 for the threshold, 13 - 12 = 1 for the release
    // and 29 - 28 = 1 for the attack.
    EXPECT_EQ(F().SliderNG[0].Value(), 7);
    EXPECT_EQ(F().SliderNG[1].Value(), 1);
    EXPECT_EQ(F().SliderNG[2].Value(), 1);
    EXPECT_EQ(F().NGText[0].Text(), "-90");
    EXPECT_EQ(F().NGText[1].Text(), "1000");
    EXPECT_EQ(F().NGText[2].Text(), "1000");
    EXPECT_EQ(F().TxtEqFreq[11].Text(), "20000");
    EXPECT_EQ(F().LblEQType[11].Caption(), "HiShQ");
    EXPECT_EQ(F().TxtEqQ[11].Text(), "5.1");
    // Gain byte 42 is (42 - 30) / 2 = 6 dB.
    EXPECT_EQ(F().TxtEqGain[11].Text(), "6");
    EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, 23), 1);
    EXPECT_TRUE(F().FrameEq[0].Enabled());
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(ChannelPageTest, OutputPageOfSubUsesItsOwnFiltersRoutingAndBands) {
    // Sub's filters are 4 and 5, from 2 * (4 - 2). Each holds two frequency bytes and a slope.
    PutWork(XoverOfsStd[4], 0);
    PutWork(XoverOfsStd[4] + 1, 80);
    PutWork(XoverOfsStd[4] + 2, 7);
    PutWork(XoverOfsStd[5], 0);
    PutWork(XoverOfsStd[5] + 1, 120);
    PutWork(XoverOfsStd[5] + 2, 3);
    PutWork(OutBaseStd[2], 1);
    // Sub's last band, 38. Its bytes 0x03 and 0xE8 make 3 * 256 + 232 = 1000 Hz, shown in row 12 +
    // 4 = 16.
    const auto o = static_cast<size_t>(EqBandOfsStd[34 + 4]);
    PutWork(o + 1, 0x03);
    PutWork(o + 2, 0xE8);
    ShowChannel(4);
    ASSERT_TRUE(SendChannelPage(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    const auto sent = Sent();
    // Two frames that are not looked at here, two crossover frames, one for the routing and five
    // for the bands make ten.
    ASSERT_EQ(sent.size(), 10u);
    // The data names the channel and the filter first and ends with the frequency and the slope.
    EXPECT_EQ(sent[2], testing_support::Frame(CmdSetXover, {4, 0, 0, 0, 0, 0, 80, 7}));
    EXPECT_EQ(sent[3], testing_support::Frame(CmdSetXover, {4, 1, 0, 0, 0, 0, 120, 3}));
    EXPECT_EQ(sent[4], testing_support::Frame(CmdSetOutputRouting, {4, 0, 0, 0, 0, 0, 0, 1}));
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(sent[5 + static_cast<size_t>(r)][3], CmdSetEqBand);
        EXPECT_EQ(sent[5 + static_cast<size_t>(r)][4], 4);
        EXPECT_EQ(sent[5 + static_cast<size_t>(r)][5], r);
    }
    EXPECT_EQ(F().TextHpLpF[0].Text(), "80");
    EXPECT_EQ(F().ComboHpLpS[1].ListIndex(), 3);
    EXPECT_EQ(F().ComboRout.ListIndex(), 1);
    EXPECT_EQ(F().TxtEqFreq[16].Text(), "1000");
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 5), 120);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(ChannelPageTest, SentPagesSendEveryParameterAndShownPagesNone) {
    for (int16_t ch = 0; ch < 5; ++ch) {
        SCOPED_TRACE(ch);
        ClearSent();
        const ImageStdRec before = Img();
        ShowChannel(ch);
        ShowChannelPage(test::EditorFamilyOf(S(), kSlot));
        EXPECT_TRUE(Sent().empty());
        ASSERT_TRUE(SendChannelPage(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
        // The inputs, channels 0 and 1, have seven bands more than an output and so a longer page.
        EXPECT_EQ(Sent().size(), ch < 2 ? 22u : 10u);
        // Sending takes the values from the image and must leave them as they are, so a page can
        // be sent again without drift.
        EXPECT_EQ(Img().Dsp, before.Dsp);
        EXPECT_EQ(DeviceWork(), ImageWork());
    }
}

// The page shows each byte held to its control's range; the image keeps every byte as it came.
TEST_F(ChannelPageTest, OutOfRangeBytesShowHeldAndTheImageKeepsThem) {
    // Noise gate and compressor of InL, and the first band.
    for (size_t at = 0; at < 14; ++at) Img().Dsp[at] = 0xFF;
    // InL's first band, with the type, both frequency bytes, Q and gain past their ranges.
    const auto o = static_cast<size_t>(EqBandOfsStd[0]);
    Img().Dsp[o] = 9;
    Img().Dsp[o + 1] = 0xFF;
    Img().Dsp[o + 2] = 0xFF;
    Img().Dsp[o + 3] = 200;
    Img().Dsp[o + 4] = 200;
    // The bytes were written straight into the image, so the model's own flag is set apart from
    // them.
    KeepDynFlag(S(), kSlot, 0, true);
    ShowChannel(0);
    const auto image = Img();
    ShowChannelPage(test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(Img().Dsp, image.Dsp);
    // Noise gate threshold, release, attack at 6, 12, 28 (sliders 7 - b, 13 - b, 29 - b); the
    // compressor's bytes at 150, 30, 100, 29, 29, 24 (sliders N - b, N = 151, 31, 101, 30, 30, 25).
    EXPECT_EQ(F().SliderNG[0].Value(), 1);
    EXPECT_EQ(F().SliderNG[1].Value(), 1);
    EXPECT_EQ(F().SliderNG[2].Value(), 1);
    for (int16_t k = 0; k < 6; ++k) EXPECT_EQ(F().SliderCmp[k].Value(), 1) << k;
    // The gate's bypass byte is 0xFF, but the box must show a plain 1.
    EXPECT_EQ(F().CheckNGByp.Value(), 1);
    EXPECT_EQ(F().CheckCmp.Value(), 1);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 0), 1);
    // Type 9: the last type, Notch; 65535 Hz: 20000; Q index 200: 100 (a notch's 104); gain byte
    // 200: 60, +15 dB.
    EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, 0), 5);
    EXPECT_EQ(F().LblEQType[0].Caption(), "Notch");
    EXPECT_EQ(F().TxtEqFreq[0].Text(), "20000");
    EXPECT_EQ(F().TxtEqQ[0].Text(), "104");
    EXPECT_EQ(F().TxtEqGain[0].Text(), "15");

    // Limiter, crossover slope past the list and routing of Left.
    for (size_t at = 165; at < 168; ++at) Img().Dsp[at] = 0xFF;
    // Both slopes are past the list, one by little and one by the most a byte can hold; both show
    // the last entry, 8.
    Img().Dsp[XoverOfsStd[0] + 2] = 10;
    Img().Dsp[XoverOfsStd[1] + 2] = 0xFF;
    // Routing 7 is held to the last entry, 2.
    Img().Dsp[OutBaseStd[0]] = 7;
    ShowChannel(2);
    const auto output = Img();
    ShowChannelPage(test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(Img().Dsp, output.Dsp);
    // Limiter threshold, release, attack at 150, 49, 40 (sliders 151 - b, 50 - b, 41 - b).
    EXPECT_EQ(F().SliderLim[1].Value(), 1);
    EXPECT_EQ(F().SliderLim[4].Value(), 1);
    EXPECT_EQ(F().SliderLim[5].Value(), 1);
    EXPECT_EQ(F().ComboHpLpS[0].ListIndex(), 8);
    EXPECT_EQ(F().ComboHpLpS[1].ListIndex(), 8);
    EXPECT_EQ(F().ComboRout.ListIndex(), 2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChannelPageTest, AnImageOfAllOnesRefreshesEveryPageAndSendsNothing) {
    Img().Dsp.fill(0xFF);
    for (int16_t ch = 0; ch < 5; ++ch) {
        SCOPED_TRACE(ch);
        SelectTab(ch);
        // Rows 0 to 11 belong to the inputs and 12 to 16 to the outputs.
        for (int16_t i = 0; i <= 16; ++i) {
            // The slider is 61 less the gain byte. Held to 60 the byte gives 1, while an unheld
            // 255 would give a negative value.
            EXPECT_GE(F().EqGainSliders[i].Value(), 1);
            EXPECT_GE(F().UDEqQ[i].Value(), 0);
            EXPECT_LE(F().UDEqQ[i].Value(), 100);
        }
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChannelPageTest, TabSwitchLeavesALinkedChannelWithAnotherEqBypassAlone) {
    PutWork(LinkByteStd, 1);  // InL and InR linked
    PutWork(EqBypassByteStd, 1);  // InL bypassed, InR active
    // The image's bits and the model's flags are set alike, so the two inputs differ in both
    // places before the first switch.
    KeepEqBypass(S(), kSlot, 0, true);
    KeepEqBypass(S(), kSlot, 1, false);
    // The box's click handler would send and repeat the bypass on the linked input: the page's
    // refresh must not raise it.
    int loudClicks = 0;
    // This takes the place of the editor's own handler, so a raised click is counted here.
    F().CheckEqByp.OnClick = [&] { ++loudClicks; };
    const ImageStdRec before = Img();
    // Going to InL, InR and back makes the box change both ways, from ticked to clear and to
    // ticked again, and either change could raise a click.
    SelectTab(0);
    SelectTab(1);
    SelectTab(0);
    EXPECT_EQ(loudClicks, 0);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 0), 1);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 1), 0);
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(F().CheckEqByp.Value(), 1);
    EXPECT_FALSE(F().FrameEq[0].Enabled());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(ChannelPageTest, ALostDeviceEndsTheRefresh) {
    ShowChannel(1);
    // A marker text: it survives only if the page is not filled in after the send has failed.
    F().NGText[1].SetText("untouched");
    sim_->SetFailure(devsim::Failure::DropConnection);
    EXPECT_TRUE(SendChannelPage(S(), kSlot, test::PageChannel(S(), kSlot)).Failed());
    // The first frame fails and no other is tried, although an input page has 22.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
    EXPECT_EQ(F().NGText[1].Text(), "untouched");
}

TEST_F(ChannelPageTest, An860RSlotLeavesTheStandardEditorAlone) {
    S().Slot(kSlot).DevType = 3;
    const ImageStdRec before = Img();
    // A value set by hand, which a refresh of the standard page would replace with the one from
    // the image.
    F().SliderNG[0].SetValue(3);
    ShowChannel(0);
    ShowChannelPage(test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(F().SliderNG[0].Value(), 3);
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
