// The level and input parameters without a window: their encodings, and their setters on a slot
// linked to the simulator with no editor (image bytes, DevData and the exact frames).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/delay.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/routing.h"
#include "slot_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Slider step -> byte -> shown text; a step outside 1..N is held to the scale.
TEST(LevelEncodings, GainAndNoiseLevelStepsBytesAndTexts) {
    Shared s;
    struct Case {
        int32_t step;
        uint8_t byte;
        const char* text;
    };
    // The byte is 145 minus the step, so the scale runs downwards: step 1 is the top, 144, and
    // step 145 the bottom, 0. The text is (byte - 120) / 2, so 121 reads 0.5. Steps 0 and 200 come
    // out as 1 and 145 do.
    for (const Case& c : {Case{145, 0, "-60"}, Case{25, 120, "0"}, Case{24, 121, "0.5"}, Case{1, 144, "12"},
                          Case{0, 144, "12"}, Case{200, 0, "-60"}}) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(GainByte(c.step), c.byte);
        EXPECT_EQ(GainDbText(s, c.byte), c.text);
    }
    EXPECT_EQ(GainStep(120), 25);
    EXPECT_EQ(GainStep(255), 1);  // a byte past +12 dB stands at the top
    // Noise levels go in whole dB: the byte is 41 minus the step and the text the byte minus 40,
    // so step 21 gives byte 20 and "-20".
    for (const Case& c : {Case{1, 40, "0"}, Case{41, 0, "-40"}, Case{21, 20, "-20"}, Case{-5, 40, "0"}, Case{99, 0, "-40"}}) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(NoiseLevelByte(c.step), c.byte);
        EXPECT_EQ(NoiseLevelText(c.byte), c.text);
    }
    EXPECT_EQ(NoiseLevelStep(0), 41);
    EXPECT_EQ(NoiseLevelStep(200), 1);
}

TEST(LevelEncodings, DelayBytesAndTextsInBothUnits) {
    Shared s;
    struct Case {
        int32_t w, f;
        std::array<uint8_t, 3> bytes;
        const char* ms;
        const char* metres;
    };
    // The first two bytes are the whole milliseconds, high byte first: 3 * 256 + 192 = 960. The
    // texts fit a fine step of 0.0208 ms with the sum cut to three decimals: 10 + 24 * 0.0208 =
    // 10.4992 shows as 10.499. Metres are the shown milliseconds times 0.34, so 1.02 gives 0.3468.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, "0", "0"},
        {1, 1, {0, 1, 1}, "1.02", "0.3468"},
        {960, 48, {3, 192, 48}, "960.998", "326.73932"},
        {540, 48, {2, 28, 48}, "540.998", "183.93932"},
        {10, 24, {0, 10, 24}, "10.499", "3.56966"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(DelayBytes(c.w, c.f), c.bytes);
        EXPECT_EQ(DelayWhole(c.bytes[0], c.bytes[1]), c.w);
        EXPECT_EQ(DelayText(s, c.w, c.f, false), c.ms);
        EXPECT_EQ(DelayText(s, c.w, c.f, true), c.metres);
    }
    // Each part is held on its own: a whole part below 0 becomes 0, a fine part past 48 becomes
    // 48.
    EXPECT_EQ(DelayBytes(-3, 60), (std::array<uint8_t, 3>{0, 0, 48}));
}

TEST(LevelEncodings, RoutingCellsKeepTheirLevelWhenOff) {
    // Bit 7 is the on flag and the bits below it the level code, 0 to 30: on at 8 is 128 + 8 =
    // 136. Switched off, the cell still holds 8, so its level is there when it is switched on
    // again.
    EXPECT_EQ(RoutingCellByte(true, 8), 136);
    EXPECT_EQ(RoutingCellByte(false, 8), 8);
    EXPECT_EQ(RoutingCellByte(true, 30), 158);
    EXPECT_EQ(RoutingCellByte(true, 0), 128);
    EXPECT_EQ(RoutingCellByte(false, 45), 30);
    EXPECT_EQ(RoutingCellNormal(255), 158);  // on, a code past 0 dB held there
    EXPECT_EQ(RoutingCellNormal(12), 12);
    EXPECT_EQ(RoutingCellCode(136), 8);
    EXPECT_EQ(RoutingCellText(8), "-22");
    EXPECT_EQ(RoutingCellText(30), "0");
}

