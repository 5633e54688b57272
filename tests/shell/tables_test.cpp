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

// One field of an image: where it lies and which block must hold it.
struct Field {
    std::string name;
    int start;
    int size;
    int blockStart;
    int blockEnd;  // exclusive
};

struct Family {
    const char* name;
    int used;            // working-memory bytes
    int coveredBytes;    // bytes that belong to some field
    std::vector<Field> fields;
};

template <typename T>
void AddChannelBands(std::vector<Field>& f, const std::string& ch, const T& ofs, int base, int last, int b0, int b1) {
    for (int k = 0; k <= last; ++k)
        f.push_back({ch + " band" + std::to_string(k), ofs[static_cast<std::size_t>(base + k)], 5, b0, b1});
}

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
        const std::size_t ch = 2 + j;
        const int b0 = OutBaseStd[j], b1 = b0 + 48;
        const std::string n = "out" + std::to_string(j);
        f.push_back({n + " routing", OutBaseStd[j], 1, b0, b1});
        f.push_back({n + " gain", GainOfsStd[ch], 1, b0, b1});
        f.push_back({n + " delay", DelayOfsStd[ch], 3, b0, b1});
        f.push_back({n + " limiter", LimOfsStd[ch], 3, b0, b1});
        f.push_back({n + " hp", XoverOfsStd[2 * j], 3, b0, b1});
        f.push_back({n + " lp", XoverOfsStd[2 * j + 1], 3, b0, b1});
        AddChannelBands(f, n, EqBandOfsStd, EqBandBaseStd[ch], EqBandLastStd[ch], b0, b1);
        f.push_back({n + " bypass mask", BandBypassOfsStd[ch], 2, b0, b1});
    }
    f.push_back({"name", ProgNameByteStd, 16, 304, 352});
    for (int16_t at : {AnalogModeByteStd, DigitalModeByteStd, VoltageByteStd, MuteByteStd, PolarityByteStd,
                       DynBypassByteStd, EqBypassByteStd, InputSourceByteStd, TriggerByteStd, LinkByteStd,
                       ProgNumByteStd})
        f.push_back({"byte " + std::to_string(at), at, 1, 304, 352});
    fam.coveredBytes = 2 * 76 + 3 * 41 + 16 + 11;
    return fam;
}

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
        const std::size_t ch = 4 + j;
        const int b0 = OutBase860R[j], b1 = b0 + 48;
        const std::string n = "out" + std::to_string(j);
        f.push_back({n + " routing cells", OutBase860R[j], 4, b0, b1});
        f.push_back({n + " gain", GainOfs860R[ch], 1, b0, b1});
        f.push_back({n + " delay", DelayOfs860R[ch], 3, b0, b1});
        f.push_back({n + " limiter", LimOfs860R[ch], 3, b0, b1});
        f.push_back({n + " hp", XoverOfs860R[2 * j], 3, b0, b1});
        f.push_back({n + " lp", XoverOfs860R[2 * j + 1], 3, b0, b1});
        AddChannelBands(f, n, EqBandOfs860R, EqBandBase860R[ch], EqBandLast860R[ch], b0, b1);
        f.push_back({n + " bypass mask", BandBypassOfs860R[ch], 2, b0, b1});
    }
    f.push_back({"name", ProgNameByte860R, 16, 464, 512});
    for (int16_t at : {VoltageByte860R, MuteByte860R, PolarityByte860R, DynBypassByte860R, EqBypassByte860R,
                       TriggerByte860R, LinkByte860R, ProgNumByte860R})
        f.push_back({"byte " + std::to_string(at), at, 1, 464, 512});
    fam.coveredBytes = 4 * 76 + 3 * 44 + 16 + 8;
    return fam;
}

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class ImageLayout : public ::testing::TestWithParam<Family> {};

