// The rows of an EQ band and of a crossover filter: what each row holds a value to, what a typed
// number snaps to, and the row setter against the simulator (the one frame of the band, the bytes it
// keeps, the curve it recomputes, and nothing kept when the device did not take the change).
#include "commands/band_params.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/eq_band.h"
#include "commands/family.h"
#include "curves/curve_store.h"
#include "link/commands.h"
#include "model_values.h"
#include "shell/slot_curves.h"
#include "shell/tables.h"
#include "slot_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BandRows, EachFrameListsItsRowsInTheOrderOfTheirPlace) {
    for (const BandFrame* f : kBandFrames) {
        for (std::size_t i = 0; i < f->rows.size(); ++i) {
            EXPECT_EQ(f->rows[i]->at, i) << f->name;
            EXPECT_EQ(f->rows[i]->frame, f) << f->rows[i]->name;
        }
    }
    EXPECT_EQ(kEqBandFrame.rows.size(), 5u);
    EXPECT_EQ(kXoverFrame.rows.size(), 2u);
    EXPECT_EQ(kBandGainParam.scale, &kEqGainScale);
}

// The EQ gain row's scale: its ends and middle read by hand, and every byte's shown number
// snapping to itself, its slider step leading back to it, and a typed number of it giving it.
TEST(BandRows, TheEqGainScaleReadsBytesAsHalfDecibels) {
    Shared s;
    s.Slots[5].DevType = 0;
    const Family fam = FamilyOf(s, *SlotId::Of(5));
    const ByteScale& g = *kBandGainParam.scale;
    EXPECT_EQ(g.last, 60);
    EXPECT_EQ(g.number(0), -15);
    EXPECT_EQ(g.number(30), 0);
    EXPECT_EQ(g.number(37), 3.5);
    EXPECT_EQ(g.number(60), 15);
    EXPECT_EQ(g.text(s, 1), "-14.5");
    EXPECT_EQ(g.text(s, 60), "15");
    EXPECT_EQ(g.step(60), 1);
    EXPECT_EQ(g.step(30), 31);
    EXPECT_EQ(g.step(0), 61);
    for (int32_t b = 0; b <= g.last; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        SCOPED_TRACE(b);
        EXPECT_EQ(g.byteOfStep(g.step(byte)), byte);
        EXPECT_EQ(g.snap(g.number(byte)), g.number(byte));
        EXPECT_EQ(kBandGainParam.typed(fam, Ch(0), 3, g.number(byte)), b);
    }
}

// A standard model's slot: InL's band 3 and the Right output's filters, each set up in the model
// before a case reads it.
class BandRowsOnASlot : public testing::Test {
protected:
    void SetUp() override { s_.Slot(kSlot).DevType = 0; }
    Family Fam() { return FamilyOf(s_, kSlot); }
    void BandType(int16_t type) { KeepBand(s_, kSlot, kBandTypeParam, static_cast<int16_t>(EqBandBaseStd[0] + 3), type); }
    void SlopeCode(uint8_t code) { s_.Slot(kSlot).ParamImageStd.Dsp[static_cast<size_t>(XoverOfsStd[3] + 2)] = code; }

    static constexpr SlotId kSlot = *SlotId::Of(5);
    Shared s_;
};

