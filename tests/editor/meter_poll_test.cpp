// The meter poll against the device simulator over loopback TCP, driven by the virtual clock:
// timing, decoding, the clip / dynamics / front-panel rules, standby, and when it stays still.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "editor/meter_poll.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "meter_fixture.h"
#include "shell/tables.h"
#include "silent_clock.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::MeterFixture;

// The whole 13-byte frame of a poll: the command code 0x39 in the fourth byte, eight parameter
// bytes that stay zero, and the closing 0xF7. Tests compare complete frames with it, so a request
// with a single parameter set would not count as a poll.
const Bytes kMeterRequest = {0x8D, 0x1F, 0x00, 0x39, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7};

// Every colour of the window's meter indicators, to compare before and after.
struct Indicators {
    // Filled by position: first the 135 ladder LEDs, then clip and dynamics LED in turn for the
    // five channels, then the three front-panel LEDs, 148 entries in all. Two snapshots compare
    // meaningfully because Snapshot pushes in one fixed order.
    std::vector<uint32_t> colours;
    // The five gain reduction readouts come first, then the 21 debug labels.
    std::vector<std::string> captions;
    bool sleeping = false;
    // Memberwise comparison lets a test check with one EXPECT_EQ that a tick changed nothing at
    // all.
    bool operator==(const Indicators&) const = default;
};

// Adds to the fixture what the tests below share. Their usual course is to open an editor of a
// given device type, give the simulated device its readings, let the virtual clock reach a tick,
// then look at the window, the device image or the frames sent. Readings set after a tick show
// only at the next one, so SetMeters has to come before FirstTick or NextTick.
class MeterPoll : public MeterFixture {
protected:
    Indicators Snapshot() {
        Indicators out;
        StdEditorWindow& f = F();
        // 135 is 5 channels times 3 meter points times 9 LEDs.
        for (int16_t i = 0; i < 135; ++i) out.colours.push_back(f.ShapeLed[i].BackColor());
        for (int16_t i = 0; i < 5; ++i) {
            out.colours.push_back(f.ShapeLedClip[i].BackColor());
            out.colours.push_back(f.ShapeLedLim[i].BackColor());
            out.captions.push_back(f.LabelActivity[i].Caption());
        }
        for (int16_t i = 0; i < 3; ++i) out.colours.push_back(f.DebugPanelLeds[i].BackColor());
        for (int16_t i = 0; i < 21; ++i) out.captions.push_back(f.DebugLevelLabels[i].Caption());
        out.sleeping = f.LabelSleep.Visible();
        return out;
    }
    // Counts exact poll frames only. Compared with Sent().size() it shows that nothing but polls
    // went out.
    size_t MeterRequests() {
        size_t n = 0;
        for (const Bytes& r : Sent()) n += r == kMeterRequest ? 1 : 0;
        return n;
    }
    // Readings with every level byte lit and everything else set, unlike an idle reply.
    static devsim::MeterValues Busy() {
        // Level byte 120 is 10.1 dB on type 0 and lights all nine LEDs. 0x1F sets the bits of all
        // five channels, 0x07 turns the three panel LEDs green, and 0x4000 reads as -6.1. Any of
        // these reaching the window would therefore alter a snapshot of a dark one.
        devsim::MeterValues m;
        for (auto& point : m.level) point.fill(120);
        m.status = 0x1F;
        m.limiter = 0x1F;
        m.clip = 0x07;
        m.gainReduction.fill(0x4000);
        return m;
    }
};

TEST_F(MeterPoll, FirstRequestTwoSecondsAfterTheLoadThenEvery80Ms) {
    Open(0);
    // Stops one millisecond short of the first tick. The interval is still the long one here,
    // because the tick itself switches the timer to 80 ms.
    hb_.Advance(1999);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Interval(), kMeterFirstTickMs);
    hb_.Advance(1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], kMeterRequest);
    EXPECT_EQ(Interval(), kMeterPollMs);
    hb_.Advance(79);
    EXPECT_EQ(Sent().size(), 1u);
    hb_.Advance(1);
    EXPECT_EQ(Sent().size(), 2u);
    // 800 ms hold ten more intervals of 80 ms, which with the two requests so far makes 12. The
    // second count, over all frames, rules out other traffic in between.
    hb_.Advance(800);
    EXPECT_EQ(MeterRequests(), 12u);
    EXPECT_EQ(Sent().size(), 12u);
}

