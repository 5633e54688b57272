/*
 * Pins the byte layout of four image record types: ToBytes joins the fields without padding, and
 * FromBytes reads them back and returns how many bytes it used. The records are filled with
 * running values, so that a swapped or shifted field shows. Input shorter and longer than a record
 * is tried as well.
 */
#include "shell/image.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace sonvela {
namespace {

template <typename Rec>
void FillPattern(Rec& rec, uint8_t seed) {
    // The counter runs on across the three fields and wraps after 255: with seed 7, byte n of the
    // record is (7 + n) mod 256.
    uint8_t v = seed;
    for (auto& b : rec.Dsp) b = v++;
    for (auto& b : rec.Data) b = v++;
    for (auto& b : rec.UiState) b = v++;
}

template <typename Rec>
void ExpectRoundTrip(std::size_t size, std::size_t dataAt, std::size_t uiAt) {
    Rec rec;
    FillPattern(rec, 7);
    const auto bytes = ToBytes(rec);
    ASSERT_EQ(bytes.size(), size);
    // Fields in order, nothing before or after.
    EXPECT_EQ(bytes[0], rec.Dsp[0]);
    EXPECT_EQ(bytes[dataAt - 1], rec.Dsp.back());
    EXPECT_EQ(bytes[dataAt], rec.Data[0]);
    EXPECT_EQ(bytes[uiAt], rec.UiState[0]);
    EXPECT_EQ(bytes[size - 1], rec.UiState.back());

    Rec back;
    EXPECT_EQ(FromBytes(bytes, back), size);
    EXPECT_EQ(ToBytes(back), bytes);
}

TEST(ImageRecords, RoundTripIsByteIdentical) {
    ExpectRoundTrip<ImageStdRec>(1203, 353, 1122);
    ExpectRoundTrip<Image860RRec>(1363, 513, 1282);
}

TEST(ImageRecords, ShortInputFillsOnlyThatFarAndLongInputIsCut) {
    ImageStdRec rec;
    FillPattern(rec, 1);
    const ImageStdRec before = rec;
    std::vector<uint8_t> shortFile(400, 0xEE);  // all of Dsp and 47 bytes of Data
    EXPECT_EQ(FromBytes(shortFile, rec), 400u);
    for (auto b : rec.Dsp) EXPECT_EQ(b, 0xEE);
    // 400 - 353 = 47 bytes reach Data, so index 46 is the last one overwritten and index 47 keeps
    // its earlier value.
    EXPECT_EQ(rec.Data[46], 0xEE);
    EXPECT_EQ(rec.Data[47], before.Data[47]);
    EXPECT_EQ(rec.UiState, before.UiState);

    // A 1363-byte file read as a standard record: its first 1203 bytes.
    std::vector<uint8_t> longFile(1363);
    std::iota(longFile.begin(), longFile.end(), uint8_t{0});
    EXPECT_EQ(FromBytes(longFile, rec), 1203u);
    // The counting bytes wrap, so the expected value is 1122 - 4 * 256 = 98.
    EXPECT_EQ(rec.UiState[0], static_cast<uint8_t>(1122));

    EXPECT_EQ(FromBytes({}, rec), 0u);
}

TEST(ImageRecords, ProgramRecordsAreTheDspLayout) {
    ProgRecStd std;
    ProgRec860R r860;
    std::iota(std.Dsp.begin(), std.Dsp.end(), uint8_t{3});
    std::iota(r860.Dsp.begin(), r860.Dsp.end(), uint8_t{5});
    EXPECT_EQ(ToBytes(std).size(), 353u);
    EXPECT_EQ(ToBytes(r860).size(), 513u);
    ProgRecStd stdBack;
    ProgRec860R r860Back;
    EXPECT_EQ(FromBytes(ToBytes(std), stdBack), 353u);
    EXPECT_EQ(FromBytes(ToBytes(r860), r860Back), 513u);
    EXPECT_EQ(stdBack.Dsp, std.Dsp);
    EXPECT_EQ(r860Back.Dsp, r860.Dsp);
}

}  // namespace
}  // namespace sonvela
