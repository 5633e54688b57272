/*
 * Checks the constant tables of the shell against independently written values and against rules
 * they must obey together. For the position tables, two builder functions turn the offsets of each
 * family into a list of named fields, and the parameterised tests look for overlaps, fields
 * outside their block and channels laid out differently; further tests compare each entry and the
 * chaining of the band tables. The remaining tests cover bit masks, model data, value lists,
 * number parsing under other locales and the frequency points.
 */
#include "shell/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <ostream>
#include <cmath>
#include <string>
#include <vector>

namespace sonvela {
namespace {

// A table's entries as a vector of E, so a whole table compares (and prints) at once.
template <typename E, typename Table>
std::vector<E> Entries(const Table& t) {
    // The range constructor builds each E from a table element, so the table may hold another type
    // as long as E can be made from it.
    return std::vector<E>(t.begin(), t.end());
}

// One field of an image: where it lies and which block must hold it.
struct Field {
    // Channel fields are named "in0 gain" or "out2 hp": the prefix, the digit and the first blank
    // are parsed below, so a new channel field has to follow the same form.
    std::string name;
    int start;
    int size;
    // For a channel this is also the origin from which its relative offsets are measured.
    int blockStart;
    int blockEnd;  // exclusive
};

// The sizes are held apart from the field list, so that the list can be checked against them.
struct Family {
    const char* name;
    int used;            // working-memory bytes
    // Written out as a sum by hand in each builder; it has to change whenever a field is added,
    // dropped or resized.
    int coveredBytes;    // bytes that belong to some field
    std::vector<Field> fields;
};

// Appends last + 1 bands of five bytes each, as `last` is the index of the final band and not a
// count. For the second standard input, base 12 and last 11 read entries 12 to 23, positions 94 to
// 149; the final band ends at 153, just before the bypass mask at 154.
template <typename T>
void AddChannelBands(std::vector<Field>& f, const std::string& ch, const T& ofs, int base, int last, int b0, int b1) {
    for (int k = 0; k <= last; ++k)
        f.push_back({ch + " band" + std::to_string(k), ofs[static_cast<std::size_t>(base + k)], 5, b0, b1});
}

// The standard memory divides into two input blocks of 80 bytes from 0, three output blocks of 48
// bytes from 160, and a common block of 48 bytes from 304: 160 + 144 + 48 = 352. The block limits
// are stated here so that an offset which strays into a neighbour's block is noticed.
Family StdFamily() {
    Family fam{"Std", 352, 0, {}};
    auto& f = fam.fields;
    for (std::size_t i = 0; i < 2; ++i) {
        const int b0 = InBaseStd[i], b1 = b0 + 80;
        const std::string ch = "in" + std::to_string(i);
        f.push_back({ch + " gate", InBaseStd[i], 4, b0, b1});
        f.push_back({ch + " gain", GainOfsStd[i], 1, b0, b1});
        f.push_back({ch + " delay", DelayOfsStd[i], 3, b0, b1});
        f.push_back({ch + " cmp", CmpOfsStd[i], 6, b0, b1});
        AddChannelBands(f, ch, EqBandOfsStd, EqBandBaseStd[i], EqBandLastStd[i], b0, b1);
        f.push_back({ch + " bypass mask", BandBypassOfsStd[i], 2, b0, b1});
    }
    for (std::size_t j = 0; j < 3; ++j) {
        // Tables with an entry per channel list the two inputs first, so output j is channel 2 + j
        // there. OutBaseStd and XoverOfsStd have entries for outputs only and are indexed from j.
        const std::size_t ch = 2 + j;
        const int b0 = OutBaseStd[j], b1 = b0 + 48;
        const std::string n = "out" + std::to_string(j);
        f.push_back({n + " routing", OutBaseStd[j], 1, b0, b1});
        f.push_back({n + " gain", GainOfsStd[ch], 1, b0, b1});
        f.push_back({n + " delay", DelayOfsStd[ch], 3, b0, b1});
        f.push_back({n + " limiter", LimOfsStd[ch], 3, b0, b1});
        // Each output owns two neighbouring crossover entries, high-pass first: output 1 takes
        // entries 2 and 3, which are positions 216 and 219.
        f.push_back({n + " hp", XoverOfsStd[2 * j], 3, b0, b1});
        f.push_back({n + " lp", XoverOfsStd[2 * j + 1], 3, b0, b1});
        AddChannelBands(f, n, EqBandOfsStd, EqBandBaseStd[ch], EqBandLastStd[ch], b0, b1);
        f.push_back({n + " bypass mask", BandBypassOfsStd[ch], 2, b0, b1});
    }
    // The name takes 320 to 335 within the common block; the single bytes follow from 341, and the
    // positions between belong to no listed field.
    f.push_back({"name", ProgNameByteStd, 16, 304, 352});
    for (int16_t at : {AnalogModeByteStd, DigitalModeByteStd, VoltageByteStd, MuteByteStd, PolarityByteStd,
                       DynBypassByteStd, EqBypassByteStd, InputSourceByteStd, TriggerByteStd, LinkByteStd,
                       ProgNumByteStd})
        f.push_back({"byte " + std::to_string(at), at, 1, 304, 352});
    // An input sums to 4 + 1 + 3 + 6 + 12 * 5 + 2 = 76 and an output to 1 + 1 + 3 + 3 + 3 + 3 + 5
    // * 5 + 2 = 41. With the name and eleven single bytes that makes 302 of the 352 bytes; the
    // rest are gaps.
    fam.coveredBytes = 2 * 76 + 3 * 41 + 16 + 11;
    return fam;
}

// Four input blocks of 80 bytes come first, then three output blocks of 48 from 320, then the
// common block from 464: 320 + 144 + 48 = 512. The input blocks have the same inner layout as the
// standard ones, but the output blocks do not.
Family Family860R() {
    Family fam{"860R", 512, 0, {}};
    auto& f = fam.fields;
    for (std::size_t i = 0; i < 4; ++i) {
        const int b0 = InBase860R[i], b1 = b0 + 80;
        const std::string ch = "in" + std::to_string(i);
        f.push_back({ch + " gate", InBase860R[i], 4, b0, b1});
        f.push_back({ch + " gain", GainOfs860R[i], 1, b0, b1});
        f.push_back({ch + " delay", DelayOfs860R[i], 3, b0, b1});
        f.push_back({ch + " cmp", CmpOfs860R[i], 6, b0, b1});
        AddChannelBands(f, ch, EqBandOfs860R, EqBandBase860R[i], EqBandLast860R[i], b0, b1);
        f.push_back({ch + " bypass mask", BandBypassOfs860R[i], 2, b0, b1});
    }
    for (std::size_t j = 0; j < 3; ++j) {
        // Four inputs precede the outputs here, so the per-channel index starts at 4 and not at 2.
        const std::size_t ch = 4 + j;
        const int b0 = OutBase860R[j], b1 = b0 + 48;
        const std::string n = "out" + std::to_string(j);
        // Four routing bytes instead of one push the rest of the block back by three: the gain
        // lies at offset 4 (324 - 320), where the standard output has it at offset 1 (161 - 160).
        f.push_back({n + " routing cells", OutBase860R[j], 4, b0, b1});
        f.push_back({n + " gain", GainOfs860R[ch], 1, b0, b1});
        f.push_back({n + " delay", DelayOfs860R[ch], 3, b0, b1});
        f.push_back({n + " limiter", LimOfs860R[ch], 3, b0, b1});
        f.push_back({n + " hp", XoverOfs860R[2 * j], 3, b0, b1});
        f.push_back({n + " lp", XoverOfs860R[2 * j + 1], 3, b0, b1});
        AddChannelBands(f, n, EqBandOfs860R, EqBandBase860R[ch], EqBandLast860R[ch], b0, b1);
        f.push_back({n + " bypass mask", BandBypassOfs860R[ch], 2, b0, b1});
    }
    // Here the name opens the common block, while the standard name starts 16 bytes into its own.
    f.push_back({"name", ProgNameByte860R, 16, 464, 512});
    for (int16_t at : {VoltageByte860R, MuteByte860R, PolarityByte860R, DynBypassByte860R, EqBypassByte860R,
                       TriggerByte860R, LinkByte860R, ProgNumByte860R})
        f.push_back({"byte " + std::to_string(at), at, 1, 464, 512});
    // The three extra routing bytes raise an output from 41 to 44. The total is 304 + 132 + 16 + 8
    // = 460 of 512 bytes.
    fam.coveredBytes = 4 * 76 + 3 * 44 + 16 + 8;
    return fam;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Family.
// Without it a failing test would print the parameter as raw bytes.
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class ImageLayout : public ::testing::TestWithParam<Family> {};

TEST_P(ImageLayout, EveryFieldInsideItsBlockAndNoTwoOverlap) {
    // A copy that is not const, because the fields are sorted below.
    Family fam = GetParam();
    int covered = 0;
    for (const auto& f : fam.fields) {
        EXPECT_GE(f.start, f.blockStart) << f.name;
        EXPECT_LE(f.start + f.size, f.blockEnd) << f.name;
        EXPECT_LE(f.start + f.size, fam.used) << f.name;
        covered += f.size;
    }
    // Guards the builders themselves: a field left out or given a wrong size would not necessarily
    // overlap anything, but it changes this sum.
    EXPECT_EQ(covered, fam.coveredBytes);
    // Once sorted by start, comparing neighbours is enough: if each field begins at or after the
    // end of the one before it, no two fields further apart can meet either. Gaps are allowed.
    std::sort(fam.fields.begin(), fam.fields.end(), [](const Field& a, const Field& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < fam.fields.size(); ++i)
        EXPECT_GE(fam.fields[i].start, fam.fields[i - 1].start + fam.fields[i - 1].size)
            << fam.fields[i - 1].name << " overlaps " << fam.fields[i].name;
}

TEST_P(ImageLayout, ChannelsOfOneKindShareTheirRelativeLayout) {
    // Field names are "<channel> <what>": the same <what> must sit at the same offset in every block.
    const Family fam = GetParam();
    // The first channel of a kind to show a field sets the expected offset, and later channels are
    // compared with it.
    std::vector<std::pair<std::string, int>> firstSeen;
    for (const auto& f : fam.fields) {
        // The program name and the "byte N" fields belong to no channel and have nothing to be
        // compared with.
        if (f.name.rfind("in", 0) != 0 && f.name.rfind("out", 0) != 0) continue;
        // Cuts out the channel digit, so "in1 bypass mask" becomes "in bypass mask". Inputs and
        // outputs keep their own prefix, as their layouts differ. Only one digit is expected, and
        // everything from the first blank on is kept.
        const std::string kind = f.name.substr(0, f.name.rfind("in", 0) == 0 ? 2 : 3) + f.name.substr(f.name.find(' '));
        // For the standard gain, 4 - 0 and 84 - 80 both give 4.
        const int rel = f.start - f.blockStart;
        auto it = std::find_if(firstSeen.begin(), firstSeen.end(), [&](const auto& p) { return p.first == kind; });
        if (it == firstSeen.end())
            firstSeen.emplace_back(kind, rel);
        else
            EXPECT_EQ(rel, it->second) << f.name;
    }
}

// The last argument supplies the suffix of each test name. GoogleTest accepts only letters, digits
// and underscores there, which a new family name must respect.
INSTANTIATE_TEST_SUITE_P(Families, ImageLayout, ::testing::Values(StdFamily(), Family860R()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionTables, EveryEntry) {
    // Input i, row k of the 860R at 14 + 80i + 5k; output j, row k at 337 + 48j + 5k.
    std::vector<int> eqBand860R;
    // Inputs have twelve rows and outputs five, so the list grows to 4 * 12 + 3 * 5 = 63 entries,
    // ending at 337 + 96 + 20 = 453.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 12; ++k) eqBand860R.push_back(14 + 80 * i + 5 * k);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 5; ++k) eqBand860R.push_back(337 + 48 * j + 5 * k);
    // These positions are separate constants, gathered here into one list so that they fit the
    // comparison below; the name comes last although it has the lowest position.
    const std::vector<int> singleStd = {AnalogModeByteStd, DigitalModeByteStd, VoltageByteStd,  MuteByteStd,
                                        PolarityByteStd,   DynBypassByteStd,   EqBypassByteStd,  InputSourceByteStd,
                                        TriggerByteStd,    LinkByteStd,        ProgNumByteStd,   ProgNameByteStd};
    // No constant in this list has position 508: the expected row goes from 507 to 509.
    const std::vector<int> single860R = {VoltageByte860R, MuteByte860R, PolarityByte860R, DynBypassByte860R,
                                         EqBypassByte860R, TriggerByte860R, LinkByte860R, ProgNumByte860R,
                                         ProgNameByte860R};
    const struct {
        const char* name;
        std::vector<int> actual;
        std::vector<int> expected;
    } tables[] = {
        {"InBaseStd", Entries<int>(InBaseStd), {0, 80}},
        {"GainOfsStd", Entries<int>(GainOfsStd), {4, 84, 161, 209, 257}},
        {"DelayOfsStd", Entries<int>(DelayOfsStd), {5, 85, 162, 210, 258}},
        {"EqBandOfsStd", Entries<int>(EqBandOfsStd),
         {14,  19,  24,  29,  34,  39,  44,  49,  54,  59,  64,  69,    // InL
          94,  99,  104, 109, 114, 119, 124, 129, 134, 139, 144, 149,  // InR
          174, 179, 184, 189, 194,                                     // Left
          222, 227, 232, 237, 242,                                     // Right
          270, 275, 280, 285, 290}},                                   // Sub
        {"BandBypassOfsStd", Entries<int>(BandBypassOfsStd), {74, 154, 199, 247, 295}},
        {"OutBaseStd", Entries<int>(OutBaseStd), {160, 208, 256}},
        {"XoverOfsStd", Entries<int>(XoverOfsStd), {168, 171, 216, 219, 264, 267}},
        {"CmpOfsStd", Entries<int>(CmpOfsStd), {8, 88}},
        {"LimOfsStd", Entries<int>(LimOfsStd), {8, 88, 165, 213, 261}},
        {"single bytes Std (341..351, name)", singleStd, {341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 320}},
        {"InBase860R", Entries<int>(InBase860R), {0, 80, 160, 240}},
        {"GainOfs860R", Entries<int>(GainOfs860R), {4, 84, 164, 244, 324, 372, 420}},
        {"DelayOfs860R", Entries<int>(DelayOfs860R), {5, 85, 165, 245, 325, 373, 421}},
        {"EqBandOfs860R", Entries<int>(EqBandOfs860R), eqBand860R},
        {"BandBypassOfs860R", Entries<int>(BandBypassOfs860R), {74, 154, 234, 314, 362, 410, 458}},
        {"OutBase860R", Entries<int>(OutBase860R), {320, 368, 416}},
        {"XoverOfs860R", Entries<int>(XoverOfs860R), {331, 334, 379, 382, 427, 430}},
        {"CmpOfs860R", Entries<int>(CmpOfs860R), {8, 88, 168, 248}},
        {"LimOfs860R", Entries<int>(LimOfs860R), {8, 88, 168, 248, 328, 376, 424}},
        {"single bytes 860R (503..511, name)", single860R, {503, 504, 505, 506, 507, 509, 510, 511, 464}},
        {"EqBandBaseStd", Entries<int>(EqBandBaseStd), {0, 12, 24, 29, 34}},
        {"EqBandLastStd", Entries<int>(EqBandLastStd), {11, 11, 4, 4, 4}},
        {"EqBandBase860R", Entries<int>(EqBandBase860R), {0, 12, 24, 36, 48, 53, 58}},
        {"EqBandLast860R", Entries<int>(EqBandLast860R), {11, 11, 11, 11, 4, 4, 4}},
    };
    // Whole vectors are compared, so a wrong length fails as well as a wrong entry, and the
    // table's name tells which one it was.
    for (const auto& t : tables) EXPECT_EQ(t.actual, t.expected) << t.name;
}

TEST(PositionTables, EdgeCasePositions) {
    EXPECT_EQ(EqBandOfsStd[EqBandBaseStd[0] + 2], 24);   // band 2 of InL: 24..28
    EXPECT_EQ(EqBandOfsStd[EqBandBaseStd[1] + 2], 104);  // band 2 of InR: 104..108
    EXPECT_EQ(EqBandOfs860R[EqBandBase860R[4]], 337);    // band 0 of the 860R's Left: 337..341
    EXPECT_EQ(BandBypassOfsStd[1], 154);                 // InR mask: 154 high, 155 low
    EXPECT_EQ(EqBandOfs860R.back(), 453);
    // Dynamics through one table: inputs give the compressor, outputs the limiter.
    for (std::size_t i = 0; i < CmpOfsStd.size(); ++i) EXPECT_EQ(LimOfsStd[i], CmpOfsStd[i]);
    // With four inputs the shared part is 8, 88, 168 and 248; the outputs' own entries begin at
    // index 4 with 328.
    for (std::size_t i = 0; i < CmpOfs860R.size(); ++i) EXPECT_EQ(LimOfs860R[i], CmpOfs860R[i]);
}

TEST(PositionTables, BandTablesChainWithoutGaps) {
    // Each channel must start right behind the previous one's last band, and the end must meet the
    // size of the band table. For the standard family the starts run 0, 12, 24, 29, 34 and the end
    // is 34 + 4 + 1 = 39. A gap would leave bands that no channel reaches, an overlap would give
    // one band to two channels.
    auto check = [](const auto& base, const auto& last, std::size_t bands) {
        int next = 0;
        for (std::size_t ch = 0; ch < base.size(); ++ch) {
            EXPECT_EQ(base[ch], next) << ch;
            next = base[ch] + last[ch] + 1;
        }
        EXPECT_EQ(static_cast<std::size_t>(next), bands);
    };
    check(EqBandBaseStd, EqBandLastStd, EqBandOfsStd.size());
    check(EqBandBase860R, EqBandLast860R, EqBandOfs860R.size());
    EXPECT_EQ(EqBandOfsStd.size(), 39u);
    EXPECT_EQ(EqBandOfs860R.size(), 63u);
}

TEST(PositionTables, BitMaskAndBitClearAreComplements) {
    for (std::size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(BitMask[n], 1u << n);
        // The complement is computed as an int, so it has to be cut back to a byte: for n = 2, ~4
        // is -5, which becomes 0xFB.
        EXPECT_EQ(BitClear[n], static_cast<uint8_t>(~BitMask[n]));
    }
}

TEST(ModelTables, ValuesByDeviceType) {
    // Types 0 and 3 share a model name and yet differ in LastProgram, 63 against 55, so the name
    // cannot stand in for the type.
    EXPECT_EQ(Entries<std::string>(ModelName),
              (std::vector<std::string>{" TQ4-860 ", " TQ4-240 ", " TQ2-5400 ", " TQ4-860 "}));
    EXPECT_EQ(Entries<int>(LastProgram), (std::vector<int>{63, 55, 15, 55}));
    EXPECT_EQ(Entries<int>(BaudRate), (std::vector<int>{57600, 9600, 9600, 57600}));
    EXPECT_EQ(Entries<int>(ProbeCmd), (std::vector<int>{0x77, 0x7F, 0x7F, 0x77}));
}

TEST(ModelTables, Names) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(Entries<std::string>(ChanNamesStd), (Names{"InL", "InR", "Left", "Right", "Sub"}));
    EXPECT_EQ(Entries<std::string>(ChanNames860R), (Names{"In1L", "In1R", "In2L", "In2R", "Left", "Right", "Sub"}));
    EXPECT_EQ(Entries<std::string>(FilterTypeName), (Names{"Bell", "HiShQ", "LoShQ", "HP-Q", "LP-Q", "Notch"}));
    EXPECT_EQ(Entries<std::string>(MeterPointIn), (Names{"BG", "AG", "AC"}));
    EXPECT_EQ(Entries<std::string>(MeterPointOut), (Names{"AM", "BL", "AL"}));
    EXPECT_EQ(Entries<std::string>(DelayUnit), (Names{" ms", " m"}));
    EXPECT_EQ(Entries<std::string>(EmptyProgName),
              (Names{"P", "r", "o", "g", "r", "a", "m", " ", "E", "m", "p", "t", "y", " ", " ", " "}));
    // The single-character entries joined must equal the text constant, blanks included: 13
    // characters and 3 blanks make 16, the size of the name field in the images.
    std::string joined;
    for (auto c : EmptyProgName) joined += c;
    EXPECT_EQ(joined, EmptyProgNameText);
    EXPECT_EQ(joined.size(), 16u);
}

TEST(ModelTables, TableAtClampsOutOfRangeIndexes) {
    // An index below zero gives the first entry, and one past the end gives the last: 255 yields
    // entry 3 of the four names, 1000 yields the final Q value.
    EXPECT_EQ(TableAt(ModelName, -1), ModelName[0]);
    EXPECT_EQ(TableAt(ModelName, 2), ModelName[2]);
    EXPECT_EQ(TableAt(ModelName, 255), ModelName[3]);
    EXPECT_EQ(TableAt(QTable, 1000), 128.0);
}

TEST(ValueTables, QTable) {
    const std::vector<double> expected = {
        /*   0 */ 0.4, 0.42, 0.45, 0.47, 0.5, 0.53, 0.56, 0.59, 0.63, 0.67,
        /*  10 */ 0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1.0, 1.06, 1.12, 1.19,
        /*  20 */ 1.26, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 2.1,
        /*  30 */ 2.2, 2.4, 2.5, 2.7, 2.8, 3.0, 3.2, 3.4, 3.6, 3.8,
        /*  40 */ 4.0, 4.2, 4.5, 4.8, 5.0, 5.3, 5.7, 6.0, 6.3, 6.7,
        /*  50 */ 7.1, 7.6, 8.0, 8.5, 9.0, 9.5, 10.1, 10.7, 11.3, 12.0,
        /*  60 */ 12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0,
        /*  70 */ 23.0, 24.0, 25.0, 27.0, 29.0, 30.0, 32.0, 34.0, 36.0, 38.0,
        /*  80 */ 40.0, 43.0, 45.0, 48.0, 51.0, 54.0, 57.0, 60.0, 64.0, 68.0,
        /*  90 */ 72.0, 76.0, 81.0, 85.0, 91.0, 96.0, 102, 108, 114, 121,
        /* 100 */ 128};
    // A fatal check, since the loop below indexes QTable by the length of the expected list.
    ASSERT_EQ(QTable.size(), expected.size());
    // Exact: each entry is the double its decimal text denotes.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(QTable[i], expected[i]) << "Q byte " << i;
    // With less_equal as the comparison, equal neighbours count as out of order, so the values
    // must rise strictly.
    EXPECT_TRUE(std::is_sorted(QTable.begin(), QTable.end(), std::less_equal<>()));
}

TEST(ValueTables, DynamicsLists) {
    using Texts = std::vector<std::string>;
    EXPECT_EQ(Entries<std::string>(NgReleaseList),
              (Texts{"10", "25", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    EXPECT_EQ(Entries<std::string>(NgAttackList),
              (Texts{"1",  "2",  "3",  "4",  "5",  "6",  "7",   "8",   "9",   "10",  "15",  "20",  "30",  "40", "50",
                     "60", "70", "80", "90", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    EXPECT_EQ(Entries<double>(CmpAttackList),
              (std::vector<double>{5,  6,  7,  8,  9,  10, 11, 12, 13,  14,  15,  16,  17,  18,  19,
                                   20, 25, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200}));
    EXPECT_EQ(Entries<std::string>(LimAttackList),
              (Texts{"1",  "2",  "3",  "4",  "5",  "6",   "7",   "8",   "9",   "10",  "11",  "12",  "13",  "14",
                     "15", "16", "17", "18", "19", "20",  "25",  "30",  "40",  "50",  "60",  "70",  "80",  "90",
                     "100", "120", "140", "160", "180", "200", "300", "400", "500", "600", "700", "800", "900"}));
    // Index 29 is the final entry of CmpAttackList and index 40 that of LimAttackList; the release
    // lists are covered in full by the loops that follow.
    EXPECT_EQ(CmpReleaseList[29], 3.0);
    EXPECT_EQ(CmpAttackList[29], 200.0);
    EXPECT_EQ(LimReleaseList[49], "5.0");
    EXPECT_EQ(LimReleaseList[9], "1.0");
    EXPECT_EQ(LimAttackList[40], "900");
    // Entry i stands for (i + 1) / 10, so index 0 is 0.1 and index 29 is 3.0. The comparison
    // allows for the last bits in which a quotient and a decimal literal may differ.
    for (std::size_t i = 0; i < CmpReleaseList.size(); ++i) EXPECT_DOUBLE_EQ(CmpReleaseList[i], (i + 1) / 10.0);
    for (std::size_t i = 0; i < LimReleaseList.size(); ++i) {
        const std::string& s = std::string(LimReleaseList[i]);
        // Each text has one digit, a point and one digit, so whole numbers keep their zero: "1.0",
        // not "1".
        ASSERT_EQ(s.size(), 3u) << i;
        EXPECT_DOUBLE_EQ(ListNumber(s), (i + 1) / 10.0) << s;
    }
    // Every list ascends strictly, so the snapping rule applies.
    auto ascends = [](const auto& list) {
        // The entries are compared as numbers, because as text "10" would sort before "2". The
        // negated form also fails on NaN, so an entry that ListNumber cannot read does not slip
        // through.
        for (std::size_t i = 1; i < list.size(); ++i)
            if (!(ListNumber(list[i - 1]) < ListNumber(list[i]))) return false;
        return true;
    };
    EXPECT_TRUE(ascends(NgReleaseList));
    EXPECT_TRUE(ascends(NgAttackList));
    EXPECT_TRUE(ascends(LimReleaseList));
    EXPECT_TRUE(ascends(LimAttackList));
    EXPECT_TRUE(std::is_sorted(CmpAttackList.begin(), CmpAttackList.end(), std::less_equal<>()));
}

TEST(ValueTables, ListNumberIgnoresTheLocale) {
    // Text with a decimal comma must give NaN, not 0 or 0.5, whichever locale is set; the label
    // tells which pass failed.
    auto check = [](const char* where) {
        EXPECT_EQ(ListNumber("0.5"), 0.5) << where;
        EXPECT_EQ(ListNumber("1000"), 1000.0) << where;
        EXPECT_TRUE(std::isnan(ListNumber("0,5"))) << where;
        EXPECT_TRUE(std::isnan(ListNumber(""))) << where;
    };
    check("C locale");
    // Again under a comma locale, where one is installed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Locale names vary between systems, so several spellings are tried and the first that can be
    // set is used. Where none is installed, only the first pass has run.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            check(name);
            break;
        }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // old name was copied into a string because later setlocale calls may overwrite the buffer it
    // came from.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(PointFreq, LengthPointsAndOrder) {
    ASSERT_EQ(PointFreq.size(), 1584u);
    // The samples sit around the seams: 480 single steps fill points 0 to 479, then three segments
    // of 301 points end at 780, 1081 and 1382, and the last one of 201 points ends at 1583.
    const std::pair<std::size_t, int> points[] = {
        {0, 20},      {479, 499},   {480, 500},   {481, 502},   {482, 503},   {780, 1000},
        {781, 1000},  {1081, 3000}, {1082, 3000}, {1382, 10000}, {1383, 10000}, {1384, 10050},
        {1583, 20000}};
    for (const auto& [p, hz] : points) EXPECT_EQ(PointFreq[p], hz) << "point " << p;
    EXPECT_TRUE(std::is_sorted(PointFreq.begin(), PointFreq.end()));
    // The only repeats are the three segment joints.
    int repeats = 0;
    // Each comparison adds 0 or 1. The repeats are 1000, 3000 and 10000, each the end of one
    // segment and the start of the next.
    for (std::size_t p = 1; p < PointFreq.size(); ++p) repeats += PointFreq[p] == PointFreq[p - 1];
    EXPECT_EQ(repeats, 3);
    // Every point: 20..499 one by one, then each segment's start + x * (span / steps), nearest whole number.
    std::vector<long> expected;
    for (long f = 20; f <= 499; ++f) expected.push_back(f);
    const struct {
        double start, span;
        int steps;
    } segments[] = {{500, 500, 300}, {1000, 2000, 300}, {3000, 7000, 300}, {10000, 10000, 200}};
    for (const auto& seg : segments) {
        // The step is divided out first and then multiplied. In the first segment it is 500 / 300
        // = 1.667, so x = 1 gives 501.67, rounded to 502, and x = 2 gives 503.33, rounded to 503.
        const double quotient = seg.span / seg.steps;
        // Both ends are included, which produces the doubled values at the joints and the total of
        // 480 + 3 * 301 + 201 = 1584.
        for (int x = 0; x <= seg.steps; ++x) expected.push_back(std::lround(seg.start + x * quotient));
    }
    ASSERT_EQ(expected.size(), PointFreq.size());
    for (std::size_t p = 0; p < expected.size(); ++p) EXPECT_EQ(PointFreq[p], expected[p]) << "point " << p;
}

}  // namespace
}  // namespace sonvela
