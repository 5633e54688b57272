// The strip's parameter rows: the gain scale they carry, the values each row holds to its limits,
// and the row-driven setter against the simulator (the frames, and nothing kept when the device
// did not take the change).
#include "commands/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "commands/params_dynamics.h"
#include "link/commands.h"
#include "shell/tables.h"
#include "slot_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Byte, shown number and text, and the keyboard slider's step, as the gain row's scale gives them.
TEST(ParamRows, TheGainScaleReadsBytesAsDecibels) {
    Shared s;
    ASSERT_EQ(kGainParam.scale, &kGainScale);
    const ByteScale& g = *kGainParam.scale;
    EXPECT_EQ(g.last, 144);
    struct Case {
        uint8_t byte;
        double db;
        const char* text;
        int32_t step;
    };
    for (const Case& c : {Case{120, 0, "0", 25}, Case{0, -60, "-60", 145}, Case{144, 12, "12", 1}, Case{1, -59.5, "-59.5", 144},
                          Case{121, 0.5, "0.5", 24}}) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(g.number(c.byte), c.db);
        EXPECT_EQ(g.text(s, c.byte), c.text);
        EXPECT_EQ(g.step(c.byte), c.step);
        EXPECT_EQ(g.byteOfStep(c.step), c.byte);
    }
}

// A typed number goes to the nearest number its scale shows; a tie to the lower; the ends hold the
// rest, NaN the first.
TEST(ScaleSnapping, TiesEndsAndNearestOnEachScale) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* scale;
        double (*snap)(double);
        double typed, snapped;
    };
    const auto gain = kGainScale.snap;
    const auto gate = SnapToScale<kNgLast[0], NoiseGateThresholdDb>;      // -90 .. -60 by 5
    const auto threshold = SnapToScale<kCmpLast[0], ThresholdDb>;         // -18 .. 12 by 0.2
    const auto makeUp = SnapToScale<kCmpLast[5], MakeUpDb>;               // 0 .. 12 by 0.5
    const auto eqGain = SnapToScale<kEqGainLast, EqGainDb>;               // -15 .. 15 by 0.5
    const auto noise = SnapToScale<kNoiseLevels, NoiseLevelDb>;           // -40 .. 0 by 1
    const Case cases[] = {
        {"gain", gain, -0.25, -0.5},
        {"gain", gain, -0.24, 0},
        {"gain", gain, 3.3, 3.5},
        {"gain", gain, 30, 12},
        {"gain", gain, -61, -60},
        {"gain", gain, -kInf, -60},
        {"gain", gain, kInf, 12},
        {"gain", gain, std::nan(""), -60},
        {"gate", gate, -87.5, -90},
        {"gate", gate, -87.4, -85},
        {"gate", gate, -200, -90},
        {"gate", gate, 0, -60},
        {"gate", gate, -70, -70},
        {"gate", gate, kInf, -60},
        {"makeUp", makeUp, 0.25, 0},
        {"makeUp", makeUp, 0.26, 0.5},
        {"makeUp", makeUp, 12.7, 12},
        {"makeUp", makeUp, -kInf, 0},
        {"eqGain", eqGain, 0.75, 0.5},
        {"eqGain", eqGain, 16, 15},
        {"eqGain", eqGain, std::nan(""), -15},
        {"noise", noise, -12.5, -13},
        {"noise", noise, 3, 0},
        {"noise", noise, -kInf, -40},
        {"threshold", threshold, 12.1, 12},
        {"threshold", threshold, -19, -18},
        {"threshold", threshold, 0, 0},
        {"threshold", threshold, kInf, 12},
        // The grid is b / 5 - 18 in double: -17.9 lies nearer the computed -17.8.
        {"threshold", threshold, -17.9, 1 / 5.0 - 18},
    };
    for (const Case& c : cases) EXPECT_EQ(c.snap(c.typed), c.snapped) << c.scale << "(" << c.typed << ")";
}