// Each setter on a slot of each family with no editor: the model is set and the frame goes out.
struct ChannelCase {
    int type;
    int16_t ch;
    int32_t gainAt, delayAt;  // image positions of the channel
};
// gtest finds this through argument-dependent lookup, so a failing case is named by type and
// channel instead of by the struct's raw bytes.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << "type" << c.type << "/ch" << c.ch; }

class ChannelSetters : public testing_support::SlotFixture, public testing::WithParamInterface<ChannelCase> {
protected:
    void SetUp() override { Open(GetParam().type); }
    // The two families keep their bytes in separate image records, so a position means nothing
    // without the case's type.
    uint8_t& Dsp(int32_t at) {
        return GetParam().type == 3 ? Img860R().Dsp[static_cast<size_t>(at)] : Img().Dsp[static_cast<size_t>(at)];
    }
};

TEST_P(ChannelSetters, GainAndDelayStoreAndSendWithoutAWindow) {
    const ChannelCase& c = GetParam();
    const auto ch = static_cast<uint8_t>(c.ch);
    // The namespace is spelled out because the unqualified name would find the SetParam member of
    // gtest's WithParamInterface, a base of this fixture.
    EXPECT_TRUE(sonvela::SetParam(FamilyOf(S(), kSlot), kGainParam, Ch(c.ch), 121).Applied());
    EXPECT_EQ(Dsp(c.gainAt), 121);
    EXPECT_TRUE(sonvela::SetParam(FamilyOf(S(), kSlot), kGainParam, Ch(c.ch), 200).Applied());  // held at +12 dB
    EXPECT_EQ(Dsp(c.gainAt), 144);
    // 40 ms is under the limit of every case here, the shortest being 50 for an output of type 1,
    // so the value passes unchanged.
    EXPECT_TRUE(sonvela::SetParam(FamilyOf(S(), kSlot), kDelayParam, Ch(c.ch), DelayValue(40, 7)).Applied());
    EXPECT_EQ((std::vector<int>{Dsp(c.delayAt), Dsp(c.delayAt + 1), Dsp(c.delayAt + 2)}), (std::vector<int>{0, 40, 7}));
    // The channel comes first and the value last. The second frame has 144, not the 200 asked for,
    // so image and device end up with the same byte.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(1, {ch, 0, 0, 0, 0, 0, 0, 121}), Frame(1, {ch, 0, 0, 0, 0, 0, 0, 144}),
                                          Frame(2, {ch, 0, 0, 0, 0, 0, 40, 7})}));
}

TEST_P(ChannelSetters, PolarityAndMuteRebuildTheirBitBytes) {
    const ChannelCase& c = GetParam();
    const auto ch = static_cast<uint8_t>(c.ch);
    const int32_t polarityAt = c.type == 3 ? 505 : 345;
    const int32_t muteAt = c.type == 3 ? 504 : 344;
    Dsp(polarityAt) = 0x81;  // channel 0 inverted, and a stray bit the rebuild cleans
    EXPECT_TRUE(sonvela::SetParam(FamilyOf(S(), kSlot), kPolarityParam, Ch(c.ch), 1).Applied());
    // Channel 0's bit must survive the rebuild: for channel 6 the byte is 1 | 64 = 65, with bit 7
    // gone.
    EXPECT_EQ(Dsp(polarityAt), 1 | (1 << c.ch));
    EXPECT_TRUE(sonvela::SetParam(FamilyOf(S(), kSlot), kMuteParam, Ch(c.ch), 1).Applied());
    EXPECT_EQ(Dsp(muteAt), 1 << c.ch);
    EXPECT_TRUE(sonvela::SetParam(FamilyOf(S(), kSlot), kMuteParam, Ch(c.ch), 0).Applied());
    EXPECT_EQ(Dsp(muteAt), 0);
    // The image packs the channels into one byte, but a frame names one channel and its own 0 or
    // 1.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(3, {ch, 0, 0, 0, 0, 0, 0, 1}), Frame(9, {ch, 0, 0, 0, 0, 0, 0, 1}),
                                          Frame(9, {ch, 0, 0, 0, 0, 0, 0, 0})}));
}

