// The 860R bodies of the command layer: image bytes, displays and exact frames against a simulated
// 860R, the guard flags, the device lock and the 860R-only display and trigger routines.
#include <gtest/gtest.h>

#include <string>

#include "../editor/fired_controls.h"
#include "../commands/model_values.h"
#include "commands/band_params.h"
#include "commands/delay.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/gain.h"
#include "commands/page_buttons.h"
#include "commands/params.h"
#include "editor/delay_view.h"
#include "editor/device_wide_view.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/output_senders_view.h"
#include "editor/page_buttons_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "../editor/edit_acts.h"
#include "sender_860r_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Column and band numbers differ throughout these tests. Input pages use EQ columns 0 to 11 and
// output pages 12 to 16, while the model numbers bands across channels: twelve for each input from
// 0, then five for each output from 48. Column 14 on channel 6 is therefore band 58 + 2 = 60.
class Senders860RTest : public testing_support::Sender860RFixture {
protected:
    // One call of every 860R body, as a user's changes would make them.
    void RunOfSends() {
        Editor860RWindow& f = F();
        Shared& s = S();
        f.GainSliders[5].SetValue(40);
        EXPECT_TRUE(SendStripParam(s, kSlot, kGainParam, Ch(5)).Applied());
        f.DelayAdjUpDown[0].SetValue(300);
        f.DelayFineUpDown[0].SetValue(7);
        EXPECT_TRUE(SendStripParam(s, kSlot, kDelayParam, Ch(0)).Applied());
        f.PolarityChecks[3].SetValue(1);
        EXPECT_TRUE(SendStripParam(s, kSlot, kPolarityParam, Ch(3)).Applied());
        EXPECT_TRUE(SendStripValue(s, kSlot, kMuteParam, Ch(5), 1).Applied());
        // The gate, compressor and band calls that follow take their channel from the page, so
        // they act on input channel 3 until the page changes again.
        ShowChannel(3);
        f.SliderNG[1].SetValue(4);
        f.CheckNGByp.SetValue(1);
        EXPECT_TRUE(SendNoiseGate(s, kSlot, 1).Applied());
        f.CheckCmp.SetValue(0);
        EXPECT_TRUE(SendCompressorOnOff(s, kSlot).Applied());
        f.SliderCmp[5].SetValue(3);
        EXPECT_TRUE(SendCompressor(s, kSlot, 5).Applied());
        f.TxtEqFreq[11].SetText("5000");
        f.UDEqQ[11].SetValue(40);
        f.EqGainSliders[11].SetValue(12);
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 11).Applied());
        f.CheckEqByp.SetValue(1);
        EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
        // The limiter and crossover belong to outputs, so the page moves to channel 5 before they
        // are sent.
        ShowChannel(5);
        f.CheckLimByp.SetValue(1);
        EXPECT_TRUE(SendLimiterBypass(s, kSlot).Applied());
        f.SliderLim[1].SetValue(20);
        EXPECT_TRUE(SendLimiter(s, kSlot).Applied());
        f.TextHpLpF[1].SetText("2500");
        f.ComboHpLpS[1].SetListIndex(3);
        EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 1).Applied());
        // Band 55 is column 14 of channel 5 (53 + 2). It is marked bypassed in the model without
        // sending, so the band frame that follows has to carry the bypass.
        KeepBand(s, kSlot, kBandBypassParam, 55, 1);
        f.TxtEqFreq[14].SetText("300");
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 14).Applied());
        f.ComboVoltage[2].SetListIndex(0);
        EXPECT_TRUE(SendStripParam(s, kSlot, kSpeakerDriveParam, Ch(4)).Applied());
        f.CheckLinkOut[4].SetValue(1);
        EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
        f.CheckLineOut.SetValue(1);
        EXPECT_TRUE(testing_support::SendDevice(F(), kStbyMirrorParam, 1).Applied());
        // Comes after the mirroring switch, so the run also shows that the two device-wide trigger
        // settings do not undo each other.
        EXPECT_TRUE(testing_support::SendInputTrigger(F(), true).Applied());
    }
};


