// The 860R editor's delay page, crossover filters and speaker drive, driven through the runtime's
// user-input entry points against a simulated 860R: typed delays within the 860R's limits, the
// unit options, the spinners and their links, the frequency boxes and slope lists, the speaker
// drive byte, and a lost device in the middle of a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "curves/curve_store.h"
#include "editor_860r_fixture.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::ExpectWarning;
using testing_support::Frame;

// The delay and level pages show the channels together. The crossover tests open page 4, 5 or 6
// instead, because the two frequency boxes and slope lists serve the output on view.
constexpr int16_t kTabDelays = 8;
constexpr int16_t kTabLevels = 9;
constexpr uint8_t kCmdDelay = 2;
constexpr uint8_t kCmdXover = 4;
constexpr uint8_t kCmdSpeakerDrive = 25;
constexpr int16_t kSlopeLr24 = 7;  // "-24dB/oct LR"

// The frame a delay change must send: whole milliseconds as two bytes, high byte first, then the
// fine steps. 850 ms goes out as 3 and 82, since 3 * 256 + 82 = 850.
Bytes DelayFrame(int16_t ch, int32_t whole, int32_t fine) {
    return Frame(kCmdDelay, {static_cast<uint8_t>(ch), 0, 0, 0, 0, static_cast<uint8_t>(whole >> 8),
                             static_cast<uint8_t>(whole & 0xFF), static_cast<uint8_t>(fine)});
}

// The frame a filter change must send. Here f is 0 for high-pass and 1 for low-pass, and frequency
// and slope travel together, so a change of one also carries the other. 20000 Hz goes out as 78
// and 32.
Bytes XoverFrame(int16_t ch, int16_t f, int32_t hz, int32_t slope) {
    return Frame(kCmdXover, {static_cast<uint8_t>(ch), static_cast<uint8_t>(f), 0, 0, 0, static_cast<uint8_t>(hz >> 8),
                             static_cast<uint8_t>(hz & 0xFF), static_cast<uint8_t>(slope)});
}

class DelayXover860R : public testing_support::Editor860RFixture {
protected:
    // Fails a test whose event handlers reported an error, even if its own checks passed. The
    // streamed message is evaluated on failure alone, so front() is not called on an empty list.
    void TearDown() override { EXPECT_TRUE(rt_.HandlerErrors().empty()) << rt_.HandlerErrors().front().message; }

    // Ticks the link boxes of `channels`; what the ticks send is forgotten.
    void Link(std::initializer_list<int16_t> channels) {
        // Clicks the boxes as the user does, unlike the base fixture's Link, which this one hides
        // and which sets the flags directly.
        for (const int16_t ch : channels) rt_.UserClick(F().CheckLinkOut[ch]);
        ClearSent();
    }
    // Whole milliseconds and fine steps as the image holds them for channel ch.
    std::pair<int32_t, int32_t> StoredDelay(int16_t ch) const {
        const auto& dsp = s_->Slot(kSlot).ParamImage860R.Dsp;
        const auto o = static_cast<size_t>(DelayOfs860R[static_cast<size_t>(ch)]);
        return {dsp[o] * 256 + dsp[o + 1], dsp[o + 2]};
    }
    // Writes the spinners from code, to give a test its starting delay. The tests that use it
    // expect no command from this.
    void SetDelayQuietly(int16_t ch, int32_t whole, int32_t fine) {
        F().DelayAdjUpDown[ch].SetValue(whole);
        F().DelayFineUpDown[ch].SetValue(fine);
    }
    // The number of message boxes so far. It hides the base fixture's Boxes(), which returns the
    // records themselves.
    size_t Boxes() const { return hb_.MessageBoxes().size(); }
};

// ---- Delays -------------------------------------------------------------------------------------

struct TypedDelayCase {
    const char* name;
    int16_t ch;
    bool metres, comma;
    const char* typed;
    const char* shown;
    // The spinner values expected after the text is limited and snapped: whole milliseconds, and
    // fine steps from 0 to 48.
    int32_t whole, fine;
};

class TypedDelay860R : public DelayXover860R, public testing::WithParamInterface<TypedDelayCase> {};

