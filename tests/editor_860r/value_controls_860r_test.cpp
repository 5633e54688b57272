// The knobs and faders of the 860R editor (gain, noise level, noise gate, compressor, limiter, EQ
// gain) driven through the runtime's user-input entry points against a simulated 860R.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../editor/value_control_acts.h"
#include "editor/apply_image_view.h"
#include "editor/value_control.h"
#include "editor_860r_fixture.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "silent_clock.h"
#include "ui/runtime.h"
#include "../commands/model_values.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// For a channel, the tab number is also the channel number its frames carry in p1: In1R is 1,
// Right is 5, Sub is 6. The levels tab, 9, stands for no single channel.
constexpr int16_t kTabIn1R = 1;
constexpr int16_t kTabRight = 5;
constexpr int16_t kTabSub = 6;
constexpr int16_t kTabLevels = 9;
// A ticked bypass box has an orange caption and an unticked one a grey caption; the bypass test
// checks both directions.
constexpr uint32_t kOrange = 0x80FF;
constexpr uint32_t kGrey = 0xC0C0C0;

// Gives the plain tests here their suite name and serves as the common base of the parameterized
// fixtures below, so they all open the editor and read the sent frames in the same way.
class Knobs860R : public testing_support::Editor860RFixture {};

// Checks one drag through the whole chain: text, slider, image byte and the raw frame. The
// table-driven tests below rely on the formulas it pins down.
TEST_F(Knobs860R, AFaderDragSendsTheGainOfItsStep) {
    OpenOn(kTabLevels);
    // Step 29 begins 28 / 144 of the way down the 1220-twip track.
    PressAndMoveTo(F().GainSl[1], 360 + 28.0 * 1220 / 144);
    // Step 1 is 12 dB and each further step is half a decibel less, so step 29 shows 12 - 28 * 0.5
    // = -2. The image byte runs the other way: 145 - 29 = 116.
    EXPECT_EQ(F().GainText[1].Text(), "-2");
    EXPECT_EQ(F().GainSliders[1].Value(), 29);
    EXPECT_EQ(Img().Dsp[GainOfs860R[1]], 116);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Spelled out byte by byte rather than built with Frame, so the layout itself is checked once:
    // the command at index 3, p1 to p8 at indexes 4 to 11, then the closing 0xF7. Here p1 is
    // channel 1 and p8 is 0x74, which is 116.
    EXPECT_EQ(sent[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0x74, 0xF7}));
}

// -2.3 lies between the steps -2 and -2.5 and is nearer to -2.5, which is step 30.
TEST_F(Knobs860R, TypedGainSnapsToTheLowerHalfStep) {
    OpenOn(kTabLevels);
    Type(F().GainText[1], "-2.3");
    EXPECT_EQ(F().GainText[1].Text(), "-2.5");
    EXPECT_EQ(F().GainSliders[1].Value(), 30);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Index 11 is p8, the gain byte: 145 - 30 = 115 = 0x73.
    EXPECT_EQ(sent[0][11], 0x73);
}

// ---- The frames of the knobs the tables below drive, by step value v ------------------------------
// The factory input block: noise gate threshold 2, release 5, attack 6; compressor 150, 20, 0, 10,
// 0, 0; the output's limiter 150, 20, 0; EQ band 1 of In1R a bell at 40 Hz, Q index 9. OpenOn
// clears every bypass, so DynFlag and the band bypass are 0.
uint8_t B(int32_t b) { return static_cast<uint8_t>(b); }
// Steps count down from the top of the track while the device's byte counts up, hence the
// subtraction: step 1 (12 dB) sends 144, step 25 (0 dB) sends 120 and step 145 (-60 dB) sends 0.
Bytes GainIn1R(int32_t v) { return Frame(1, {1, 0, 0, 0, 0, 0, 0, B(145 - v)}); }
// Steps 1 to 41 send 40 down to 0; -8 is step 9 and sends 32.
Bytes NoiseLevel(int32_t v) { return Frame(29, {0, 0, 0, 0, 0, 0, 0, B(41 - v)}); }
// A gate frame carries the whole block, so the threshold 2 and release 5 go along unchanged in p6
// and p7 while the attack in p8 varies.
Bytes NgAttackIn1R(int32_t v) { return Frame(26, {1, 0, 0, 0, 0, 2, 5, B(29 - v)}); }
// The threshold moves in fifths of a decibel from 12 at step 1, so step 150 is 12 - 149 * 0.2 =
// -17.8 and sends 151 - 150 = 1.
Bytes CmpThresholdIn1R(int32_t v) { return Frame(7, {1, 0, B(151 - v), 20, 0, 10, 0, 0}); }
// An output's limiter shares command 7 with the compressor but uses p6 to p8 for threshold,
// release and attack, and leaves p3 to p5 at 0.
Bytes LimReleaseRight(int32_t v) { return Frame(7, {5, 0, 0, 0, 0, 150, B(50 - v), 0}); }
// Step 31 is 0 dB and sends 30; step 30 is +0.5 dB and sends 31. The frequency 0x28 (40) and the Q
// index 9 travel with each gain change.
Bytes EqGainIn1RBand1(int32_t v) { return Frame(5, {1, 0, 0, 0, 0, 0x28, 9, B(61 - v)}); }

