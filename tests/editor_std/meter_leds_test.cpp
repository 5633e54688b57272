// The LED ladders of the level page: thresholds of both families, writes only on a change, third
// colours left alone, and where a ladder stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/meter_leds.h"
#include "editor/meter_poll.h"
#include "../editor/meter_fixture.h"

namespace sonvela {
namespace {

using testing_support::MeterFixture;

constexpr uint32_t kGrey = kEdOff;
constexpr uint32_t kOrange = kEdOn;
constexpr uint32_t kGreen = kEdGreen;

// The colours of a ladder with the `lit` lowest LEDs lit.
std::vector<uint32_t> LitFromBottom(int lit) {
    std::vector<uint32_t> out;
    for (int k = 0; k < 9; ++k) out.push_back(k >= 9 - lit ? (k == 0 ? kOrange : kGreen) : kGrey);
    return out;
}

class Ladders : public MeterFixture {
protected:
    // Brings the ladder of InR point 2 to `level` with the routine of device type `type`.
    std::vector<uint32_t> Show(int type, double level) {
        if (type == 0) {
            ShowMeterLedsType0(F(), 1, 2, level);
        } else {
            ShowMeterLedsType12(F(), 1, 2, level);
        }
        return Ladder(1, 2);
    }
};

struct LadderCase {
    const char* name;
    int type;
    double level;
    int lit;
};

class LadderLevels : public Ladders, public testing::WithParamInterface<LadderCase> {};

TEST_P(LadderLevels, LightFromTheBottomUpToTheLevel) {
    const LadderCase& c = GetParam();
    Open(c.type, false);
    EXPECT_EQ(Show(c.type, c.level), LitFromBottom(c.lit));
    // Down from everything lit, and up again from dark: the same ladder either way.
    Show(c.type, 20.0);
    EXPECT_EQ(Show(c.type, c.level), LitFromBottom(c.lit));
    Show(c.type, -60.0);
    EXPECT_EQ(Show(c.type, c.level), LitFromBottom(c.lit));
}

const LadderCase kLevels[] = {
    {"Type0At8_7", 0, 8.7, 9},
    {"Type0At8_69", 0, 8.69, 8},
    {"Type0At8", 0, 8.0, 8},
    {"Type1At8", 1, 8.0, 9},
    {"Type2At8", 2, 8.0, 9},
    {"Type0AtMinus15_93", 0, -15.93, 1},
    {"Type0AtMinus16", 0, -16.0, 0},
    {"Type1AtMinus16", 1, -16.0, 1},
    {"Type2AtMinus16_13", 2, -16.13, 1},
    {"Type0AtMinus0_3", 0, -0.3, 6},
    {"Type1AtMinus0_3", 1, -0.3, 6},
    {"Type0Silent", 0, -60.0, 0},
    {"Type1Silent", 1, -60.0, 0},
    // What the poll makes of the bytes around the top thresholds.
    {"Type2Byte92", 2, MeterLevelDb(92, 2), 8},
    {"Type2Byte93", 2, MeterLevelDb(93, 2), 9},
    {"Type0Byte102", 0, MeterLevelDb(102, 0), 8},
    {"Type0Byte103", 0, MeterLevelDb(103, 0), 9},
};
INSTANTIATE_TEST_SUITE_P(Thresholds, LadderLevels, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LadderCase>& i) { return std::string(i.param.name); });

// Every threshold of both sets: a level equal to T(k) lights LED k and those below it, a level a
// hundredth of a dB lower leaves LED k dark.
TEST_F(Ladders, EachLedLightsExactlyFromItsOwnThreshold) {
    struct Set {
        int type;
        double t[9];
    };
    const Set sets[] = {
        {0, {8.7, 5.7, 2.7, -0.3, -3.3, -6.5, -9.3, -13.2, -15.93}},
        {1, {7.8, 4.8, 1.8, -1.3, -4.2, -7.2, -10.2, -14.0, -16.13}},
        {2, {7.8, 4.8, 1.8, -1.3, -4.2, -7.2, -10.2, -14.0, -16.13}},
    };
    Open(0, false);
    for (const Set& set : sets) {
        for (int k = 0; k < 9; ++k) {
            SCOPED_TRACE("type " + std::to_string(set.type) + ", LED " + std::to_string(k));
            EXPECT_EQ(Show(set.type, set.t[k]), LitFromBottom(9 - k));
            EXPECT_EQ(Show(set.type, set.t[k] - 0.01), LitFromBottom(8 - k));
        }
    }
}

TEST_F(Ladders, LoadStartsDarkAndAFallToSilenceDarkensTheWholeLadderAtOnce) {
    Open(0, false);
    for (int16_t i = 0; i < 135; ++i) ASSERT_EQ(F().ShapeLed[i].BackColor(), kGrey) << i;
    EXPECT_EQ(Show(0, 9.0), LitFromBottom(9));
    EXPECT_EQ(Show(0, -20.0), LitFromBottom(0));
}

TEST_F(Ladders, TouchesOnlyItsOwnLadder) {
    Open(1, false);
    Show(1, 20.0);
    for (int16_t i = 0; i < 135; ++i) {
        if (i / 9 != 3 * 1 + 2) {
            EXPECT_EQ(F().ShapeLed[i].BackColor(), kGrey) << i;
        }
    }
}

TEST_F(Ladders, ARepeatedLevelWritesNoColour) {
    hb_.SetRecordPeers(true);  // before the load makes the peers
    Open(0, false);
    Show(0, 0.0);
    hb_.PeerLog().clear();
    Show(0, 0.0);
    Show(0, 1.0);  // the same band
    EXPECT_TRUE(hb_.PeerLog().empty());
    Show(0, 3.0);  // one LED more
    EXPECT_EQ(hb_.PeerLog().size(), 1u);
}

TEST_F(Ladders, AnLedInAThirdColourKeepsIt) {
    Open(0, false);
    F().ShapeLed[27 * 1 + 9 * 2 + 0].SetBackColor(kEdBlue);  // top
    F().ShapeLed[27 * 1 + 9 * 2 + 8].SetBackColor(kEdRed);   // bottom
    std::vector<uint32_t> lit = LitFromBottom(9);
    lit[0] = kEdBlue;
    lit[8] = kEdRed;
    EXPECT_EQ(Show(0, 20.0), lit);
    std::vector<uint32_t> dark = LitFromBottom(0);
    dark[0] = kEdBlue;
    dark[8] = kEdRed;
    EXPECT_EQ(Show(0, -60.0), dark);
    // A green top LED is not its lit colour: it stays green when it should darken.
    F().ShapeLed[27 * 1 + 9 * 2 + 0].SetBackColor(kGreen);
    EXPECT_EQ(Show(0, -60.0)[0], kGreen);
}

TEST_F(Ladders, OutputsShowMeterPointZeroInTheRightmostColumn) {
    StdEditorWindow& f = Open(0, false);
    // Left (channel 2): point 1, 2, 0 from left to right under "L1 L2 L3".
    EXPECT_LT(f.MeterBarFrames[3 * 2 + 1].Left(), f.MeterBarFrames[3 * 2 + 2].Left());
    EXPECT_LT(f.MeterBarFrames[3 * 2 + 2].Left(), f.MeterBarFrames[3 * 2 + 0].Left());
    // InL: point 0, 1, 2 from left to right.
    EXPECT_LT(f.MeterBarFrames[0].Left(), f.MeterBarFrames[1].Left());
    EXPECT_LT(f.MeterBarFrames[1].Left(), f.MeterBarFrames[2].Left());
    ShowMeterLedsType0(f, 2, 0, 20.0);
    EXPECT_EQ(Ladder(2, 0), LitFromBottom(9));
    EXPECT_EQ(f.ShapeLed[27 * 2].Container(), &f.MeterBarFrames[3 * 2]);
}

// The header word under each ladder: number n names the column n from the left, and on the
// outputs meter point 0 stands in the rightmost column.
struct LadderHeader {
    int16_t channel, point;
    const char* word;
};
constexpr LadderHeader kLadderHeaders[] = {
    {0, 0, "IL1"}, {0, 1, "IL2"}, {0, 2, "IL3"}, {1, 0, "IR1"}, {1, 1, "IR2"}, {1, 2, "IR3"},
    {2, 1, "L1"},  {2, 2, "L2"},  {2, 0, "L3"},  {3, 1, "R1"},  {3, 2, "R2"},  {3, 0, "R3"},
    {4, 1, "S1"},  {4, 2, "S2"},  {4, 0, "S3"},
};

TEST_F(Ladders, EachHeaderWordStandsCentredUnderItsOwnLadder) {
    StdEditorWindow& f = Open(0, false);
    for (const LadderHeader& h : kLadderHeaders) {
        SCOPED_TRACE(h.word);
        const ui::Frame& ladder = f.MeterBarFrames[static_cast<int16_t>(3 * h.channel + h.point)];
        const ui::Shape& bottomLed = f.ShapeLed[static_cast<int16_t>(27 * h.channel + 9 * h.point + 8)];
        const double centre = ladder.Left() + ladder.Width() / 2;
        const ui::Label* under = nullptr;
        int found = 0;
        for (ui::Control* c : f.Controls()) {
            if (c->Name() != "Label12" || c->Container() != &f.MeterFrames[h.channel]) continue;
            if (c->Left() < centre && centre < c->Left() + c->Width()) {
                under = static_cast<const ui::Label*>(c);
                ++found;
            }
        }
        ASSERT_EQ(found, 1);
        EXPECT_EQ(under->Caption(), h.word);
        // Centred text on a box centred on the ladder, below its lowest LED, inside the meter area.
        EXPECT_EQ(under->Alignment(), 2);
        EXPECT_DOUBLE_EQ(under->Left() + under->Width() / 2, centre);
        EXPECT_GE(under->Top(), ladder.Top() + bottomLed.Top() + bottomLed.Height());
        // Wholly below the ladder's frame, which would hide what it covers.
        EXPECT_GE(under->Top(), ladder.Top() + ladder.Height());
        EXPECT_LE(under->Top() + under->Height(), f.MeterFrames[h.channel].Height());
        EXPECT_GE(under->Left(), 0);
        EXPECT_LE(under->Left() + under->Width(), f.MeterFrames[h.channel].Width());
    }
}

}  // namespace
}  // namespace sonvela