// One level byte and what it becomes. The decibels follow 20*log10(byte / 127) plus 10.6 for types
// 0 and 2 or plus 11.1 for type 1, and byte 0, which has no logarithm, gives the floor of -60.
// Byte 64 on type 0 is -5.95 + 10.6 = 4.65.
struct DecodeCase {
    int type;
    uint8_t byte;
    double db;
    const char* hex;
    int lit;  // LEDs of its ladder lit by that level
};

const DecodeCase kDecodeCases[] = {
    {0, 0, -60.0, "0", 0},     {0, 1, -31.47607, "1", 0},  {0, 127, 10.6, "7F", 9}, {0, 255, 16.65473, "FF", 9},
    {0, 64, 4.64753, "40", 7}, {1, 0, -60.0, "0", 0},      {1, 1, -30.97607, "1", 0}, {1, 127, 11.1, "7F", 9},
    {1, 255, 17.15473, "FF", 9}, {1, 64, 5.14753, "40", 8}, {2, 127, 10.6, "7F", 9},
};

TEST(MeterLevels, EveryLevelByteOfAReplyInDecibels) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " byte " << int{c.byte});
        EXPECT_NEAR(MeterLevelDb(c.byte, static_cast<int16_t>(c.type)), c.db, 1e-5);
        MeterReply m;
        // The reply is indexed by channel first and meter point second, the reverse of the
        // simulator's level[point][channel]. Filling two cells with different indices and leaving
        // the rest zero catches swapped or shortened loops.
        m.Level[4][1] = c.byte;
        m.Level[6][2] = c.byte;
        const MeterLevels levels = MeterLevelsOf(m, static_cast<int16_t>(c.type));
        EXPECT_NEAR(levels[4][1], c.db, 1e-5);
        EXPECT_NEAR(levels[6][2], c.db, 1e-5);
        // Compared exactly, since an untouched zero byte gets the floor as a constant and not as
        // the result of a calculation.
        EXPECT_EQ(levels[4][0], -60.0);
        EXPECT_EQ(levels[0][1], -60.0);
    }
}

TEST_F(MeterPoll, DecodesLevelBytesOfEachFamily) {
    // Counts the LEDs that are not grey, so the top LED's own colour needs no special treatment
    // here.
    const auto lit = [this](int ch, int point) {
        const std::vector<uint32_t> ladder = Ladder(static_cast<int16_t>(ch), static_cast<int16_t>(point));
        return 9 - static_cast<int>(std::count(ladder.begin(), ladder.end(), kEdOff));
    };
    for (int type : {0, 1, 2}) {
        Open(type);
        devsim::MeterValues m;
        // Each case on its own channel and meter point, in the order of the reply.
        int i = 0;
        // Case i goes to channel i % 5 of point i / 5, which is also debug label i, since those
        // labels run through the channels of one point before the next. The checks after the tick
        // walk the table in the same way and must keep the same filter and counter.
        for (const DecodeCase& c : kDecodeCases) {
            if (c.type != type) continue;
            m.level[static_cast<size_t>(i / 5)][static_cast<size_t>(i % 5)] = c.byte;
            ++i;
        }
        SetMeters(m);
        // Taken before the tick, so that the comparison further down sees only what the tick
        // itself repainted.
        const int32_t repaints = F().DebugLevelLabels[0].RefreshCount();
        FirstTick();
        i = 0;
        for (const DecodeCase& c : kDecodeCases) {
            if (c.type != type) continue;
            SCOPED_TRACE(testing::Message() << "type " << type << " byte " << int{c.byte});
            EXPECT_EQ(lit(i % 5, i / 5), c.lit);
            EXPECT_EQ(F().DebugLevelLabels[static_cast<int16_t>(i)].Caption(), c.hex);
            ++i;
        }
        // The debug frame lies beyond the window's right edge: written, not repainted.
        EXPECT_EQ(F().DebugLevelLabels[0].RefreshCount(), repaints);
        F().Unload();
    }
}