// What each row keeps of a value: its limits on a type-0 slot (inputs 0..1 delay to 960 ms,
// outputs 2..4 to 540 ms).
TEST(ParamRows, EachRowHoldsAValueToItsLimits) {
    Shared s;
    s.Slots[5].DevType = 0;
    const Family fam = FamilyOf(s, *SlotId::Of(5));
    struct Case {
        const ChannelParam* row;
        int16_t ch;
        ParamValue given, held;
    };
    const Case cases[] = {
        {&kGainParam, 0, 121, 121},
        {&kGainParam, 0, 200, 144},           // past +12 dB
        {&kDelayParam, 0, 5000 * 256 + 7, 960 * 256 + 7},
        {&kDelayParam, 2, 600 * 256 + 60, 540 * 256 + 48},  // an output's longest, the fine steps to 48
        {&kDelayParam, 1, 12 * 256 + 3, 12 * 256 + 3},
        {&kPolarityParam, 1, 5, 1},
        {&kMuteParam, 3, 0, 0},
        {&kSpeakerDriveParam, 3, 3, 1},       // the last item of the drive list
        {&kSpeakerDriveParam, 4, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row->name << " ch" << c.ch << " " << c.given);
        EXPECT_EQ(c.row->held(fam, Ch(c.ch), c.given), c.held);
    }
    EXPECT_EQ(DelayValue(-4, 60), 48);
}

// A strip row's change names that row whatever the channel; a change of another part, or one naming
// a place past the rows (as a stray byte would), names none.
TEST(ParamRows, AStripRowsChangeNamesThatRowAndNoOtherChangeNamesOne) {
    for (const ChannelParam* p : kStripParams) {
        for (const ChannelId ch : kAllChannels) EXPECT_EQ(StripRowOf(ChangeOf(*p, ch)), p) << p->name;
        EXPECT_EQ(ChangeOf(*p, Ch(3)).ch, Ch(3));
    }
    EXPECT_EQ(StripRowOf({ModelPart::ChannelPage}), nullptr);
    EXPECT_EQ(StripRowOf({ModelPart::EqCursor, Ch(1)}), nullptr);
    EXPECT_EQ(StripRowOf({ModelPart::StripParam, Ch(0), 5}), nullptr);
    EXPECT_EQ(StripRowOf({ModelPart::StripParam, Ch(0), 255}), nullptr);
    // A dynamics row tells the page, not a strip row.
    EXPECT_EQ(StripRowOf(ChangeOf(*kNoiseGateBlock.rows[0], Ch(0))), nullptr);
}

class RowSetter : public testing_support::SlotFixture {
protected:
    void SetUp() override { Open(0); }
};

// Each row sends the value it was given, held, and keeps it: the image bytes of a type-0 slot.
TEST_F(RowSetter, SendsTheHeldValueAndKeepsIt) {
    const Family fam = FamilyOf(S(), kSlot);
    Img().Dsp[VoltageByteStd] = 0;
    Img().Dsp[MuteByteStd] = 0;
    EXPECT_TRUE(SetParam(fam, kGainParam, Ch(1), 250).Applied());
    EXPECT_TRUE(SetParam(fam, kDelayParam, Ch(3), 2 * 256 + 5).Applied());
    EXPECT_TRUE(SetParam(fam, kMuteParam, Ch(4), 1).Applied());
    EXPECT_TRUE(SetParam(fam, kSpeakerDriveParam, Ch(3), 1).Applied());  // Right: bits 2..3
    EXPECT_TRUE(SetParam(fam, kSpeakerDriveParam, Ch(1), 1).Applied());  // an input has none: nothing sent
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetGain, {1, 0, 0, 0, 0, 0, 0, 144}),
                                          Frame(CmdSetDelay, {3, 0, 0, 0, 0, 0, 2, 5}),
                                          Frame(CmdSetMute, {4, 0, 0, 0, 0, 0, 0, 1}),
                                          Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 4})}));
    EXPECT_EQ(Img().Dsp[GainOfsStd[1]], 144);
    EXPECT_EQ((Bytes{Img().Dsp[210], Img().Dsp[211], Img().Dsp[212]}), (Bytes{0, 2, 5}));
    EXPECT_EQ(Img().Dsp[MuteByteStd], 1 << 4);
    EXPECT_EQ(Img().Dsp[VoltageByteStd], 4);
}

