// The EQ and dynamics encodings and their window-free setters, on a slot with no editor.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "model_values.h"
#include "shell/tables.h"
#include "slot_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Frame;
using testing_support::SlotFixture;

// The codes are written out as numbers here, so a frame sent under a different command code fails
// these tests.
constexpr uint8_t kCmdSetEqBand = 5, kCmdSetEqBypass = 6, kCmdSetDynamics = 7, kCmdSetNoiseGate = 26;

// The byte runs against the slider: byte = last + 1 - value, then held to 0..last. With last 28,
// slider 19 gives 29 - 19 = 10. Slider 0 of last 49 gives 50 and is cut to 49; slider 99 of last
// 40 gives -58 and is raised to 0.
TEST(DynamicsEncoding, SliderValueAndByteAreTiedByLastPlusOneAndClamped) {
    struct Case {
        int32_t last, value;
        uint8_t byte;
    };
    // Noise gate: threshold slider 4 is index 3, release 8 is 5, attack 19 is 10; slider 1 the top.
    for (const Case c : {Case{6, 4, 3}, Case{12, 8, 5}, Case{28, 19, 10}, Case{150, 1, 150}, Case{150, 151, 0},
                         Case{49, 0, 49}, Case{40, 99, 0}}) {
        EXPECT_EQ(DynByte(c.last, c.value), c.byte) << c.last << " " << c.value;
    }
    // The way back is the same sum, last + 1 - byte: 7 - 3 = 4. The byte is held to last first, so
    // 200 of 24 counts as 24 and gives slider 1.
    EXPECT_EQ(DynStep(6, 3), 4);
    EXPECT_EQ(DynStep(150, 0), 151);
    EXPECT_EQ(DynStep(24, 200), 1);  // a byte past the last is the last
}

// k picks the parameter within its block. Gate threshold is -90 + 5 x byte, so 3 reads -75.
// Compressor and limiter thresholds are -18 + 0.2 x byte, so 90 reads 0. The ratio is byte + 2,
// and make-up (k 5) is half a dB per step. A byte past the top reads as the top one.
TEST(DynamicsEncoding, TextsOfEveryParameter) {
    Shared s;
    struct Case {
        const char* kind;
        int16_t k;
        uint8_t byte;
        const char* text;
    };
    const Case cases[] = {
        {"gate", 0, 0, "-90"},   {"gate", 0, 3, "-75"},    {"gate", 0, 6, "-60"},  {"gate", 0, 99, "-60"},
        {"cmp", 0, 1, "-17.8"},  {"cmp", 0, 90, "0"},      {"cmp", 0, 150, "12"},  {"cmp", 0, 255, "12"},
        {"cmp", 1, 0, "2:1"},    {"cmp", 1, 2, "4:1"},     {"cmp", 1, 30, "32:1"}, {"cmp", 2, 55, "55"},
        {"cmp", 5, 1, "0.5"},    {"cmp", 5, 24, "12"},     {"cmp", 5, 40, "12"},   {"lim", 0, 150, "12"},
        {"lim", 0, 0, "-18"},
    };
    for (const Case& c : cases) {
        // As a std::string, == compares the text; on the bare const char* it would compare
        // pointers.
        const std::string kind = c.kind;
        // Any kind other than "gate" and "cmp" falls through to the limiter, so a mistyped kind
        // would be checked against the wrong texts.
        const std::string text = kind == "gate" ? NoiseGateText(s, c.k, c.byte)
                                 : kind == "cmp" ? CompressorText(s, c.k, c.byte)
                                                 : LimiterText(s, c.k, c.byte);
        // int{} makes the byte print as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(text, c.text) << kind << " " << c.k << " " << int{c.byte};
    }
    // The separator is read from the Shared passed in, so this is set only after the cases that
    // expect a point.
    s.DecimalIsComma = true;
    EXPECT_EQ(CompressorText(s, 0, 1), "-17,8");
}

