// The dynamics rows: each value row's scale (shown number and text, slider step, typed number's
// snapping), and the one setter over the rows against the simulator: the block's frame with the
// given value in its place and the model's others, the bytes it keeps, and nothing kept when the
// device did not take it.
#include "commands/params_dynamics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/family.h"
#include "link/commands.h"
#include "shell/tables.h"
#include "slot_fixture.h"
#include "model_values.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Each value row's scale: its last byte, and for one byte its shown number, text and slider step
// (the step read back gives the byte).
TEST(DynamicsRows, EachScaleReadsItsBytes) {
    Shared s;
    struct Case {
        const ChannelParam* row;
        int32_t last;
        uint8_t byte;
        double number;
        const char* text;
        int32_t step;
    };
    const Case cases[] = {
        {&kNgThresholdParam, 6, 3, -75, "-75", 4},
        {&kNgReleaseParam, 12, 5, 300, "300", 8},
        {&kNgAttackParam, 28, 10, 15, "15", 19},
        {&kCmpThresholdParam, 150, 90, 0, "0", 61},
        {&kCmpRatioParam, 30, 2, 4, "4:1", 29},
        {&kCmpKneeParam, 100, 50, 50, "50", 51},
        {&kCmpReleaseParam, 29, 2, 0.3, "0.3", 28},
        {&kCmpAttackParam, 29, 9, 14, "14", 21},
        {&kCmpMakeUpParam, 24, 1, 0.5, "0.5", 24},
        {&kLimThresholdParam, 150, 60, -6, "-6", 91},
        {&kLimReleaseParam, 49, 9, 1.0, "1.0", 41},
        {&kLimAttackParam, 40, 10, 11, "11", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name);
        ASSERT_NE(c.row->scale, nullptr);
        const ByteScale& scale = *c.row->scale;
        EXPECT_EQ(scale.last, c.last);
        EXPECT_DOUBLE_EQ(scale.number(c.byte), c.number);
        EXPECT_EQ(scale.text(s, c.byte), c.text);
        EXPECT_EQ(scale.step(c.byte), c.step);
        EXPECT_EQ(scale.byteOfStep(c.step), c.byte);
        // The top of the slider is the largest value; a byte past the last shows the last.
        EXPECT_EQ(scale.step(static_cast<uint8_t>(c.last)), 1);
        EXPECT_EQ(scale.step(255), 1);
        EXPECT_EQ(scale.byteOfStep(0), c.last);
    }
    for (const ChannelParam* sw : {&kNgBypassParam, &kCmpBypassParam, &kLimBypassParam}) EXPECT_EQ(sw->scale, nullptr) << sw->name;
}