// A change the device did not take leaves the model as it was, for every row.
TEST_F(RowSetter, AFailedSendKeepsNothing) {
    const Family fam = FamilyOf(S(), kSlot);
    const ImageStdRec image = Img();
    sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
    struct Case {
        const ChannelParam* row;
        int16_t ch;
        ParamValue v;
    };
    for (const Case& c : {Case{&kGainParam, 0, 3}, Case{&kDelayParam, 2, 77 * 256}, Case{&kPolarityParam, 1, 1},
                          Case{&kMuteParam, 0, 1}, Case{&kSpeakerDriveParam, 4, 1}}) {
        SCOPED_TRACE(c.row->name);
        EXPECT_TRUE(SetParam(fam, *c.row, Ch(c.ch), c.v).Failed());
    }
    EXPECT_EQ(Img().Dsp, image.Dsp);
}

// A family whose layout leaves a strip row's place out has no such parameter: the row sends and
// keeps nothing there, on any channel, while the family's other rows keep theirs.
TEST_F(RowSetter, ARowWhosePlaceTheFamilyLacksSendsAndKeepsNothing) {
    struct Case {
        const ChannelParam* row;
        void (*leaveOut)(FamilyLayout& L);
        ParamValue v;
    };
    const Case cases[] = {
        {&kGainParam, [](FamilyLayout& L) { L.gainOfs = {}; }, 100},
        {&kDelayParam, [](FamilyLayout& L) { L.delayOfs = {}; }, 3 * 256 + 1},
        {&kPolarityParam, [](FamilyLayout& L) { L.polarityByte = kNoByte; }, 1},
        {&kMuteParam, [](FamilyLayout& L) { L.muteByte = kNoByte; }, 1},
        {&kSpeakerDriveParam, [](FamilyLayout& L) { L.voltageByte = kNoByte; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name);
        FamilyLayout L = kFamilyStd;
        c.leaveOut(L);
        const Family fam(S(), kSlot, L, Img().Dsp, Img().Data, Img().UiState, true);
        const ImageStdRec before = Img();
        ClearSent();
        for (const ChannelId ch : ChannelsOf(L)) {
            EXPECT_FALSE(HasParam(fam, *c.row, ch));
            EXPECT_EQ(SetParam(fam, *c.row, ch, c.v).Outcome, ExchangeOutcome::Suppressed);
            StoreParam(fam, *c.row, ch, c.v);
        }
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Img().Dsp, before.Dsp);
        for (const ChannelParam* other : kStripParams) {
            if (other != c.row) {
                EXPECT_TRUE(HasParam(fam, *other, Ch(3))) << other->name;
            }
        }
    }
}

// Both families name the place of every strip row: a place left out of a family's layout would
// quietly take the parameter from its devices.
TEST(ParamRows, EveryFamilyHasEveryStripRowOnItsChannels) {
    Shared s;
    for (const int type : {0, 3}) {
        s.Slots[5].DevType = static_cast<int16_t>(type);
        const Family fam = FamilyOf(s, *SlotId::Of(5));
        for (const ChannelParam* p : kStripParams) {
            // Ch 1 is an input, Ch 4 an output, on both families.
            EXPECT_EQ(HasParam(fam, *p, Ch(1)), !p->outputsOnly) << p->name << " type " << type;
            EXPECT_TRUE(HasParam(fam, *p, Ch(4))) << p->name << " type " << type;
        }
    }
}

}  // namespace
}  // namespace sonvela
