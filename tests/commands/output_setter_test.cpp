// Crossover, speaker drive and routing without a window: the encodings and the setters on a slot
// that has no editor, for both families.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/band_params.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "commands/params.h"
#include "commands/routing.h"
#include "link/commands.h"
#include "model_values.h"
#include "shell/device_types.h"
#include "slot_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Frame;

TEST(XoverEncoding, FrequencyTextsAreCutToWholeHzWithinTheRange) {
    struct Case {
        const char* text;
        double hz;
    };
    const std::vector<Case> cases = {
        {"80", 80}, {"1000.7", 1000}, {"150,5", 150}, {"20000", 20000}, {"25000", 20000},
        {"19.9", 20}, {"5", 20}, {"", 20}, {"abc", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(XoverHz(c.text), c.hz);
    }
    EXPECT_EQ(XoverHzText(1000), "1000");
}

TEST(XoverEncoding, SlopeCodesAndFilterNumbers) {
    struct Slope {
        int32_t item;
        uint8_t stored;
        uint8_t code;
    };
    // The last item keeps a steeper code 9..12 of the image; any other item is its own code.
    for (const Slope& c : std::vector<Slope>{{7, 0, 7}, {0, 12, 0}, {8, 10, 10}, {8, 12, 12}, {8, 13, 8}, {3, 10, 3},
                                             {-1, 5, 0}, {12, 0, 8}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(XoverSlopeCode(c.item, c.stored), c.code);
    }
    // f = 2 (ch - first output) + k: Left HP 0 .. Sub LP 5.
    EXPECT_EQ(XoverFilter(kFamilyStd, Ch(2), 0), 0);
    EXPECT_EQ(XoverFilter(kFamilyStd, Ch(3), 1), 3);
    EXPECT_EQ(XoverFilter(kFamilyStd, Ch(4), 1), 5);
    EXPECT_EQ(XoverFilter(kFamily860R, Ch(4), 0), 0);
    EXPECT_EQ(XoverFilter(kFamily860R, Ch(6), 1), 5);
}

TEST(SpeakerDriveEncoding, TwoBitsPerOutputLeftLowest) {
    // Left "16 Ohm - 100V", Right and Sub "4-8 Ohm - 70V": 20; all three "4-8 Ohm - 70V": 21.
    EXPECT_EQ(SpeakerDriveByte(0, 1, 1), 20);
    EXPECT_EQ(SpeakerDriveByte(1, 1, 1), 21);
    EXPECT_EQ(SpeakerDriveByte(0, 0, 0), 0);
    EXPECT_EQ(SpeakerDriveByte(9, -1, 3), 51);  // each field within its two bits
    EXPECT_EQ(SpeakerDriveChoice(20, 0), 0);
    EXPECT_EQ(SpeakerDriveChoice(20, 1), 1);
    EXPECT_EQ(SpeakerDriveChoice(20, 2), 1);
    EXPECT_EQ(SpeakerDriveChoice(0xFF, 1), 1);  // a field past the list shows its last item
}

class OutputSetterTest : public testing_support::SlotFixture {
protected:
    uint8_t& Dsp(int type, int pos) {
        return type == 3 ? Img860R().Dsp[static_cast<size_t>(pos)] : Img().Dsp[static_cast<size_t>(pos)];
    }
};

TEST_F(OutputSetterTest, XoverSetsTheImageAndFrameOnASlotWithoutEditor) {
    struct Case {
        int type;
        int16_t ch, k;
        double hz;
        uint8_t slope;
        int filter, pos;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {0, 2, 0, 80, 7, 0, XoverOfsStd[0], {0, 80, 7}},
        {1, 4, 1, 120, 7, 5, XoverOfsStd[5], {0, 120, 7}},
        {2, 3, 0, 1000.7, 0, 2, XoverOfsStd[2], {0x03, 0xE8, 0}},
        {0, 2, 1, 30000, 10, 1, XoverOfsStd[1], {0x4E, 0x20, 10}},
        {3, 4, 0, 20, 2, 0, XoverOfs860R[0], {0x00, 0x14, 2}},
        {3, 6, 1, 5, 40, 5, XoverOfs860R[5], {0x00, 0x14, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " ch " << c.ch << " k " << c.k);
        Open(c.type);
        EXPECT_TRUE(SetXover(S(), kSlot, Ch(c.ch), c.k, c.hz, c.slope).Applied());
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], Frame(CmdSetXover, {static_cast<uint8_t>(c.ch), static_cast<uint8_t>(c.k), 0, 0, 0,
                                                  c.bytes[0], c.bytes[1], c.bytes[2]}));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Dsp(c.type, c.pos + i), c.bytes[static_cast<size_t>(i)]);
        EXPECT_EQ(XoverValue(S(), kSlot, kXoverFreqParam, c.filter), c.bytes[0] * 256 + c.bytes[1]);
        EXPECT_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, c.filter), c.bytes[2]);
    }
}

// A filter the channel lacks (an input's, a third of an output) is kept nowhere: no other filter's
// bytes take it.
TEST_F(OutputSetterTest, AFilterTheChannelLacksKeepsNothing) {
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        const ImageStdRec image = Img();
        const Image860RRec image860R = Img860R();
        const int16_t output = type == 3 ? 4 : 2;
        for (const auto& [ch, k] : {std::pair<int16_t, int16_t>{0, 0}, {1, 1}, {output, 2}, {output, -1}}) {
            static_cast<void>(SetXover(S(), kSlot, Ch(ch), k, 1000, 4));
        }
        EXPECT_EQ(Img().Dsp, image.Dsp);
        EXPECT_EQ(Img860R().Dsp, image860R.Dsp);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(OutputSetterTest, SpeakerDriveAndRoutingSetTheImageAndSend) {
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        const int drivePos = type == 3 ? VoltageByte860R : VoltageByteStd;
        const int left = type == 3 ? 4 : 2;
        const Family fam = FamilyOf(S(), kSlot);
        Dsp(type, drivePos) = 0xC0;  // bits 6 and 7 are written as 0
        // One output's item goes out in the one byte of all three: Right, Sub, then Left on item 1.
        EXPECT_TRUE(SetParam(fam, kSpeakerDriveParam, Ch(left + 1), 1).Applied());
        EXPECT_TRUE(SetParam(fam, kSpeakerDriveParam, Ch(left + 2), 1).Applied());
        EXPECT_TRUE(SetParam(fam, kSpeakerDriveParam, Ch(left), 7).Applied());  // past the list: its last item
        EXPECT_EQ(Dsp(type, drivePos), 21);
        ASSERT_EQ(Sent().size(), 3u);
        EXPECT_EQ(Sent()[0], Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 4}));
        EXPECT_EQ(Sent()[1], Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 20}));
        EXPECT_EQ(Sent()[2], Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 21}));
    }
    // Right to "Input L+R"; a choice past the list is its last item.
    Open(0);
    const Family fam = FamilyOf(S(), kSlot);
    EXPECT_TRUE(SetParam(fam, kRoutingChoiceParam, Ch(3), 2).Applied());
    EXPECT_TRUE(SetParam(fam, kRoutingChoiceParam, Ch(4), 9).Applied());
    EXPECT_EQ(Img().Dsp[OutBaseStd[1]], 2);
    EXPECT_EQ(Img().Dsp[OutBaseStd[2]], 2);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], Frame(CmdSetOutputRouting, {3, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Sent()[1], Frame(CmdSetOutputRouting, {4, 0, 0, 0, 0, 0, 0, 2}));
}

}  // namespace
}  // namespace sonvela