// One knob of one family, with the geometry of its track. The tests work out the expected top,
// step and frame from these numbers alone, so a new knob needs just a row in kTracks.
struct TrackCase {
    const char* name;
    const ValueFamily* fam;
    int16_t index;
    int16_t tab;
    // The thumb's top in twips at step 1 (topMin) and at the last step (topMax).
    double topMin, topMax;
    // The number of intervals, not of positions: the steps run from 1 to N + 1, so a gain fader
    // with 144 has 145 settings.
    int32_t steps;  // N
    // A step inside the track; where the track has one, a step whose top, read back without the
    // hair, would give the step before it.
    int32_t onTop;
    // Builds the complete frame expected for a step, with the rest of the block at its factory
    // values. It holds only while the test has changed nothing else in that block.
    Bytes (*frame)(int32_t v);
};

const TrackCase kTracks[] = {
    {"GainFader", &GainFamily(), 1, kTabLevels, 360, 1580, 144, 29, GainIn1R},
    {"NoiseLevelFader", &kNoiseLevelFamily, 0, kTabLevels, 360, 1580, 40, 9, NoiseLevel},
    {"NoiseGateAttack", &kNoiseGateFamily, 2, kTabIn1R, 480, 2500, 28, 23, NgAttackIn1R},
    {"CompressorThreshold", &kCompressorFamily, 0, kTabIn1R, 480, 2500, 150, 36, CmpThresholdIn1R},
    {"LimiterRelease", &kLimiterFamily, 4, kTabRight, 480, 2500, 49, 28, LimReleaseRight},
    {"EqGain", &kEqGainFamily, 0, kTabIn1R, 720, 1920, 60, 31, EqGainIn1RBand1},
};
// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the name column must keep to that.
const auto kTrackName = [](const testing::TestParamInfo<TrackCase>& i) { return std::string(i.param.name); };

class KnobTrack : public Knobs860R, public testing::WithParamInterface<TrackCase> {
protected:
    // Thumb and slider are looked up through the family and index of the row, so the test bodies
    // name no particular control.
    ui::Image& Thumb() { return ThumbOf(F(), *GetParam().fam, GetParam().index); }
    ui::Slider& Slider() { return SliderOf(F(), *GetParam().fam, GetParam().index); }
};