TEST_F(MeterPoll, GainReductionReadouts) {
    Open(0);
    // The text is 20*log10(word / 32767) taken down to the next lower tenth. 0x4000 gives -6.02
    // and so -6.1, and 0x7FFE, a mere 0.0003 dB below full, already reads -0.1. The zero word has
    // no logarithm and is shown as 1.
    const std::vector<std::pair<uint16_t, const char*>> words = {
        {0x7FFF, "0"}, {0x4000, "-6.1"}, {0x0CCD, "-20"}, {0x0001, "-90.4"}, {0x0000, "1"},
        // Outside the device's range: no reduction.
        {0x8000, "0"}, {0xFFFF, "0"}, {0x7FFE, "-0.1"},
    };
    devsim::MeterValues m;
    for (size_t w = 0; w < words.size(); ++w) {
        m.gainReduction[w % 5] = words[w].first;
        // A reply carries five words, so the eight cases go out in two batches: w = 4 checks words
        // 0 to 4, and w = 7 checks words 5 to 7 on channels 0 to 2.
        if (w % 5 == 4 || w + 1 == words.size()) {
            SetMeters(m);
            // Interval() is 2000 ms before the first tick and 80 ms after it, so this one line
            // reaches the next tick in both batches.
            hb_.Advance(Interval());
            for (size_t k = w - w % 5; k <= w; ++k) {
                EXPECT_EQ(F().LabelActivity[static_cast<int16_t>(k % 5)].Caption(), words[k].second)
                    << std::hex << words[k].first;
            }
        }
    }
}

