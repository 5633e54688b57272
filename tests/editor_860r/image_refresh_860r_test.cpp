// The 860R whole-editor refresh and channel page: every control and DevData value from the image,
// clamped bytes, the guards, and nothing sent while the editor is busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../commands/model_values.h"
#include "editor/apply_image_view.h"
#include "editor/channel_page_view.h"
#include "sender_860r_fixture.h"
#include "shell/tables.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

// Puts chosen bytes into the program's image of the device, runs the whole-editor refresh or a
// channel page, and compares the controls and kept values with what those bytes mean. SetUp starts
// from the simulated device's own data, and Refresh and Page both check that filling the controls
// sent nothing. The table tests put the original image back before each case, so cases do not
// build on one another. Values out of range must show as the nearest legal one while the image
// keeps the byte as it was.
class ImageRefresh860RTest : public testing_support::Sender860RFixture {
public:
    // The case tables reach the image, the window and the slot state.
    using Sender860RFixture::Dev;
    using Sender860RFixture::F;
    using Sender860RFixture::Img;
    using Sender860RFixture::S;

protected:
    void SetUp() override {
        // The base has to run first, since it provides the device and the image used below.
        Sender860RFixture::SetUp();
        // The editor shows what the device holds.
        const auto work = DeviceWork();
        // Guards the copy: a longer block from the device would be written past the end of Dsp. A
        // shorter one leaves the rest of Dsp as the base set it up.
        ASSERT_LE(work.size(), Img().Dsp.size());
        std::copy(work.begin(), work.end(), Img().Dsp.begin());
    }

    void Refresh() {
        // Runs the refresh directly, without a click or a reply from the device, so a frame in
        // Sent() would come from a control's change being taken for user input.
        ApplyImageToEditor(test::EditorFamilyOf(S(), kSlot));
        EXPECT_TRUE(Sent().empty());
    }

    void Page(int16_t ch) {
        // The channel has to be selected first, because the page is filled for the channel on
        // view.
        ShowChannel(ch);
        ShowChannelPage(test::EditorFamilyOf(S(), kSlot));
        EXPECT_TRUE(Sent().empty());
    }

public:
    // A reference to one byte of a band, for reading and writing. `band` runs over all channels
    // from 0 to 62, and `plus` picks the type (0), the frequency high and low byte (1, 2), the Q
    // index (3) or the gain (4).
    uint8_t& Band(int band, int plus) { return Img().Dsp[static_cast<size_t>(EqBandOfs860R[static_cast<size_t>(band)] + plus)]; }
    // One byte per mixer cell: bit 7 is the on switch and the low seven bits are the level code.
    // The cells lie in Data, while the bands lie in Dsp.
    uint8_t& Mixer(size_t cell) { return Img().Data[kMixerAddr + cell]; }
    SlotId Slot() const { return kSlot; }
};

TEST_F(ImageRefresh860RTest, TheDevicesImageFillsEveryControlAndSendsNothing) {
    Refresh();
    const Editor860RWindow& f = F();
    for (int16_t ch = 0; ch < 7; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(f.GainText[ch].Text(), "0");
        // The slider runs against the byte: a higher gain byte gives a lower slider value, counted
        // down from 145.
        EXPECT_EQ(f.GainSliders[ch].Value(), 145 - Img().Dsp[static_cast<size_t>(GainOfs860R[static_cast<size_t>(ch)])]);
        EXPECT_EQ(S().Slots[Slot().Index()].ChannelName[static_cast<size_t>(ch)].empty(), false);
    }
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Cells 0, 5, 10 and 15 are on, the diagonal of a four by four grid.
        const bool on = i % 5 == 0;
        EXPECT_EQ((Mixer(i) & 128) != 0, on);
        // The switch bit is masked off first, so the slider follows the level alone: code 0 puts
        // it at 30 and code 30 at 0.
        EXPECT_EQ(f.SliderRoutIn[static_cast<int16_t>(i)].Value(), 30 - (Mixer(i) & 127));
    }
    // 63 bands are twelve for each of the four inputs and five for each of the three outputs.
    for (int band = 0; band < 63; ++band) {
        EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(band)), Band(band, 1) * 256 + Band(band, 2));
        EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, static_cast<int16_t>(band)), Band(band, 0));
    }
    // The device and the program hold the same bytes afterwards: the refresh changed nothing.
    const auto work = DeviceWork();
    // Fetched again from the device after the refresh and compared over the length of the device's
    // block.
    EXPECT_TRUE(std::equal(work.begin(), work.end(), Img().Dsp.begin()));
}

