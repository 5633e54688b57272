// The EQ band sender against the simulated device.
#include "editor/eq_band_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../commands/model_values.h"
#include "channel_fixture.h"
#include "edit_acts.h"
#include "commands/eq_band.h"
#include "link/commands.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Each test shows a channel, puts values into one row of band controls, sends that row and then
// compares the outgoing frame, the image bytes, the kept band values and the controls. Rows and
// bands are numbered differently: channels 0 and 1 use rows 0 to 11 for bands 0 to 11 and 12 to
// 23, while channels 2 to 4 share rows 12 to 16 for bands 24 to 28, 29 to 33 and 34 to 38.
class EqBandTest : public testing_support::ChannelFixture {
protected:
    // Puts a band's control values in place.
    void SetRow(int16_t index, const char* freq, int32_t q, int32_t slider) {
        // `index` is the row on the page, not the band number that BandBytes and KeepBand take.
        F().TxtEqFreq[index].SetText(freq);
        F().UDEqQ[index].SetValue(q);
        F().EqGainSliders[index].SetValue(slider);
    }
    // A band takes five bytes in the image: type, frequency high byte, frequency low byte, Q
    // position, gain step. `band` is the number across all channels, so row 14 of channel 2 is
    // read back as band 26.
    Bytes BandBytes(int16_t band) {
        const auto ofs = static_cast<size_t>(EqBandOfsStd[static_cast<size_t>(band)]);
        return Bytes(Img().Dsp.begin() + static_cast<long>(ofs), Img().Dsp.begin() + static_cast<long>(ofs) + 5);
    }
};

// Row 14 is the third output row (14 - 12 = 2) and channel 2 starts at band 24, which gives band
// 26.
TEST_F(EqBandTest, OutputRowFourteenOfLeftIsBandTwentySix) {
    ShowChannel(2);
    KeepBand(S(), kSlot, kBandTypeParam, 26, 0);
    SetRow(14, "1000", 16, 31);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 14).Applied());
    // After the command code 0x05 come channel 2 and band 2 within that channel, not the overall
    // number 26. Further on, 0x03 0xE8 is 1000 Hz, 0x10 is Q position 16 and 0x1E is gain step 30,
    // which is 61 minus slider 31.
    EXPECT_EQ(LastSent(), Bytes({0x8D, 0x1F, 0x00, 0x05, 0x02, 0x02, 0x00, 0x00, 0x03, 0xE8, 0x10, 0x1E, 0xF7}));
    EXPECT_EQ(BandBytes(26), Bytes({0, 3, 232, 16, 30}));
    EXPECT_EQ(DeviceWork(), ImageWork());
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, 26), 1000);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, 26), 0);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandQParam, 26), 1.0);
    EXPECT_EQ(F().LblEQType[14].Caption(), "Bell");
    EXPECT_EQ(F().TxtEqQ[14].Text(), "1");
}

// Text without a number falls back to the frequency already in the image, so each case sets those
// bytes first. The result is then held to 20..20000 and its fraction is cut off, not rounded:
// 1234.9 gives 1234, sent as 4 * 256 + 210.
TEST_F(EqBandTest, FrequencyTextIsRepairedClampedAndCut) {
    struct Case {
        const char* text;
        int32_t comma;
        uint8_t hi, lo;  // image frequency bytes before the send
        const char* shown;
        uint8_t sentHi, sentLo;
    };
    // The fallback value is clamped too: "Hz" over 0xFF 0xFF (65535) ends at 20000, and "x" over
    // zero ends at 20.
    const Case cases[] = {
        {"25000", 0, 3, 232, "20000", 0x4E, 0x20},
        {"7", 0, 3, 232, "20", 0, 20},
        {"-5", 0, 3, 232, "20", 0, 20},
        {"1234.9", 0, 3, 232, "1234", 4, 210},
        {"1234,9", 1, 3, 232, "1234", 4, 210},
        {"abc", 0, 3, 232, "1000", 3, 232},
        {"", 0, 0, 80, "80", 0, 80},
        {"Hz", 0, 0xFF, 0xFF, "20000", 0x4E, 0x20},
        {"x", 0, 0, 0, "20", 0, 20},
    };
    ShowChannel(0);
    const auto ofs = static_cast<size_t>(EqBandOfsStd[3]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        S().DecimalIsComma = c.comma;
        Img().Dsp[ofs + 1] = c.hi;
        Img().Dsp[ofs + 2] = c.lo;
        SetRow(3, c.text, 10, 31);
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 3).Applied());
        EXPECT_EQ(F().TxtEqFreq[3].Text(), c.shown);
        EXPECT_EQ(LastSent()[8], c.sentHi);
        EXPECT_EQ(LastSent()[9], c.sentLo);
        EXPECT_EQ(Img().Dsp[ofs + 1], c.sentHi);
        EXPECT_EQ(Img().Dsp[ofs + 2], c.sentLo);
    }
    EXPECT_EQ(DeviceWork(), ImageWork());
}