// A readout keeps the text of a word that stays, yet shows the reading again after anything else
// wrote it, and takes a new decimal separator or a new word at the next tick.
TEST_F(MeterPoll, AReadoutShowsItsWordWhateverWasWrittenBetweenTicks) {
    Open(0);
    devsim::MeterValues m;
    m.gainReduction.fill(0x7FFF);
    m.gainReduction[2] = 0x4000;
    struct Step {
        uint16_t word;
        bool comma;
        const char* overwrite;  // written into the readout before the tick, or nullptr
        const char* shown;
    };
    // The order matters, as each step starts from the text and separator the one before left.
    // Steps two and three keep the word but blank or replace the text, step four changes only the
    // separator, and the last step changes it back with the word still 0x4000.
    const Step steps[] = {
        {0x4000, false, nullptr, "-6.1"}, {0x4000, false, "", "-6.1"},   {0x4000, false, "12", "-6.1"},
        {0x4000, true, nullptr, "-6,1"},  {0x0CCD, true, nullptr, "-20"}, {0x4000, true, nullptr, "-6,1"},
        {0x4000, false, nullptr, "-6.1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << step.word << " comma " << step.comma);
        m.gainReduction[2] = step.word;
        SetMeters(m);
        S().DecimalIsComma = step.comma;
        if (step.overwrite != nullptr) F().LabelActivity[2].SetCaption(step.overwrite);
        hb_.Advance(Interval());
        EXPECT_EQ(F().LabelActivity[2].Caption(), step.shown);
        // The neighbour's word stays 0x7FFF throughout, so its readout must not pick up channel
        // 2's text or either overwrite.
        EXPECT_EQ(F().LabelActivity[1].Caption(), "0");
    }
}

// Two ticks with opposite device states: asleep but not in standby, then the reverse. That shows
// the two are decoded apart and that the sleeping label goes out again. Labels 15 to 19 hold the
// overload bits and label 20 the sleeping bit.
TEST_F(MeterPoll, StatusBitsOverloadStandbyAndSleeping) {
    Open(1);
    devsim::MeterValues m;
    // 0x15 is binary 10101, so bits 0, 2 and 4 are set and channels 1 and 3 must read 0.
    m.status = 0x15;  // InL, Left, Sub
    SetMeters(m);
    sim_->WithDevice([](devsim::Device& d) { d.SetSleeping(true); });
    FirstTick();
    const std::vector<uint8_t> overload = {1, 0, 1, 0, 1};
    for (int16_t ch = 0; ch < 5; ++ch) {
        EXPECT_EQ(F().DebugLevelLabels[static_cast<int16_t>(15 + ch)].Caption(), overload[static_cast<size_t>(ch)] ? "1" : "0");
    }
    EXPECT_EQ(Img().Data[16], 0);
    EXPECT_TRUE(F().LabelSleep.Visible());
    EXPECT_EQ(F().DebugLevelLabels[20].Caption(), "1");

    sim_->WithDevice([](devsim::Device& d) {
        d.SetSleeping(false);
        d.SetStandby(true);
    });
    NextTick();
    EXPECT_EQ(Img().Data[16], 1);
    EXPECT_FALSE(F().LabelSleep.Visible());
    EXPECT_EQ(F().DebugLevelLabels[20].Caption(), "0");
}

// Every reply byte at its top value decodes inside its range on a standard model.
TEST_F(MeterPoll, TopBytesDecodeWithinRange) {
    Open(0);
    SetMeters(devsim::MeterValues::AllTop());
    FirstTick();
    // The ladder is listed from the top, so its first entry is the top LED, which has a lit colour
    // of its own.
    const std::vector<uint32_t> allLit = {kEdOn, kEdGreen, kEdGreen, kEdGreen, kEdGreen,
                                          kEdGreen, kEdGreen, kEdGreen, kEdGreen};
    for (int16_t ch = 0; ch < 5; ++ch) {
        for (int16_t point = 0; point < 3; ++point) EXPECT_EQ(Ladder(ch, point), allLit) << ch << " " << point;
        EXPECT_EQ(F().ShapeLedClip[ch].BackColor(), kEdRed) << ch;
        EXPECT_EQ(F().ShapeLedLim[ch].BackColor(), kEdYellow) << ch;
        // No reduction is the right reading for a top value, since 0x7FFF and the out-of-range
        // 0xFFFF both show as 0.
        EXPECT_EQ(F().LabelActivity[ch].Caption(), "0") << ch;
        EXPECT_EQ(F().DebugLevelLabels[static_cast<int16_t>(15 + ch)].Caption(), "1") << ch;
    }
}

TEST_F(MeterPoll, ADeviceInStandbyShowsTheStandbyPageAndNothingIsSentBack) {
    Open(0);
    // Both start conditions are asserted, or a page already in standby would let the checks after
    // the first tick pass without any change.
    ASSERT_EQ(Img().Data[16], 0);
    ASSERT_FALSE(F().FrameStandByON.Visible());
    sim_->WithDevice([](devsim::Device& d) { d.SetStandby(true); });
    FirstTick();
    EXPECT_EQ(Img().Data[16], 1);
    EXPECT_TRUE(F().FrameStandByON.Visible());
    EXPECT_FALSE(F().FrameBtnIcon.Visible());
    sim_->WithDevice([](devsim::Device& d) { d.SetStandby(false); });
    NextTick();
    EXPECT_EQ(Img().Data[16], 0);
    EXPECT_FALSE(F().FrameStandByON.Visible());
    EXPECT_TRUE(F().FrameBtnIcon.Visible());
    // Only meter requests went out: no standby command.
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(MeterRequests(), 2u);
}

TEST_F(MeterPoll, DynamicsLedsFollowTheBitsAndLeaveThirdColoursAlone) {
    Open(0);
    devsim::MeterValues m;
    m.limiter = 0x05;  // InL, Left
    SetMeters(m);
    // A colour that is neither grey nor yellow. The first tick meets it with the Sub bit clear
    // (0x05) and the second with it set (0x11), so the LED has to keep it in both directions.
    F().ShapeLedLim[4].SetBackColor(kEdBlue);
    FirstTick();
    EXPECT_EQ(F().ShapeLedLim[0].BackColor(), kEdYellow);
    EXPECT_EQ(F().ShapeLedLim[1].BackColor(), kEdOff);
    EXPECT_EQ(F().ShapeLedLim[2].BackColor(), kEdYellow);
    EXPECT_EQ(F().ShapeLedLim[3].BackColor(), kEdOff);
    m.limiter = 0x11;  // InL, Sub
    SetMeters(m);
    NextTick();
    EXPECT_EQ(F().ShapeLedLim[0].BackColor(), kEdYellow);
    EXPECT_EQ(F().ShapeLedLim[2].BackColor(), kEdOff);
    EXPECT_EQ(F().ShapeLedLim[4].BackColor(), kEdBlue);
}

TEST_F(MeterPoll, FrontPanelIndicators) {
    Open(0);
    struct Case {
        uint8_t byte;
        uint32_t led1, led2, led3;
    };
    // Bits 0, 1 and 2 light the three LEDs green, and bits 3, 4 and 5 turn the matching one red,
    // but only if it is lit: 0x09 is red while 0x08 alone stays grey. 0xC4 adds bits 6 and 7 to
    // bit 2 and is still plain green, so those two do not count.
    const Case cases[] = {
        {0x01, kEdGreen, kEdOff, kEdOff},   {0x09, kEdRed, kEdOff, kEdOff},
        {0x08, kEdOff, kEdOff, kEdOff},     {0x02, kEdOff, kEdGreen, kEdOff},
        {0x3F, kEdRed, kEdRed, kEdRed},     {0x24, kEdOff, kEdOff, kEdRed},
        {0xC4, kEdOff, kEdOff, kEdGreen},
    };
    // Leaves just 80 ms until the first tick at 2000 ms, so the NextTick of the first case lands
    // on it and the loop needs no special first round.
    hb_.Advance(2000 - kMeterPollMs);
    for (const Case& c : cases) {
        devsim::MeterValues m;
        m.clip = c.byte;
        SetMeters(m);
        NextTick();
        SCOPED_TRACE(testing::Message() << std::hex << int{c.byte});
        EXPECT_EQ(F().DebugPanelLeds[0].BackColor(), c.led1);
        EXPECT_EQ(F().DebugPanelLeds[1].BackColor(), c.led2);
        EXPECT_EQ(F().DebugPanelLeds[2].BackColor(), c.led3);
    }
}

// One reading of one channel and the colour its clip LED must take. A routing of 0 means the
// output is fed from InL, 1 from InR and 2 from both. It has no effect in rows for channels 0 and
// 1, which are inputs.
struct ClipCase {
    const char* name;
    int type;
    uint8_t routing;  // of the output under test
    int ch;
    int point;         // level byte position
    uint8_t level;
    uint8_t status;
    uint32_t colour;
};

class ClipRules : public MeterPoll, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipRules, ColourOfTheChannelsClipLed) {
    const ClipCase& c = GetParam();
    Open(c.type);
    // Outputs start at channel 2, so ch - 2 picks the output's offset. Without the guard an input
    // would give a negative number, which the cast turns into a huge index.
    if (c.ch >= 2) S().Slot(kSlot).ParamImageStd.Dsp[static_cast<size_t>(OutBaseStd[static_cast<size_t>(c.ch - 2)])] = c.routing;
    devsim::MeterValues m;
    m.level[static_cast<size_t>(c.point)][static_cast<size_t>(c.ch)] = c.level;
    m.status = c.status;
    SetMeters(m);
    FirstTick();
    EXPECT_EQ(F().ShapeLedClip[static_cast<int16_t>(c.ch)].BackColor(), c.colour);
    // Back to silence: grey again.
    SetMeters(devsim::MeterValues{});
    NextTick();
    EXPECT_EQ(F().ShapeLedClip[static_cast<int16_t>(c.ch)].BackColor(), kEdOff);
}