// A step owns the stretch from its own top down to just before the next one, so the position is
// rounded down and not to the nearest step. The moves probe both ends of the track, the clamping
// beyond them and a point exactly on a boundary.
TEST_P(KnobTrack, ADragGivesTheStepOfTheTopAndEveryMoveSends) {
    const TrackCase& c = GetParam();
    OpenOn(c.tab);
    struct Move {
        const char* what;
        double top;  // where the pointer would put the top
        int32_t step;
    };
    // Inverse of what the drag computes. For the EQ gain, step 31 sits at 720 + 1200 * 30 / 60 =
    // 1320, the middle of its track.
    const auto stepTop = [&c](int32_t v) { return c.topMin + (c.topMax - c.topMin) * (v - 1) / c.steps; };
    // One twip above the lower end must still give step N: for the EQ gain (1919 - 720) * 60 /
    // 1200 = 59.95, which rounds down to 59 and so to step 60. Rounding to the nearest would give
    // 61.
    const Move moves[] = {
        {"on a step's top", stepTop(c.onTop), c.onTop},
        {"at the lower end", c.topMax, c.steps + 1},
        {"a twip above it", c.topMax - 1, c.steps},
        {"past the upper end", c.topMin - 500, 1},
        {"below the track", c.topMax + 500, c.steps + 1},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        // The same window serves all five moves, so the record is emptied to leave just the two
        // frames of this move.
        ClearSent();
        PressAndMoveTo(Thumb(), m.top);
        EXPECT_EQ(Slider().Value(), m.step);
        // The sender puts the thumb on its step.
        EXPECT_DOUBLE_EQ(Thumb().Top(), stepTop(m.step));
        // A move that leaves the top where it is keeps the step and sends it again.
        rt_.UserMouseMove(Thumb(), ui::kLeftButton, 0, 100, 100);
        EXPECT_EQ(Slider().Value(), m.step);
        Release(Thumb());
        EXPECT_FALSE(F().Drag().Dragging);
        // Two equal frames are expected, one for each move: a repeated value is not suppressed.
        // The release adds none.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{c.frame(m.step), c.frame(m.step)}));
    }
}

// Pressing a thumb gives its slider the focus, but without a move there is no new value, so
// neither the position nor the device may change.
TEST_P(KnobTrack, AClickWithoutAMoveSendsNothing) {
    OpenOn(GetParam().tab);
    const double top = Thumb().Top();
    rt_.UserClick(Thumb());
    EXPECT_TRUE(Slider().HasFocus());
    EXPECT_EQ(Thumb().Top(), top);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_TRUE(Sent().empty());
}

// Down and Page Down raise the step number, which lowers the thumb. The keys are pressed in
// sequence, each starting from the step the last one left: 1, 2, 7, 6, 1.
TEST_P(KnobTrack, ArrowKeysStepOnePageKeysFive) {
    const TrackCase& c = GetParam();
    OpenOn(c.tab);
    rt_.UserFocus(Slider());
    // Home brings the slider to step 1, the start the expected steps count from, whatever the
    // factory value was. Its own traffic is cleared afterwards.
    rt_.UserKeyStroke(ui::kKeyHome);
    ClearSent();
    std::vector<Bytes> expected;
    for (const auto& [key, step] : {std::pair{ui::kKeyDown, 2}, std::pair{ui::kKeyPageDown, 7},
                                    std::pair{ui::kKeyUp, 6}, std::pair{ui::kKeyPageUp, 1}}) {
        rt_.UserKeyStroke(key);
        EXPECT_EQ(Slider().Value(), step);
        EXPECT_DOUBLE_EQ(Thumb().Top(), c.topMin + (step - 1) * (c.topMax - c.topMin) / c.steps);
        expected.push_back(c.frame(step));
    }
    EXPECT_EQ(Sent(), expected);
}

INSTANTIATE_TEST_SUITE_P(Knobs, KnobTrack, testing::ValuesIn(kTracks), kTrackName);

// The focus belongs to the slider, while the thumb shows it: picture 1 with the focus, picture 0
// without. Moving the focus to another family must restore the old thumb, and none of this may
// send.
TEST_F(Knobs860R, TheSliderTakesTheFocusAndTheThumbItsPicture) {
    OpenOn(kTabIn1R);
    rt_.UserMouseDown(F().CmpSl[3], ui::kLeftButton, 0, 100, 100);
    EXPECT_TRUE(F().SliderCmp[3].HasFocus());
    EXPECT_EQ(F().CmpSl[3].Picture().key, F().ThumbPictures[1].Picture().key);
    rt_.UserMouseUp(F().CmpSl[3], ui::kLeftButton, 0, 100, 100);
    rt_.UserFocus(F().SliderNG[0]);
    EXPECT_EQ(F().CmpSl[3].Picture().key, F().ThumbPictures[0].Picture().key);
    EXPECT_EQ(F().NGSl[0].Picture().key, F().ThumbPictures[1].Picture().key);
    EXPECT_NE(F().ThumbPictures[0].Picture().key, F().ThumbPictures[1].Picture().key);
    EXPECT_TRUE(Sent().empty());
}