// An input and an output of each family, with the last channel of each. A channel's delay starts
// one byte after its gain.
INSTANTIATE_TEST_SUITE_P(Families, ChannelSetters,
                         testing::Values(ChannelCase{0, 0, 4, 5}, ChannelCase{1, 4, 257, 258}, ChannelCase{3, 1, 84, 85},
                                         ChannelCase{3, 6, 420, 421}));

// The delay is held to the type's longest for the channel's kind.
TEST(DelayLimits, TheSetterHoldsTheWholeMillisecondsToTheType) {
    struct Case {
        int type;
        int16_t ch;
        int32_t longest;
    };
    // Outputs start at channel 2 on the standard types and at 4 on the 860R, whose cases 3 and 4
    // stand on either side of that border.
    for (const Case& c : {Case{0, 0, 960}, Case{0, 2, 540}, Case{1, 1, 80}, Case{2, 4, 50}, Case{3, 3, 850}, Case{3, 4, 540}}) {
        Shared s;
        s.Slots[5].DevType = static_cast<int16_t>(c.type);
        s.Session.DemoMode = true;  // nothing goes out
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.ch);
        EXPECT_EQ(DelayWholeMax(s, *SlotId::Of(5), Ch(c.ch)), c.longest);
        // 5000 ms is past every type's limit. A held value still counts as applied.
        EXPECT_TRUE(sonvela::SetParam(FamilyOf(s, *SlotId::Of(5)), kDelayParam, Ch(c.ch), DelayValue(5000, 0)).Applied());
        const int32_t at = c.type == 3 ? std::array<int32_t, 7>{5, 85, 165, 245, 325, 373, 421}[static_cast<size_t>(c.ch)]
                                       : std::array<int32_t, 5>{5, 85, 162, 210, 258}[static_cast<size_t>(c.ch)];
        const auto dsp = [&](int32_t i) {
            const auto at = static_cast<size_t>(i);
            return c.type == 3 ? s.Slots[5].ParamImage860R.Dsp[at] : s.Slots[5].ParamImageStd.Dsp[at];
        };
        EXPECT_EQ(dsp(at) * 256 + dsp(at + 1), c.longest);
    }
}

class InputSetters : public testing_support::SlotFixture {};