// `set` changes bytes before the refresh and `check` looks at the result. These are std::function
// and not plain pointers because some of the lambdas capture the local helper `dsp`.
struct DecodeCase {
    const char* name;
    std::function<void(ImageRefresh860RTest&)> set;
    std::function<void(ImageRefresh860RTest&)> check;
};

TEST_F(ImageRefresh860RTest, DecodeTable) {
    using T = ImageRefresh860RTest;
    const auto dsp = [](T& t, int16_t pos) -> uint8_t& { return t.Img().Dsp[static_cast<size_t>(pos)]; };
    const DecodeCase cases[] = {
        {"bypassed band gets 0 dB",
         [&](T& t) {
             // Bit 3 of the second bypass byte is band 3 of the first input. Gain byte 50 would be
             // +10 dB, but a bypassed band has to read as 0 dB.
             dsp(t, BandBypassOfs860R[0] + 1) |= 8;
             t.Band(3, 4) = 50;
         },
         [](T& t) {
             EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandBypassParam, 3), 1.0);
             EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandGainParam, 3), 0.0);
         }},
        {"HiShQ Q bytes 1 and 38",
         [](T& t) {
             // Type 1 reads its Q byte in steps of 0.05 from 0.1: byte 1 gives 0.15 and byte 38
             // gives 2.0.
             t.Band(0, 0) = 1;
             t.Band(0, 3) = 1;
             t.Band(1, 0) = 1;
             t.Band(1, 3) = 38;
         },
         [](T& t) {
             EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandQParam, 0), 0.15);
             EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandQParam, 1), 2.0);
         }},
        {"Notch Q byte 10", [](T& t) { t.Band(50, 0) = 5, t.Band(50, 3) = 10; },
         [](T& t) { EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandQParam, 50), 14.0); }},
        {"speaker drive 21", [&](T& t) { dsp(t, VoltageByte860R) = 21; },
         [](T& t) {
             // The byte holds one two-bit field per output. 21 is 01 01 01 in binary, so all three
             // boxes stand at 1.
             for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(t.F().ComboVoltage[i].ListIndex(), 1);
         }},
        {"speaker drive 17", [&](T& t) { dsp(t, VoltageByte860R) = 17; },
         [](T& t) {
             // 17 is 01 00 01 in binary, so only the middle output stands at 0.
             EXPECT_EQ(t.F().ComboVoltage[0].ListIndex(), 1);
             EXPECT_EQ(t.F().ComboVoltage[1].ListIndex(), 0);
             EXPECT_EQ(t.F().ComboVoltage[2].ListIndex(), 1);
         }},
        {"digital input 7 is the last, optical", [](T& t) { t.Img().Data[38] = 7; },
         [](T& t) {
             // Values past the end of the list select the last option, while the byte itself is
             // left alone.
             EXPECT_TRUE(t.F().OptionDigMode[1].Value());
             EXPECT_EQ(t.F().OptionDigMode[1].Caption(), "Optical");
             EXPECT_EQ(t.Img().Data[38], 7);
         }},
        {"delay unit 5 is metres", [](T& t) { t.Img().Data[18] = 5; },
         [](T& t) {
             EXPECT_EQ(t.Img().Data[18], 5);
             EXPECT_TRUE(t.F().DelayUnitOptions[1].Value());
         }},
        {"mixer cells 158, 30, 128",
         [](T& t) {
             // 158 is 128 + 30 (on, level 30), 30 is the same level switched off, and 128 is on at
             // level 0. The first two must give the same slider value although one cell is off.
             t.Mixer(1) = 158;
             t.Mixer(2) = 30;
             t.Mixer(3) = 128;
         },
         [](T& t) {
             EXPECT_EQ(t.F().SliderRoutIn[1].Value(), 0);
             EXPECT_EQ(t.F().SliderRoutIn[2].Value(), 0);
             EXPECT_EQ(t.F().SliderRoutIn[3].Value(), 30);
         }},
        {"link byte 0x70 links the outputs only", [&](T& t) { dsp(t, LinkByte860R) = 0x70; },
         [](T& t) {
             for (int16_t ch = 0; ch < 7; ++ch) {
                 // 0x70 has bits 4, 5 and 6 set, one for each output; bit n stands for channel n.
                 const int16_t linked = ch >= 4 ? 1 : 0;
                 EXPECT_EQ(ChannelLinkedOf(t.S(), t.Slot(), ch), linked) << ch;
                 EXPECT_EQ(t.F().CheckLinkOut[ch].Value(), linked) << ch;
             }
             EXPECT_FALSE(InputsLinkedOf(t.S(), t.Slot()));
         }},
        {"delay bytes 1, 244, 12",
         [&](T& t) {
             // The coarse delay is a two-byte number, high byte first: 1 x 256 + 244 = 500. The
             // third byte is the fine part and goes to its own control.
             dsp(t, DelayOfs860R[2]) = 1;
             dsp(t, DelayOfs860R[2] + 1) = 244;
             dsp(t, DelayOfs860R[2] + 2) = 12;
         },
         [](T& t) {
             EXPECT_EQ(t.F().DelayAdjUpDown[2].Value(), 500);
             EXPECT_EQ(t.F().DelayFineUpDown[2].Value(), 12);
         }},
        {"routing cell off hides its lines", [&](T& t) { dsp(t, OutBase860R[1] + 2) = 30; },
         [](T& t) {
             EXPECT_FALSE(t.F().LineRoutDly[6].Visible());
             EXPECT_FALSE(t.F().LineRoutRout[6].Visible());
         }},
        // Outputs other than the page's: the refresh draws every output's lines, not only the page's.
        {"routing cells 138 and 128 show their lines",
         [&](T& t) {
             dsp(t, OutBase860R[0] + 3) = 138;
             dsp(t, OutBase860R[2] + 1) = 128;
         },
         [](T& t) {
             for (const int16_t line : {3, 9}) {
                 EXPECT_TRUE(t.F().LineRoutDly[line].Visible()) << line;
                 EXPECT_TRUE(t.F().LineRoutRout[line].Visible()) << line;
             }
         }},
    };
    const Image860RRec original = Img();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the device's image, so the bytes changed by the case before
        // do not reach this one.
        Img() = original;
        c.set(*this);
        Refresh();
        c.check(*this);
    }
}