// ---- Enter, section by section -------------------------------------------------------------------
struct EnterCase {
    // One text typed into a value box and confirmed with Enter. The fields after comma are what
    // the box must show, the slider's step and the single frame sent.
    const char* name;
    const ValueFamily* fam;
    int16_t index;
    int16_t tab;
    const char* text;
    bool comma;
    const char* shown;
    int32_t step;
    Bytes frame;
};

class EnterTable : public Knobs860R, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTable, SnapsShowsAndSendsOnce) {
    const EnterCase& c = GetParam();
    OpenOn(c.tab);
    // Set before typing, because both the key filter and the parsing of the text depend on the
    // separator.
    S().DecimalIsComma = c.comma;
    ui::TextBox& box = BoxOf(F(), *c.fam, c.index);
    Type(box, c.text);
    // A number outside the range is clamped without a message; messages are for text that is no
    // number.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(box.Text(), c.shown);
    EXPECT_EQ(SliderOf(F(), *c.fam, c.index).Value(), c.step);
    EXPECT_EQ(Sent(), std::vector<Bytes>{c.frame});
}

// Ties mostly go to the lower value: gain -2.25 gives -2.5, EQ 0.25 gives 0 and EQ -0.25 gives
// -0.5. The knee instead rounds halves to even, so 50.5 gives 50 but 51.5 gives 52. Some rows,
// such as LimThresholdAbove, end on the factory value and still expect a frame, since Enter sends
// even when nothing changed.
const EnterCase kEnter[] = {
    {"GainAbove", &GainFamily(), 1, kTabLevels, "13", false, "12", 1, GainIn1R(1)},
    {"GainBelow", &GainFamily(), 1, kTabLevels, "-61", false, "-60", 145, GainIn1R(145)},
    {"GainBetweenSteps", &GainFamily(), 1, kTabLevels, "-2.3", false, "-2.5", 30, GainIn1R(30)},
    {"GainTieGoesDown", &GainFamily(), 1, kTabLevels, "-2.25", false, "-2.5", 30, GainIn1R(30)},
    {"GateThresholdBelow", &kNoiseGateFamily, 0, kTabIn1R, "-100", false, "-90", 7,
     Frame(26, {1, 0, 0, 0, 0, 0, 5, 6})},
    {"GateThresholdTie", &kNoiseGateFamily, 0, kTabIn1R, "-77.5", false, "-80", 5,
     Frame(26, {1, 0, 0, 0, 0, 2, 5, 6})},
    {"GateThresholdComma", &kNoiseGateFamily, 0, kTabIn1R, "-72,4", true, "-70", 3,
     Frame(26, {1, 0, 0, 0, 0, 4, 5, 6})},
    {"GateReleaseTie", &kNoiseGateFamily, 1, kTabIn1R, "75", false, "50", 11, Frame(26, {1, 0, 0, 0, 0, 2, 2, 6})},
    {"GateAttackTie", &kNoiseGateFamily, 2, kTabIn1R, "12.5", false, "10", 20, Frame(26, {1, 0, 0, 0, 0, 2, 5, 9})},
    {"CmpThresholdAbove", &kCompressorFamily, 0, kTabIn1R, "20", false, "12", 1, CmpThresholdIn1R(1)},
    {"CmpThresholdFifth", &kCompressorFamily, 0, kTabIn1R, "-17.75", false, "-17.8", 150, CmpThresholdIn1R(150)},
    {"RatioBare", &kCompressorFamily, 1, kTabIn1R, "4", false, "4:1", 29, Frame(7, {1, 0, 150, 2, 0, 10, 0, 0})},
    {"RatioTie", &kCompressorFamily, 1, kTabIn1R, "2.5", false, "2:1", 31, Frame(7, {1, 0, 150, 0, 0, 10, 0, 0})},
    {"KneeHalfToEvenDown", &kCompressorFamily, 2, kTabIn1R, "50.5", false, "50", 51,
     Frame(7, {1, 0, 150, 20, 50, 10, 0, 0})},
    {"KneeHalfToEvenUp", &kCompressorFamily, 2, kTabIn1R, "51.5", false, "52", 49,
     Frame(7, {1, 0, 150, 20, 52, 10, 0, 0})},
    {"MakeUpTie", &kCompressorFamily, 5, kTabIn1R, "0.25", false, "0", 25, Frame(7, {1, 0, 150, 20, 0, 10, 0, 0})},
    {"MakeUpUp", &kCompressorFamily, 5, kTabIn1R, "0.3", false, "0.5", 24, Frame(7, {1, 0, 150, 20, 0, 10, 0, 1})},
    {"MakeUpAbove", &kCompressorFamily, 5, kTabIn1R, "12.4", false, "12", 1, Frame(7, {1, 0, 150, 20, 0, 10, 0, 24})},
    {"LimThresholdAbove", &kLimiterFamily, 1, kTabRight, "15", false, "12", 1, Frame(7, {5, 0, 0, 0, 0, 150, 20, 0})},
    {"LimAttackAbove", &kLimiterFamily, 5, kTabRight, "1000", false, "900", 1, Frame(7, {5, 0, 0, 0, 0, 150, 20, 40})},
    {"LimReleaseAbove", &kLimiterFamily, 4, kTabRight, "9", false, "5.0", 1, LimReleaseRight(1)},
    {"NoiseLevelTie", &kNoiseLevelFamily, 0, kTabLevels, "-7.5", false, "-8", 9, NoiseLevel(9)},
    {"EqGainUp", &kEqGainFamily, 0, kTabIn1R, "0.3", false, "0.5", 30, EqGainIn1RBand1(30)},
    {"EqGainTie", &kEqGainFamily, 0, kTabIn1R, "0.25", false, "0", 31, EqGainIn1RBand1(31)},
    {"EqGainNegativeTie", &kEqGainFamily, 0, kTabIn1R, "-0.25", false, "-0.5", 32, EqGainIn1RBand1(32)},
};
INSTANTIATE_TEST_SUITE_P(Sections, EnterTable, testing::ValuesIn(kEnter),
                         [](const testing::TestParamInfo<EnterCase>& i) { return std::string(i.param.name); });