TEST_F(InputSetters, TheStandardSourceBytesTravelTogether) {
    Open(0);
    EXPECT_TRUE(SetAnalogInput(S(), kSlot, 1).Applied());
    EXPECT_TRUE(SetDigitalInput(S(), kSlot, 0).Applied());
    EXPECT_TRUE(SetInputSource(S(), kSlot, 1).Applied());
    EXPECT_EQ((std::vector<int>{Img().Dsp[341], Img().Dsp[342], Img().Dsp[348]}), (std::vector<int>{1, 0, 1}));
    // The frame carries all three choices, though the last call names only the source. Its bytes
    // are spelled out, framing included, so this check does not lean on the Frame helper.
    EXPECT_EQ(Sent().back(), Bytes({0x8D, 0x1F, 0x00, 0x1C, 0, 0, 0, 0, 0, 1, 0, 1, 0xF7}));
    EXPECT_TRUE(SetNoiseGenerator(S(), kSlot, {true, 1, 20}).Applied());  // no switch on this family
    EXPECT_EQ(Sent().back(), Frame(29, {0, 0, 0, 0, 0, 0, 1, 20}));
    EXPECT_EQ((std::vector<int>{Img().Data[32], Img().Data[33]}), (std::vector<int>{1, 20}));
    EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(InputSetters, The860RHasOnlyItsReceiverAndTheGeneratorSwitch) {
    Open(3);
    EXPECT_TRUE(SetInputSource(S(), kSlot, 1).Applied());
    EXPECT_TRUE(SetAnalogInput(S(), kSlot, 1).Applied());
    // Applied() was true for both calls although nothing went out, so it is no proof of a frame;
    // Sent() has to be checked too.
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(SetDigitalInput(S(), kSlot, 1).Applied());
    EXPECT_EQ(Img860R().Data[38], 1);
    EXPECT_TRUE(SetNoiseGenerator(S(), kSlot, {true, 7, 99}).Applied());  // type and level held
    EXPECT_EQ((std::vector<int>{Img860R().Data[32], Img860R().Data[33], Img860R().Data[34]}), (std::vector<int>{1, 40, 1}));
    // Type 7 is held to 1 and level 99 to 40, in the image and in the frame alike. The generator
    // switch travels in the byte before the type, which is 0 on the standard family.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(36, {0, 0, 0, 0, 0, 0, 0, 1}), Frame(29, {0, 0, 0, 0, 0, 1, 1, 40})}));
}

TEST_F(InputSetters, The860RMixerAndOutputCellsSendTheirWholeRow) {
    Open(3);
    auto& data = Img860R().Data;
    // Input 1's row starts four bytes in, one byte per source. Distinct values 0 to 3 let the
    // frame below show which cell went where.
    for (size_t i = 0; i < 4; ++i) data[kMixerAddr + 4 + i] = static_cast<uint8_t>(i);
    const Family fam = FamilyOf(S(), kSlot);
    EXPECT_TRUE(SetParam(fam, kMixerCellParams[2], Ch(1), 0xFF).Applied());  // input 1, source 2
    EXPECT_EQ(data[kMixerAddr + 6], 158);
    EXPECT_TRUE(SetParam(fam, kRoutingCellParams[2], Ch(5), RoutingCellByte(true, 8)).Applied());
    const auto& dsp = Img860R().Dsp;
    EXPECT_EQ(dsp[368 + 2], 136);
    EXPECT_TRUE(SetParam(fam, kRoutingCellParams[0], Ch(3), 128).Applied());  // an input has no cells
    // The untouched cells of the row go out with the changed one: 0, 1, 158, 3. Just two frames
    // are expected, so the write to input channel 3 sent nothing.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(28, {1, 0, 0, 0, 0, 1, 158, 3}),
                                          Frame(8, {5, 0, 0, 0, dsp[368], dsp[369], 136, dsp[371]})}));
}

// Each family's routing is its own: the other family's routing rows reach neither image nor device,
// whichever channel they name.
TEST_F(InputSetters, TheRoutingOfTheOtherFamilyIsNeitherSentNorKept) {
    struct Case {
        const char* name;
        int type;
        const ChannelParam& row;
        ChannelId ch;
        ParamValue value;
    };
    const Case cases[] = {
        {"choice on an 860R output", 3, kRoutingChoiceParam, Ch(5), 1},
        {"cell on a standard output", 0, kRoutingCellParams[0], Ch(3), 158},
        {"mixer cell of a standard input", 0, kMixerCellParams[1], Ch(0), 158},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.type);
        // These are copies, not references, or the comparison below would see the same bytes
        // twice. Both records are compared, since a misplaced row could land in either.
        const ImageStdRec std = Img();
        const Image860RRec r860 = Img860R();
        // A row the family lacks is not a failure; the call simply has no effect.
        EXPECT_FALSE(sonvela::SetParam(FamilyOf(S(), kSlot), c.row, c.ch, c.value).Failed());
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(Img().Dsp == std.Dsp && Img().Data == std.Data);
        EXPECT_TRUE(Img860R().Dsp == r860.Dsp && Img860R().Data == r860.Data);
    }
}

}  // namespace
}  // namespace sonvela