// Each byte one past its range shows as the nearest legal value, and the image keeps the byte.
TEST_F(ImageRefresh860RTest, BytesOnePastTheirRangeShowHeldAndStay) {
    using T = ImageRefresh860RTest;
    const auto dsp = [](T& t, int32_t pos) -> uint8_t& { return t.Img().Dsp[static_cast<size_t>(pos)]; };
    const DecodeCase cases[] = {
        {"filter type 6", [](T& t) { t.Band(2, 0) = 6; },
         [](T& t) {
             EXPECT_EQ(t.Band(2, 0), 6);
             EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandTypeParam, 2), 5);  // Notch
         }},
        {"Q byte 101 of a bell", [](T& t) { t.Band(2, 0) = 0, t.Band(2, 3) = 101; },
         [](T& t) {
             EXPECT_EQ(t.Band(2, 3), 101);
             // A bell's Q table ends at index 100, so 101 takes the last entry.
             EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandQParam, 2), QTable[100]);
         }},
        {"EQ gain byte 61", [](T& t) { t.Band(2, 4) = 61; }, [](T& t) { EXPECT_EQ(t.Band(2, 4), 61); }},
        {"frequency 20001", [](T& t) { t.Band(2, 1) = 0x4E, t.Band(2, 2) = 0x21; },
         [](T& t) { EXPECT_EQ(BandUnit(t.S(), t.kSlot, kBandFreqParam, 2), 20000); }},
        {"slope code 13", [&](T& t) { dsp(t, XoverOfs860R[1] + 2) = 13; },
         [&](T& t) { EXPECT_EQ(dsp(t, XoverOfs860R[1] + 2), 13); }},
        {"mixer level code 31", [](T& t) { t.Mixer(4) = 128 + 31; },
         [](T& t) {
             // The cell keeps 159 while the slider shows level 30, its lowest position, and not 30
             // - 31 = -1.
             EXPECT_EQ(t.Mixer(4), 128 + 31);
             EXPECT_EQ(t.F().SliderRoutIn[4].Value(), 0);
         }},
        {"noise generator on 2", [](T& t) { t.Img().Data[34] = 2; },
         [](T& t) {
             EXPECT_EQ(t.Img().Data[34], 2);
             EXPECT_EQ(t.F().CheckNoiseGenEn.Value(), 1);
         }},
        {"noise type 2 and level 41", [](T& t) { t.Img().Data[32] = 2, t.Img().Data[33] = 41; },
         [](T& t) {
             EXPECT_EQ(t.Img().Data[32], 2);
             EXPECT_EQ(t.Img().Data[33], 41);
             EXPECT_TRUE(t.F().OptionNoiseLev[1].Value());  // the last type, pink noise
             EXPECT_EQ(t.F().SliderNoiseLev.Value(), 1);    // level code 40, 0 dB
         }},
        {"standby mirroring 2", [](T& t) { t.Img().Data[47] = 2; },
         [](T& t) {
             EXPECT_EQ(t.Img().Data[47], 2);
             // Any value other than 0 counts as on here, and both check boxes have to agree.
             EXPECT_TRUE(StbyMirroringOf(t.S(), t.Slot()));
             EXPECT_EQ(t.F().StandbyMirrorChecks[0].Value(), 1);
             EXPECT_EQ(t.F().StandbyMirrorChecks[1].Value(), 1);
         }},
        {"trigger 2", [&](T& t) { dsp(t, TriggerByte860R) = 2; },
         [&](T& t) {
             EXPECT_EQ(t.F().CheckLineOut.Value(), 1);
             EXPECT_EQ(dsp(t, TriggerByte860R), 2);
         }},
        {"digital input 2", [](T& t) { t.Img().Data[38] = 2; }, [](T& t) { EXPECT_TRUE(t.F().OptionDigMode[1].Value()); }},
        {"speaker drive field 2", [&](T& t) { dsp(t, VoltageByte860R) = 2; },
         [](T& t) { EXPECT_EQ(t.F().ComboVoltage[0].ListIndex(), 1); }},
        {"LED mode 3", [](T& t) { t.Img().Data[45] = 3; }, [](T& t) { EXPECT_TRUE(t.F().OptionMeterMode[2].Value()); }},
    };
    const Image860RRec original = Img();
    const DevRec dev = Dev();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Img() = original;
        // The kept values are put back as well as the image, so a limited value from one case
        // cannot pass for the result of the next.
        Dev() = dev;
        c.set(*this);
        Refresh();
        c.check(*this);
    }
}