// The gain byte is 145 - slider and the level is (byte - 120) / 2 dB. Slider 100 gives byte 45 and
// -37.5 dB. The knob moves down by 1220 / 144 for each step below slider 1, from 360 to 1580.
TEST_F(Senders860RTest, GainSliderEncodings) {
    struct Case {
        int32_t slider;
        uint8_t byte;
        const char* text;
        double knobTop;
    };
    const Case cases[] = {{1, 144, "12", 360}, {25, 120, "0", 360 + 24 * 1220.0 / 144},
                          {100, 45, "-37.5", 360 + 99 * 1220.0 / 144}, {145, 0, "-60", 1580}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ClearSent();
        F().GainSliders[4].SetValue(c.slider);
        EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(4)).Applied());
        EXPECT_EQ(Img().Dsp[GainOfs860R[4]], c.byte);
        EXPECT_EQ(F().GainText[4].Text(), c.text);
        EXPECT_DOUBLE_EQ(F().GainSl[4].Top(), c.knobTop);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], Frame(CmdSetGain, {4, 0, 0, 0, 0, 0, 0, c.byte}));
    }
    EXPECT_EQ(Sent()[0].size(), 13u);
    F().GainSliders[4].SetValue(25);
    ClearSent();
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(4)).Applied());
    // Spelled out in full to pin the framing itself: two start bytes, a zero, the command, eight
    // parameters and the end byte, 13 in all. Parameter p1 is therefore byte 4 and p8 is byte 11,
    // as other tests index them. 0x78 is 120, or 0 dB.
    EXPECT_EQ(Sent()[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x04, 0, 0, 0, 0, 0, 0, 0x78, 0xF7}));
    // The decimal sign affects the text shown, while the byte is still computed from the slider.
    S().DecimalIsComma = true;
    F().GainSliders[2].SetValue(100);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(2)).Applied());
    EXPECT_EQ(F().GainText[2].Text(), "-37,5");
}

