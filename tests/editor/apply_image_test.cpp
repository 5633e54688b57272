// The whole-editor refresh from the image: decoding, controls, guards, no traffic, and images
// that hold anything.
#include <gtest/gtest.h>

#include <cmath>

#include "../commands/model_values.h"
#include "editor/apply_image_view.h"
#include "link/commands.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "found_editor.h"

namespace sonvela {
namespace {

class ApplyImageTest : public testing_support::SenderFixture {
protected:
    void Refresh() { ApplyImageToEditor(test::EditorFamilyOf(S(), kSlot)); }

    // Every value control of the refresh inside its range, every choice group with one choice.
    void ExpectControlsInRange() {
        StdEditorWindow& f = F();
        for (int16_t ch = 0; ch < 5; ++ch) {
            EXPECT_GE(f.GainSliders[ch].Value(), 1);
            EXPECT_LE(f.GainSliders[ch].Value(), 145);
            EXPECT_GE(f.DelayAdjUpDown[ch].Value(), 0);
            EXPECT_LE(f.DelayAdjUpDown[ch].Value(), ch < 2 ? 960 : 540);
            EXPECT_LE(f.DelayFineUpDown[ch].Value(), 48);
            EXPECT_LE(f.PolarityChecks[ch].Value(), 2);
        }
        for (int16_t o = 0; o < 3; ++o) {
            EXPECT_GE(f.ComboVoltage[o].ListIndex(), 0);
            EXPECT_LT(f.ComboVoltage[o].ListIndex(), f.ComboVoltage[o].ListCount());
        }
        EXPECT_GE(f.SliderNoiseLev.Value(), 1);
        EXPECT_LE(f.SliderNoiseLev.Value(), 41);
        auto chosen = [](ui::ControlArray<ui::OptionButton>& a, int16_t n) {
            int count = 0;
            for (int16_t i = 0; i < n; ++i) count += a[i].Value() ? 1 : 0;
            return count;
        };
        EXPECT_EQ(chosen(f.OptionMeterMode, 3), 1);
        EXPECT_EQ(chosen(f.DelayUnitOptions, 2), 1);
        EXPECT_EQ(chosen(f.OptionNoiseLev, 2), 1);
        EXPECT_EQ(chosen(f.InputSourceOptions, 3), 1);
        EXPECT_EQ(chosen(f.OptionAnalMode, 2), 1);
        EXPECT_EQ(chosen(f.OptionDigMode, 2), 1);
        for (size_t b = 0; b < 39; ++b) {
            EXPECT_LE(BandUnit(S(), kSlot, kBandTypeParam, static_cast<int16_t>(b)), 5);
            EXPECT_GE(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(b)), 20);
            EXPECT_LE(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(b)), 20000);
            EXPECT_LE(std::fabs(BandUnit(S(), kSlot, kBandGainParam, static_cast<int16_t>(b))), 15);
        }
    }
};

TEST_F(ApplyImageTest, FactoryImageSendsNothingAndKeepsTheImageAgainAndAgain) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        Open(type);
        Img().Data[18] = 1;
        Img().Data[32] = 1;
        Img().Data[33] = 20;
        const auto before = Img();
        for (const int pass : {1, 2}) {
            SCOPED_TRACE(pass);
            ClearSent();
            Refresh();
            EXPECT_TRUE(Sent().empty());
            EXPECT_EQ(Img().Dsp, before.Dsp);
            EXPECT_EQ(Img().Data, before.Data);
            ExpectControlsInRange();
        }
        for (int16_t ch = 0; ch < 5; ++ch) {
            EXPECT_EQ(F().LblNameTab[ch].Caption(), ChanNamesStd[static_cast<size_t>(ch)]);
            EXPECT_EQ(F().GainSliders[ch].Value(), 145 - before.Dsp[GainOfsStd[static_cast<size_t>(ch)]]);
        }
        EXPECT_EQ(F().FrameDly[0].Caption(), "Delay [ m ]");
        EXPECT_TRUE(F().OptionNoiseLev[1].Value());
        EXPECT_EQ(F().SliderNoiseLev.Value(), 21);
        EXPECT_EQ(F().GraphPicture[0].ForeColor(), 0x505050u);
    }
}