TEST(EqEncoding, GainFrequencyQAndType) {
    Shared s;
    // Slider 31 is 0 dB (byte 30), slider 1 +15 dB (byte 60), slider 61 -15 dB (byte 0).
    struct Gain {
        int32_t slider;
        uint8_t byte;
        const char* text;
    };
    // Byte = 61 - slider and dB = (byte - 30) / 2: slider 60 gives byte 1, and -29 / 2 = -14.5.
    for (const Gain g : {Gain{31, 30, "0"}, Gain{1, 60, "15"}, Gain{61, 0, "-15"}, Gain{60, 1, "-14.5"}}) {
        EXPECT_EQ(EqGainByte(g.slider), g.byte) << g.slider;
        EXPECT_EQ(EqGainStep(g.byte), g.slider) << g.slider;
        EXPECT_EQ(EqGainText(s, g.byte), g.text) << g.slider;
    }
    EXPECT_EQ(EqGainByte(0), 60);
    EXPECT_EQ(EqGainByte(90), 0);
    EXPECT_EQ(EqGainText(s, 200), "15");
    EXPECT_DOUBLE_EQ(EqGainDb(30), 0.0);

    EXPECT_EQ(EqClampHz(25000), 20000);
    EXPECT_EQ(EqClampHz(7), 20);
    // The fraction is dropped, not rounded.
    EXPECT_EQ(EqClampHz(1234.9), 1234);

    // The filter type decides what a Q index means. For the notch it is index + 4; for types 1 to
    // 4 it is 0.1 + 0.05 x index, so 1 gives 0.15 and 100 gives 5.1. Type 0 looks it up in QTable.
    EXPECT_EQ(EqQText(s, 5, 0), "4");      // notch
    EXPECT_EQ(EqQText(s, 5, 100), "104");
    EXPECT_EQ(EqQText(s, 1, 100), "5.1");  // shelf
    EXPECT_EQ(EqQText(s, 3, 1), "0.15");   // high pass
    EXPECT_EQ(EqQText(s, 4, 250), "5.1");  // a Q index past 100 is 100
    EXPECT_DOUBLE_EQ(EqQValue(0, 9), QTable[9]);
    EXPECT_DOUBLE_EQ(EqQValue(2, 1), 0.15);

    EXPECT_EQ(EqFilterType(5), 5);
    EXPECT_EQ(EqFilterType(6), 5);
    EXPECT_EQ(EqFilterType(-1), 0);
}

// A type column: the standard models and the 860R.
class DynamicsSetter : public SlotFixture, public testing::WithParamInterface<int> {
protected:
    // The test parameter is the device type, so each test body starts with the slot already open.
    void SetUp() override { Open(GetParam()); }
    bool Is860R() const { return GetParam() == 3; }
    // Returns a reference so that tests can plant bytes as well as read them; at() throws on a
    // position outside the image.
    uint8_t& Dsp(int32_t at) {
        return Is860R() ? Img860R().Dsp.at(static_cast<size_t>(at)) : Img().Dsp.at(static_cast<size_t>(at));
    }
    // One byte holds the dynamics bypass of the channels, channel ch at bit ch; the EQ bypass byte
    // is laid out the same way.
    int16_t DynBypassByte() const { return Is860R() ? DynBypassByte860R : 346; }
    int16_t EqBypassByte() const { return Is860R() ? EqBypassByte860R : 347; }
    // The first output, its limiter and its first band.
    int16_t FirstOutput() const { return Is860R() ? 4 : 2; }
    int16_t LimOfs(int16_t ch) const { return Is860R() ? LimOfs860R.at(ch) : LimOfsStd.at(ch); }
    // Bands are numbered across the whole device. BandBase gives a channel's first band number,
    // and BandOfs turns a band number into its working-memory address.
    int16_t BandBase(int16_t ch) const { return Is860R() ? EqBandBase860R.at(ch) : EqBandBaseStd.at(ch); }
    int16_t BandOfs(int16_t band) const { return Is860R() ? EqBandOfs860R.at(band) : EqBandOfsStd.at(band); }
    int16_t MaskOfs(int16_t ch) const { return Is860R() ? BandBypassOfs860R.at(ch) : BandBypassOfsStd.at(ch); }
};

