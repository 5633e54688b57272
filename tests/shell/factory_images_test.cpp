/*
 * Checks the factory memory images of both device families, and the mixer defaults, against values
 * typed in by hand. Block tables made of short runs of bytes are laid at their base offsets into
 * an expected image, which also records the field name of each byte. The comparison then walks the
 * real image next to the expected one and reports a difference by byte number and field. The
 * remaining tests read chosen fields through the program's own offset tables, so a wrong offset
 * there shows as well as a wrong byte. The tests share only constant tables and need no order
 * among themselves.
 */
#include "shell/factory_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "shell/tables.h"

namespace sonvela {
namespace {

// Takes any container of bytes, so the same count serves the expected vectors and the program's
// own images.
template <typename A>
long NonZero(const A& a) {
    return std::count_if(a.begin(), a.end(), [](uint8_t b) { return b != 0; });
}

// --- the factory images written out independently of the program's builder ---

using Bytes = std::vector<uint8_t>;

// Bytes of one field at `at` within a block.
struct Run {
    // Relative to the base given to Put; the device-wide runs are put at base 0, so theirs are
    // absolute positions.
    int at;
    const char* field;
    Bytes bytes;
};

// Band k of a block: Bell, frequency high and low byte, Q index 9 (0.67), gain byte 30 (0 dB).
Bytes Band(uint8_t hi, uint8_t lo) { return {0, hi, lo, 9, 30}; }

// Input block, the same in every input of both families. Band frequencies as (high, low):
// 40, 80, 868, 200, 400, 800, 1000, 2000, 4000, 10000, 12000, 16000 Hz.
const std::vector<Run> kInputBlock = {
    {0, "noise gate", {1, 2, 5, 6}},
    {4, "gain", {120}},
    {5, "delay", {0, 0, 0}},
    {8, "compressor", {150, 20, 0, 10, 0, 0}},
    {14, "band 0", Band(0, 40)},
    {19, "band 1", Band(0, 80)},
    {24, "band 2", Band(3, 100)},
    {29, "band 3", Band(0, 200)},
    {34, "band 4", Band(1, 144)},
    {39, "band 5", Band(3, 32)},
    {44, "band 6", Band(3, 232)},
    {49, "band 7", Band(7, 208)},
    {54, "band 8", Band(15, 160)},
    {59, "band 9", Band(39, 16)},
    {64, "band 10", Band(46, 224)},
    {69, "band 11", Band(62, 128)},
    {74, "band bypass", {0, 0}},
    {76, "spare", {0, 0, 0, 0}},
};

// Output block: routing (one byte on the standard models, four cells on the 860R), then gain, delay,
// limiter, high-pass at 20 Hz and low-pass at 20000 Hz (both off), bands of 125, 250, 1000, 4000 and
// 8000 Hz, band bypass and spare up to 48 bytes.
std::vector<Run> OutputBlock(const Bytes& routing) {
    // The routing length shifts every later field: gain is at 1 on the standard models and at 4 on
    // the 860R.
    const int at = static_cast<int>(routing.size());  // gain
    std::vector<Run> runs = {
        {0, "routing", routing},
        {at, "gain", {120}},
        {at + 1, "delay", {0, 0, 0}},
        {at + 4, "limiter", {150, 20, 0}},
        {at + 7, "high-pass", {0, 20, 0}},
        {at + 10, "low-pass", {78, 32, 0}},
        {at + 13, "band 0", Band(0, 125)},
        {at + 18, "band 1", Band(0, 250)},
        {at + 23, "band 2", Band(3, 232)},
        {at + 28, "band 3", Band(15, 160)},
        {at + 33, "band 4", Band(31, 64)},
        {at + 38, "band bypass", {0, 0}},
    };
    // Fills the block to exactly 48 bytes: 7 spare bytes after one routing byte, 4 after four
    // cells. A routing longer than 8 bytes would make the count negative, and the cast would turn
    // it into a huge size.
    runs.push_back({at + 40, "spare", Bytes(static_cast<std::size_t>(48 - (at + 40)), 0)});
    return runs;
}

// Padded to 16 bytes with blanks (32), not zeros, so the whole name counts in the non-zero totals.
const Bytes kNameDefault = {68, 101, 102, 97, 117, 108, 116, 32, 32, 32, 32, 32, 32, 32, 32, 32};

// An expected image and the field each byte belongs to.
struct ExpectedImage {
    Bytes bytes;
    // Doubles as the record of what was written: an empty string means no run has covered that
    // byte yet. Spare bytes therefore need runs of their own, even though the image starts as
    // zeros.
    std::vector<std::string> field;