// A typed number goes to the nearest number the row shows: a tie to the lower, the ends hold the
// rest; the knee's whole percent takes a half to the even neighbour.
TEST(DynamicsRows, EachScaleSnapsATypedNumber) {
    struct Case {
        const ChannelParam* row;
        double typed, snapped;
    };
    const Case cases[] = {
        {&kNgThresholdParam, -87.5, -90},  {&kNgThresholdParam, -87.4, -85}, {&kNgThresholdParam, 0, -60},
        {&kNgReleaseParam, 250, 200},      {&kNgReleaseParam, 251, 300},     {&kNgReleaseParam, 5000, 1000},
        {&kNgReleaseParam, -1, 10},        {&kNgAttackParam, 12.5, 10},      {&kNgAttackParam, 13, 15},
        {&kCmpThresholdParam, 12.1, 12},   {&kCmpThresholdParam, -19, -18},  {&kCmpRatioParam, 4.5, 4},
        {&kCmpRatioParam, 4.6, 5},         {&kCmpRatioParam, 40, 32},        {&kCmpRatioParam, 0, 2},
        {&kCmpKneeParam, 50.5, 50},        {&kCmpKneeParam, 51.5, 52},       {&kCmpKneeParam, 120, 100},
        {&kCmpKneeParam, -3, 0},           {&kCmpReleaseParam, 0.24, 0.2},   {&kCmpReleaseParam, 0.26, 0.3},
        {&kCmpReleaseParam, 9, 3},         {&kCmpAttackParam, 22.5, 20},     {&kCmpAttackParam, 23, 25},
        {&kCmpAttackParam, 500, 200},      {&kCmpMakeUpParam, 0.25, 0},      {&kCmpMakeUpParam, 0.26, 0.5},
        {&kCmpMakeUpParam, 13, 12},        {&kLimThresholdParam, -19, -18},  {&kLimThresholdParam, 30, 12},
        {&kLimReleaseParam, 1.04, 1.0},    {&kLimReleaseParam, 9, 5},        {&kLimAttackParam, 22.5, 20},
        {&kLimAttackParam, 1000, 900},     {&kLimAttackParam, 0, 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.row->scale->snap(c.typed), c.snapped) << c.row->name << "(" << c.typed << ")";
}

TEST(DynamicsRows, EachBlockHoldsItsRowsSwitchFirst) {
    EXPECT_EQ(kNoiseGateBlock.rows.size(), 4u);
    EXPECT_EQ(kCompressorBlock.rows.size(), 7u);
    EXPECT_EQ(kLimiterBlock.rows.size(), 4u);
    EXPECT_EQ(kNoiseGateBlock.rows[0], &kNgBypassParam);
    EXPECT_EQ(kCompressorBlock.rows[0], &kCmpBypassParam);
    EXPECT_EQ(kLimiterBlock.rows[0], &kLimBypassParam);
    EXPECT_EQ(kCompressorBlock.rows[6], &kCmpMakeUpParam);
    EXPECT_EQ(kLimiterBlock.rows[3], &kLimAttackParam);
}

// A type-0 slot: InR's noise gate at 80..83, its compressor at 88..93, Right's limiter at 213..215,
// the dynamics bypass bits at 346. Each block of the page's channel starts from known values,
// taken by the device.
class DynamicsRowSetter : public testing_support::SlotFixture {
protected:
    void SetUp() override {
        Open(0);
        Prime();
    }
    void Prime() {
        Img().Dsp[DynBypassByteStd] = 0;
        ASSERT_TRUE(SetParamBlock(Fam(), kNoiseGateBlock, Ch(1), {0, 2, 4, 6}).Applied());
        ASSERT_TRUE(SetParamBlock(Fam(), kCompressorBlock, Ch(1), {0, 10, 1, 20, 3, 4, 5}).Applied());
        ASSERT_TRUE(SetParamBlock(Fam(), kLimiterBlock, Ch(3), {0, 30, 7, 9}).Applied());
        ClearSent();
    }
    Family Fam() { return FamilyOf(S(), kSlot); }
};

TEST_F(DynamicsRowSetter, ARowSendsItsBlockWithTheModelsOtherValuesAndKeepsItsValue) {
    struct Case {
        const ChannelParam* row;
        int16_t ch;
        ParamValue given;
        Bytes frame;
        int32_t at;  // the image byte it keeps
        uint8_t kept;
    };
    const Case cases[] = {
        {&kNgBypassParam, 1, 5, Frame(CmdSetNoiseGate, {1, 0, 0, 0, 1, 2, 4, 6}), 80, 1},
        {&kNgThresholdParam, 1, 9, Frame(CmdSetNoiseGate, {1, 0, 0, 0, 0, 6, 4, 6}), 81, 6},
        {&kNgReleaseParam, 1, 3, Frame(CmdSetNoiseGate, {1, 0, 0, 0, 0, 2, 3, 6}), 82, 3},
        {&kNgAttackParam, 1, -4, Frame(CmdSetNoiseGate, {1, 0, 0, 0, 0, 2, 4, 0}), 83, 0},
        {&kCmpBypassParam, 1, 1, Frame(CmdSetDynamics, {1, 1, 10, 1, 20, 3, 4, 5}), DynBypassByteStd, 2},
        {&kCmpThresholdParam, 1, 200, Frame(CmdSetDynamics, {1, 0, 150, 1, 20, 3, 4, 5}), 88, 150},
        {&kCmpRatioParam, 1, 2, Frame(CmdSetDynamics, {1, 0, 10, 2, 20, 3, 4, 5}), 89, 2},
        {&kCmpKneeParam, 1, 100, Frame(CmdSetDynamics, {1, 0, 10, 1, 100, 3, 4, 5}), 90, 100},
        {&kCmpReleaseParam, 1, 31, Frame(CmdSetDynamics, {1, 0, 10, 1, 20, 29, 4, 5}), 91, 29},
        {&kCmpAttackParam, 1, 0, Frame(CmdSetDynamics, {1, 0, 10, 1, 20, 3, 0, 5}), 92, 0},
        {&kCmpMakeUpParam, 1, 25, Frame(CmdSetDynamics, {1, 0, 10, 1, 20, 3, 4, 24}), 93, 24},
        {&kLimBypassParam, 3, 1, Frame(CmdSetDynamics, {3, 1, 0, 0, 0, 30, 7, 9}), DynBypassByteStd, 8},
        {&kLimThresholdParam, 3, 151, Frame(CmdSetDynamics, {3, 0, 0, 0, 0, 150, 7, 9}), 213, 150},
        {&kLimReleaseParam, 3, 49, Frame(CmdSetDynamics, {3, 0, 0, 0, 0, 30, 49, 9}), 214, 49},
        {&kLimAttackParam, 3, 41, Frame(CmdSetDynamics, {3, 0, 0, 0, 0, 30, 7, 40}), 215, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name);
        Prime();  // every case from the same values
        EXPECT_TRUE(SetParam(Fam(), *c.row, Ch(c.ch), c.given).Applied());
        EXPECT_EQ(Sent(), std::vector<Bytes>{c.frame});
        EXPECT_EQ(Img().Dsp[static_cast<size_t>(c.at)], c.kept);
    }
}

TEST_F(DynamicsRowSetter, TheSwitchesKeepDynFlagAndTheirChannelsBit) {
    EXPECT_TRUE(SetParam(Fam(), kCmpBypassParam, Ch(1), 1).Applied());
    EXPECT_TRUE(SetParam(Fam(), kLimBypassParam, Ch(3), 1).Applied());
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], 2 + 8);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 1);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 3), 1);
    EXPECT_TRUE(SetParam(Fam(), kCmpBypassParam, Ch(1), 0).Applied());
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], 8);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 0);
}