TEST_F(Senders860RTest, DelayTextBytesAndUnit) {
    F().DelayAdjUpDown[1].SetValue(10);
    F().DelayFineUpDown[1].SetValue(24);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kDelayParam, Ch(1)).Applied());
    // The fine part counts steps of slightly less than 1/48 ms, so 24 steps show as .499 and not
    // .5, and 48 steps as .998.
    EXPECT_EQ(F().DelayTextBoxes[1].Text(), "10.499");
    EXPECT_EQ(Img().Dsp[85], 0x00);
    EXPECT_EQ(Img().Dsp[86], 0x0A);
    EXPECT_EQ(Img().Dsp[87], 0x18);
    EXPECT_EQ(Sent().back(), Frame(CmdSetDelay, {1, 0, 0, 0, 0, 0x00, 0x0A, 0x18}));

    F().DelayAdjUpDown[3].SetValue(850);
    F().DelayFineUpDown[3].SetValue(48);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kDelayParam, Ch(3)).Applied());
    EXPECT_EQ(F().DelayTextBoxes[3].Text(), "850.998");
    // Whole milliseconds travel as high and low byte, then the fine steps: 850 is 0x0352 and 48 is
    // 0x30.
    EXPECT_EQ(Sent().back(), Frame(CmdSetDelay, {3, 0, 0, 0, 0, 0x03, 0x52, 0x30}));

    ClearSent();
    // Changing the unit is a matter of display: it is kept in the image and redraws the texts, but
    // nothing goes to the device. The metres come from the shown milliseconds at 0.34 m each:
    // 10.499 * 0.34 = 3.56966.
    ShowDelayUnit(S(), kSlot, 1);
    EXPECT_EQ(Img().Data[18], 1);
    EXPECT_EQ(F().DelayTextBoxes[1].Text(), "3.56966");
    for (int16_t ch = 0; ch < 7; ++ch) EXPECT_EQ(F().FrameDly[ch].Caption(), "Delay [ m ]") << ch;
    EXPECT_EQ(F().DelayUnitOptions[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().DelayUnitOptions[0].ForeColor(), kEdOff);
    ShowDelayUnit(S(), kSlot, 0);
    EXPECT_EQ(F().DelayTextBoxes[6].Text(), "0");
    EXPECT_EQ(F().FrameDly[6].Caption(), "Delay [ ms ]");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Senders860RTest, PolarityAndMuteBitBytesFromSevenFlags) {
    for (const int16_t ch : {0, 2}) {
        testing_support::Refreshing([&] { F().PolarityChecks[ch].SetValue(1); });
        EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(ch)).Applied());
    }
    // Channel ch owns bit ch of this byte, so channels 0 and 2 give 1 + 4 = 5, and adding channel
    // 6 gives 5 + 64 = 69.
    EXPECT_EQ(Img().Dsp[PolarityByte860R], 5);
    ClearSent();
    testing_support::Refreshing([&] { F().PolarityChecks[6].SetValue(1); });
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(6)).Applied());
    EXPECT_EQ(Img().Dsp[PolarityByte860R], 69);
    EXPECT_EQ(F().PolarityChecks[6].ForeColor(), kEdOn);
    ASSERT_EQ(Sent().size(), 1u);
    // The image collects the flags of all channels in one byte, but the frame names a single
    // channel and its new state.
    EXPECT_EQ(Sent()[0], Frame(CmdSetPolarity, {6, 0, 0, 0, 0, 0, 0, 1}));

    // Puts channel 4's mute into the model without a send. Muting channel 6 must then keep it: 16
    // + 64 = 80.
    KeepValue(S(), kSlot, kMuteParam, 4, 1);
    ClearSent();
    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(6), 1).Applied());
    EXPECT_EQ(Img().Dsp[MuteByte860R], 80);
    EXPECT_EQ(F().ImgMute[6].Picture(), F().ImgMuteON.Picture());
    EXPECT_EQ(Sent().back(), Frame(CmdSetMute, {6, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(Senders860RTest, DynamicsSliderEndsAndBypassBits) {
    ShowChannel(2);
    F().SliderNG[0].SetValue(1);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());
    // The gate's threshold slider runs downwards: position 1 is -60 dB with byte 6, and position 7
    // is -90 dB.
    EXPECT_EQ(F().NGText[0].Text(), "-60");
    EXPECT_EQ(Img().Dsp[161], 6);
    F().SliderNG[0].SetValue(7);
    F().CheckNGByp.SetValue(1);
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());
    EXPECT_EQ(F().NGText[0].Text(), "-90");
    // Bypassing the gate also disables its frame of controls.
    EXPECT_FALSE(F().FrameNG.Enabled());
    EXPECT_EQ(Sent().back()[8], 1);  // p5 bypass

    F().SliderCmp[1].SetValue(31);
    EXPECT_TRUE(SendCompressor(S(), kSlot, 1).Applied());
    EXPECT_EQ(F().CmpText[1].Text(), "2:1");
    F().SliderCmp[1].SetValue(1);
    EXPECT_TRUE(SendCompressor(S(), kSlot, 1).Applied());
    EXPECT_EQ(F().CmpText[1].Text(), "32:1");
    // The ratio slider is reversed too: position 1 stores 30 and shows 32:1, while position 31
    // shows 2:1.
    EXPECT_EQ(Img().Dsp[CmpOfs860R[2] + 1], 30);
    F().SliderCmp[0].SetValue(151 - 91);
    EXPECT_TRUE(SendCompressor(S(), kSlot, 0).Applied());
    EXPECT_EQ(F().CmpText[0].Text(), "0.2");

    // Starts from a cleared byte so that the result is channel 2's bit alone, 1 << 2 = 4.
    Img().Dsp[DynBypassByte860R] = 0;
    F().CheckCmp.SetValue(1);
    ClearSent();
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Applied());
    EXPECT_EQ(Img().Dsp[DynBypassByte860R], 4);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 2), 1);
    const auto c = CmpOfs860R[2];
    // Switching the compressor sends its flag together with the six stored settings, so the slider
    // changes made above must already be in the image.
    EXPECT_EQ(Sent().back(), Frame(CmdSetDynamics, {2, 1, Img().Dsp[c], Img().Dsp[c + 1], Img().Dsp[c + 2],
                                                    Img().Dsp[c + 3], Img().Dsp[c + 4], Img().Dsp[c + 5]}));

    ShowChannel(5);
    F().SliderLim[4].SetValue(1);
    EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
    EXPECT_EQ(F().LimText[4].Text(), "5.0");
    // The slider's index is not the byte's offset: slider 4 is stored at offset 1 of the limiter
    // block, and its position 1 gives 49, shown as "5.0".
    EXPECT_EQ(Img().Dsp[LimOfs860R[5] + 1], 49);
    EXPECT_EQ(Sent().back()[4], 5);
}

TEST_F(Senders860RTest, CrossoverAndSpeakerDrive) {
    ShowChannel(4);
    F().TextHpLpF[0].SetText("1000");
    F().ComboHpLpS[0].SetListIndex(7);
    EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 0).Applied());
    // Each filter takes three bytes: frequency high, frequency low, slope. 1000 is 0x03E8,
    // followed by slope 7.
    EXPECT_EQ(Img().Dsp[331], 0x03);
    EXPECT_EQ(Img().Dsp[332], 0xE8);
    EXPECT_EQ(Img().Dsp[333], 7);
    EXPECT_EQ(Sent().back(), (Bytes{0x8D, 0x1F, 0x00, 0x04, 0x04, 0, 0, 0, 0, 0x03, 0xE8, 0x07, 0xF7}));

    ShowChannel(6);
    F().TextHpLpF[1].SetText("99.7");
    F().ComboHpLpS[1].SetListIndex(0);
    EXPECT_TRUE(testing_support::SendXoverAsShown(F(), 1).Applied());
    // A fraction is cut, not rounded, and the box is rewritten to show the value really used.
    EXPECT_EQ(F().TextHpLpF[1].Text(), "99");
    // The model holds two filters per output, so filter 1 of channel 6 is 2 * (6 - 4) + 1 = 5.
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 5), 99);
    EXPECT_EQ(Img().Dsp[431], 99);
    EXPECT_EQ(Sent().back(), Frame(CmdSetXover, {6, 1, 0, 0, 0, 0, 99, 0}));

    F().ComboVoltage[0].SetListIndex(0);
    F().ComboVoltage[1].SetListIndex(1);
    F().ComboVoltage[2].SetListIndex(1);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(4)).Applied());
    // Each output has two bits in this byte, so the choices 0, 1, 1 give 0 + 4 + 16 = 20. The call
    // names channel 4, but all three boxes are read and the frame carries the whole byte without a
    // channel.
    EXPECT_EQ(Img().Dsp[VoltageByte860R], 20);
    EXPECT_EQ(Sent().back(), Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 20}));
}