TEST_P(ImageLayout, EveryFieldInsideItsBlockAndNoTwoOverlap) {
    Family fam = GetParam();
    int covered = 0;
    for (const auto& f : fam.fields) {
        EXPECT_GE(f.start, f.blockStart) << f.name;
        EXPECT_LE(f.start + f.size, f.blockEnd) << f.name;
        EXPECT_LE(f.start + f.size, fam.used) << f.name;
        covered += f.size;
    }
    EXPECT_EQ(covered, fam.coveredBytes);
    std::sort(fam.fields.begin(), fam.fields.end(), [](const Field& a, const Field& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < fam.fields.size(); ++i)
        EXPECT_GE(fam.fields[i].start, fam.fields[i - 1].start + fam.fields[i - 1].size)
            << fam.fields[i - 1].name << " overlaps " << fam.fields[i].name;
}

TEST_P(ImageLayout, ChannelsOfOneKindShareTheirRelativeLayout) {
    // Field names are "<channel> <what>": the same <what> must sit at the same offset in every block.
    const Family fam = GetParam();
    std::vector<std::pair<std::string, int>> firstSeen;
    for (const auto& f : fam.fields) {
        if (f.name.rfind("in", 0) != 0 && f.name.rfind("out", 0) != 0) continue;
        const std::string kind = f.name.substr(0, f.name.rfind("in", 0) == 0 ? 2 : 3) + f.name.substr(f.name.find(' '));
        const int rel = f.start - f.blockStart;
        auto it = std::find_if(firstSeen.begin(), firstSeen.end(), [&](const auto& p) { return p.first == kind; });
        if (it == firstSeen.end())
            firstSeen.emplace_back(kind, rel);
        else
            EXPECT_EQ(rel, it->second) << f.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ImageLayout, ::testing::Values(StdFamily(), Family860R()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionTables, EdgeCasePositions) {
    EXPECT_EQ(EqBandOfsStd[EqBandBaseStd[0] + 2], 24);   // band 2 of InL: 24..28
    EXPECT_EQ(EqBandOfsStd[EqBandBaseStd[1] + 2], 104);  // band 2 of InR: 104..108
    EXPECT_EQ(EqBandOfs860R[EqBandBase860R[4]], 337);    // band 0 of the 860R's Left: 337..341
    EXPECT_EQ(BandBypassOfsStd[1], 154);                 // InR mask: 154 high, 155 low
    EXPECT_EQ(EqBandOfs860R.back(), 453);
    // Dynamics through one table: inputs give the compressor, outputs the limiter.
    for (std::size_t i = 0; i < CmpOfsStd.size(); ++i) EXPECT_EQ(LimOfsStd[i], CmpOfsStd[i]);
    for (std::size_t i = 0; i < CmpOfs860R.size(); ++i) EXPECT_EQ(LimOfs860R[i], CmpOfs860R[i]);
}

TEST(PositionTables, BandTablesChainWithoutGaps) {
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
        EXPECT_EQ(BitClear[n], static_cast<uint8_t>(~BitMask[n]));
    }
}

TEST(ModelTables, ValuesByDeviceType) {
    EXPECT_EQ(ModelName[3], ModelName[0]);
    EXPECT_EQ(ModelName[2], " TQ2-5400 ");
    EXPECT_EQ(LastProgram[2], 15);
    EXPECT_EQ(BaudRate[1], 9600);
    EXPECT_EQ(ProbeCmd[3], 0x77);
    std::string joined;
    for (auto c : EmptyProgName) joined += c;
    EXPECT_EQ(joined, EmptyProgNameText);
    EXPECT_EQ(joined.size(), 16u);
}

TEST(ModelTables, TableAtClampsOutOfRangeIndexes) {
    EXPECT_EQ(TableAt(ModelName, -1), ModelName[0]);
    EXPECT_EQ(TableAt(ModelName, 2), ModelName[2]);
    EXPECT_EQ(TableAt(ModelName, 255), ModelName[3]);
    EXPECT_EQ(TableAt(QTable, 1000), 128.0);
}

TEST(ValueTables, QTable) {
    EXPECT_EQ(QTable[0], 0.4);
    EXPECT_EQ(QTable[9], 0.67);
    EXPECT_EQ(QTable[16], 1.0);
    EXPECT_EQ(QTable[100], 128.0);
    EXPECT_TRUE(std::is_sorted(QTable.begin(), QTable.end(), std::less_equal<>()));
}

TEST(ValueTables, DynamicsLists) {
    EXPECT_EQ(NgReleaseList.front(), "10");
    EXPECT_EQ(NgReleaseList.back(), "1000");
    EXPECT_EQ(NgAttackList.size(), 29u);
    EXPECT_EQ(CmpReleaseList[29], 3.0);
    EXPECT_EQ(CmpAttackList[29], 200.0);
    EXPECT_EQ(LimReleaseList[49], "5.0");
    EXPECT_EQ(LimReleaseList[9], "1.0");
    EXPECT_EQ(LimAttackList[40], "900");
    for (std::size_t i = 0; i < CmpReleaseList.size(); ++i) EXPECT_DOUBLE_EQ(CmpReleaseList[i], (i + 1) / 10.0);
    for (std::size_t i = 0; i < LimReleaseList.size(); ++i) {
        const std::string& s = std::string(LimReleaseList[i]);
        ASSERT_EQ(s.size(), 3u) << i;
        EXPECT_DOUBLE_EQ(ListNumber(s), (i + 1) / 10.0) << s;
    }
    // Every list ascends strictly, so the snapping rule applies.
    auto ascends = [](const auto& list) {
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
    auto check = [](const char* where) {
        EXPECT_EQ(ListNumber("0.5"), 0.5) << where;
        EXPECT_EQ(ListNumber("1000"), 1000.0) << where;
        EXPECT_TRUE(std::isnan(ListNumber("0,5"))) << where;
        EXPECT_TRUE(std::isnan(ListNumber(""))) << where;
    };
    check("C locale");
    // Again under a comma locale, where one is installed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            check(name);
            break;
        }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(PointFreq, LengthPointsAndOrder) {
    ASSERT_EQ(PointFreq.size(), 1584u);
    const std::pair<std::size_t, int> points[] = {
        {0, 20},      {479, 499},   {480, 500},   {481, 502},   {482, 503},   {780, 1000},
        {781, 1000},  {1081, 3000}, {1082, 3000}, {1382, 10000}, {1383, 10000}, {1384, 10050},
        {1583, 20000}};
    for (const auto& [p, hz] : points) EXPECT_EQ(PointFreq[p], hz) << "point " << p;
    EXPECT_TRUE(std::is_sorted(PointFreq.begin(), PointFreq.end()));
    // The only repeats are the three segment joints.
    int repeats = 0;
    for (std::size_t p = 1; p < PointFreq.size(); ++p) repeats += PointFreq[p] == PointFreq[p - 1];
    EXPECT_EQ(repeats, 3);
    // Each point is the nearest whole number of the segment formula.
    for (int x = 0; x <= 300; ++x)
        EXPECT_EQ(PointFreq[781 + static_cast<std::size_t>(x)], std::lround(1000 + x * (2000.0 / 300))) << x;
}

}  // namespace
}  // namespace sonvela