// Follows one typed delay through the places that must agree: the box, both spinners, the image
// and a single frame to the device.
TEST_P(TypedDelay860R, LimitsSnapsShowsStoresAndSendsOnce) {
    const TypedDelayCase& c = GetParam();
    OpenOn(kTabDelays);
    S().DecimalIsComma = c.comma;
    // The click must send nothing, as the check on Sent() below allows just the frame of the typed
    // delay.
    if (c.metres) rt_.UserClick(F().DelayUnitOptions[1]);  // "Meter": sends nothing
    ui::TextBox& box = F().DelayTextBoxes[c.ch];
    Type(box, c.typed);
    EXPECT_EQ(box.Text(), c.shown);
    EXPECT_EQ(F().DelayAdjUpDown[c.ch].Value(), c.whole);
    EXPECT_EQ(F().DelayFineUpDown[c.ch].Value(), c.fine);
    EXPECT_EQ(StoredDelay(c.ch), std::make_pair(c.whole, c.fine));
    EXPECT_EQ(Sent(), std::vector<Bytes>{DelayFrame(c.ch, c.whole, c.fine)});
    EXPECT_EQ(Boxes(), 0u);
}

// Twenty-four fine steps read as 0.499 ms and 48 as 0.998, about 0.0208 ms a step, so 10.5 snaps
// to 10.499. A metre value is milliseconds times 0.34: 0.68 m is 2 ms, and 200 m would be about
// 588 ms, so an output stops at 540.998 ms, which is 183.93932 m. Inputs go up to 850.998 ms.
const TypedDelayCase kTypedDelays[] = {
    {"HalfMsOnAnInput", 0, false, false, "10.5", "10.499", 10, 24},
    {"AboveTheInputLimit", 1, false, false, "900", "850.998", 850, 48},
    {"AboveTheOutputLimit", 5, false, false, "900", "540.998", 540, 48},
    {"MetresOnAnInput", 2, true, false, "0.68", "0.68", 2, 0},
    {"MetresInACommaLocale", 3, true, true, "0.68", "0,68", 2, 0},
    {"MetresAboveTheOutputLimit", 4, true, false, "200", "183.93932", 540, 48},
    {"MetresAboveTheInputLimit", 0, true, false, "300", "289.33932", 850, 48},
    {"OnlyBeforeTheBlank", 6, false, false, "12.5 x", "12.499", 12, 24},
    {"CommaLocale", 6, false, true, "10,5", "10,499", 10, 24},
};
INSTANTIATE_TEST_SUITE_P(Delays, TypedDelay860R, testing::ValuesIn(kTypedDelays),
                         [](const testing::TestParamInfo<TypedDelayCase>& i) { return std::string(i.param.name); });