// Inputs are judged by level at point 0 and outputs at point 1. On type 0 red begins between byte
// 132 (10.94 dB) and byte 133 (11.0 dB), and any lower level that is not silence is green. Type 1
// inputs turn red from the overload bit only, even at byte 255. An input's overload also reddens
// outputs fed from it: on type 1 Left, Right and Sub alike, on type 0 the Sub but not Left.
const ClipCase kClips[] = {
    {"Type0InL133Red", 0, 0, 0, 0, 133, 0, kEdRed},
    {"Type0InL132Green", 0, 0, 0, 0, 132, 0, kEdGreen},
    {"Type2InR133Red", 2, 0, 1, 0, 133, 0, kEdRed},
    {"Type0InLPoint1DoesNotCount", 0, 0, 0, 1, 200, 0, kEdOff},
    {"Type0InROverload", 0, 0, 1, 0, 0, 0x02, kEdRed},
    {"Type0LeftPoint1Red", 0, 0, 2, 1, 200, 0, kEdRed},
    {"Type0LeftPoint0DoesNotCount", 0, 0, 2, 0, 200, 0, kEdOff},
    {"Type0LeftNotRedFromRoutedInL", 0, 0, 2, 1, 0, 0x01, kEdOff},
    {"Type0SubRedFromRoutedInL", 0, 0, 4, 1, 0, 0x01, kEdRed},
    {"Type0SubNotFromUnroutedInL", 0, 1, 4, 1, 50, 0x01, kEdGreen},
    {"Type2SubRedFromRoutedInR", 2, 2, 4, 1, 0, 0x02, kEdRed},
    {"Type1InLLevelNeverRed", 1, 0, 0, 0, 255, 0, kEdGreen},
    {"Type1InLOverload", 1, 0, 0, 0, 0, 0x01, kEdRed},
    {"Type1SubFromInR", 1, 1, 4, 1, 0, 0x02, kEdRed},
    {"Type1SubNotFromInL", 1, 1, 4, 1, 0, 0x01, kEdOff},
    {"Type1LeftFromEitherInput", 1, 2, 2, 1, 0, 0x01, kEdRed},
    {"Type1RightFromEitherInput", 1, 2, 3, 1, 0, 0x02, kEdRed},
    {"Type1RightRoutedInLNotInR", 1, 0, 3, 1, 10, 0x02, kEdGreen},
    {"Type1LeftOwnOverload", 1, 0, 2, 1, 0, 0x04, kEdRed},
};
INSTANTIATE_TEST_SUITE_P(Rules, ClipRules, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.name); });

