#include "shell/factory_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/tables.h"

namespace sonvela {
namespace {

template <typename A>
long NonZero(const A& a) {
    return std::count_if(a.begin(), a.end(), [](uint8_t b) { return b != 0; });
}

template <typename A>
int WordAt(const A& a, int at) {
    return a[static_cast<std::size_t>(at)] * 256 + a[static_cast<std::size_t>(at + 1)];
}

TEST(FactoryImages, NonZeroCounts) {
    EXPECT_EQ(NonZero(DefaultImageStd()), 199);
    EXPECT_EQ(NonZero(DefaultImage860R()), 315);
}

TEST(FactoryImages, InputBlocksIdenticalAcrossFamilies) {
    const auto& std = DefaultImageStd();
    const auto& r = DefaultImage860R();
    for (int16_t base : InBaseStd)
        EXPECT_TRUE(std::equal(std.begin(), std.begin() + 80, std.begin() + base)) << base;
    for (int16_t base : InBase860R) EXPECT_TRUE(std::equal(std.begin(), std.begin() + 80, r.begin() + base)) << base;
}

TEST(FactoryImages, SpotBytes) {
    const auto& std = DefaultImageStd();
    const auto& r = DefaultImage860R();
    // Band 2 of an input is 868 Hz, Bell, Q index 9, 0 dB.
    const std::array<uint8_t, 5> band2 = {0, 3, 100, 9, 30};
    EXPECT_TRUE(std::equal(band2.begin(), band2.end(), std.begin() + 24));
    for (int16_t base : InBase860R) EXPECT_TRUE(std::equal(band2.begin(), band2.end(), r.begin() + base + 24)) << base;
    EXPECT_EQ(std[0], 1);                                     // noise gate bypassed
    EXPECT_EQ(std[GainOfsStd[3]], 120);                       // Right gain 0 dB
    EXPECT_EQ(WordAt(std, XoverOfsStd[5]), 20000);            // Sub low-pass 20 kHz
    EXPECT_EQ(std[static_cast<std::size_t>(XoverOfsStd[5]) + 2], 0);  // ... off
    EXPECT_EQ(WordAt(r, XoverOfs860R[0]), 20);                // Left high-pass 20 Hz
    EXPECT_EQ(WordAt(std, EqBandOfsStd[38] + 1), 8000);       // last band of the Sub
    EXPECT_EQ(WordAt(r, EqBandOfs860R[62] + 1), 8000);
    EXPECT_EQ(std[OutBaseStd[2]], 2);                         // Sub routes Input L+R
    const std::array<uint8_t, 4> subCells = {152, 152, 30, 30};  // In1L, In1R at -6 dB
    EXPECT_TRUE(std::equal(subCells.begin(), subCells.end(), r.begin() + OutBase860R[2]));
    EXPECT_EQ(std::string(std.begin() + 320, std.begin() + 336), "Default         ");
    EXPECT_EQ(std::string(r.begin() + 464, r.begin() + 480), "Default         ");
    EXPECT_EQ(std[VoltageByteStd], 21);
    EXPECT_EQ(r[VoltageByte860R], 21);
    EXPECT_EQ(std[ProgNumByteStd], 0);
    EXPECT_EQ(r[508], 0);
}

TEST(FactoryImages, DecodeAsEverythingBypassed) {
    const auto& std = DefaultImageStd();
    const auto& r = DefaultImage860R();
    for (std::size_t ch = 0; ch < 5; ++ch) {
        EXPECT_EQ((std[DynBypassByteStd] & BitMask[ch]) / BitMask[ch], 1) << ch;
        EXPECT_EQ((std[EqBypassByteStd] & BitMask[ch]) / BitMask[ch], 1) << ch;
    }
    for (std::size_t ch = 0; ch < 7; ++ch) {
        EXPECT_EQ((r[DynBypassByte860R] & BitMask[ch]) / BitMask[ch], 1) << ch;
        EXPECT_EQ((r[EqBypassByte860R] & BitMask[ch]) / BitMask[ch], 1) << ch;
    }
    for (int16_t base : InBase860R) EXPECT_EQ(r[static_cast<std::size_t>(base)], 1);
}

TEST(FactoryImages, MixerOnTheDiagonal) {
    const auto& m = DefaultMixer860R();
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 158 : 30) << i;
}

}  // namespace
}  // namespace sonvela