// What each row keeps of a value given to it.
TEST_F(BandRowsOnASlot, EachRowHoldsAValueToItsLimits) {
    struct Case {
        const BandParam* row;
        ParamValue given, held;
    };
    const Case cases[] = {
        {&kBandTypeParam, 4, 4},     {&kBandTypeParam, 9, 5},   {&kBandTypeParam, -1, 0},  // outside 0..5: the nearest
        {&kBandBypassParam, 5, 1},   {&kBandBypassParam, 0, 0},
        {&kBandFreqParam, 1234, 1234}, {&kBandFreqParam, 25000, 20000}, {&kBandFreqParam, 3, 20},
        {&kBandQParam, 250, 100},    {&kBandQParam, -2, 0},     {&kBandQParam, 37, 37},
        {&kBandGainParam, 200, 60},  {&kBandGainParam, -3, 0},  {&kBandGainParam, 42, 42},
        {&kXoverFreqParam, 5, 20},   {&kXoverFreqParam, 30000, 20000}, {&kXoverFreqParam, 80, 80},
        {&kXoverSlopeParam, 40, 12}, {&kXoverSlopeParam, 10, 10}, {&kXoverSlopeParam, -1, 0},
    };
    const Family fam = Fam();
    for (const Case& c : cases) {
        const bool xover = c.row->frame == &kXoverFrame;
        SCOPED_TRACE(testing::Message() << c.row->name << " " << c.given);
        EXPECT_EQ(c.row->held(fam, Ch(xover ? 3 : 0), xover ? 1 : 3, c.given), c.held);
    }
}