// ---- When the poll stays still -------------------------------------------------------------------

struct GateCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // state and the slot as arguments.
    void (*set)(Shared&, SlotId slot);
    bool intervalSet;  // whether the tick still sets 80 ms
};

class Gating : public MeterPoll, public testing::WithParamInterface<GateCase> {};

// The device holds busy readings while the window is still dark, so a tick that got past the gate
// would show both as a request and as a changed snapshot.
TEST_P(Gating, NothingIsRequestedOrShown) {
    const GateCase& c = GetParam();
    Open(0);
    SetMeters(Busy());
    const Indicators before = Snapshot();
    c.set(S(), kSlot);
    FirstTick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Interval(), c.intervalSet ? kMeterPollMs : kMeterFirstTickMs);
}

// The interval tells how far the tick got. With another slot current it ends before touching the
// timer, which stays at 2000 ms, while the other conditions are met after the 80 ms have been set.
const GateCase kGates[] = {
    {"OtherSlotCurrent", [](Shared& s, SlotId) { s.CurDevice = SlotId::Of(7); }, false},
    {"ModalOpen", [](Shared& s, SlotId) { s.ModalOpen = true; }, true},
    {"ExchangeInProgress", [](Shared& s, SlotId) { s.LinkIdle = false; }, true},
    {"Offline", [](Shared& s, SlotId slot) { s.Slot(slot).DevOffline = true; }, true},
    {"NotMarkedOpen", [](Shared& s, SlotId slot) { s.Slot(slot).LinkState.EditorOpen = false; }, true},
};
INSTANTIATE_TEST_SUITE_P(Poll, Gating, testing::ValuesIn(kGates),
                         [](const testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

TEST_F(MeterPoll, ResumesOnTheNextTickOnceAModalDialogHasClosed) {
    Open(0);
    SetMeters(Busy());
    S().ModalOpen = true;
    FirstTick();
    EXPECT_TRUE(Sent().empty());
    S().ModalOpen = false;
    NextTick();
    EXPECT_EQ(MeterRequests(), 1u);
    EXPECT_EQ(F().ShapeLedClip[0].BackColor(), kEdRed);
}

TEST_F(MeterPoll, ASuppressedTickAfterAnotherReplyChangesNothing) {
    Open(0);
    SetMeters(Busy());
    FirstTick();
    const Indicators shown = Snapshot();
    // LED 8 is the bottom one of the first ladder. It proves the window is lit, so that going dark
    // would be noticed.
    ASSERT_EQ(F().ShapeLed[8].BackColor(), kEdGreen);
    // Another exchange gets its own 13-byte reply, all level bytes of which are 0.
    const SendResult other = SendCommand(S(), *SlotId::Of(kSlot.Number()), req::ChannelValue(CmdSetGain, 0, std::array<uint8_t, 1>{120}));
    ASSERT_TRUE(other.Answered());
    ASSERT_EQ(other.Reply.at(4), 0);
    // The unary plus turns each lambda into a function pointer. Without it the two would have
    // different types and the braced list could not be deduced.
    for (auto suppress : {+[](Shared& s) { s.Session.DemoMode = true; }, +[](Shared& s) { s.LinkEnabled = false; }}) {
        sim_->ClearRequests();
        suppress(S());
        NextTick();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Snapshot(), shown);
        EXPECT_EQ(Interval(), kMeterPollMs);
        // Both switches are put back, so the second round is held still by LinkEnabled alone and
        // not by the demo mode left from the first.
        S().Session.DemoMode = false;
        S().LinkEnabled = true;
    }
}

TEST_F(MeterPoll, ASilentDeviceEndsTheTickOffLineWithNothingShown) {
    Open(0);
    SetMeters(Busy());
    FirstTick();
    const Indicators shown = Snapshot();
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
    // Silence is what the device would now report. An unchanged snapshot therefore means the lost
    // tick decoded nothing, not that the readings happened to be the same.
    SetMeters(devsim::MeterValues{});
    NextTick();  // waits out the 3 s reply time-out
    EXPECT_EQ(Snapshot(), shown);
    EXPECT_TRUE(S().Slot(kSlot).DevOffline);
    EXPECT_FALSE(S().Slot(kSlot).LinkState.Connected);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
    // The failed exchange must release the link, since a poll that finds LinkIdle false sends no
    // request.
    EXPECT_TRUE(S().LinkIdle);
}

TEST_F(MeterPoll, ADemoDeviceShowsTheIdleReply) {
    StdEditorWindow& f = Open(0, false);
    // Whatever was shown before goes dark.
    for (int16_t i = 0; i < 135; ++i) f.ShapeLed[i].SetBackColor(i % 9 == 0 ? kEdOn : kEdGreen);
    for (int16_t i = 0; i < 5; ++i) {
        f.ShapeLedClip[i].SetBackColor(kEdGreen);
        f.ShapeLedLim[i].SetBackColor(kEdYellow);
        f.LabelActivity[i].SetCaption("-3");
    }
    f.DebugPanelLeds[0].SetBackColor(kEdRed);
    f.LabelSleep.SetVisible(true);
    Img().Data[16] = 1;  // standby
    FirstTick();
    for (int16_t i = 0; i < 135; ++i) ASSERT_EQ(f.ShapeLed[i].BackColor(), kEdOff) << i;
    for (int16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f.ShapeLedClip[i].BackColor(), kEdOff);
        EXPECT_EQ(f.ShapeLedLim[i].BackColor(), kEdOff);
        EXPECT_EQ(f.LabelActivity[i].Caption(), "0");
    }
    for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(f.DebugPanelLeds[i].BackColor(), kEdOff);
    EXPECT_FALSE(f.LabelSleep.Visible());
    // The idle reply clears the LEDs and the sleeping label but must leave the standby state as it
    // was set, here 1.
    EXPECT_EQ(Img().Data[16], 1);
    EXPECT_EQ(Interval(), kMeterPollMs);
}