TEST_F(Senders860RTest, EqBandOnAnOutputPage) {
    ShowChannel(4);
    KeepBand(S(), kSlot, kBandTypeParam, 49, 3);
    F().TxtEqFreq[13].SetText("80");
    F().UDEqQ[13].SetValue(12);
    F().EqGainSliders[13].SetValue(31);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 13).Applied());
    // The parameters are channel, band within the channel, bypass, type, frequency high and low, Q
    // and gain. Column 13 is band 1 of its output, 80 Hz is 0x0050, and gain byte 30 stands for 0
    // dB.
    EXPECT_EQ(Sent().back(), (Bytes{0x8D, 0x1F, 0x00, 0x05, 0x04, 0x01, 0x00, 0x03, 0x00, 0x50, 0x0C, 0x1E, 0xF7}));
    EXPECT_EQ(Img().Dsp[342], 3);
    EXPECT_EQ(Img().Dsp[346], 30);
    EXPECT_EQ(F().TxtEqQ[13].Text(), "0.7");
    EXPECT_EQ(F().TxtEqGain[13].Text(), "0");
    EXPECT_EQ(F().LblEQType[13].Caption(), "HP-Q");
    // Band type 3 takes no gain, so the gain text, slider and knob are disabled while the
    // frequency stays editable.
    EXPECT_FALSE(F().TxtEqGain[13].Enabled());
    EXPECT_FALSE(F().EqGainSliders[13].Enabled());
    EXPECT_FALSE(F().ImgEQGain[13].Enabled());
    EXPECT_TRUE(F().TxtEqFreq[13].Enabled());
    EXPECT_DOUBLE_EQ(F().ImgEQGain[13].Top(), 1320);
}

TEST_F(Senders860RTest, EqFrequencyTextIsRepairedClampedAndCut) {
    ShowChannel(1);  // column 2 on In1R is band 14, bytes 104..108
    Img().Dsp[105] = 0x03;
    Img().Dsp[106] = 0xE8;
    struct Case {
        const char* typed;
        const char* shown;
        uint8_t hi, lo;
    };
    // Text that is no number, or no text, falls back to the frequency in the image. Numbers are
    // held within 20 to 20000, and a fraction is cut.
    const Case cases[] = {{"abc", "1000", 0x03, 0xE8}, {"", "1000", 0x03, 0xE8}, {"25000", "20000", 0x4E, 0x20},
                          {"10", "20", 0x00, 0x14},    {"1000.7", "1000", 0x03, 0xE8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Restored for each case because the send before it may have stored another frequency,
        // which would then become the fallback.
        Img().Dsp[105] = 0x03;
        Img().Dsp[106] = 0xE8;
        F().TxtEqFreq[2].SetText(c.typed);
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 2).Applied());
        EXPECT_EQ(F().TxtEqFreq[2].Text(), c.shown);
        EXPECT_EQ(Img().Dsp[105], c.hi);
        EXPECT_EQ(Img().Dsp[106], c.lo);
        const Bytes last = Sent().back();
        EXPECT_EQ(last[4], 1);
        EXPECT_EQ(last[5], 2);
    }
}