// The slider runs downwards: the gain byte is 61 - v and the gain in dB is half that byte less 15.
// Slider 1 gives byte 60 and 15 dB, slider 61 gives byte 0 and -15 dB, and slider 30 gives byte 31
// and 0.5 dB.
TEST_F(EqBandTest, GainSliderGivesTextByteKnobAndMarker) {
    struct Case {
        int32_t v;
        const char* text;
        uint8_t byte;
        double knob;
    };
    // The expected knob position is 700 + 20 * v, so slider 31 puts it at 1320.
    const Case cases[] = {{31, "0", 30, 1320}, {1, "15", 60, 720}, {61, "-15", 0, 1920}, {30, "0.5", 31, 1300}};
    F().Scale.MidY = 1500;
    F().Scale.DbSpan = 60;
    F().Scale.MarkerFreqScale = 4200;
    ShowChannel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        SetRow(11, "2000", 16, c.v);
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 11).Applied());
        EXPECT_EQ(F().TxtEqGain[11].Text(), c.text);
        EXPECT_EQ(LastSent()[11], c.byte);
        EXPECT_EQ(BandBytes(23)[4], c.byte);
        EXPECT_DOUBLE_EQ(F().ImgEQGain[11].Top(), c.knob);
        const double gain = (61 - c.v) / 2.0 - 15;
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, 23), gain);
        // With slider 1 the gain is 15, so the marker's top is 1500 - 60 * 15.1 + 60 = 654.
        EXPECT_DOUBLE_EQ(F().BandMarkers[11].Top(), static_cast<float>(1500 - 60 * (gain + 0.1) + 60));
        // The horizontal position follows the logarithm of the frequency over 20 Hz; 2000 Hz gives
        // log10(100) = 2, hence 2 * 4200 - 60 = 8340.
        EXPECT_DOUBLE_EQ(F().BandMarkers[11].Left(), static_cast<float>(std::log10(100.0) * 4200 - 60));
    }
}