TEST_F(MeterPoll, OnlyTheCurrentEditorPolls) {
    Open(0);
    SetMeters(Busy());
    // A second editor (a demo slot) opens and becomes current: this one waits with its 2000 ms.
    constexpr int16_t kOther = 9;
    S().Slots[kOther].DevType = 0;
    StdEditorWindow& other = editors_.Form(*SlotId::Of(kOther));
    other.Show();
    S().Slots[kOther].LinkState.EditorOpen = true;
    ASSERT_EQ(S().CurDevice, SlotId::Of(kOther));
    // Long enough for two ticks of 2000 ms in the editor that is not current. Both end early and
    // leave its interval alone, while the other editor's first tick has moved that one to 80 ms.
    hb_.Advance(4000);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Interval(), kMeterFirstTickMs);
    EXPECT_EQ(other.MeterTimer[kOther].Interval(), kMeterPollMs);
    EXPECT_EQ(F().ShapeLedClip[0].BackColor(), kEdOff);
    rt_.UserActivateForm(F());
    ASSERT_EQ(S().CurDevice, kSlot);
    // The reactivated editor still runs on its 2000 ms interval, so this reaches exactly one tick,
    // which sends one request and only then switches to 80 ms.
    hb_.Advance(2000);
    EXPECT_EQ(MeterRequests(), 1u);
    EXPECT_EQ(Interval(), kMeterPollMs);
    EXPECT_EQ(F().ShapeLedClip[0].BackColor(), kEdRed);
    EXPECT_EQ(other.ShapeLedClip[0].BackColor(), kEdOff);
}

}  // namespace
}  // namespace sonvela