// The filter refuses ":", so a ratio with one is the sender's text with its number edited.
TEST_F(Knobs860R, TheRatioIsTheNumberBeforeTheColon) {
    OpenOn(kTabIn1R);
    ui::TextBox& box = F().CmpText[1];
    ASSERT_EQ(box.Text(), "22:1");
    rt_.UserFocus(box);
    // Selects just the "22", so typing 4 replaces the number and leaves ":1" in place.
    rt_.UserSetSelection(box, 0, 2);
    rt_.UserType("4");
    ASSERT_EQ(box.Text(), "4:1");
    Enter();
    EXPECT_EQ(box.Text(), "4:1");
    EXPECT_EQ(F().SliderCmp[1].Value(), 29);
    // The ratio byte is 31 - step: 31 - 29 = 2. The factory 22:1 is byte 20.
    EXPECT_EQ(Img().Dsp[CmpOfs860R[1] + 1], 2);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(7, {1, 0, 150, 2, 0, 10, 0, 0})});
    EXPECT_TRUE(Boxes().empty());
}

// ---- Keys the value boxes refuse or turn ---------------------------------------------------------
TEST_F(Knobs860R, ALetterIsRefusedWithAMessageAndTypedAsAQuestionMark) {
    OpenOn(kTabIn1R);
    Keys(F().NGText[1], "5a");
    EXPECT_EQ(F().NGText[1].Text(), "5?");
    Enter();
    EXPECT_EQ(F().NGText[1].Text(), "5??");
    ASSERT_EQ(Boxes().size(), 2u);
    for (const ui::MessageBoxRecord& b : Boxes()) {
        EXPECT_EQ(b.text, "  Incorrect value");
        EXPECT_EQ(b.title, "Warning");
        EXPECT_EQ(b.buttons, ui::MsgButtons::OK);
    }
    EXPECT_TRUE(Sent().empty());
    // The slider stays at the factory release, byte 5, which is step 13 - 5 = 8.
    EXPECT_EQ(F().SliderNG[1].Value(), 13 - 5);
}

