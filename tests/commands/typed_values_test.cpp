// Values typed or dragged into the editors, turned into their image encodings without a window:
// a typed delay into whole milliseconds and fine steps within the device type's limits, an EQ
// marker's gain into the gain slider's step; and the strip rows' stores, which the channel copy and
// a whole image's keeping use: they write the image of a slot without an editor and send nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "commands/delay.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/params.h"
#include "slot_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Frame;

// A typed number (ms, or metres) on a channel whose whole milliseconds stop at `wholeMax`.
TEST(TypedValues, DelayIsHeldToTheLimitsAndSnappedToFineSteps) {
    struct Case {
        const char* name;
        double typed;
        bool metres;
        int32_t wholeMax;
        int32_t whole, fine;
    };
    const Case cases[] = {
        {"type 0 input at its top", 960.999, false, 960, 960, 48},
        {"type 0 input above", 1000, false, 960, 960, 48},
        {"type 1 input above", 100, false, 80, 80, 48},
        {"860R input above", 900, false, 850, 850, 48},
        {"860R output above", 900, false, 540, 540, 48},
        {"half a ms", 10.5, false, 960, 10, 24},
        {"below half a step", 0.01, false, 960, 0, 0},
        {"above half a step", 0.011, false, 960, 0, 1},
        {"one metre", 1, true, 960, 2, 45},
        {"metres above", 400, true, 960, 960, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DelaySteps d = TypedDelaySteps(c.typed, c.metres, c.wholeMax);
        EXPECT_EQ(d.whole, c.whole);
        EXPECT_EQ(d.fine, c.fine);
    }
}

// A marker's gain g (0.1 dB steps) puts the gain slider at 31 - 2g, rounded to a whole step.
TEST(TypedValues, MarkerGainGivesTheNearestSliderStep) {
    struct Case {
        double db;
        int32_t step;
    };
    for (const Case& c : {Case{0, 31}, Case{15, 1}, Case{-15, 61}, Case{0.5, 30}, Case{2.3, 26}, Case{-0.3, 32},
                          Case{-14.9, 61}, Case{20, 1}, Case{-20, 61}}) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(EqGainStep(EqGainByteOfDb(c.db)), c.step);
    }
}

class ChannelStores : public testing_support::SlotFixture {};

// Per device type and channel: the longest whole delay, and a delay stored past it held there,
// with no frame sent; the setter then sends what was stored.
TEST_F(ChannelStores, DelayIsHeldToTheTypesLongestAndStoringSendsNothing) {
    struct Case {
        int type;
        int16_t ch;
        int32_t wholeMax;
    };
    for (const Case& c : {Case{0, 0, 960}, Case{0, 2, 540}, Case{1, 1, 80}, Case{1, 3, 50}, Case{2, 0, 80},
                          Case{2, 4, 50}, Case{3, 3, 850}, Case{3, 4, 540}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " channel " << c.ch);
        Open(c.type);
        EXPECT_EQ(DelayWholeMax(S(), kSlot, Ch(c.ch)), c.wholeMax);
        const Family fam = FamilyOf(S(), kSlot);
        StoreParam(fam, kDelayParam, Ch(c.ch), DelayValue(2000, 60));
        const auto hi = static_cast<uint8_t>(c.wholeMax >> 8);
        const auto lo = static_cast<uint8_t>(c.wholeMax & 0xFF);
        EXPECT_EQ(fam.At(fam.L.delayOfs, c.ch), hi);
        EXPECT_EQ(fam.At(fam.L.delayOfs, c.ch, 1), lo);
        EXPECT_EQ(fam.At(fam.L.delayOfs, c.ch, 2), 48);
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(SetParam(FamilyOf(S(), kSlot), kDelayParam, Ch(c.ch), DelayValue(2000, 60)).Applied());
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], Frame(2, {static_cast<uint8_t>(c.ch), 0, 0, 0, 0, hi, lo, 48}));
    }
}

// Gain, polarity, mute and speaker drive stored on a slot without an editor: the image changes, the
// device hears nothing.
TEST_F(ChannelStores, GainFlagsAndDriveAreStoredWithoutSending) {
    struct Case {
        int type;
        int16_t ch;
        uint8_t polarityBits, muteBits;  // the bytes after the channel's flag is set on a cleared byte
    };
    for (const Case& c : {Case{0, 1, 0x02, 0x02}, Case{0, 4, 0x10, 0x10}, Case{3, 6, 0x40, 0x40}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " channel " << c.ch);
        Open(c.type);
        const Family fam = FamilyOf(S(), kSlot);
        fam.At(fam.L.polarityByte) = 0;
        fam.At(fam.L.muteByte) = 0;

        StoreParam(fam, kGainParam, Ch(c.ch), 200);  // past +12 dB: held to the top of the scale, 144
        EXPECT_EQ(fam.At(fam.L.gainOfs, c.ch), 144);
        StoreParam(fam, kGainParam, Ch(c.ch), 120);  // 0 dB
        EXPECT_EQ(fam.At(fam.L.gainOfs, c.ch), 120);
        StoreParam(fam, kPolarityParam, Ch(c.ch), 1);
        EXPECT_EQ(fam.At(fam.L.polarityByte), c.polarityBits);
        StoreParam(fam, kMuteParam, Ch(c.ch), 1);
        EXPECT_EQ(fam.At(fam.L.muteByte), c.muteBits);
        StoreParam(fam, kMuteParam, Ch(c.ch), 0);
        EXPECT_EQ(fam.At(fam.L.muteByte), 0);
        fam.At(fam.L.voltageByte) = 0xFF;
        StoreParam(fam, kSpeakerDriveParam, Ch(c.type == 3 ? 4 : 2), 0);  // bits 6 and 7 are never kept
        EXPECT_EQ(fam.At(fam.L.voltageByte), 20);
        EXPECT_TRUE(Sent().empty());
    }
}

// One output's speaker drive stored: it takes the item, the other outputs keep the items they show
// (the byte Left + 4 Right + 16 Sub, each field 0 "16 Ohm - 100V" or 1 "4-8 Ohm - 70V").
TEST_F(ChannelStores, AnOutputsDriveKeepsTheOtherOutputsItems) {
    struct Case {
        int type;
        int16_t ch;
        uint8_t before;
        int32_t item;
        uint8_t after;
    };
    for (const Case& c : {Case{0, 3, 17, 1, 21}, Case{0, 4, 20, 0, 4}, Case{3, 5, 17, 1, 21}, Case{3, 6, 0xC2, 0, 1},
                          Case{0, 2, 0xFF, 1, 21}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " channel " << c.ch);
        Open(c.type);
        const Family fam = FamilyOf(S(), kSlot);
        fam.At(fam.L.voltageByte) = c.before;
        StoreParam(fam, kSpeakerDriveParam, Ch(c.ch), c.item);
        EXPECT_EQ(fam.At(fam.L.voltageByte), c.after);
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
}  // namespace sonvela