// Every byte at 0xFF: the refresh shows each value held to its range and keeps every byte of the
// image as it came.
TEST_F(ApplyImageTest, AllFFImageRefreshesInRangeAndKeepsEveryByte) {
    for (int type : {0, 2}) {
        SCOPED_TRACE(type);
        Open(type);
        Img().Dsp.fill(0xFF);
        Img().Data.fill(0xFF);
        const auto before = Img();
        Refresh();
        EXPECT_TRUE(Sent().empty());
        ExpectControlsInRange();
        EXPECT_EQ(Img().Dsp, before.Dsp);
        EXPECT_EQ(Img().Data, before.Data);
        EXPECT_EQ(F().GainText[0].Text(), "12");  // gain byte 144, +12 dB
        for (int16_t o = 0; o < 3; ++o) EXPECT_EQ(F().ComboVoltage[o].ListIndex(), 1) << o;
        EXPECT_TRUE(F().InputSourceOptions[2].Value());  // past the noise generator: the noise generator
        EXPECT_TRUE(F().OptionAnalMode[1].Value());
        EXPECT_TRUE(F().OptionDigMode[1].Value());
        EXPECT_TRUE(InputsLinkedOf(S(), kSlot));
        for (int16_t ch = 2; ch <= 4; ++ch) EXPECT_TRUE(ChannelLinkedOf(S(), kSlot, ch));
        EXPECT_EQ(ModelValue(S(), kSlot, kLedModeParam), 2);
        EXPECT_EQ(F().FrameDly[0].Caption(), "Delay [ m ]");
        EXPECT_EQ(F().SliderNoiseLev.Value(), 1);  // level code 40, 0 dB
        EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, 0), 5);  // type above 5: the last, Notch
        EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, 0), 20000);
        EXPECT_EQ(BandUnit(S(), kSlot, kBandQParam, 0), 104);  // a notch's Q index 100
        EXPECT_EQ(F().DelayAdjUpDown[0].Value(), type == 0 ? 960 : 80);
        EXPECT_EQ(F().DelayFineUpDown[0].Value(), 48);
    }
}

TEST_F(ApplyImageTest, DecodesBandsFlagsAndLinksAsTheImageSays) {
    Open(0);
    auto& dsp = Img().Dsp;
    const auto p = [](size_t band) { return static_cast<size_t>(EqBandOfsStd[band]); };
    // Band 0: Bell, 1000 Hz, Q byte 7, gain byte 30, bypass bit clear; band 1 the same, bypassed.
    for (size_t band : {0, 1}) {
        dsp[p(band)] = 0; dsp[p(band) + 1] = 3; dsp[p(band) + 2] = 232; dsp[p(band) + 3] = 7; dsp[p(band) + 4] = 60;
    }
    dsp[p(2)] = 5; dsp[p(2) + 3] = 0;  // Notch, Q byte 0
    dsp[p(3)] = 3; dsp[p(3) + 3] = 1;  // HP-Q, Q byte 1
    dsp[BandBypassOfsStd[0]] = 0; dsp[BandBypassOfsStd[0] + 1] = 2;
    dsp[BandBypassOfsStd[1]] = 128; dsp[BandBypassOfsStd[1] + 1] = 1;
    dsp[LinkByteStd] = 29;
    dsp[MuteByteStd] = 0b10010;
    dsp[OutBaseStd[0]] = 1;
    dsp[OutBaseStd[1]] = 3;
    F().LineRoutL[1].SetVisible(false);
    F().LineRoutR[1].SetVisible(true);
    Refresh();
    EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, 0), 1000);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandQParam, 0), QTable[7]);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandGainParam, 0), 15);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, 1), 1.0);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandGainParam, 1), 0);
    EXPECT_EQ(dsp[p(1) + 4], 60);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandQParam, 2), 4);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandQParam, 3), 0.15);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, 12), 1.0);
    for (size_t b = 13; b < 24; ++b) EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(b)), 0.0) << b;
    EXPECT_TRUE(InputsLinkedOf(S(), kSlot));
    for (int16_t ch = 2; ch <= 4; ++ch) EXPECT_TRUE(ChannelLinkedOf(S(), kSlot, ch));
    EXPECT_EQ(F().CheckLinkOut[3].Value(), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 1), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 4), 1);
    EXPECT_EQ(F().ImgMute[4].Picture(), F().ImgMuteON.Picture());
    EXPECT_FALSE(F().LineRoutL[0].Visible());
    EXPECT_TRUE(F().LineRoutR[3].Visible());
    EXPECT_TRUE(F().LineRoutL[1].Visible());  // routing byte 3 shows as the last, Input L+R
    EXPECT_TRUE(F().LineRoutR[1].Visible());
    EXPECT_EQ(dsp[OutBaseStd[1]], 3);
    dsp[LinkByteStd] = 2;
    Refresh();
    EXPECT_FALSE(InputsLinkedOf(S(), kSlot));
    EXPECT_EQ(dsp[LinkByteStd], 2);  // a bit no link has, kept as it came
}