// Either key produces the separator in force, so a comma typed under a decimal point becomes a
// point and the reverse.
TEST_F(Knobs860R, PointAndCommaTypeTheLocalesSeparator) {
    OpenOn(kTabLevels);
    Keys(F().TextNoiseLev, "1,5");
    EXPECT_EQ(F().TextNoiseLev.Text(), "1.5");
    S().DecimalIsComma = true;
    Keys(F().GainText[3], "-1.5");
    EXPECT_EQ(F().GainText[3].Text(), "-1,5");
    Enter();
    EXPECT_EQ(F().GainText[3].Text(), "-1,5");
    // -1.5 dB is step 28, hence 145 - 28 = 117. The noise level was typed but not confirmed with
    // Enter, so it adds no frame.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(1, {3, 0, 0, 0, 0, 0, 0, 117})});
    EXPECT_TRUE(Boxes().empty());
}

// Covers empty text, a sign or suffix without digits, a number too large for a double, and the
// words inf and nan, which common number parsers accept. The text is pasted because the key filter
// would turn some of these characters away.
TEST_F(Knobs860R, TextThatIsNoFiniteNumberSendsNothing) {
    struct Bad {
        ui::TextBox* box;
        const char* text;
    };
    OpenOn(kTabIn1R);
    const Bad bad[] = {
        {&F().CmpText[1], ""},      {&F().CmpText[1], " :1"}, {&F().CmpText[0], "-"},
        {&F().NGText[0], "1e999"},  {&F().TxtEqGain[2], "inf"}, {&F().CmpText[4], "nan"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        const size_t boxes = Boxes().size();
        Paste(*b.box, b.text);
        Enter();
        // Messages pile up over the loop, so the count is compared with the one taken before this
        // case: exactly one more for paste and Enter together.
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().back().text, "  Incorrect value");
        EXPECT_EQ(b.box->Text(), std::string(b.text) + "?");
    }
    EXPECT_TRUE(Sent().empty());
}

// ---- Links ---------------------------------------------------------------------------------------
struct LinkCase {
    // One change on the current channel, with the frames expected for it and its linked channels
    // in the order they go out.
    const char* name;
    int16_t tab;
    const char* control;  // a value box typed into (index, text), or a check box clicked (no text)
    int16_t index;
    const char* text;
    std::vector<Bytes> frames;
};

class LinkTable : public Knobs860R, public testing::WithParamInterface<LinkCase> {};

// In1L, In1R and In2R linked, Left and Sub linked; the changes are made on In1R, Right or Sub.
TEST_P(LinkTable, TheCurrentChannelFirstThenTheOthersInOrder) {
    const LinkCase& c = GetParam();
    OpenOn(c.tab);
    // Inputs and outputs are ticked together here, yet a change stays on its own side: a gain
    // typed on In1R reaches 0 and 3 but not 4 or 6.
    Link({0, 1, 3, 4, 6});
    if (c.text != nullptr) {
        // Controls are found by name, so a row can hold a plain string although the window does
        // not exist yet when the table is built.
        Type(F().Array<ui::TextBox>(c.control)[c.index], c.text);
    } else {
        rt_.UserClick(F().Get<ui::CheckBox>(c.control));
    }
    EXPECT_EQ(Sent(), c.frames);
}

