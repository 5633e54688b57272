// A file's working memory before it goes to the device, with no window: bytes outside their rows'
// ranges held to the nearest legal value, the flag bytes rebuilt from the channels' bits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "commands/family.h"
#include "commands/hold_image.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Bytes no editor could have written, in an image of each family; no editor and no device.
TEST(HoldWorkingMemory, HoldsBytesToTheirRangesWithoutAWindow) {
    for (const int16_t type : {0, 3}) {
        SCOPED_TRACE(type);
        Shared s;
        s.Slots[0].DevType = type;
        const Family fam = FamilyOf(s, *SlotId::Of(0));
        const int32_t band = Family::Entry(fam.L.eqBandOfs, 0);
        fam.At(fam.L.gainOfs, 1) = 200;  // past +12 dB
        fam.At(band) = 9;                 // no filter type
        fam.At(band + 1) = 0;             // 0 Hz
        fam.At(band + 2) = 5;
        fam.At(band + 3) = 150;           // past the last Q
        fam.At(band + 4) = 90;            // past +15 dB
        fam.At(fam.L.polarityByte) = 0x81;  // channel 0 and a bit no channel has
        fam.At(fam.L.muteByte) = 0xFF;

        HoldWorkingMemory(fam);

        EXPECT_EQ(fam.At(fam.L.gainOfs, 1), 144);  // +12 dB
        EXPECT_EQ(fam.At(band), 5);                 // the last type, Notch
        EXPECT_EQ(fam.At(band + 1) * 256 + fam.At(band + 2), 20);  // the lowest frequency
        EXPECT_EQ(fam.At(band + 3), 100);
        EXPECT_EQ(fam.At(band + 4), 60);  // +15 dB
        EXPECT_EQ(fam.At(fam.L.polarityByte), 0x01);
        const uint8_t allChannels = type == 3 ? 0x7F : 0x1F;
        EXPECT_EQ(fam.At(fam.L.muteByte), allChannels);
    }
}

// The strip's bytes of an image no editor could have written, every row of every channel out of
// its range somewhere, held as the editor of each family shows them: a gain byte past
// 144 at 144; a delay's whole ms at the up-down's top of the type and channel (type 0 960 in, 540
// out; types 1 and 2 80 in, 50 out; the 860R 850 in, 540 out), its fine steps at 48; the polarity
// and mute bytes rebuilt from the channels' bits (bits past the family's channels 0); the speaker
// drive with bits 6 and 7 clear and a field past the two-item list on its last item. Positions and
// limits as the family's tables give them.
struct StripCase {
    const char* name;
    int16_t type;
    std::vector<int> gainAt, delayAt;
    int driveAt, muteAt, polarityAt;
    std::vector<uint8_t> gains, keptGains;
    std::vector<std::array<uint8_t, 3>> delays, keptDelays;
    uint8_t drive, keptDrive, mute, keptMute, polarity, keptPolarity;
};

const std::array<uint8_t, 3> kFar{0xFF, 0xFF, 0xFF};
const std::vector<int> kGainStd{4, 84, 161, 209, 257}, kDelayStd{5, 85, 162, 210, 258};
const std::vector<int> kGain860R{4, 84, 164, 244, 324, 372, 420}, kDelay860R{5, 85, 165, 245, 325, 373, 421};

const StripCase kStripCases[] = {
    {"Type0", 0, kGainStd, kDelayStd, 343, 344, 345,
     {145, 255, 144, 0, 120}, {144, 144, 144, 0, 120},
     {kFar, {1, 244, 12}, kFar, {0, 10, 49}, {2, 28, 48}},
     {{3, 192, 48}, {1, 244, 12}, {2, 28, 48}, {0, 10, 48}, {2, 28, 48}},
     0xFF, 21, 0xA6, 0x06, 0xFF, 0x1F},
    {"Type1", 1, kGainStd, kDelayStd, 343, 344, 345,
     {200, 1, 145, 77, 255}, {144, 1, 144, 77, 144},
     {kFar, {1, 244, 12}, {0, 50, 0}, {0, 51, 200}, kFar},
     {{0, 80, 48}, {0, 80, 12}, {0, 50, 0}, {0, 50, 48}, {0, 50, 48}},
     0xC2, 1, 0xE0, 0x00, 0x35, 0x15},
    {"Type860R", 3, kGain860R, kDelay860R, 503, 504, 505,
     {145, 255, 144, 0, 120, 200, 77}, {144, 144, 144, 0, 120, 144, 77},
     {kFar, {1, 244, 12}, {3, 82, 49}, {3, 83, 0}, kFar, {2, 29, 0}, {0, 10, 49}},
     {{3, 82, 48}, {1, 244, 12}, {3, 82, 48}, {3, 82, 0}, {2, 28, 48}, {2, 28, 0}, {0, 10, 48}},
     0x8E, 5, 0xA6, 0x26, 0xFF, 0x7F},
};

TEST(HoldWorkingMemory, HoldsEveryStripRowOfEveryChannelAsTheEditorShowsIt) {
    for (const StripCase& c : kStripCases) {
        SCOPED_TRACE(c.name);
        Shared s;
        s.Slots[0].DevType = c.type;
        const std::span<uint8_t> dsp = c.type == 3 ? std::span<uint8_t>(s.Slots[0].ParamImage860R.Dsp)
                                                   : std::span<uint8_t>(s.Slots[0].ParamImageStd.Dsp);
        for (size_t ch = 0; ch < c.gains.size(); ++ch) {
            dsp[static_cast<size_t>(c.gainAt[ch])] = c.gains[ch];
            for (size_t i = 0; i < 3; ++i) dsp[static_cast<size_t>(c.delayAt[ch]) + i] = c.delays[ch][i];
        }
        dsp[static_cast<size_t>(c.driveAt)] = c.drive;
        dsp[static_cast<size_t>(c.muteAt)] = c.mute;
        dsp[static_cast<size_t>(c.polarityAt)] = c.polarity;

        HoldWorkingMemory(FamilyOf(s, *SlotId::Of(0)));

        for (size_t ch = 0; ch < c.gains.size(); ++ch) {
            SCOPED_TRACE(testing::Message() << "channel " << ch);
            EXPECT_EQ(dsp[static_cast<size_t>(c.gainAt[ch])], c.keptGains[ch]);
            const auto at = static_cast<size_t>(c.delayAt[ch]);
            EXPECT_EQ((std::array<uint8_t, 3>{dsp[at], dsp[at + 1], dsp[at + 2]}), c.keptDelays[ch]);
        }
        EXPECT_EQ(dsp[static_cast<size_t>(c.driveAt)], c.keptDrive);
        EXPECT_EQ(dsp[static_cast<size_t>(c.muteAt)], c.keptMute);
        EXPECT_EQ(dsp[static_cast<size_t>(c.polarityAt)], c.keptPolarity);
    }
}

}  // namespace
}  // namespace sonvela