// Every channel linked before the refresh, and the image's link byte none or all of them.
TEST_F(ImageRefresh860RTest, LinkedInputsDoNotSpreadTheirGainsDuringARefresh) {
    for (const uint8_t links : {0x00, 0x7F}) {
        SCOPED_TRACE(static_cast<int>(links));
        // Marks all channels linked before the refresh, so the links are in force while the gain
        // sliders are being written.
        for (int16_t ch = 0; ch < 7; ++ch) KeepChannelLinked(S(), Slot(), ch, true);
        Img().Dsp[510] = links;
        // All seven gains differ, so a gain copied from one linked channel to another would show
        // in the image.
        const uint8_t gains[] = {100, 110, 120, 130, 90, 95, 125};
        for (size_t ch = 0; ch < 7; ++ch) Img().Dsp[static_cast<size_t>(GainOfs860R[ch])] = gains[ch];
        Refresh();
        for (int16_t ch = 0; ch < 7; ++ch) {
            EXPECT_EQ(Img().Dsp[static_cast<size_t>(GainOfs860R[static_cast<size_t>(ch)])], gains[ch]) << ch;
            // The links kept before the refresh give way to the image's byte: 0x00 unlinks all
            // seven channels and 0x7F, seven set bits, links them all.
            EXPECT_EQ(ChannelLinkedOf(S(), Slot(), ch), links != 0) << ch;
        }
    }
}