// Sub is current in LinkedLimiterBypass, so 6 goes out before 4 despite the numbering. Right is
// not in the linked set, so UnlinkedLimiter expects a single frame.
const LinkCase kLinks[] = {
    {"GainTyped", kTabLevels, "GainText", 1, "-3",
     {Frame(1, {1, 0, 0, 0, 0, 0, 0, 114}), Frame(1, {0, 0, 0, 0, 0, 0, 0, 114}),
      Frame(1, {3, 0, 0, 0, 0, 0, 0, 114})}},
    {"NoiseGateTyped", kTabIn1R, "NGText", 0, "-75",
     {Frame(26, {1, 0, 0, 0, 0, 3, 5, 6}), Frame(26, {0, 0, 0, 0, 0, 3, 5, 6}), Frame(26, {3, 0, 0, 0, 0, 3, 5, 6})}},
    {"CompressorTyped", kTabIn1R, "CmpText", 5, "3",
     {Frame(7, {1, 0, 150, 20, 0, 10, 0, 6}), Frame(7, {0, 0, 150, 20, 0, 10, 0, 6}),
      Frame(7, {3, 0, 150, 20, 0, 10, 0, 6})}},
    {"CompressorBypass", kTabIn1R, "CheckCmp", 0, nullptr,
     {Frame(7, {1, 1, 150, 20, 0, 10, 0, 0}), Frame(7, {0, 1, 150, 20, 0, 10, 0, 0}),
      Frame(7, {3, 1, 150, 20, 0, 10, 0, 0})}},
    {"UnlinkedLimiter", kTabRight, "LimText", 5, "3", {Frame(7, {5, 0, 0, 0, 0, 150, 20, 2})}},
    {"LinkedLimiterBypass", kTabSub, "CheckLimByp", 0, nullptr,
     {Frame(7, {6, 1, 0, 0, 0, 150, 20, 0}), Frame(7, {4, 1, 0, 0, 0, 150, 20, 0})}},
};
INSTANTIATE_TEST_SUITE_P(Channels, LinkTable, testing::ValuesIn(kLinks),
                         [](const testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

// ---- Bypass boxes --------------------------------------------------------------------------------
TEST_F(Knobs860R, BypassBoxesSwitchTheirBlockAndSendItUnchanged) {
    OpenOn(kTabIn1R);
    rt_.UserClick(F().CheckNGByp);
    EXPECT_EQ(Img().Dsp[InBase860R[1]], 1);
    EXPECT_FALSE(F().FrameNG.Enabled());
    EXPECT_EQ(F().CheckNGByp.ForeColor(), kOrange);
    rt_.UserClick(F().CheckCmp);
    // All channels share this byte, one bit each: In1R is bit 1, so 0x02. The gate's bypass has
    // its own byte in the channel's input block.
    EXPECT_EQ(Img().Dsp[DynBypassByte860R], 0x02);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 1);
    EXPECT_FALSE(F().FrameCmp.Enabled());
    EXPECT_EQ(F().CheckCmp.ForeColor(), kOrange);
    rt_.UserClick(F().CheckNGByp);
    rt_.UserClick(F().CheckCmp);
    EXPECT_EQ(Img().Dsp[InBase860R[1]], 0);
    EXPECT_TRUE(F().FrameNG.Enabled());
    EXPECT_EQ(F().CheckNGByp.ForeColor(), kGrey);
    EXPECT_EQ(Img().Dsp[DynBypassByte860R], 0);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 0);
    EXPECT_TRUE(F().FrameCmp.Enabled());
    EXPECT_EQ(F().CheckCmp.ForeColor(), kGrey);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{
                          Frame(26, {1, 0, 0, 0, 1, 2, 5, 6}), Frame(7, {1, 1, 150, 20, 0, 10, 0, 0}),
                          Frame(26, {1, 0, 0, 0, 0, 2, 5, 6}), Frame(7, {1, 0, 150, 20, 0, 10, 0, 0})}));

    rt_.UserClick(F().ImgNameTab[kTabRight]);
    // Drops the four input frames, so the limiter's two can be compared on their own.
    ClearSent();
    rt_.UserClick(F().CheckLimByp);
    // Right is channel 5, so its bit is 1 << 5 = 0x20.
    EXPECT_EQ(Img().Dsp[DynBypassByte860R], 0x20);
    EXPECT_EQ(DynFlagOf(S(), kSlot, 5), 1);
    EXPECT_FALSE(F().FrameLim.Enabled());
    EXPECT_EQ(F().CheckLimByp.ForeColor(), kOrange);
    rt_.UserClick(F().CheckLimByp);
    EXPECT_EQ(Img().Dsp[DynBypassByte860R], 0);
    EXPECT_TRUE(F().FrameLim.Enabled());
    EXPECT_EQ(F().CheckLimByp.ForeColor(), kGrey);
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{Frame(7, {5, 1, 0, 0, 0, 150, 20, 0}), Frame(7, {5, 0, 0, 0, 0, 150, 20, 0})}));
}