    explicit ExpectedImage(std::size_t size) : bytes(size, 0), field(size) {}
    // Lays the runs of one block at `base`. A run reaching past the image throws from at() instead
    // of writing outside it.
    void Put(int base, const std::string& block, const std::vector<Run>& runs) {
        for (const Run& r : runs)
            for (std::size_t i = 0; i < r.bytes.size(); ++i) {
                const auto at = static_cast<std::size_t>(base + r.at) + i;
                // An overlap fails the test but the later run still overwrites the byte and its
                // field name.
                EXPECT_TRUE(field.at(at).empty()) << "table writes " << at << " twice";
                bytes.at(at) = r.bytes[i];
                field.at(at) = block + " " + r.field + " +" + std::to_string(i);
            }
    }
};

// Blocks must join without gaps: two inputs of 80 bytes end at 160, three outputs of 48 end at
// 304, and the device-wide fields fill the rest up to 352.
ExpectedImage ExpectedStd() {
    ExpectedImage img(352);
    img.Put(0, "InL", kInputBlock);
    img.Put(80, "InR", kInputBlock);
    img.Put(160, "Left", OutputBlock({0}));   // Input L
    img.Put(208, "Right", OutputBlock({1}));  // Input R
    img.Put(256, "Sub", OutputBlock({2}));    // Input L+R
    // The bypass bytes hold one bit per channel: 31 is five set bits, for two inputs and three
    // outputs.
    img.Put(0, "device", {{304, "spare", Bytes(16, 0)},
                          {320, "program name", kNameDefault},
                          {336, "spare", Bytes(5, 0)},
                          {341, "analog / digital mode", {0, 0}},
                          {343, "speaker drive", {21}},
                          {344, "mute / polarity", {0, 0}},
                          {346, "dynamics bypass", {31}},
                          {347, "EQ bypass", {31}},
                          {348, "input source", {0}},
                          {349, "line output / links / program number", {0, 0, 0}}});
    return img;
}

// Four inputs of 80 bytes end at 320 and three outputs of 48 at 464, where the device-wide fields
// start. Seven channels make the bypass bytes 127.
ExpectedImage Expected860R() {
    ExpectedImage img(512);
    img.Put(0, "In1L", kInputBlock);
    img.Put(80, "In1R", kInputBlock);
    img.Put(160, "In2L", kInputBlock);
    img.Put(240, "In2R", kInputBlock);
    img.Put(320, "Left", OutputBlock({158, 30, 30, 30}));
    img.Put(368, "Right", OutputBlock({30, 158, 30, 30}));
    img.Put(416, "Sub", OutputBlock({152, 152, 30, 30}));
    img.Put(0, "device", {{464, "program name", kNameDefault},
                          {480, "spare", Bytes(23, 0)},
                          {503, "speaker drive", {21}},
                          {504, "mute / polarity", {0, 0}},
                          {506, "dynamics bypass", {127}},
                          {507, "EQ bypass", {127}},
                          {508, "store byte", {0}},
                          {509, "line output / links / program number", {0, 0, 0}}});
    return img;
}

// Every byte of `actual` against the table; names the first few differing bytes.
void ExpectImage(std::span<const uint8_t> actual, const ExpectedImage& expected) {
    // Must stop here on a size mismatch, because the loop below indexes the expected bytes with
    // positions of the actual ones.
    ASSERT_EQ(actual.size(), expected.bytes.size());
    int shown = 0;
    for (std::size_t a = 0; a < actual.size(); ++a) {
        if (actual[a] == expected.bytes[a]) continue;
        // Twelve differences are listed; the thirteenth ends the comparison, so a shifted image
        // does not flood the log.
        if (++shown > 12) {
            ADD_FAILURE() << "further differences not listed";
            return;
        }
        // The casts print numbers; a uint8_t would be streamed as a character.
        ADD_FAILURE() << "byte " << a << " (" << expected.field[a] << "): " << int(actual[a]) << ", expected "
                      << int(expected.bytes[a]);
    }
}

TEST(FactoryImages, EveryByteOfBothImagesAndTheMixer) {
    const ExpectedImage expStd = ExpectedStd();
    const ExpectedImage exp860R = Expected860R();
    // The tables account for every byte and give the documented non-zero counts.
    for (const ExpectedImage* img : {&expStd, &exp860R})
        EXPECT_TRUE(std::none_of(img->field.begin(), img->field.end(), [](const std::string& f) { return f.empty(); }));
    // From the tables: 2 inputs of 53, 3 outputs of 24 without routing, 2 routing bytes, 16 name
    // bytes and 3 device bytes make 199.
    EXPECT_EQ(NonZero(expStd.bytes), 199);
    // Likewise 4 x 53 + 3 x 24 + 12 routing cells + 16 + 3 = 315.
    EXPECT_EQ(NonZero(exp860R.bytes), 315);

    {
        SCOPED_TRACE("DefaultImageStd");
        ExpectImage(DefaultImageStd(), expStd);
    }
    {
        SCOPED_TRACE("DefaultImage860R");
        ExpectImage(DefaultImage860R(), exp860R);
    }
    const auto& mixer = DefaultMixer860R();
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(Bytes(mixer.begin(), mixer.end()),
              (Bytes{158, 30, 30, 30, 30, 158, 30, 30, 30, 30, 158, 30, 30, 30, 30, 158}));
}

// Reads a two-byte value, high byte first: 78 and 32 give 78 * 256 + 32 = 20000.
template <typename A>
int WordAt(const A& a, int at) {
    return a[static_cast<std::size_t>(at)] * 256 + a[static_cast<std::size_t>(at + 1)];
}

TEST(FactoryImages, NonZeroCounts) {
    EXPECT_EQ(NonZero(DefaultImageStd()), 199);
    EXPECT_EQ(NonZero(DefaultImage860R()), 315);
}

TEST(FactoryImages, InputBlocksIdenticalAcrossFamilies) {
    // A variable named std does not hide the namespace in std::equal, since a name before :: is
    // looked up without regard to variables.
    const auto& std = DefaultImageStd();
    const auto& r = DefaultImage860R();
    for (int16_t base : InBaseStd)
        EXPECT_TRUE(std::equal(std.begin(), std.begin() + 80, std.begin() + base)) << base;
    // Compared with the standard image's first input, not the 860R's own, which ties the two
    // families together.
    for (int16_t base : InBase860R) EXPECT_TRUE(std::equal(std.begin(), std.begin() + 80, r.begin() + base)) << base;
}

TEST(FactoryImages, SpotBytes) {
    const auto& std = DefaultImageStd();
    const auto& r = DefaultImage860R();
    // Band 2 of an input is 868 Hz, Bell, Q index 9, 0 dB.
    const std::array<uint8_t, 5> band2 = {0, 3, 100, 9, 30};
    // Band 2 starts at 14 + 2 * 5 = 24 within an input block.
    EXPECT_TRUE(std::equal(band2.begin(), band2.end(), std.begin() + 24));
    for (int16_t base : InBase860R) EXPECT_TRUE(std::equal(band2.begin(), band2.end(), r.begin() + base + 24)) << base;
    EXPECT_EQ(std[0], 1);                                     // noise gate bypassed
    EXPECT_EQ(std[GainOfsStd[3]], 120);                       // Right gain 0 dB
    EXPECT_EQ(WordAt(std, XoverOfsStd[5]), 20000);            // Sub low-pass 20 kHz
    EXPECT_EQ(std[static_cast<std::size_t>(XoverOfsStd[5]) + 2], 0);  // ... off
    EXPECT_EQ(WordAt(r, XoverOfs860R[0]), 20);                // Left high-pass 20 Hz
    // The + 1 steps over the band's first byte to its frequency.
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
        // Dividing by the mask brings a set bit down to 1 whatever its place: 31 & 16 is 16, and
        // 16 / 16 is 1.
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
    // In a 4 x 4 grid stored row by row, the diagonal cells are 0, 5, 10 and 15, the multiples of
    // 5.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 158 : 30) << i;
}

}  // namespace
}  // namespace sonvela