TEST_F(Senders860RTest, BandBypassMasksAndChannelBypass) {
    ShowChannel(2);
    // Bands 24 and 35 are the first and the twelfth of channel 2, so they set bits 0 and 11 of its
    // mask, 0x0801, stored high byte first. Sending one band rewrites the mask for the whole
    // channel.
    KeepBand(S(), kSlot, kBandBypassParam, 24, 1.0);
    KeepBand(S(), kSlot, kBandBypassParam, 35, 1.0);
    F().TxtEqFreq[0].SetText("100");
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 0).Applied());
    EXPECT_EQ(Img().Dsp[234], 0x08);
    EXPECT_EQ(Img().Dsp[235], 0x01);
    EXPECT_EQ(Sent().back()[6], 1);  // p3: this band is bypassed
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, 24), 0.0);
    EXPECT_EQ(F().LblEQsByp[0].ForeColor(), kEdOn);
    EXPECT_FALSE(F().TxtEqFreq[0].Enabled());

    ShowChannel(6);
    KeepBand(S(), kSlot, kBandBypassParam, 59, 1.0);
    KeepBand(S(), kSlot, kBandBypassParam, 62, 1.0);
    F().TxtEqFreq[12].SetText("100");
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 12).Applied());
    EXPECT_EQ(Img().Dsp[458], 0x00);
    // Bands 59 and 62 are numbers 1 and 4 within the channel: 2 + 16 = 0x12.
    EXPECT_EQ(Img().Dsp[459], 0x12);

    ShowChannel(1);
    // Bits 0 and 6 belong to other channels. Setting and clearing channel 1's bit 1 goes 0x41,
    // 0x43, 0x41 and must leave them alone.
    Img().Dsp[EqBypassByte860R] = 0x41;
    F().CheckEqByp.SetValue(1);
    ClearSent();
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_EQ(Img().Dsp[EqBypassByte860R], 0x43);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 1), 1);
    EXPECT_FALSE(F().FrameEq[0].Enabled());
    EXPECT_EQ(Sent().back(), (Bytes{0x8D, 0x1F, 0x00, 0x06, 0x01, 0, 0, 0, 0, 0, 0, 0x01, 0xF7}));
    F().CheckEqByp.SetValue(0);
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_EQ(Img().Dsp[EqBypassByte860R], 0x41);
    EXPECT_EQ(Sent().back()[11], 0);
}

TEST_F(Senders860RTest, EqPageRoutines) {
    ShowChannel(0);
    KeepEqBypass(S(), kSlot, 0, false);  // markers show only on a channel whose EQ is not bypassed
    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));
    EXPECT_EQ(Dev().EqCursor[0], 1);
    EXPECT_EQ(F().LblShowCursor.ForeColor(), kEdOn);
    // An input page has twelve bands, so the five output markers stay hidden. Lower bands lie on
    // top, as the ranks below show.
    for (int16_t k = 0; k <= 11; ++k) EXPECT_TRUE(F().BandMarkers[k].Visible()) << k;
    for (int16_t k = 12; k <= 16; ++k) EXPECT_FALSE(F().BandMarkers[k].Visible()) << k;
    EXPECT_GT(F().BandMarkers[0].ZRank(), F().BandMarkers[1].ZRank());
    EXPECT_EQ(Img().UiState[30], 1);
    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));
    EXPECT_FALSE(F().BandMarkers[0].Visible());
    EXPECT_EQ(Img().UiState[30], 0);

    // A band switched off goes out with its on/off byte (p3) set, and is kept and shown once taken.
    const BandEdit off[] = {{&kBandBypassParam, 1}};
    ShowChannel(6);
    ClearSent();
    EXPECT_TRUE(testing_support::SendBand(F(), 14, off).Applied());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0][4], 6);
    // The frame numbers the band within its channel: column 14 less the 12 input columns is 2. On
    // an input page the column is already that number, as the 3 for channel 3 shows.
    EXPECT_EQ(Sent()[0][5], 2);
    EXPECT_EQ(Sent()[0][6], 1);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, 60), 1.0);
    EXPECT_EQ(F().LblEQsByp[14].BackColor(), 0xFFu);
    ShowChannel(3);
    EXPECT_TRUE(testing_support::SendBand(F(), 3, off).Applied());
    EXPECT_EQ(Sent().back()[4], 3);
    EXPECT_EQ(Sent().back()[5], 3);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, 39), 1.0);

    ShowChannel(6);
    for (int16_t c = 12; c <= 16; ++c) F().TxtEqFreq[c].SetText("1000");
    ClearSent();
    // Flattening sends one frame for each of the output's five bands with gain byte 30, which is 0
    // dB. It resets gains, not bypass switches.
    EXPECT_TRUE(testing_support::Flatten(F()).Applied());
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    for (uint8_t k = 0; k < 5; ++k) {
        EXPECT_EQ(sent[k][4], 6);
        EXPECT_EQ(sent[k][5], k);
        EXPECT_EQ(sent[k][11], 30);
    }
    EXPECT_EQ(sent[2][6], 1);  // band 60 stays bypassed
}