TEST_F(DelayXover860R, DelayTextThatIsNoFiniteNumberWarnsAndKeepsTheDelay) {
    OpenOn(kTabDelays);
    SetDelayQuietly(2, 7, 3);
    ui::TextBox& box = F().DelayTextBoxes[2];
    // The texts are pasted because typed letters would be turned into blanks by the box's key
    // filter. 1e999 is too large for a double, and inf and nan read as numbers without being
    // finite.
    for (const std::string pasted : {"", "   ", "1.2.3", "1e999", "inf", "nan"}) {
        rt_.UserSetText(box, "");
        rt_.UserFocus(box);
        if (!pasted.empty()) rt_.UserPaste(box, pasted);
        SCOPED_TRACE(pasted);
        // Counted anew in each round, so that ExpectWarning looks at the box raised by this text
        // and not at an earlier one.
        const size_t before = Boxes();
        rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
        ExpectWarning(hb_, before, "  Incorrect value");
        EXPECT_EQ(box.Text(), pasted);
    }
    EXPECT_EQ(F().DelayAdjUpDown[2].Value(), 7);
    EXPECT_EQ(F().DelayFineUpDown[2].Value(), 3);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DelayXover860R, TheMeterOptionRewritesEveryBoxAndCaptionAndSendsNothing) {
    OpenOn(kTabDelays);
    SetDelayQuietly(6, 5, 10);
    SetDelayQuietly(0, 850, 48);
    rt_.UserClick(F().DelayUnitOptions[1]);  // "Meter"
    EXPECT_EQ(Img().Data[18], 1);
    // 5 ms and 10 fine steps make 5.208 ms, times 0.34 gives 1.77072 m.
    EXPECT_EQ(F().DelayTextBoxes[6].Text(), "1.77072");
    EXPECT_EQ(F().DelayTextBoxes[0].Text(), "289.33932");
    EXPECT_EQ(F().DelayTextBoxes[3].Text(), "0");
    for (int16_t ch = 0; ch < 7; ++ch) EXPECT_EQ(F().FrameDly[ch].Caption(), "Delay [ m ]") << ch;
    EXPECT_EQ(F().DelayUnitOptions[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().DelayUnitOptions[0].ForeColor(), kEdOff);
    rt_.UserClick(F().DelayUnitOptions[0]);  // "Time"
    // The way back ends at the same 5.208 ms, so switching units does not shift the delay.
    EXPECT_EQ(F().DelayTextBoxes[6].Text(), "5.208");
    for (int16_t ch = 0; ch < 7; ++ch) EXPECT_EQ(F().FrameDly[ch].Caption(), "Delay [ ms ]") << ch;
    EXPECT_EQ(Img().Data[18], 0);
    EXPECT_TRUE(Sent().empty());
}

// A change sends the edited channel first, then the other ticked channels of its own group in
// order, one frame each: the spinners the link writes raise nothing of their own.
TEST_F(DelayXover860R, LinkedChannelsOfTheSameGroupFollowEveryDelayChange) {
    OpenOn(kTabDelays);
    // Inputs 0, 2, 3 and outputs 4, 5 are ticked together, to show that a change stays within its
    // own group even when the other group has ticked channels.
    Link({0, 2, 3, 4, 5});
    rt_.UserUpDown(F().DelayAdjUpDown[2], +1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{DelayFrame(2, 1, 0), DelayFrame(0, 1, 0), DelayFrame(3, 1, 0)}));
    EXPECT_EQ(F().DelayTextBoxes[3].Text(), "1");
    EXPECT_EQ(StoredDelay(0), std::make_pair(1, 0));
    // Left is ticked too, but it is an output and must not follow an input.
    EXPECT_EQ(F().DelayAdjUpDown[4].Value(), 0);

    ClearSent();
    rt_.UserUpDown(F().DelayFineUpDown[5], +1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{DelayFrame(5, 0, 1), DelayFrame(4, 0, 1)}));
    // One fine step is about 0.0208 ms. The box keeps three decimals without rounding up and drops
    // the closing zero, hence 0.02.
    EXPECT_EQ(F().DelayTextBoxes[4].Text(), "0.02");
    EXPECT_EQ(F().DelayFineUpDown[6].Value(), 0);

    ClearSent();
    Type(F().DelayTextBoxes[4], "900");
    // A typed value reaches the linked output already limited: 900 arrives as 540 ms and 48 steps
    // in both frames.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{DelayFrame(4, 540, 48), DelayFrame(5, 540, 48)}));
    EXPECT_EQ(F().DelayTextBoxes[5].Text(), "540.998");
}

// ---- Key filters of the delay and frequency boxes -------------------------------------------------

struct KeyCase {
    const char* name;
    bool xover;  // the high-pass frequency box of Left, else the delay box of In1L
    bool comma;
    char key;
    const char* shown;    // the box after "12" and the key
    const char* message;  // nullptr: none
};

class BoxKeys860R : public DelayXover860R, public testing::WithParamInterface<KeyCase> {};

// Types "12" and one more key, without Enter, so the filter alone decides what the box shows and
// nothing may be sent.
TEST_P(BoxKeys860R, KeysPassBecomeTheSeparatorOrAreReplaced) {
    const KeyCase& c = GetParam();
    OpenOn(c.xover ? 4 : kTabDelays);
    S().DecimalIsComma = c.comma;
    ui::TextBox& box = c.xover ? F().TextHpLpF[0] : F().DelayTextBoxes[0];
    rt_.UserSetText(box, "");
    rt_.UserType(box, std::string("12") + c.key);
    EXPECT_EQ(box.Text(), c.shown);
    ExpectWarning(hb_, 0, c.message);
    EXPECT_TRUE(Sent().empty());
}