TEST_F(ImageRefresh860RTest, SwitchingPagesBetweenLinkedChannelsKeepsTheirEqBypass) {
    Refresh();
    KeepEqBypass(S(), kSlot, 4, true);
    KeepEqBypass(S(), kSlot, 5, false);
    // Bit 4 is channel 4, so the image agrees with the two kept states above: channel 4 bypassed
    // and channel 5 not.
    Img().Dsp[EqBypassByte860R] = 0x10;
    KeepChannelLinked(S(), Slot(), 4, true);
    KeepChannelLinked(S(), Slot(), 5, true);
    // The bypass check box changes with each switch, as the two channels differ. If that change
    // were handled like a click, it would carry over to the linked channel.
    Page(4);
    Page(5);
    Page(4);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 4), 1);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 5), 0);
    EXPECT_EQ(Img().Dsp[EqBypassByte860R], 0x10);
}

TEST_F(ImageRefresh860RTest, EveryChannelPageFillsFromTheImage) {
    Refresh();
    for (int16_t ch = 0; ch < 7; ++ch) {
        SCOPED_TRACE(ch);
        Page(ch);
        // The inputs share the rows from 0 on and the outputs those from 12 on; the first row of
        // the page stands for the channel's first band.
        const int16_t row = ch < 4 ? 0 : 12;
        const int band = EqBandBase860R[static_cast<size_t>(ch)];
        EXPECT_EQ(F().EqGainSliders[row].Value(), 61 - Band(band, 4));
        EXPECT_EQ(F().UDEqQ[row].Value(), Band(band, 3));
        EXPECT_EQ(F().TxtEqFreq[row].Text(), std::to_string(Band(band, 1) * 256 + Band(band, 2)));
        EXPECT_EQ(F().LabelCmpLimFix.Caption(), ch < 4 ? "Compr" : "Limit");
    }
}

TEST_F(ImageRefresh860RTest, PageTable) {
    Refresh();
    // Returns a reference, so the lines below write straight into the image; they take effect on
    // the controls only with the next Page call.
    const auto at = [this](int32_t pos) -> uint8_t& { return Img().Dsp[static_cast<size_t>(pos)]; };

    at(InBase860R[1] + 1) = 0;
    Page(1);
    EXPECT_EQ(F().SliderNG[0].Value(), 7);

    // 158 is on at level 30 and the plain 30 after it is the same level switched off. These page
    // controls show the code as it is, unlike the mixer sliders, which show 30 minus the code.
    at(OutBase860R[1]) = 158;
    at(OutBase860R[1] + 1) = 30;
    // Output 1 owns crossover entries 2 and 3, the high-pass and the low-pass side. Each has two
    // frequency bytes, high byte first, and a slope code: 0 x 256 + 80 = 80 and 58 x 256 + 152 =
    // 15000.
    at(XoverOfs860R[2]) = 0;
    at(XoverOfs860R[2] + 1) = 80;
    at(XoverOfs860R[2] + 2) = 6;
    at(XoverOfs860R[3]) = 58;
    at(XoverOfs860R[3] + 1) = 152;
    at(XoverOfs860R[3] + 2) = 3;
    // A value set by hand on an input row, to show further down that filling an output page does
    // not write it.
    F().EqGainSliders[0].SetValue(3);
    Page(5);
    EXPECT_EQ(F().CheckRoutOut[0].Value(), 1);
    EXPECT_EQ(F().UpDownRoutOut[0].Value(), 30);
    EXPECT_EQ(F().CheckRoutOut[1].Value(), 0);
    EXPECT_EQ(F().UpDownRoutOut[1].Value(), 30);
    EXPECT_EQ(F().TextHpLpF[0].Text(), "80");
    EXPECT_EQ(F().ComboHpLpS[0].ListIndex(), 6);
    EXPECT_EQ(F().TextHpLpF[1].Text(), "15000");
    EXPECT_EQ(F().ComboHpLpS[1].ListIndex(), 3);
    EXPECT_EQ(F().LabelOutRout.Caption(), " Right");
    // Colour values hold red in the lowest byte and blue in the highest, so 0x0000C0 is a pure
    // red.
    EXPECT_EQ(F().LabelOutRout.ForeColor(), 0x0000C0u);  // dark red
    // An output page leaves the input rows alone.
    EXPECT_EQ(F().EqGainSliders[0].Value(), 3);

    Page(4);
    EXPECT_EQ(F().LabelOutRout.ForeColor(), 0xFF00FFu);  // magenta
    Page(6);
    EXPECT_EQ(F().LabelOutRout.ForeColor(), 0xC0C000u);  // teal
}

}  // namespace
}  // namespace sonvela