TEST_F(Senders860RTest, BandCurvesAndMarkersUseThe860RGraph) {
    ShowChannel(4);
    // Zeroed so that the check below shows the recalculation itself setting the middle line from
    // the picture's height.
    F().Scale.MidY = 0;
    RecalcEqCurves(S(), kSlot, test::PageChannel(S(), kSlot));
    EXPECT_FALSE(F().GraphPicture[0].DrawnItems().empty());
    EXPECT_DOUBLE_EQ(F().Scale.MidY, F().GraphPicture[0].ScaleHeight() / 2);
    F().TxtEqFreq[12].SetText("20");
    F().EqGainSliders[12].SetValue(31);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 12).Applied());
    // 20 Hz is the graph's left edge and slider 31 is 0 dB, so both offsets are those of the
    // marker itself: it stands 60 units left of zero.
    EXPECT_FLOAT_EQ(static_cast<float>(F().BandMarkers[12].Top()), static_cast<float>(F().Scale.MidY - 6 + 60));
    EXPECT_FLOAT_EQ(static_cast<float>(F().BandMarkers[12].Left()), -60.0f);
}

TEST_F(Senders860RTest, DeviceWideSwitches) {
    F().CheckLinkOut[0].SetValue(1);
    F().CheckLinkOut[3].SetValue(1);
    F().CheckLinkOut[6].SetValue(1);
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
    // One bit per channel: boxes 0, 3 and 6 give 1 + 8 + 64 = 73. The frame always carries the
    // complete byte, so unticked channels are unlinked by it.
    EXPECT_EQ(Img().Dsp[LinkByte860R], 73);
    EXPECT_TRUE(ChannelLinkedOf(S(), kSlot, 3));
    EXPECT_EQ(F().LblLinkOut[6].ForeColor(), kEdOn);
    EXPECT_EQ(F().LblLinkOut[1].ForeColor(), kEdOff);
    EXPECT_EQ(Sent().back(), Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 73}));

    ClearSent();
    EXPECT_TRUE(testing_support::SendDevice(F(), kLedModeParam, 2).Applied());
    EXPECT_EQ(F().OptionMeterMode[2].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionMeterMode[0].ForeColor(), kEdOff);
    EXPECT_EQ(ModelValue(S(), kSlot, kLedModeParam), 2);
    F().CheckSleepMode.SetValue(1);  // set as a refresh sets it: the box's own click handler does not run
    EXPECT_TRUE(testing_support::SendFromControl(F(), kSleepModeParam, F().CheckSleepMode).Applied());
    EXPECT_EQ(ModelValue(S(), kSlot, kSleepModeParam), 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(sent[1], Frame(CmdSetSleepMode, {0, 0, 0, 0, 0, 0, 0, 1}));

    EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 1).Applied());
    // Standby swaps the working frames for the standby panel, and leaving it must bring them back.
    for (const char* name : {"FrameBtnPage", "FrameInLink", "FrameOutLink", "FrameBtnIcon"}) {
        EXPECT_FALSE(F().Get<ui::Frame>(name).Visible()) << name;
    }
    EXPECT_TRUE(F().FrameStandByON.Visible());
    EXPECT_EQ(F().ImageStandBy.Picture(), F().ImgStandbyOn.Picture());
    EXPECT_EQ(Sent().back(), Frame(CmdSetStandby, {1}));
    EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 0).Applied());
    EXPECT_TRUE(F().FrameOutLink.Visible());
    EXPECT_FALSE(F().FrameStandByON.Visible());
}

TEST_F(Senders860RTest, InputTriggerKeepsThePolarityBits) {
    // The two low bits are already set and the trigger switch is bit 2. On gives 3 + 4 = 7 and off
    // gives 3 again, so the low bits must come through both changes.
    Img().Data[21] = 3;
    EXPECT_TRUE(testing_support::SendInputTrigger(F(), true).Applied());
    const uint8_t lineOut = Img().Dsp[TriggerByte860R];
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 0, lineOut, 7}));
    // The trigger command is followed by a write of the byte at address 21, so the device's memory
    // agrees with the image.
    EXPECT_EQ(sent[1], Frame(CmdWriteMemByte, {0, 21, 0, 0, 7}));
    EXPECT_EQ(F().CoverInputTriggerCheck.ForeColor(), kEdOn);
    EXPECT_EQ(F().InputTriggerCheck.ForeColor(), kEdOn);
    ClearSent();
    EXPECT_TRUE(testing_support::SendInputTrigger(F(), false).Applied());
    EXPECT_EQ(Img().Data[21], 3);
    EXPECT_EQ(Sent().back(), Frame(CmdWriteMemByte, {0, 21, 0, 0, 3}));
    EXPECT_EQ(F().InputTriggerCheck.ForeColor(), kEdOff);

    // The editor stays open while its slot changes type, so the refusal has to come from the
    // slot's type and not from a missing window.
    S().Slot(kSlot).DevType = 0;  // another family: refused, nothing sent
    ClearSent();
    EXPECT_EQ(testing_support::SendInputTrigger(F(), true).Outcome, ExchangeOutcome::Refused);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Data[21], 3);
}