// ---- Gain faders ---------------------------------------------------------------------------------
TEST_F(Knobs860R, ADoubleClickOnAFaderGivesZeroDecibels) {
    OpenOn(kTabLevels);
    for (int16_t ch = 0; ch < 7; ++ch) {
        SCOPED_TRACE(ch);
        // Moves the fader away from 0 dB first; otherwise a double click that did nothing would
        // pass.
        Type(F().GainText[ch], "-6");
        ClearSent();
        rt_.UserDblClick(F().GainSl[ch]);
        EXPECT_EQ(F().GainText[ch].Text(), "0");
        // 0 dB is 24 half-decibel steps below 12, hence step 25 and byte 145 - 25 = 120.
        EXPECT_EQ(F().GainSliders[ch].Value(), 25);
        EXPECT_EQ(Img().Dsp[GainOfs860R[static_cast<size_t>(ch)]], 120);
        EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(1, {static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0, 120})});
    }
}

// ---- The drag's life -----------------------------------------------------------------------------
TEST_F(Knobs860R, ADragEndsOnReleaseLostCaptureOrClosingAndNeedsItsButton) {
    OpenOn(kTabIn1R);
    ui::Image& thumb = F().NGSl[1];
    const double top = thumb.Top();
    rt_.UserMouseMove(thumb, 0, 0, 100, 600);  // hovering
    EXPECT_EQ(thumb.Top(), top);
    rt_.UserMouseDown(thumb, ui::kRightButton, 0, 100, 100);
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 600);  // not the button that began it
    EXPECT_FALSE(F().Drag().Dragging);
    rt_.UserMouseUp(thumb, ui::kRightButton, 0, 100, 600);
    EXPECT_EQ(thumb.Top(), top);
    rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
    // Losing the capture ends the drag with no button release, so the next move must be ignored
    // even though it reports the left button as held.
    rt_.UserCancelCapture();
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 600);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_TRUE(Sent().empty());
    rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
    rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 100, 100);
    EXPECT_FALSE(F().Drag().Dragging);
    rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
    ASSERT_TRUE(F().Drag().Dragging);
    // Queued before the close, so that a question asked while the window is closing finds its
    // answer waiting.
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt_.UserCloseForm(F());
    EXPECT_FALSE(F().Loaded());
    // The window object can still be read after it is unloaded, and its drag flag must not survive
    // into the next opening.
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_TRUE(Sent().empty());
}

// The failed send happens inside the first move. It must end the drag there and skip the linked
// channel, or the user would wait through a time-out for each channel and each further move.
TEST_F(Knobs860R, ADeviceThatFallsSilentEndsTheDragBeforeTheLinkedChannels) {
    OpenOn(kTabLevels);
    Link({0, 1});
    ui::Image& thumb = F().GainSl[1];
    rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
    // Set after the press, so the drag begins with a working device and the first move is what
    // meets the silence.
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 200);
    EXPECT_FALSE(F().Drag().Dragging);
    // The button is still held as far as the mouse is concerned; with the drag over, this move and
    // the release must send nothing.
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 300);
    rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 100, 300);
    // In1R's frame went out unanswered; In1L's never did.
    ASSERT_EQ(Sent().size(), 1u);
    // Index 4 is p1, the channel: 1 is In1R, the channel being dragged.
    EXPECT_EQ(Sent()[0][4], 1);
    EXPECT_TRUE(rt_.HandlerErrors().empty());
}

// ---- Code filling the window acts on nothing ----------------------------------------------------
TEST_F(Knobs860R, ControlsSetByCodeActOnNothing) {
    OpenOn(kTabLevels);  // the window object lives on across the openings below
    // Collected once for three tabs. The two counters are passed as functions so that they can be
    // read afresh around each change made by code; neither the frames nor the messages may grow.
    const std::vector<testing_support::CodeSetRow> rows =
        testing_support::ValueControlRows(F(), {kTabLevels, kTabIn1R, kTabRight});
    testing_support::ExpectCodeSetsActOnNothing(
        rows, [this](int16_t tab) { OpenOn(tab); }, [this] { return Sent().size(); }, [this] { return Boxes().size(); });
}

}  // namespace
}  // namespace sonvela