// The dynamics rows (commands/params_dynamics.h): a block's values go in its one frame, switch first.
TEST_P(DynamicsSetter, NoiseGateOfInRWritesItsFourBytesAndSendsThem) {
    const Family fam = FamilyOf(S(), kSlot);
    // InR sits at 80 on both families.
    EXPECT_TRUE(SetParamBlock(fam, kNoiseGateBlock, Ch(1), {0, 3, 5, 10}).Applied());
    EXPECT_EQ(Dsp(80), 0);
    EXPECT_EQ(Dsp(81), 3);
    EXPECT_EQ(Dsp(82), 5);
    EXPECT_EQ(Dsp(83), 10);
    // ASSERT rather than EXPECT, so the test stops here instead of indexing an empty list.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Frame(kCmdSetNoiseGate, {1, 0, 0, 0, 0, 3, 5, 10}));

    // Out of range: the bypass as 1, every index at its last.
    ClearSent();
    EXPECT_TRUE(SetParamBlock(fam, kNoiseGateBlock, Ch(1), {7, 200, 200, 200}).Applied());
    EXPECT_EQ(Sent().at(0), Frame(kCmdSetNoiseGate, {1, 0, 0, 0, 1, 6, 12, 28}));
    const BlockValues held = BlockValuesAt(fam, kNoiseGateBlock, Ch(1));
    EXPECT_EQ(held[0], 1);
    EXPECT_EQ(held[1], 6);
    EXPECT_EQ(held[2], 12);
    EXPECT_EQ(held[3], 28);
}

TEST_P(DynamicsSetter, CompressorBypassAndParameterShareOneFrame) {
    const Family fam = FamilyOf(S(), kSlot);
    // Qualified because gtest's WithParamInterface has a SetParam of its own, which an unqualified
    // call inside a TEST_P body would find first.
    EXPECT_TRUE(sonvela::SetParam(fam, kCmpBypassParam, Ch(0), 1).Applied());
    EXPECT_EQ(Dsp(DynBypassByte()) & 1, 1);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 0), 1);
    EXPECT_TRUE(sonvela::SetParam(fam, kCmpRatioParam, Ch(0), 2).Applied());  // ratio 4:1
    EXPECT_EQ(Dsp(9), 2);
    EXPECT_TRUE(sonvela::SetParam(fam, kCmpMakeUpParam, Ch(0), 99).Applied());  // make-up past 12 dB
    EXPECT_EQ(Dsp(13), 24);
    ASSERT_EQ(Sent().size(), 3u);
    // Changing one parameter sends the whole block: channel, bypass, then bytes 8 to 13. The
    // earlier bypass 1 and ratio 2 therefore appear again, and the untouched values come from the
    // image.
    EXPECT_EQ(Sent()[2], Frame(kCmdSetDynamics, {0, 1, Dsp(8), 2, Dsp(10), Dsp(11), Dsp(12), 24}));

    EXPECT_TRUE(sonvela::SetParam(fam, kCmpBypassParam, Ch(0), 0).Applied());
    EXPECT_EQ(Dsp(DynBypassByte()) & 1, 0);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 0), 0);
}

TEST_P(DynamicsSetter, LimiterOfAnOutputAndNothingOnAnInput) {
    const Family fam = FamilyOf(S(), kSlot);
    const int16_t out = FirstOutput();
    const int16_t l = LimOfs(out);
    EXPECT_TRUE(sonvela::SetParam(fam, kLimBypassParam, Ch(out), 1).Applied());
    EXPECT_NE(Dsp(DynBypassByte()) & (1 << out), 0);
    EXPECT_TRUE(SetParamBlock(fam, kLimiterBlock, Ch(out), {1, 255, 49, 7}).Applied());
    EXPECT_EQ(Dsp(l), 150);
    EXPECT_EQ(Dsp(l + 1), 49);
    EXPECT_EQ(Dsp(l + 2), 7);
    ASSERT_EQ(Sent().size(), 2u);
    // The limiter shares the compressor's command: the three bytes after the bypass are 0 and its
    // own values fill the last three.
    EXPECT_EQ(Sent()[1], Frame(kCmdSetDynamics, {static_cast<uint8_t>(out), 1, 0, 0, 0, 150, 49, 7}));

    ClearSent();
    // An input has no limiter and an output no noise gate. Both calls still report Applied, so the
    // empty send list is what shows that nothing went out.
    EXPECT_TRUE(SetParamBlock(fam, kLimiterBlock, Ch(0), {0, 1, 1, 1}).Applied());
    EXPECT_TRUE(SetParamBlock(fam, kNoiseGateBlock, Ch(out), {0, 1, 1, 1}).Applied());
    EXPECT_TRUE(Sent().empty());
}