// The small models show a long delay at their limit; the image keeps the device's bytes.
TEST_F(ApplyImageTest, SmallModelsLimitDelaysTheLargeOneKeepsThem) {
    for (int type : {0, 1}) {
        Open(type);
        auto& dsp = Img().Dsp;
        dsp[DelayOfsStd[0]] = 0; dsp[DelayOfsStd[0] + 1] = 100;
        dsp[DelayOfsStd[2]] = 0; dsp[DelayOfsStd[2] + 1] = 60;
        Refresh();
        EXPECT_EQ(F().DelayAdjUpDown[0].Value(), type == 0 ? 100 : 80);
        EXPECT_EQ(F().DelayAdjUpDown[2].Value(), type == 0 ? 60 : 50);
        EXPECT_EQ(dsp[DelayOfsStd[0] + 1], 100);
    }
}

// Each channel's strip shows its own bytes: gain slider 145 - byte, the delay's up-downs its whole
// ms and fine steps, the polarity box and mute button its bit, each drive combo its two bits.
TEST_F(ApplyImageTest, EachChannelsStripShowsItsOwnBytes) {
    Open(0);
    auto& dsp = Img().Dsp;
    const uint8_t gains[5] = {0, 30, 120, 143, 144};
    const uint8_t delays[5][3] = {{0, 0, 0}, {1, 244, 12}, {0, 7, 48}, {2, 28, 1}, {0, 99, 30}};
    for (size_t ch = 0; ch < 5; ++ch) {
        dsp[static_cast<size_t>(GainOfsStd[ch])] = gains[ch];
        for (size_t i = 0; i < 3; ++i) dsp[static_cast<size_t>(DelayOfsStd[ch]) + i] = delays[ch][i];
    }
    dsp[PolarityByteStd] = 0b01010;
    dsp[MuteByteStd] = 0b10101;
    dsp[VoltageByteStd] = 16 * 1 + 4 * 0 + 1;  // Left and Sub "4-8 Ohm - 70V", Right "16 Ohm - 100V"

    Refresh();

    for (int16_t ch = 0; ch < 5; ++ch) {
        SCOPED_TRACE(ch);
        const auto c = static_cast<size_t>(ch);
        EXPECT_EQ(F().GainSliders[ch].Value(), 145 - gains[c]);
        EXPECT_EQ(F().DelayAdjUpDown[ch].Value(), delays[c][0] * 256 + delays[c][1]);
        EXPECT_EQ(F().DelayFineUpDown[ch].Value(), delays[c][2]);
        EXPECT_EQ(F().PolarityChecks[ch].Value(), ch % 2);
        EXPECT_EQ(F().ImgMute[ch].Checked(), ch % 2 == 0);
    }
    EXPECT_EQ(F().ComboVoltage[0].ListIndex(), 1);
    EXPECT_EQ(F().ComboVoltage[1].ListIndex(), 0);
    EXPECT_EQ(F().ComboVoltage[2].ListIndex(), 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ApplyImageTest, TypeThreeTouchesNothingOfTheStandardEditor) {
    Open(0);
    S().Slot(kSlot).DevType = 3;
    Img().Dsp.fill(0xFF);
    const auto before = Img();
    F().GainText[0].SetText("x");
    Refresh();
    EXPECT_EQ(F().GainText[0].Text(), "x");
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

}  // namespace
}  // namespace sonvela