// Both kinds of box turn the other locale's separator into the current one. They differ on
// unusable keys: the delay box puts a blank silently, the frequency box puts a question mark and
// warns.
const KeyCase kKeys[] = {
    {"DelayLetter", false, false, 'x', "12 ", nullptr},
    {"DelayMinus", false, false, '-', "12 ", nullptr},
    {"DelayBlank", false, false, ' ', "12 ", nullptr},
    {"DelayPointInACommaLocale", false, true, '.', "12,", nullptr},
    {"DelayCommaInAPointLocale", false, false, ',', "12.", nullptr},
    {"XoverMinus", true, false, '-', "12?", "  Incorrect f value"},
    {"XoverLetter", true, false, 'k', "12?", "  Incorrect f value"},
    {"XoverPointInACommaLocale", true, true, '.', "12,", nullptr},
    {"XoverCommaInAPointLocale", true, false, ',', "12.", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Boxes, BoxKeys860R, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// ---- Crossover filters ----------------------------------------------------------------------------

struct XoverCase {
    const char* name;
    int16_t ch, f;
    bool comma;
    const char* typed;
    const char* shown;
    int32_t hz;
};

class XoverEnter860R : public DelayXover860R, public testing::WithParamInterface<XoverCase> {};

TEST_P(XoverEnter860R, EnterLimitsCutsStoresAndSends) {
    const XoverCase& c = GetParam();
    OpenOn(c.ch);
    S().DecimalIsComma = c.comma;
    // The filter's number across the outputs: Sub's low-pass is 2 * (6 - 4) + 1 = 5.
    const auto k = static_cast<size_t>(2 * (c.ch - 4) + c.f);
    // Read before the entry, because the frame and the image must carry this slope unchanged
    // beside the new frequency.
    const int32_t slope = F().ComboHpLpS[c.f].ListIndex();
    Type(F().TextHpLpF[c.f], c.typed);
    EXPECT_EQ(F().TextHpLpF[c.f].Text(), c.shown);
    EXPECT_EQ(Sent(), std::vector<Bytes>{XoverFrame(c.ch, c.f, c.hz, slope)});
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, static_cast<int16_t>(k)), c.hz);
    // Three bytes hold a filter in the image: the frequency with its high byte first, then the
    // slope.
    const auto o = static_cast<size_t>(XoverOfs860R[k]);
    EXPECT_EQ(Img().Dsp[o] * 256 + Img().Dsp[o + 1], c.hz);
    EXPECT_EQ(Img().Dsp[o + 2], slope);
}

// Frequencies are held between 20 and 20000 Hz and lose their fraction: 1000.7 becomes 1000, not
// 1001. In the comma locale the typed point first becomes a comma, and the fraction is cut all the
// same.
const XoverCase kXovers[] = {
    {"AboveTheTop", 4, 0, false, "25000", "20000", 20000},
    {"BelowTheBottom", 5, 1, false, "5", "20", 20},
    {"FractionCut", 6, 0, false, "1000.7", "1000", 1000},
    {"FractionCutInACommaLocale", 6, 1, true, "1000.7", "1000", 1000},
};
INSTANTIATE_TEST_SUITE_P(Outputs, XoverEnter860R, testing::ValuesIn(kXovers),
                         [](const testing::TestParamInfo<XoverCase>& i) { return std::string(i.param.name); });

TEST_F(DelayXover860R, ASlopeSendsItsCodeWithTheBoxsFrequencyAndShapesTheCurve) {
    OpenOn(6);  // Sub: low-pass filter 5
    // Set without Enter, so 2500 has not been sent yet. The slope change must pick it up from the
    // box.
    F().TextHpLpF[1].SetText("2500");
    rt_.UserSelectItem(F().ComboHpLpS[1], kSlopeLr24);
    EXPECT_EQ(Sent(), std::vector<Bytes>{XoverFrame(6, 1, 2500, kSlopeLr24)});
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 5), kSlopeLr24);
    // A reference, not a copy: after the switch to Bypass the loop below reads the recalculated
    // curve through it.
    const Curve& lowPass = XoverCurve(S(), kSlot, 5);
    EXPECT_LT(lowPass.back(), -40);

    ClearSent();
    rt_.UserSelectItem(F().ComboHpLpS[1], 0);  // "Bypass"
    EXPECT_EQ(Sent(), std::vector<Bytes>{XoverFrame(6, 1, 2500, 0)});
    for (const double db : lowPass) ASSERT_EQ(db, 0);
}