TEST_F(Senders860RTest, TriggerSettingsMirrorStandby) {
    ClearSent();
    Img().Dsp[TriggerByte860R] = 1;  // the line output on, as the model holds it
    EXPECT_TRUE(testing_support::SendDevice(F(), kStbyMirrorParam, 1).Applied());
    EXPECT_EQ(Img().Data[47], 1);
    EXPECT_EQ(Img().Dsp[TriggerByte860R], 1);
    EXPECT_EQ(F().StandbyMirrorChecks[0].Value(), 1);
    EXPECT_EQ(F().StandbyMirrorChecks[1].Value(), 1);
    EXPECT_EQ(F().StandbyMirrorChecks[1].ForeColor(), kEdOn);
    // While the line output mirrors standby its own box is locked. The stored line output setting
    // is kept, and the box is freed when mirroring ends.
    EXPECT_FALSE(F().CheckLineOut.Enabled());
    ASSERT_EQ(Sent().size(), 2u);
    // The last three bytes are the mirroring switch, the line output and the input trigger byte.
    // One command carries them together, so a change to one must resend the others.
    EXPECT_EQ(Sent()[0], Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 1, 1, Img().Data[21]}));
    EXPECT_TRUE(testing_support::SendDevice(F(), kStbyMirrorParam, 0).Applied());
    EXPECT_TRUE(F().CheckLineOut.Enabled());
    EXPECT_EQ(F().StandbyMirrorChecks[0].ForeColor(), kEdOff);
}