// A switch changes its channel's bit of the dynamics-bypass byte and leaves the others, even bits
// past the family's five channels; the polarity and mute bytes, written the same way, lose theirs.
// The gate's switch is a byte of its own: any byte but 0 reads as on, and it keeps 0 or 1.
TEST_F(DynamicsRowSetter, ASwitchChangesItsOwnBitOrByteAlone) {
    struct Case {
        const ChannelParam* row;
        int16_t ch;
        ParamValue given;
        int32_t at;
        uint8_t before, after;
    };
    const Case cases[] = {
        {&kCmpBypassParam, 1, 1, DynBypassByteStd, 0xE0, 0xE2},
        {&kCmpBypassParam, 0, 0, DynBypassByteStd, 0xFF, 0xFE},
        {&kLimBypassParam, 3, 0, DynBypassByteStd, 0xFF, 0xF7},
        {&kLimBypassParam, 4, 1, DynBypassByteStd, 0x80, 0x90},
        {&kPolarityParam, 3, 0, PolarityByteStd, 0xFF, 0x17},
        {&kMuteParam, 1, 1, MuteByteStd, 0xE0, 0x02},
        {&kNgBypassParam, 1, 0, 80, 0x05, 0x00},
        {&kNgBypassParam, 0, 7, 0, 0x00, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row->name) + " ch " + std::to_string(c.ch));
        Img().Dsp[static_cast<size_t>(c.at)] = c.before;
        if (c.row == &kNgBypassParam) {
            EXPECT_EQ(ValueOf(Fam(), *c.row, Ch(c.ch)), c.before != 0 ? 1 : 0);
        }
        StoreParam(Fam(), *c.row, Ch(c.ch), c.given);
        EXPECT_EQ(Img().Dsp[static_cast<size_t>(c.at)], c.after);
        EXPECT_EQ(ValueOf(Fam(), *c.row, Ch(c.ch)), c.given != 0 ? 1 : 0);
    }
}

// A whole block in its one frame, every value held to its row; a channel of the other kind has no
// such row and sends nothing.
TEST_F(DynamicsRowSetter, ABlockGoesInOneFrameAndOnlyOnItsKind) {
    EXPECT_TRUE(SetParamBlock(Fam(), kCompressorBlock, Ch(1), {3, 151, 31, 101, 30, 30, 25}).Applied());
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(CmdSetDynamics, {1, 1, 150, 30, 100, 29, 29, 24})});
    EXPECT_EQ(Bytes(Img().Dsp.begin() + 88, Img().Dsp.begin() + 94), Bytes({150, 30, 100, 29, 29, 24}));
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 1);

    ClearSent();
    EXPECT_TRUE(SetParam(Fam(), kNgThresholdParam, Ch(2), 1).Applied());
    EXPECT_TRUE(SetParam(Fam(), kCmpKneeParam, Ch(4), 1).Applied());
    EXPECT_TRUE(SetParam(Fam(), kLimReleaseParam, Ch(0), 1).Applied());
    EXPECT_TRUE(SetParamBlock(Fam(), kLimiterBlock, Ch(1), {1, 1, 1, 1}).Applied());
    EXPECT_TRUE(Sent().empty());
}

// A change the device did not take leaves the model as it was, for every row and a whole block.
TEST_F(DynamicsRowSetter, AFailedSendKeepsNothing) {
    const ImageStdRec image = Img();
    sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
    for (const ParamBlock* b : kDynamicsBlocks) {
        const int16_t ch = b == &kLimiterBlock ? 3 : 1;
        for (const ChannelParam* p : b->rows) {
            SCOPED_TRACE(p->name);
            EXPECT_TRUE(SetParam(Fam(), *p, Ch(ch), 1).Failed());
        }
        EXPECT_TRUE(SetParamBlock(Fam(), *b, Ch(ch), {1, 1, 1, 1, 1, 1, 1}).Failed()) << b->name;
    }
    EXPECT_EQ(Img().Dsp, image.Dsp);
}

}  // namespace
}  // namespace sonvela