TEST_F(DelayXover860R, AnUnreadableFrequencyStopsASlopeAndAnEnter) {
    OpenOn(5);
    const int32_t slope = F().ComboHpLpS[0].ListIndex();
    F().TextHpLpF[0].SetText("12a");
    // Picks a slope other than the current one, so that the selection is a real change and a
    // stored slope would show.
    rt_.UserSelectItem(F().ComboHpLpS[0], slope == kSlopeLr24 ? 1 : kSlopeLr24);
    ExpectWarning(hb_, 0, "  Incorrect frequency value");
    EXPECT_EQ(F().TextHpLpF[0].Text(), "12a");
    EXPECT_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 2), slope);

    ui::TextBox& box = F().TextHpLpF[1];
    rt_.UserSetText(box, "");
    rt_.UserFocus(box);
    rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    // The second message box, at index 1. Enter on an empty box gives another text than the slope
    // list's warning and replaces the content by a question mark.
    ExpectWarning(hb_, 1, "  Incorrect f value");
    EXPECT_EQ(box.Text(), "?");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DelayXover860R, LinkedOutputsTakeTheFilter) {
    OpenOn(6);
    Link({4, 6});
    // Right is not linked, so its low-pass filter, number 3, must keep this value while Left's
    // number 1 follows Sub.
    const double rightLowPass = XoverValue(S(), kSlot, kXoverFreqParam, 3);
    Type(F().TextHpLpF[1], "3000");
    const int32_t slope = F().ComboHpLpS[1].ListIndex();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{XoverFrame(6, 1, 3000, slope), XoverFrame(4, 1, 3000, slope)}));
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 1), 3000);
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 3), rightLowPass);
}

// ---- Speaker drive --------------------------------------------------------------------------------

TEST_F(DelayXover860R, SpeakerDriveByteAndLinkedOutputs) {
    OpenOn(kTabLevels);
    Img().Dsp[VoltageByte860R] = 4;  // Right on item 1, as the lists show it
    for (int16_t o = 0; o < 3; ++o) F().ComboVoltage[o].SetListIndex(0);
    F().ComboVoltage[1].SetListIndex(1);
    rt_.UserSelectItem(F().ComboVoltage[2], 1);  // Left 0, Right 1, Sub 1
    // Two bits per output: Right's 1 << 2 = 4 and Sub's 1 << 4 = 16 make 20.
    EXPECT_EQ(Img().Dsp[VoltageByte860R], 20);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 20})});

    Link({4, 6});
    rt_.UserSelectItem(F().ComboVoltage[2], 0);  // Sub, and with it Left
    EXPECT_EQ(F().ComboVoltage[0].ListIndex(), 0);
    EXPECT_EQ(F().ComboVoltage[1].ListIndex(), 1);
    // Left and Sub are both at 0 now, which leaves Right's 4.
    EXPECT_EQ(Img().Dsp[VoltageByte860R], 4);
    ClearSent();
    rt_.UserSelectItem(F().ComboVoltage[0], 1);  // Left, and with it Sub
    EXPECT_EQ(F().ComboVoltage[2].ListIndex(), 1);
    // Every frame carries the whole byte, so the linked change shows as two steps: first Left
    // joins Right, 1 + 4 = 5, then Sub is added, 5 + 16 = 21.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(kCmdSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 5}),
                                          Frame(kCmdSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 21})}));
    EXPECT_EQ(Img().Dsp[VoltageByte860R], 21);
}

// ---- A lost device --------------------------------------------------------------------------------

// The exchange that loses the device closes the editor: the handler stops there, so neither the
// linked output nor the curve is touched.
TEST_F(DelayXover860R, ALostDeviceEndsTheChangeAtItsSender) {
    OpenOn(4);
    Link({4, 5});
    S().OfflineOnError = true;
    F().TextHpLpF[0].SetText("500");
    const double rightHighPass = XoverValue(S(), kSlot, kXoverFreqParam, 2);
    // A copy this time, not a reference, since it has to hold the state before the change for the
    // comparison at the end.
    const Curve before = XoverCurve(S(), kSlot, 0);
    sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
    rt_.UserSelectItem(F().ComboHpLpS[0], kSlopeLr24);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
    // One request went out, the one that met the dropped connection. A second would mean that the
    // change had gone on to the linked Right.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(XoverCurve(S(), kSlot, 0), before);
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 2), rightHighPass);
}

}  // namespace
}  // namespace sonvela