TEST_F(Senders860RTest, DeviceLockMatrix) {
    struct Case {
        bool password, locked;
        bool lockButton, passwordButton;  // enabled afterwards
    };
    // The lock button is usable when no password is set. The password button is usable when a
    // password is set or the device is not locked, so it is off for a device that is locked
    // without one.
    const Case cases[] = {
        {true, false, false, true}, {false, true, true, false}, {true, true, false, true}, {false, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.password) + " " + std::to_string(c.locked));
        // Every button starts enabled except 12, so the routine has to disable the others itself,
        // and button 12 shows that it leaves that one alone.
        for (int16_t i = 0; i <= 13; ++i) F().ImageBtn[i].SetEnabled(true);
        F().ImageBtn[12].SetEnabled(false);
        Dev().PasswordSet = c.password;
        Dev().Locked = c.locked;
        ShowPageButtons(test::EditorFamilyOf(S(), kSlot));
        const bool on = !c.password && !c.locked;
        for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(F().FramePage[p].Enabled(), on);
        for (int16_t k = 0; k <= 6; ++k) {
            EXPECT_EQ(F().CheckLinkOut[k].Enabled(), on);
            EXPECT_EQ(F().LblLinkOut[k].Enabled(), on);
        }
        for (int16_t i : {0, 1, 2, 3, 6, 7, 8, 9, 10}) EXPECT_EQ(F().ImageBtn[i].Enabled(), on) << i;
        EXPECT_EQ(F().ImageBtn[4].Enabled(), c.lockButton);
        EXPECT_EQ(F().ImageBtn[5].Enabled(), c.passwordButton);
        EXPECT_EQ(F().ImageBtn[11].Enabled(), on);
        EXPECT_EQ(F().ImageBtn[13].Enabled(), on);
        EXPECT_FALSE(F().ImageBtn[12].Enabled());
        if (!on) {
            EXPECT_FALSE(F().ImageStandBy.Enabled());
        }
        // Undoes the disabling so that the next case does not pass on the result of this one.
        F().ImageStandBy.SetEnabled(true);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Senders860RTest, NameTabsAndMeterPoints) {
    auto& names = S().Slot(kSlot).ChannelName;
    for (size_t ch = 0; ch < 7; ++ch) names[ch] = std::string(ChanNames860R[ch]);
    names[2] = "";
    names[3] = "Seven77";
    ShowNameTabs(test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(names[0], " In1L ");
    EXPECT_EQ(S().Slot(kSlot).TabName[6], "  Sub ");
    EXPECT_EQ(F().LblNameTab[6].Caption(), "Sub");
    EXPECT_EQ(F().FrameGain[0].Caption(), "In1L");
    EXPECT_EQ(F().StripNames[4].Caption(), "Left");
    EXPECT_EQ(F().LblWinDly[2].Caption(), "");
    // Stored names are padded with spaces to six characters and captions are trimmed. An empty
    // name thus becomes six spaces with an empty caption, and a name of seven characters is not
    // cut.
    EXPECT_EQ(names[2], "      ");
    EXPECT_EQ(F().LblNameTab[3].Caption(), "Seven77");

    Dev().MeterPoint[2] = 2;
    ShowMeterPoint(test::EditorFamilyOf(S(), kSlot), 2);
    EXPECT_EQ(F().LabelMeterSel[2].Caption(), "AC");
    Dev().MeterPoint[5] = 0;
    ShowMeterPoint(test::EditorFamilyOf(S(), kSlot), 5);
    EXPECT_EQ(F().LabelMeterSel[5].Caption(), "AM");
    ShowChannel(6);
    Dev().MeterPoint[6] = 1;
    // Label 7 belongs to no fixed channel: it shows the meter point of the channel on the page,
    // here channel 6.
    ShowMeterPoint(test::EditorFamilyOf(S(), kSlot), 7);
    EXPECT_EQ(F().LabelMeterSel[7].Caption(), "BL");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Senders860RTest, AfterARunOfSendsTheDeviceHoldsTheImage) {
    RunOfSends();
    const Bytes work = DeviceWork();
    ASSERT_EQ(work.size(), 512u);
    // The whole 512-byte block is compared, so a byte changed in the image but not sent, or sent
    // wrongly, fails here.
    EXPECT_TRUE(std::equal(work.begin(), work.end(), Img().Dsp.begin()));
    const Bytes mem = DeviceMem();
    // Just these addresses are compared because the image's device data also holds values that are
    // not sent, such as the delay unit at 18.
    for (size_t a : {21, 32, 33, 34, 38, 47}) EXPECT_EQ(mem[a], Img().Data[a]) << a;
    for (size_t a = 608; a <= 623; ++a) EXPECT_EQ(mem[a], Img().Data[a]) << a;
    EXPECT_EQ(mem[21], 4);
    EXPECT_EQ(mem[47], 1);
}

TEST_F(Senders860RTest, InDemoModeEveryBodyOnlyRefreshes) {
    S().Session.DemoMode = true;
    const Image860RRec before = Img();
    RunOfSends();
    ShowDelayUnit(S(), kSlot, 1);
    EXPECT_TRUE(testing_support::SendDevice(F(), kLedModeParam, 1).Applied());
    EXPECT_TRUE(testing_support::SendFromControl(F(), kSleepModeParam, F().CheckSleepMode).Applied());
    EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 1).Applied());
    ShowChannel(6);
    EXPECT_TRUE(testing_support::Flatten(F()).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(Img().Dsp, before.Dsp);
    // Slider 40 from the run gives 145 - 40 = 105, and (105 - 120) / 2 is -7.5 dB, the same result
    // as with a device.
    EXPECT_EQ(Img().Dsp[GainOfs860R[5]], 105);
    EXPECT_EQ(F().GainText[5].Text(), "-7.5");
    EXPECT_EQ(Img().Data[21], 4);
    EXPECT_TRUE(F().FrameStandByON.Visible());
    EXPECT_EQ(F().TxtEqGain[16].Text(), "0");
}

TEST_F(Senders860RTest, AStandardSlotNeverTouchesThe860RWindow) {
    // The slot changes type while its 860R window is still open, so a sender that looked at the
    // window and not at the type would change it.
    S().Slot(kSlot).DevType = 0;
    const std::string gainText = F().GainText[0].Text();
    const std::string tab = F().LblNameTab[0].Caption();
    const std::string meter = F().LabelMeterSel[0].Caption();
    const Image860RRec before = Img();
    // In demo mode a send needs no device to succeed. The failures below therefore come from the
    // slot's type and not from the link.
    S().Session.DemoMode = true;
    F().GainSliders[0].SetValue(1);
    EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(0)).Failed());
    EXPECT_TRUE(SendStripParam(S(), kSlot, kDelayParam, Ch(0)).Failed());
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(0)).Failed());
    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(0), 1).Failed());
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Failed());
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 0).Failed());
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Failed());
    EXPECT_TRUE(testing_support::SendDevice(F(), kStandbyParam, 1).Failed());
    ShowNameTabs(test::EditorFamilyOf(S(), kSlot));
    ShowMeterPoint(test::EditorFamilyOf(S(), kSlot), 0);
    EXPECT_EQ(F().GainText[0].Text(), gainText);
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(F().LblNameTab[0].Caption(), tab);
    EXPECT_EQ(F().LabelMeterSel[0].Caption(), meter);
}

}  // namespace
}  // namespace sonvela