// Each row's value lives in its own bytes of the image and nowhere else: InL's band 3 is five bytes
// (filter type, frequency high and low byte, Q index, gain byte) and its bit 3 of InL's band-bypass
// mask; Right's high-pass filter three bytes (frequency high and low byte, slope code). A row's put
// changes only those bytes, and its value reads back held.
TEST_F(BandRowsOnASlot, EachRowReadsAndWritesOnlyItsOwnBytes) {
    const int32_t band = EqBandOfsStd[static_cast<size_t>(EqBandBaseStd[0] + 3)];
    const int32_t mask = BandBypassOfsStd[0];
    const int32_t filter = XoverOfsStd[2];
    struct Case {
        const BandParam* row;
        ParamValue put, read;
        std::vector<std::pair<int32_t, uint8_t>> bytes;  // image position, byte
    };
    const std::vector<Case> cases = {
        {&kBandTypeParam, 4, 4, {{band, 4}}},
        {&kBandFreqParam, 2500, 2500, {{band + 1, 0x09}, {band + 2, 0xC4}}},
        {&kBandQParam, 100, 100, {{band + 3, 100}}},
        {&kBandGainParam, 42, 42, {{band + 4, 42}}},
        {&kBandBypassParam, 1, 1, {{mask + 1, 1 << 3}}},
        {&kXoverFreqParam, 20000, 20000, {{filter, 0x4E}, {filter + 1, 0x20}}},
        {&kXoverSlopeParam, 12, 12, {{filter + 2, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name);
        s_.Slot(kSlot).ParamImageStd = ImageStdRec{};
        const bool xover = c.row->frame == &kXoverFrame;
        const int16_t ch = xover ? 3 : 0;
        const int16_t row = xover ? 0 : 3;
        PutBandValue(Fam(), *c.row, Ch(ch), row, c.put);
        ImageStdRec expected{};
        for (const auto& [at, byte] : c.bytes) expected.Dsp[static_cast<size_t>(at)] = byte;
        EXPECT_EQ(s_.Slot(kSlot).ParamImageStd.Dsp, expected.Dsp);
        EXPECT_EQ(BandValueOf(Fam(), *c.row, Ch(ch), row), c.read);
    }
}

// A band's units come from its bytes: the Q number on the filter type, 0 dB while the band is off.
TEST_F(BandRowsOnASlot, TheUnitsOfABandFollowItsBytes) {
    struct Case {
        BandValues v;  // type, off, Hz, Q index, gain byte
        double hz, q, db;
    };
    const Case cases[] = {
        {{0, 0, 1000, 0, 60}, 1000, QTable[0], 15},
        {{1, 0, 20, 20, 36}, 20, 1.1, 3},    // a shelf: 0.1 + 0.05 x 20
        {{5, 0, 500, 20, 0}, 500, 24, -15},  // a notch: 20 + 4
        {{2, 1, 800, 100, 36}, 800, 5.1, 0},  // off: no gain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v[kBandTypeParam.at]);
        EXPECT_EQ(kBandFreqParam.unit(c.v), c.hz);
        EXPECT_DOUBLE_EQ(kBandQParam.unit(c.v), c.q);
        EXPECT_EQ(kBandGainParam.unit(c.v), c.db);
        EXPECT_EQ(kBandTypeParam.unit(c.v), c.v[kBandTypeParam.at]);
        EXPECT_EQ(kBandBypassParam.unit(c.v), c.v[kBandBypassParam.at]);
    }
}

// A typed number (a list's item) goes to the nearest value the band shows; the Q's numbers are its
// band's filter type's, and the slope list's last item keeps a steeper code of the image.
TEST_F(BandRowsOnASlot, ATypedNumberSnapsToWhatTheBandShows) {
    struct Case {
        const BandParam* row;
        int16_t type;  // the band's filter type, or the filter's stored slope code
        double typed;
        ParamValue value;
    };
    const Case cases[] = {
        {&kBandFreqParam, 0, 1234.9, 1234},
        {&kBandFreqParam, 0, 25000, 20000},
        {&kBandFreqParam, 0, 7, 20},
        {&kBandFreqParam, 0, kNaN, 20},
        {&kBandGainParam, 0, 0.74, 31},   // +0.5 dB
        {&kBandGainParam, 0, 0.76, 32},   // +1 dB
        {&kBandGainParam, 0, -0.25, 29},  // a tie goes to the lower, -0.5 dB
        {&kBandGainParam, 0, 16, 60},
        {&kBandGainParam, 0, -40, 0},
        {&kBandGainParam, 0, kNaN, 0},
        {&kBandQParam, 0, 1.03, 16},      // bell: 1.0 is index 16, 1.06 index 17
        {&kBandQParam, 0, 0.1, 0},        // bell: 0.4 is the lowest
        {&kBandQParam, 1, 0.17, 1},       // shelf: 0.1 + 0.05 q
        {&kBandQParam, 3, 9, 100},        // high pass: 5.1 is the highest
        {&kBandQParam, 5, 7.4, 3},        // notch: q + 4
        {&kBandQParam, 5, 1, 0},
        {&kBandTypeParam, 0, 4.4, 4},
        {&kBandTypeParam, 0, 6, 5},
        {&kBandBypassParam, 0, 1, 1},
        {&kBandBypassParam, 0, 0, 0},
        {&kXoverFreqParam, 0, 80.9, 80},
        {&kXoverFreqParam, 0, 19.9, 20},
        {&kXoverFreqParam, 0, kNaN, 20},
        {&kXoverSlopeParam, 0, 3, 3},
        {&kXoverSlopeParam, 10, 8, 10},   // the last item keeps code 10
        {&kXoverSlopeParam, 2, 8, 8},
        {&kXoverSlopeParam, 10, 7, 7},
        {&kXoverSlopeParam, 0, 12, 8},
        {&kXoverSlopeParam, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row->name << " " << c.type << " " << c.typed);
        const bool xover = c.row->frame == &kXoverFrame;
        if (xover) {
            SlopeCode(static_cast<uint8_t>(c.type));
        } else {
            BandType(c.type);
        }
        EXPECT_EQ(c.row->typed(Fam(), Ch(xover ? 3 : 0), xover ? 1 : 3, c.typed), c.value);
    }
}

// What a band's controls show of its image bytes, on each family's own image: the first input's
// band 3 and the first output's high-pass filter. Bytes and texts as the editors' tables give them
// (the Q on the band's filter type, the crossover frequency held to 20..20000 Hz, the slope's
// list item, the locale's separator).
class BandRowTexts : public testing::TestWithParam<int16_t> {
protected:
    void SetUp() override { s_.Slot(kSlot).DevType = GetParam(); }
    bool Is860R() const { return GetParam() == 3; }
    Family Fam() { return FamilyOf(s_, kSlot); }
    uint8_t& Dsp(int32_t at) {
        const auto i = static_cast<size_t>(at);
        return Is860R() ? s_.Slot(kSlot).ParamImage860R.Dsp.at(i) : s_.Slot(kSlot).ParamImageStd.Dsp.at(i);
    }
    // InL's band 3: filter type, frequency high and low byte, Q index, gain byte; its off bit.
    void PutBand(std::array<uint8_t, 5> bytes, bool off) {
        const auto band = static_cast<size_t>((Is860R() ? EqBandBase860R[0] : EqBandBaseStd[0]) + 3);
        const int32_t ofs = Is860R() ? EqBandOfs860R.at(band) : EqBandOfsStd.at(band);
        for (int32_t i = 0; i < 5; ++i) Dsp(ofs + i) = bytes[static_cast<size_t>(i)];
        Dsp((Is860R() ? BandBypassOfs860R[0] : BandBypassOfsStd[0]) + 1) = off ? 1 << 3 : 0;
    }
    // The first output's high-pass: frequency high and low byte, slope code.
    void PutFilter(std::array<uint8_t, 3> bytes) {
        const int32_t ofs = Is860R() ? XoverOfs860R[0] : XoverOfsStd[0];
        for (int32_t i = 0; i < 3; ++i) Dsp(ofs + i) = bytes[static_cast<size_t>(i)];
    }
    int16_t FirstOutput() { return Fam().L.firstOutput; }
    std::string Text(const BandParam& p) {
        const bool xover = p.frame == &kXoverFrame;
        const BandValues v = BandValuesAt(Fam(), *p.frame, Ch(xover ? FirstOutput() : int16_t{0}), xover ? 0 : 3);
        return BandText(s_, p, v, v[p.at]);
    }

    static constexpr SlotId kSlot = *SlotId::Of(4);
    Shared s_;
};

TEST_P(BandRowTexts, AnEqBandShowsItsBytes) {
    struct Case {
        std::array<uint8_t, 5> bytes;  // type, Hz high, Hz low, Q index, gain byte
        bool off, comma;
        const char *type, *hz, *q, *gain;
    };
    const Case cases[] = {
        {{0, 3, 232, 9, 30}, false, false, "Bell", "1000", "0.67", "0"},       // the factory band
        {{0, 0, 20, 0, 0}, false, false, "Bell", "20", "0.4", "-15"},
        {{0, 78, 32, 100, 60}, false, false, "Bell", "20000", "128", "15"},
        {{0, 4, 210, 16, 31}, false, false, "Bell", "1234", "1", "0.5"},
        {{1, 3, 232, 20, 36}, false, false, "HiShQ", "1000", "1.1", "3"},      // 0.1 + 0.05 x 20
        {{2, 3, 232, 100, 1}, false, true, "LoShQ", "1000", "5,1", "-14,5"},
        {{3, 0, 80, 1, 30}, false, false, "HP-Q", "80", "0.15", "0"},
        {{4, 0, 80, 0, 30}, false, false, "LP-Q", "80", "0.1", "0"},
        {{5, 7, 208, 0, 30}, false, false, "Notch", "2000", "4", "0"},          // q + 4
        {{5, 7, 208, 100, 30}, false, false, "Notch", "2000", "104", "0"},
        {{2, 3, 232, 20, 40}, true, false, "LoShQ", "1000", "1.1", "5"},       // off: the byte's gain still shows
        {{9, 3, 232, 150, 200}, false, false, "Notch", "1000", "104", "15"},   // bytes past their tables: the ends
        {{0, 0, 0, 9, 30}, false, false, "Bell", "20", "0.67", "0"},            // no frequency: the lowest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.hz << " " << c.q);
        PutBand(c.bytes, c.off);
        s_.DecimalIsComma = c.comma;
        EXPECT_EQ(Text(kBandTypeParam), c.type);
        EXPECT_EQ(Text(kBandFreqParam), c.hz);
        EXPECT_EQ(Text(kBandQParam), c.q);
        EXPECT_EQ(Text(kBandGainParam), c.gain);
        EXPECT_EQ(Text(kBandBypassParam), "") << "Byp shows its state by colour";
    }
}

TEST_P(BandRowTexts, ACrossoverFilterShowsItsBytesAndItsSlopeItem) {
    struct Case {
        std::array<uint8_t, 3> bytes;  // Hz high, Hz low, slope code
        const char *hz, *slope;
    };
    const Case cases[] = {
        {{0, 80, 7}, "80", "-24dB/oct LR"},
        {{0, 120, 0}, "120", "Bypass"},
        {{3, 232, 1}, "1000", "- 6 dB/oct BW"},
        {{78, 32, 2}, "20000", "-12dB/oct BW"},
        {{0, 20, 3}, "20", "-12dB/oct LR"},
        {{0, 20, 4}, "20", "-12dB/oct BS"},
        {{0, 20, 5}, "20", "-18dB/oct BW"},
        {{0, 20, 6}, "20", "-24dB/oct BW"},
        {{0, 20, 8}, "20", "-24dB/oct BS"},
        {{0, 20, 12}, "20", "-24dB/oct BS"},  // a steeper code shows as the list's last item
        {{117, 48, 7}, "20000", "-24dB/oct LR"},  // the two bytes held to 20..20000 Hz
        {{0, 0, 7}, "20", "-24dB/oct LR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " " << c.slope);
        PutFilter(c.bytes);
        EXPECT_EQ(Text(kXoverFreqParam), c.hz);
        EXPECT_EQ(Text(kXoverSlopeParam), c.slope);
    }
    EXPECT_EQ(BandTexts(s_, kXoverSlopeParam, 8),
              (std::vector<std::string>{"Bypass", "- 6 dB/oct BW", "-12dB/oct BW", "-12dB/oct LR", "-12dB/oct BS",
                                        "-18dB/oct BW", "-24dB/oct BW", "-24dB/oct LR", "-24dB/oct BS"}));
}

// A person's text in a frequency or Q box, read back through its row: the locale's number cut to
// whole Hz and held to 20..20000, the Q to the nearest its band's filter type shows; no value for a
// text that is no number where the editor then keeps the image's (EQ frequency) or refuses it (Q),
// the crossover frequency reading such a text as its lowest.
TEST_P(BandRowTexts, ATypedTextGivesTheValueTheBandShows) {
    struct Case {
        const BandParam* row;
        uint8_t type;  // the band's filter type
        bool comma;
        const char* text;
        std::optional<ParamValue> value;
    };
    const Case cases[] = {
        {&kBandFreqParam, 0, false, "1234", 1234},
        {&kBandFreqParam, 0, false, "1234.9", 1234},
        {&kBandFreqParam, 0, true, "1234,9", 1234},
        {&kBandFreqParam, 0, false, "25000", 20000},
        {&kBandFreqParam, 0, false, "7", 20},
        {&kBandFreqParam, 0, false, " 440 ", 440},
        {&kBandFreqParam, 0, false, "abc", std::nullopt},
        {&kBandFreqParam, 0, false, "1234,5", std::nullopt},  // not this locale's separator
        {&kBandFreqParam, 0, false, "", std::nullopt},
        {&kBandQParam, 0, false, "0.67", 9},
        {&kBandQParam, 0, false, "1.03", 16},
        {&kBandQParam, 0, false, "200", 100},
        {&kBandQParam, 1, false, "1.1", 20},
        {&kBandQParam, 1, true, "1,1", 20},
        {&kBandQParam, 1, true, "1.1", 20},                   // pasted: a full stop reads too
        {&kBandQParam, 3, false, "0.15", 1},
        {&kBandQParam, 5, false, "7", 3},
        {&kBandQParam, 5, false, "4", 0},
        {&kBandQParam, 0, false, "Q", std::nullopt},
        {&kBandQParam, 0, false, "1e2", std::nullopt},
        {&kXoverFreqParam, 0, false, "80", 80},
        {&kXoverFreqParam, 0, false, "80.9", 80},
        {&kXoverFreqParam, 0, false, "19", 20},
        {&kXoverFreqParam, 0, false, "30000", 20000},
        {&kXoverFreqParam, 0, false, "abc", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row->name << " " << int{c.type} << " \"" << c.text << "\"");
        PutBand({c.type, 3, 232, 9, 30}, false);
        s_.DecimalIsComma = c.comma;
        const bool xover = c.row->frame == &kXoverFrame;
        ASSERT_NE(c.row->ofText, nullptr);
        EXPECT_EQ(c.row->ofText(Fam(), Ch(xover ? FirstOutput() : int16_t{0}), xover ? 0 : 3, c.text), c.value);
    }
    // The rows no text is typed into: lists, the menu, "Byp" and the gain's scale.
    for (const BandParam* p : {&kBandTypeParam, &kBandBypassParam, &kBandGainParam, &kXoverSlopeParam}) {
        EXPECT_EQ(p->ofText, nullptr) << p->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, BandRowTexts, testing::Values(int16_t{0}, int16_t{3}),
                         [](const testing::TestParamInfo<int16_t>& i) { return "Type" + std::to_string(i.param); });

// A type column: the standard models and the 860R. The band is the first input's band 3; the
// filter the high-pass of the second output.
class BandSetter : public testing_support::SlotFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Open(GetParam());
        // InL's band 3: a low shelf at 1000 Hz, Q index 20, +3 dB, on; the filter at 1000 Hz,
        // slope 4.
        const Family fam = FamilyOf(S(), kSlot);
        ASSERT_TRUE(SetBandValues(fam, kEqBandFrame, Ch(0), 3, {2, 0, 1000, 20, 36}).Applied());
        ASSERT_TRUE(SetBandValues(fam, kXoverFrame, Ch(Output()), 0, {1000, 4, 0, 0, 0}).Applied());
        ClearSent();
    }
    bool Is860R() const { return GetParam() == 3; }
    int16_t Output() const { return Is860R() ? 5 : 3; }
    size_t Band() const { return static_cast<size_t>((Is860R() ? EqBandBase860R[0] : EqBandBaseStd[0]) + 3); }
    int32_t BandOfs() const { return Is860R() ? EqBandOfs860R.at(Band()) : EqBandOfsStd.at(Band()); }
    int32_t MaskOfs() const { return Is860R() ? BandBypassOfs860R[0] : BandBypassOfsStd[0]; }
    size_t Filter() const { return 2; }  // 2 x (second output) + high-pass
    int32_t XoverOfs() const { return Is860R() ? XoverOfs860R[Filter()] : XoverOfsStd[Filter()]; }
    uint8_t& Dsp(int32_t at) {
        return Is860R() ? Img860R().Dsp.at(static_cast<size_t>(at)) : Img().Dsp.at(static_cast<size_t>(at));
    }
    Bytes DspBytes(int32_t at, int n) {
        Bytes b;
        for (int i = 0; i < n; ++i) b.push_back(Dsp(at + i));
        return b;
    }
    uint8_t Work(int32_t at) {
        return sim_->WithDevice([&](devsim::Device& d) { return d.WorkMem().at(static_cast<size_t>(at)); });
    }
    Bytes WorkBytes(int32_t at, int n) {
        Bytes b;
        for (int i = 0; i < n; ++i) b.push_back(Work(at + i));
        return b;
    }
};

// Each row sends its value with the band's other values as the model holds them, in the band's one
// frame; the model and the device then hold the same bytes.
TEST_P(BandSetter, ARowSendsItsBandWithTheModelsOtherValuesAndKeepsIt) {
    struct Case {
        const BandParam* row;
        ParamValue v;
        Bytes frame;  // p1..p8
        Bytes image;  // the band's bytes
    };
    const auto out = static_cast<uint8_t>(Output());
    // 1000 Hz is 0x03E8, 2500 Hz 0x09C4.
    const std::vector<Case> cases = {
        {&kBandFreqParam, 2500, {0, 3, 0, 2, 0x09, 0xC4, 20, 36}, {2, 0x09, 0xC4, 20, 36}},
        {&kBandQParam, 250, {0, 3, 0, 2, 0x03, 0xE8, 100, 36}, {2, 0x03, 0xE8, 100, 36}},
        {&kBandGainParam, 12, {0, 3, 0, 2, 0x03, 0xE8, 20, 12}, {2, 0x03, 0xE8, 20, 12}},
        {&kBandTypeParam, 5, {0, 3, 0, 5, 0x03, 0xE8, 20, 36}, {5, 0x03, 0xE8, 20, 36}},
        {&kBandBypassParam, 1, {0, 3, 1, 2, 0x03, 0xE8, 20, 36}, {2, 0x03, 0xE8, 20, 36}},
        {&kXoverFreqParam, 80, {out, 0, 0, 0, 0, 0, 80, 4}, {0, 80, 4}},
        {&kXoverSlopeParam, 40, {out, 0, 0, 0, 0, 0x03, 0xE8, 12}, {0x03, 0xE8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name);
        SetUp();
        const bool xover = c.row->frame == &kXoverFrame;
        const Family fam = FamilyOf(S(), kSlot);
        EXPECT_TRUE(SetBandParam(fam, *c.row, Ch(xover ? Output() : 0), xover ? 0 : 3, c.v).Applied());
        ASSERT_EQ(Sent().size(), 1u);
        const uint8_t code = xover ? CmdSetXover : CmdSetEqBand;
        EXPECT_EQ(Sent()[0], Frame(code, {c.frame[0], c.frame[1], c.frame[2], c.frame[3], c.frame[4], c.frame[5],
                                          c.frame[6], c.frame[7]}));
        const int32_t at = xover ? XoverOfs() : BandOfs();
        EXPECT_EQ(DspBytes(at, static_cast<int>(c.image.size())), c.image);
        EXPECT_EQ(WorkBytes(at, static_cast<int>(c.image.size())), c.image);
        if (c.row == &kBandBypassParam) {
            EXPECT_EQ(Dsp(MaskOfs() + 1), 1 << 3);
            EXPECT_EQ(Work(MaskOfs() + 1), 1 << 3);
        }
    }
}

// The band's values in their units follow the row: the Q number of the type, 0 dB while bypassed,
// when the band draws flat.
TEST_P(BandSetter, TheModelsValuesFollowTheRow) {
    const Family fam = FamilyOf(S(), kSlot);
    const auto band = static_cast<int16_t>(Band());
    const auto unit = [&](const BandParam& p) { return BandUnit(S(), kSlot, p, band); };
    EXPECT_DOUBLE_EQ(unit(kBandFreqParam), 1000);
    EXPECT_DOUBLE_EQ(unit(kBandGainParam), 3);
    EXPECT_DOUBLE_EQ(unit(kBandQParam), 1.1);  // a shelf: 0.1 + 0.05 x 20

    ASSERT_TRUE(SetBandParam(fam, kBandTypeParam, Ch(0), 3, 5).Applied());
    EXPECT_EQ(unit(kBandTypeParam), 5);
    EXPECT_DOUBLE_EQ(unit(kBandQParam), 24);  // a notch: 20 + 4
    ASSERT_TRUE(SetBandParam(fam, kBandTypeParam, Ch(0), 3, 0).Applied());
    ASSERT_TRUE(SetBandParam(fam, kBandBypassParam, Ch(0), 3, 1).Applied());
    EXPECT_EQ(unit(kBandBypassParam), 1.0);
    EXPECT_DOUBLE_EQ(unit(kBandGainParam), 0);
    for (double v : BandCurve(S(), kSlot, static_cast<int16_t>(Band()))) ASSERT_EQ(v, 0.0);
    ASSERT_TRUE(SetBandParam(fam, kXoverSlopeParam, Ch(Output()), 0, 7).Applied());
    EXPECT_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, static_cast<int16_t>(Filter())), 7);
    EXPECT_EQ(XoverValue(S(), kSlot, kXoverFreqParam, static_cast<int16_t>(Filter())), 1000);
}

// A set band is recomputed with its channel's sum: a bell of +6 dB at 1000 Hz lifts 1000 Hz by 6 dB.
TEST_P(BandSetter, ASetBandIsRecomputed) {
    const Family fam = FamilyOf(S(), kSlot);
    ASSERT_TRUE(SetBandParam(fam, kBandTypeParam, Ch(0), 3, 0).Applied());
    ASSERT_TRUE(SetBandParam(fam, kBandGainParam, Ch(0), 3, 42).Applied());
    size_t at = 0;
    for (size_t i = 0; i < kPointCount; ++i) {
        if (std::abs(PointFreq[i] - 1000) < std::abs(PointFreq[at] - 1000)) at = i;
    }
    ASSERT_NEAR(PointFreq[at], 1000, 10);
    EXPECT_NEAR(BandCurve(S(), kSlot, static_cast<int16_t>(Band()))[at], 6, 0.05);
}

// A change the device did not take leaves the model and the curves as they were, for every row.
TEST_P(BandSetter, AFailedSendKeepsNothing) {
    const Family fam = FamilyOf(S(), kSlot);
    const ImageStdRec image = Img();
    const Image860RRec image860R = Img860R();
    const Curve band = BandCurve(S(), kSlot, static_cast<int16_t>(Band()));
    sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
    const std::vector<std::pair<const BandParam*, ParamValue>> cases = {
        {&kBandTypeParam, 0}, {&kBandBypassParam, 1}, {&kBandFreqParam, 80}, {&kBandQParam, 3},
        {&kBandGainParam, 60}, {&kXoverFreqParam, 300}, {&kXoverSlopeParam, 1},
    };
    for (const auto& [row, v] : cases) {
        SCOPED_TRACE(row->name);
        const bool xover = row->frame == &kXoverFrame;
        EXPECT_TRUE(SetBandParam(fam, *row, Ch(xover ? Output() : 0), xover ? 0 : 3, v).Failed());
    }
    EXPECT_EQ(Img().Dsp, image.Dsp);
    EXPECT_EQ(Img860R().Dsp, image860R.Dsp);
    EXPECT_EQ(BandCurve(S(), kSlot, static_cast<int16_t>(Band())), band);
}

// A band the channel lacks sends nothing and keeps nothing: an output's sixth band, an input's
// crossover, a third filter.
TEST_P(BandSetter, ABandTheChannelLacksSendsNothing) {
    const Family fam = FamilyOf(S(), kSlot);
    const ImageStdRec image = Img();
    const Image860RRec image860R = Img860R();
    EXPECT_TRUE(SetBandParam(fam, kBandGainParam, Ch(Output()), 5, 40).Applied());
    EXPECT_TRUE(SetBandParam(fam, kXoverFreqParam, Ch(0), 0, 100).Applied());
    EXPECT_TRUE(SetBandParam(fam, kXoverSlopeParam, Ch(Output()), 2, 3).Applied());
    EXPECT_TRUE(SetBandValues(fam, kXoverFrame, Ch(1), 1, {1000, 3, 0, 0, 0}).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, image.Dsp);
    EXPECT_EQ(Img860R().Dsp, image860R.Dsp);
}

INSTANTIATE_TEST_SUITE_P(Types, BandSetter, testing::Values(0, 3), [](const testing::TestParamInfo<int>& i) {
    return i.param == 3 ? std::string("Type860R") : std::string("Standard");
});

}  // namespace
}  // namespace sonvela