TEST_P(DynamicsSetter, EqBandWritesTheModelTheImageAndTheMaskThenSends) {
    const int16_t out = FirstOutput();
    const auto band = static_cast<int16_t>(BandBase(out) + 2);
    const int16_t o = BandOfs(band);
    // SetEqBand takes no filter type; it uses the one the model holds, so this must come first.
    // The type also decides the Q: index 100 is 5.1 on a shelf but 104 on a notch.
    KeepBand(S(), kSlot, kBandTypeParam, band, 1);  // a shelf
    EXPECT_TRUE(SetEqBand(S(), kSlot, Ch(out), 2, {1234, 100, 30}).Applied());
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, band), 1234);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandQParam, band), 5.1);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, band), 0);
    EXPECT_EQ(Dsp(o), 1);
    EXPECT_EQ(Dsp(o + 1), 4);
    // 1234 Hz is stored high byte first: 4 x 256 + 210.
    EXPECT_EQ(Dsp(o + 2), 210);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Frame(kCmdSetEqBand, {static_cast<uint8_t>(out), 2, 0, 1, 4, 210, 100, 30}));

    // Bypassed, the last row of the output, of a type a device sent outside the list: the last
    // type, a notch, the gain byte sent as it is held; mask bit 4.
    ClearSent();
    const auto last = static_cast<int16_t>(BandBase(out) + 4);
    // Written straight into the image, as a device could leave it; SetEqBand then writes the type
    // back as 5 and sends 5.
    Dsp(BandOfs(last)) = 9;
    KeepBand(S(), kSlot, kBandBypassParam, last, 1);
    EXPECT_TRUE(SetEqBand(S(), kSlot, Ch(out), 4, {25000, 250, 200}).Applied());
    EXPECT_EQ(Dsp(BandOfs(last)), 5);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, last), 1);
    // The band bypass mask takes two bytes, high one first, so row 4 sets 1 << 4 = 16 in the
    // second.
    EXPECT_EQ(Dsp(MaskOfs(out)), 0);
    EXPECT_EQ(Dsp(MaskOfs(out) + 1), 16);
    // 20000 Hz is 0x4E20.
    EXPECT_EQ(Sent().at(0), Frame(kCmdSetEqBand, {static_cast<uint8_t>(out), 4, 1, 5, 0x4E, 0x20, 100, 60}));

    // An output has five rows.
    ClearSent();
    // Rows count from 0, so 5 is the first one past the end.
    EXPECT_TRUE(SetEqBand(S(), kSlot, Ch(out), 5, {1000, 0, 30}).Applied());
    EXPECT_TRUE(Sent().empty());
}

TEST_P(DynamicsSetter, ChannelEqBypassSetsTheBitAndTheFlag) {
    // Any nonzero value counts as on: 5 is kept and sent as 1. Channel 1 is bit 1 of the byte,
    // hence the mask 2.
    EXPECT_TRUE(SetEqBypass(S(), kSlot, Ch(1), 5).Applied());
    EXPECT_EQ(Dsp(EqBypassByte()) & 2, 2);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 1), 1);
    EXPECT_TRUE(SetEqBypass(S(), kSlot, Ch(1), 0).Applied());
    EXPECT_EQ(Dsp(EqBypassByte()) & 2, 0);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], Frame(kCmdSetEqBypass, {1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Sent()[1], Frame(kCmdSetEqBypass, {1, 0, 0, 0, 0, 0, 0, 0}));
}

// Type 0 stands in for the standard models. gtest needs unique names, so adding another standard
// type to Values also needs a new name here.
INSTANTIATE_TEST_SUITE_P(Types, DynamicsSetter, testing::Values(0, 3), [](const testing::TestParamInfo<int>& i) {
    return i.param == 3 ? std::string("Type860R") : std::string("Standard");
});

}  // namespace
}  // namespace sonvela