// The same Q position means different values by type: position 100 reads 128 for Bell, 5.1 for a
// shelf and 104 for Notch. Types above 5 become 5 and negative ones become 0.
TEST_F(EqBandTest, QTextFollowsTheFilterTypeAndATypePastTheListIsTheLast) {
    struct Case {
        int16_t type;
        int32_t q;
        int32_t comma;
        const char* caption;
        const char* qText;
        double eqQ;
        uint8_t typeByte;
    };
    const Case cases[] = {
        {0, 16, 0, "Bell", "1", 1.0, 0},          {0, 100, 0, "Bell", "128", 128, 0},
        {0, 0, 1, "Bell", "0,4", 0.4, 0},         {1, 100, 0, "HiShQ", "5.1", 5.1, 1},
        {2, 100, 1, "LoShQ", "5,1", 5.1, 2},      {3, 1, 0, "HP-Q", "0.15", 0.15, 3},
        {4, 0, 0, "LP-Q", "0.1", 0.1, 4},         {5, 0, 0, "Notch", "4", 4, 5},
        {5, 100, 0, "Notch", "104", 104, 5},      {6, 16, 0, "Notch", "20", 20, 5},
        {255, 0, 0, "Notch", "4", 4, 5},       {-1, 0, 0, "Bell", "0.4", 0.4, 0},
    };
    ShowChannel(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " q " << c.q);
        S().DecimalIsComma = c.comma;
        KeepBand(S(), kSlot, kBandTypeParam, 38, c.type);
        SetRow(16, "100", c.q, 31);
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 16).Applied());
        EXPECT_EQ(F().LblEQType[16].Caption(), c.caption);
        EXPECT_EQ(F().TxtEqQ[16].Text(), c.qText);
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandQParam, 38), c.eqQ);
        // The clamped type is written back to the kept value as well as to the image, so a kept 6
        // or 255 reads 5 after the send.
        EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, 38), c.typeByte);
        EXPECT_EQ(BandBytes(38)[0], c.typeByte);
        // The image holds the raw control position, not the converted Q: 100 stays 100 where the
        // text shows 5.1.
        EXPECT_EQ(BandBytes(38)[3], c.q);
    }
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(EqBandTest, BypassedBandIsSentWithItsFlagAndGreyedOut) {
    ShowChannel(0);
    F().Scale.MidY = 1500;
    KeepBand(S(), kSlot, kBandBypassParam, 0, 1.0);
    KeepBand(S(), kSlot, kBandBypassParam, 11, 1.0);
    SetRow(0, "100", 16, 1);
    SetRow(11, "100", 16, 31);
    // Band 11 goes first so that the last frame, checked next, is band 0's.
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 11).Applied());
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 0).Applied());
    EXPECT_EQ(LastSent(), Frame(CmdSetEqBand, {0, 0, 1, 0, 0, 100, 16, 60}));
    // The channel's bypass flags are a 16-bit mask, high byte first, one bit per band: band 11 is
    // bit 3 of the first byte (8) and band 0 is bit 0 of the second (1).
    EXPECT_EQ(Img().Dsp[BandBypassOfsStd[0]], 8);
    EXPECT_EQ(Img().Dsp[BandBypassOfsStd[0] + 1], 1);
    EXPECT_EQ(DeviceWork(), ImageWork());
    // A bypassed band counts as 0 dB in the kept gain, while the text, the marker and the sent
    // byte 60 still carry the slider's 15 dB.
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, 0), 0);
    EXPECT_EQ(F().TxtEqGain[0].Text(), "15");
    EXPECT_DOUBLE_EQ(F().BandMarkers[0].Top(), static_cast<float>(1500 - 60 * 15.1 + 60));
    EXPECT_EQ(F().LblEQsByp[0].ForeColor(), kEdOn);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&F().LblEQType[0], &F().TxtEqGain[0], &F().BandMarkers[0],
                                                             &F().EqGainSliders[0], &F().ImgEQGain[0], &F().TxtEqFreq[0],
                                                             &F().TxtEqQ[0], &F().UDEqQ[0]}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }

    KeepBand(S(), kSlot, kBandBypassParam, 0, 0.0);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 0).Applied());
    EXPECT_EQ(LastSent()[6], 0);  // p3
    // Clearing band 0 must leave band 11's flag in the other byte as it was.
    EXPECT_EQ(Img().Dsp[BandBypassOfsStd[0]], 8);
    EXPECT_EQ(Img().Dsp[BandBypassOfsStd[0] + 1], 0);
    EXPECT_EQ(F().LblEQsByp[0].ForeColor(), kEdOff);
    EXPECT_TRUE(F().EqGainSliders[0].Enabled());
    EXPECT_EQ(DeviceWork(), ImageWork());

    // Mask bits count from the channel's own first band: row 16 is the fifth band of channel 4, so
    // it sets bit 4, value 16.
    ShowChannel(4);
    KeepBand(S(), kSlot, kBandBypassParam, 38, 1.0);
    SetRow(16, "100", 16, 31);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 16).Applied());
    EXPECT_EQ(Img().Dsp[BandBypassOfsStd[4]], 0);
    EXPECT_EQ(Img().Dsp[BandBypassOfsStd[4] + 1], 16);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(EqBandTest, PassesAndNotchHaveNoGainControls) {
    ShowChannel(3);
    for (int16_t type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        KeepBand(S(), kSlot, kBandTypeParam, 31, type);
        SetRow(14, "500", 20, 11);
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), 14).Applied());
        // Types 0 to 2 (Bell and the two shelves) have a gain; for 3 to 5 only the text, slider
        // and knob of the gain are disabled.
        const bool gain = type <= 2;
        EXPECT_EQ(F().TxtEqGain[14].Enabled(), gain);
        EXPECT_EQ(F().EqGainSliders[14].Enabled(), gain);
        EXPECT_EQ(F().ImgEQGain[14].Enabled(), gain);
        EXPECT_TRUE(F().TxtEqFreq[14].Enabled());
        EXPECT_TRUE(F().TxtEqQ[14].Enabled());
        EXPECT_TRUE(F().UDEqQ[14].Enabled());
        EXPECT_TRUE(F().LblEQType[14].Enabled());
        EXPECT_TRUE(F().BandMarkers[14].Enabled());
        EXPECT_EQ(LastSent()[11], 50);  // the gain byte goes out all the same
    }
}

// Without a link the clamping, the texts and the image update still happen: 25000 is stored as
// 0x4E 0x20 and slider 41 as step 20, which is -5 dB.
TEST_F(EqBandTest, InDemoModeTheBandRefreshesWithoutSending) {
    S().Session.DemoMode = true;
    ShowChannel(1);
    SetRow(5, "25000", 50, 41);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 5).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().TxtEqFreq[5].Text(), "20000");
    EXPECT_EQ(F().TxtEqGain[5].Text(), "-5");
    EXPECT_EQ(BandBytes(17), Bytes({0, 0x4E, 0x20, 50, 20}));
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, 17), 20000);
    EXPECT_TRUE(S().Session.DemoMode);
}

// A row that the shown channel doesn't have counts as applied though nothing changes, whereas
// device type 3 makes the call fail.
TEST_F(EqBandTest, IndexOffThePageOrAn860RDoesNothing) {
    const ImageStdRec before = Img();
    ShowChannel(0);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 12).Applied());
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), -1).Applied());
    ShowChannel(2);
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 11).Applied());
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 17).Applied());
    S().Slot(kSlot).DevType = 3;
    // Row 12 is valid on channel 2, which is still shown, so the failure here comes from the
    // device type alone.
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 12).Failed());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(F().LblEQType[12].Caption(), "Bell");
}

}  // namespace
}  // namespace sonvela
