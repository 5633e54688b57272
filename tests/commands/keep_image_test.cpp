// The model after a whole image arrived (a read, a preset, a recall), with no window: bytes outside
// their ranges held to them, DevData decoded from the image, the flag bytes rebuilt from the flags.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/family.h"
#include "commands/keep_image.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Bytes no editor could have written, in an image of each family; no editor and no device.
TEST(KeepImage, HoldsBytesToTheirRangesAndDecodesThemWithoutAWindow) {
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

        KeepImage(fam);

        EXPECT_EQ(fam.At(fam.L.gainOfs, 1), 144);  // +12 dB
        EXPECT_EQ(fam.At(band), 0);                 // Bell
        EXPECT_EQ(fam.At(band + 1) * 256 + fam.At(band + 2), 20);  // the lowest frequency
        EXPECT_EQ(fam.At(band + 3), 100);
        EXPECT_EQ(fam.At(band + 4), 60);  // +15 dB
        EXPECT_EQ(fam.At(fam.L.polarityByte), 0x01);
        const uint8_t allChannels = type == 3 ? 0x7F : 0x1F;
        EXPECT_EQ(fam.At(fam.L.muteByte), allChannels);
    }
}

}  // namespace
}  // namespace sonvela
