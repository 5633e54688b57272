// The value controls of the standard editor (gain, noise level, noise gate, compressor, limiter, EQ
// gain) driven through the runtime's user-input entry points on the headless backend, against the
// device simulator over loopback TCP.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/sender_support.h"
#include "editor/apply_image_view.h"
#include "editor/editor_look.h"
#include "editor/value_control.h"
#include "editor_std/std_editor_window.h"
#include "link/device_text.h"
#include "sender_fixture.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "silent_clock.h"
#include "ui/runtime.h"
#include "value_control_acts.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;
using testing_support::RecordingWindows;
using testing_support::SenderFixture;

// Tab numbers are both the index into ImgNameTab and the value CurTab takes once that page is
// shown. Rows in the tables below pair a control with the page it lies on.
constexpr int16_t kTabInL = 0;
constexpr int16_t kTabLeft = 2;
// The level page holds the gain faders and the noise level. OpenOn clicks no tab for it and relies
// on the editor opening there, which its final assertion checks.
constexpr int16_t kTabLevels = 9;

// Device-link hooks that close the editor as the program's do.
struct ClosingWindows : RecordingWindows {
    // Holds the editors by reference, so the object passed in has to outlive this one.
    explicit ClosingWindows(EditorsStd& e) : editors(e) {}
    // Notes the title, then lets the recorder give the answer, so a test can tell which warning
    // was shown without changing how the dialog is answered.
    MsgAnswer MsgBox(const std::string& text, MsgButtons b, MsgIcon i, const std::string& title) override {
        titles.push_back(title);
        return RecordingWindows::MsgBox(text, b, i, title);
    }
    // The base call keeps the record of closed slots; the second call really unloads the form. A
    // test using the plain recorder would see the close requested but the window still loaded.
    void CloseEditor(SlotId slot) override {
        RecordingWindows::CloseEditor(slot);
        editors.Close(slot);
    }
    EditorsStd& editors;
    // One entry per message box in the order shown, so comparing the whole vector also proves that
    // no second box appeared.
    std::vector<std::string> titles;
};

// Common ground for the tests below: opens the standard editor on a chosen page with its blocks
// active, and wraps the runtime's user input so that a test reads as typing, dragging and
// releasing.
class ValueControls : public SenderFixture {
protected:
    // The editor of a type-0 device shown on `tab`, nothing sent yet. The factory image bypasses
    // every dynamics block and EQ, which disables their frames: they are switched on first.
    void OpenOn(int16_t tab, int type = 0) {
        // The image is patched before ApplyImageToEditor because the controls take their state
        // from it; patched afterwards, the dynamics and EQ frames would still be disabled.
        // ClearSent comes last so that frames caused by opening or changing tab do not count in
        // the test.
        Open(type);
        for (const int16_t in : InBaseStd) Img().Dsp[static_cast<size_t>(in)] = 0;
        Img().Dsp[DynBypassByteStd] = 0;
        Img().Dsp[EqBypassByteStd] = 0;
        ApplyImageToEditor(test::EditorFamilyOf(S(), kSlot));
        F().Show();
        if (tab != kTabLevels) rt_.UserClick(F().ImgNameTab[tab]);
        ASSERT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, tab);
        ClearSent();
    }
    // Goes through the box's key filter one character at a time, so a key can be replaced or
    // refused before it reaches the text.
    void Type(ui::TextBox& box, const std::string& text) { testing_support::TypeOver(rt_, box, text); }
    // Puts the text in whole, past the per-key filter. Text such as "inf" or "4:1" therefore
    // reaches the number reader, which judges it on Enter.
    void Paste(ui::TextBox& box, const std::string& text) { testing_support::PasteOver(rt_, box, text); }
    // Sends the character 13 along with the key code; the value boxes' filter answers that
    // character with Apply, which is what commits the text.
    void Enter() { rt_.UserKeyStroke(ui::kKeyReturn, 0, 13); }
    // Presses the left button 300 twips below the thumb's top and moves the pointer so that the
    // thumb's top would land on `top`; the button stays down.
    void PressAndMoveTo(ui::Image& thumb, double top) {
        // Pointer positions are relative to the thumb, so the move must be the wanted top less the
        // current one. With the thumb at 563.3 and 375 wanted, y becomes 300 + 375 - 563.3 =
        // 111.7, a rise of 188.3 twips.
        rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 150, 300);
        rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 300 + top - thumb.Top());
    }
    // Lets go of the left button only; a drag begun with the right button needs its own mouse-up.
    void Release(ui::Image& thumb) { rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 150, 300); }
    // The list grows through a test, and ClearSent does not empty it.
    const std::vector<ui::MessageBoxRecord>& Boxes() const { return hb_.MessageBoxes(); }
};

// Follows one entry through all its effects. The nearest half decibel to 5.3 is 5.5; steps run
// downwards from +12 dB, so 5.5 is step 1 + (12 - 5.5) / 0.5 = 14, and the byte is 145 - 14 = 131,
// or 0x83 in the frame.
TEST_F(ValueControls, TypedGainIsSnappedShownAndSentOnce) {
    OpenOn(kTabLevels);
    Type(F().GainText[0], "5.3");
    Enter();
    EXPECT_EQ(F().GainText[0].Text(), "5.5");
    EXPECT_EQ(F().GainSliders[0].Value(), 14);
    EXPECT_EQ(Img().Dsp[GainOfsStd[0]], 131);
    // Step 14 is 13 intervals below the top of the track: about 360 + 1220 * 13 / 144 = 470.1
    // twips.
    EXPECT_EQ(F().GainSl[0].Top(), KnobTop(kGainThumbTop, kGainThumbTravel, 14, 145));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0x83, 0xF7}));
    EXPECT_TRUE(Boxes().empty());
}

// ---- Typed entry, every box of the families ----------------------------------------------------
struct TypedCase {
    // Becomes the test's name suffix, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    const ValueFamily* fam;
    // Which control of the family; BoxOf, SliderOf, ThumbOf and ParamOf all take this same index.
    int16_t index;
    int16_t tab;
    const char* text;
    // Decimal comma in force while typing. The key filter then turns a typed full stop into a
    // comma.
    bool comma;
    bool pasted;
    // The text after Enter, which is the snapped value as the box formats it and may differ from
    // what was typed.
    const char* shown;
    // Slider value counted from 1 at the top of the track, so larger values of the parameter have
    // smaller steps.
    int32_t step;
    bool dsp;          // the byte is in Dsp, else in Data
    int32_t address;   // of the byte in the image
    uint8_t byte;
    uint8_t code;      // the frame sent
    int32_t framePos;  // where the byte sits in it
};

// Each row runs as its own test on a freshly opened editor, so no row depends on the values
// another one left.
class TypedEntryTable : public ValueControls, public testing::WithParamInterface<TypedCase> {};

// A typed value has to reach five places that must agree: box text, keyboard slider, thumb, image
// byte and frame. Each is checked against the row, so a change that updates only some of them
// fails here.
TEST_P(TypedEntryTable, GivesTheBoxTextStepImageByteAndFrame) {
    const TypedCase& c = GetParam();
    OpenOn(c.tab);
    // Set after the window has been filled but before any key is typed, because the key filter and
    // the number reader both look at it.
    S().DecimalIsComma = c.comma;
    ui::TextBox& box = BoxOf(F(), *c.fam, c.index);
    if (c.pasted) {
        Paste(box, c.text);
    } else {
        Type(box, c.text);
    }
    Enter();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
    EXPECT_EQ(box.Text(), c.shown);
    EXPECT_EQ(SliderOf(F(), *c.fam, c.index).Value(), c.step);
    // ParamOf can give null for an index the family does not cover, hence the check before steps
    // is read.
    const ValueParam* p = ParamOf(*c.fam, c.index);
    ASSERT_NE(p, nullptr);
    // steps counts the intervals between positions, so there are steps + 1 positions; gain has 144
    // steps and 145 thumb places.
    EXPECT_DOUBLE_EQ(ThumbOf(F(), *c.fam, c.index).Top(),
                     KnobTop(c.fam->trackTop, c.fam->travel, c.step, p->steps + 1));
    // The same address means different bytes in Dsp and in Data, so the row's flag picks the
    // array.
    EXPECT_EQ(c.dsp ? Img().Dsp[c.address] : Img().Data[c.address], c.byte);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Byte 3 of a frame is its command code and the parameters start at byte 4. Position 11 is
    // thus the eighth parameter, where a gain frame carries its value.
    EXPECT_EQ(sent[0][3], c.code);
    EXPECT_EQ(sent[0][c.framePos], c.byte);
}

// In each row the byte is the number of positions less the step: gain 145 - 14 = 131, limiter
// attack 41 - 13 = 28. A tie goes to the lower value (5.25 to 5, -12.5 to -13), except for the
// knee, which rounds half to even (50.5 to 50, 51.5 to 52). Values out of range stop at the end.
// Under a decimal comma the gain box shows "5,5", while the limiter's list text stays "2.3".
const TypedCase kTyped[] = {
    {"Gain53", &GainFamily(), 0, kTabLevels, "5.3", false, false, "5.5", 14, true, 4, 131, 1, 11},
    {"GainTieGoesDown", &GainFamily(), 1, kTabLevels, "5.25", false, false, "5", 15, true, 84, 130, 1, 11},
    {"GainAboveRange", &GainFamily(), 2, kTabLevels, "13", false, false, "12", 1, true, 161, 144, 1, 11},
    {"GainBelowRange", &GainFamily(), 4, kTabLevels, "-70", false, false, "-60", 145, true, 257, 0, 1, 11},
    {"GainPlusSign", &GainFamily(), 0, kTabLevels, "+6", false, false, "6", 13, true, 4, 132, 1, 11},
    {"GainCommaLocale", &GainFamily(), 0, kTabLevels, "5.5", true, false, "5,5", 14, true, 4, 131, 1, 11},
    {"NoiseGateThreshold", &kNoiseGateFamily, 0, kTabInL, "-72.5", false, false, "-75", 4, true, 1, 3, 26, 9},
    {"NoiseGateRelease", &kNoiseGateFamily, 1, kTabInL, "37.5", false, false, "25", 12, true, 2, 1, 26, 10},
    {"NoiseGateAttack", &kNoiseGateFamily, 2, kTabInL, "150", false, false, "100", 10, true, 3, 19, 26, 11},
    {"Ratio", &kCompressorFamily, 1, kTabInL, "4", false, false, "4:1", 29, true, 9, 2, 7, 7},
    {"RatioPasted", &kCompressorFamily, 1, kTabInL, "4:1", false, true, "4:1", 29, true, 9, 2, 7, 7},
    {"RatioTieGoesDown", &kCompressorFamily, 1, kTabInL, "4.5", false, false, "4:1", 29, true, 9, 2, 7, 7},
    {"KneeHalfToEvenDown", &kCompressorFamily, 2, kTabInL, "50.5", false, false, "50", 51, true, 10, 50, 7, 8},
    {"KneeHalfToEvenUp", &kCompressorFamily, 2, kTabInL, "51.5", false, false, "52", 49, true, 10, 52, 7, 8},
    {"MakeUp", &kCompressorFamily, 5, kTabInL, "3.25", false, false, "3", 19, true, 13, 6, 7, 11},
    {"CompressorThreshold", &kCompressorFamily, 0, kTabInL, "5", false, false, "5", 36, true, 8, 115, 7, 6},
    {"LimiterRelease", &kLimiterFamily, 4, kTabLeft, "2.34", false, false, "2.3", 28, true, 166, 22, 7, 10},
    {"LimiterReleaseComma", &kLimiterFamily, 4, kTabLeft, "2.34", true, false, "2.3", 28, true, 166, 22, 7, 10},
    {"LimiterAttackTie", &kLimiterFamily, 5, kTabLeft, "110", false, false, "100", 13, true, 167, 28, 7, 11},
    {"NoiseLevel", &kNoiseLevelFamily, 0, kTabLevels, "-12.5", false, false, "-13", 14, false, 33, 27, 29, 11},
    {"EqGain", &kEqGainFamily, 0, kTabInL, "3.25", false, false, "3", 25, true, 18, 36, 5, 11},
    {"EqGainOutput", &kEqGainFamily, 13, kTabLeft, "-40", false, false, "-15", 61, true, 183, 0, 5, 11},
};
// The generator puts the row's name in the test name, so a failure points at its row rather than
// at a number.
INSTANTIATE_TEST_SUITE_P(Boxes, TypedEntryTable, testing::ValuesIn(kTyped),
                         [](const testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.name); });

// ---- What the boxes refuse ---------------------------------------------------------------------
// Stands for 400 nines: a number past the largest double.
constexpr const char* kManyDigits = "#400";
// Compares the characters, not the pointers, so a row's text is recognised wherever its literal is
// stored. Other texts come back unchanged.
std::string Expand(const char* text) { return text == std::string(kManyDigits) ? std::string(400, '9') : text; }

// One refused entry: how the text gets in, whether Enter follows, and what is left in the box.
struct RefusedCase {
    const char* name;
    const char* typed;  // typed key by key (the last one refused) unless pasted
    bool pasted;
    bool enter;         // then Enter on the text
    const char* shown;
    // Counts both sources of warnings: a key refused by the filter and a text refused on Enter.
    int messages;
};

// Uses the gain box on channel 0 for all rows; the ratio box, whose text has a colon, has its own
// test below.
class RefusedInGainBox : public ValueControls, public testing::WithParamInterface<RefusedCase> {};

// A refusal must leave a visible mark and a warning yet change nothing behind the box: no frame
// goes out and the image keeps its byte.
TEST_P(RefusedInGainBox, ShowsIncorrectValueAndTypesAQuestionMark) {
    const RefusedCase& c = GetParam();
    OpenOn(kTabLevels);
    // Taken after OpenOn, which rewrites the image, so it is the value the refused entry must
    // leave in place.
    const uint8_t byte = Img().Dsp[GainOfsStd[0]];
    if (c.pasted) {
        Paste(F().GainText[0], Expand(c.typed));
    } else {
        Type(F().GainText[0], c.typed);
    }
    if (c.enter) Enter();
    // Other rows write the question mark in their expected text. The row of 400 nines cannot,
    // since the marker would no longer match, so it is added here.
    EXPECT_EQ(F().GainText[0].Text(), Expand(c.shown) + (c.shown == std::string(kManyDigits) ? "?" : ""));
    ASSERT_EQ(Boxes().size(), static_cast<size_t>(c.messages));
    for (const ui::MessageBoxRecord& b : Boxes()) {
        EXPECT_EQ(b.text, "  Incorrect value");
        EXPECT_EQ(b.title, "Warning");
        EXPECT_EQ(b.buttons, ui::MsgButtons::OK);
        EXPECT_EQ(b.icon, ui::MsgIcon::None);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp[GainOfsStd[0]], byte);
}

// "5a" shows the filter alone: the letter turns into "?" with one warning. "a" then Enter warns
// twice, because the "?" put in by the filter is itself no number and Enter adds another. A lone
// "-" passes the filter, so its only warning comes from Enter. The "\b" row deletes the selected
// text and so commits an empty box.
const RefusedCase kRefused[] = {
    {"Letter", "5a", false, false, "5?", 1},
    {"LetterThenEnter", "a", false, true, "??", 2},
    {"Blank", "1 ", false, false, "1?", 1},
    {"Colon", "4:", false, false, "4?", 1},
    {"Empty", "\b", false, true, "?", 1},
    {"LoneSign", "-", false, true, "-?", 1},
    {"TwoSigns", "+-3", false, true, "+-3?", 1},
    {"Infinite", "inf", true, true, "inf?", 1},
    {"NotANumber", "nan", true, true, "nan?", 1},
    {"Exponent", "1e999", true, true, "1e999?", 1},
    {"TooManyDigits", kManyDigits, true, true, kManyDigits, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, RefusedInGainBox, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// Pasting replaces the text left by the previous refusal, so the four texts are judged separately
// and give one warning each. Only the last one, with its added mark, is still in the box at the
// end. ":5" and "x:1" fail because no number stands before the colon.
TEST_F(ValueControls, RatioTextThatReadsNoNumberIsRefused) {
    OpenOn(kTabInL);
    for (const char* text : {"", "  ", ":5", "x:1"}) {
        Paste(F().CmpText[1], text);
        Enter();
    }
    ASSERT_EQ(Boxes().size(), 4u);
    for (const ui::MessageBoxRecord& b : Boxes()) EXPECT_EQ(b.text, "  Incorrect value");
    EXPECT_EQ(F().CmpText[1].Text(), "x:1?");
    EXPECT_TRUE(Sent().empty());
}

// ---- The key filters as data: what each box does with a key ------------------------------------
struct KeyCase {
    // Also the suffix of the test's name, so it must be unique among the rows.
    const char* name;
    const KeyFilter* filter;
    bool comma;
    // A character code, not a key code: 3 and 22 are Ctrl+C and Ctrl+V, 8 is Backspace, 13 Enter
    // and 27 Escape.
    int16_t key;
    // The character that goes into the box after filtering; equal to key when it passes untouched.
    int16_t becomes;
    const char* message;  // nullptr: none
    // True when the filter asks the caller to commit the text, which in this table is the Enter
    // row alone.
    bool apply;
};

// Needs the open window although no box is typed in, because FilterKey takes the form as its first
// argument.
class KeyFilters : public ValueControls, public testing::WithParamInterface<KeyCase> {};

// Calls the filter directly, so its three results can be seen apart: the returned action, the
// character rewritten in place through the reference, and the warning.
TEST_P(KeyFilters, PassReplaceOrRefuse) {
    const KeyCase& c = GetParam();
    OpenOn(kTabLevels);
    S().DecimalIsComma = c.comma;
    int16_t key = c.key;
    EXPECT_EQ(FilterKey(F(), *c.filter, key) == KeyAction::Apply, c.apply);
    EXPECT_EQ(key, c.becomes);
    if (c.message == nullptr) {
        EXPECT_TRUE(Boxes().empty());
    } else {
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.message);
        EXPECT_EQ(Boxes()[0].title, "Warning");
    }
}

// The filters differ in how they treat an unwanted key. The value and crossover boxes put "?" and
// warn, the delay box puts a blank and stays silent, the Q box puts a blank and warns, and the EQ
// frequency box warns but lets the character through. A decimal separator is turned into the one
// in force, in either direction.
const KeyCase kKeys[] = {
    {"ValueDigit", &kValueBoxKeys, false, '7', '7', nullptr, false},
    {"ValueMinus", &kValueBoxKeys, false, '-', '-', nullptr, false},
    {"ValueCtrlV", &kValueBoxKeys, false, 22, 22, nullptr, false},
    {"ValueBackspace", &kValueBoxKeys, false, 8, 8, nullptr, false},
    {"ValuePointOnComma", &kValueBoxKeys, true, '.', ',', nullptr, false},
    {"ValueCommaOnPoint", &kValueBoxKeys, false, ',', '.', nullptr, false},
    {"ValueEnter", &kValueBoxKeys, false, 13, 13, nullptr, true},
    {"ValueEscape", &kValueBoxKeys, false, 27, '?', "  Incorrect value", false},
    {"DelayBlank", &kDelayBoxKeys, false, ' ', ' ', nullptr, false},
    {"DelaySignBecomesBlank", &kDelayBoxKeys, false, '-', ' ', nullptr, false},
    {"DelayCtrlCBecomesBlank", &kDelayBoxKeys, false, 3, ' ', nullptr, false},
    {"XoverSign", &kXoverFreqKeys, false, '+', '?', "  Incorrect f value", false},
    {"XoverPoint", &kXoverFreqKeys, true, '.', ',', nullptr, false},
    {"EqFreqPointTypedAnyway", &kEqFreqKeys, false, '.', '.', "  Incorrect value", false},
    {"EqFreqCtrlV", &kEqFreqKeys, false, 22, 22, "  Incorrect value", false},
    {"QLetterBecomesBlank", &kEqQKeys, false, 'q', ' ', "  Incorrect Q value", false},
    {"QComma", &kEqQKeys, false, ',', '.', nullptr, false},
};
INSTANTIATE_TEST_SUITE_P(Boxes, KeyFilters, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// ---- A typed number on a list box ----------------------------------------------------------------
// The number goes to the index of the nearest entry of the box's list (a tie to the lower, the ends
// hold the rest) and the slider to its Max - index; the ratio box's list is 2 .. 32.
struct ListBox {
    // Printed when an expectation fails, since these cases run inside loops and not as separately
    // named tests.
    const char* name;
    const ValueFamily* fam;
    int16_t index;
    int32_t max;  // the slider's Max: the number of entries
};
// Index 0, the smallest entry, is at the slider's Max, and the last entry is at step 1. Here "10"
// is step 13 and "1000" is step 1.
constexpr ListBox kNgRelease{"NgRelease", &kNoiseGateFamily, 1, 13};
constexpr ListBox kNgAttack{"NgAttack", &kNoiseGateFamily, 2, 29};
// The ratios 2 to 32 make 31 entries, so 4 has index 2 and step 31 - 2 = 29.
constexpr ListBox kRatio{"Ratio", &kCompressorFamily, 1, 31};
constexpr ListBox kCmpRelease{"CmpRelease", &kCompressorFamily, 3, 30};
constexpr ListBox kCmpAttack{"CmpAttack", &kCompressorFamily, 4, 30};
constexpr ListBox kLimRelease{"LimRelease", &kLimiterFamily, 4, 50};
constexpr ListBox kLimAttack{"LimAttack", &kLimiterFamily, 5, 41};

// The list index that `text` typed in the box goes to, -1 when the box refuses it.
int32_t TypedIndex(const Shared& s, const ListBox& box, const std::string& text) {
    // A box with no parameter gives -1 just as a refused text does, so a wrong index in a ListBox
    // shows up as a mismatch instead of a null access.
    const ValueParam* p = ParamOf(*box.fam, box.index);
    int32_t step = 0;
    if (p == nullptr || !TypedStep(s, *p, text, step)) return -1;
    // Turns the step back into a list index: "18" in the noise gate release box goes to 25, step
    // 12, and 13 - 12 = 1.
    return box.max - step;
}

// Checks the choice of entry without a window or a device; TypedStep needs just the shared state,
// the parameter and the text.
TEST(TypedListNumbers, TiesEndsAndNearest) {
    struct Case {
        // Refers to the constants above, which last for the whole program, so the rows hold no
        // dangling reference.
        const ListBox& box;
        const char* text;
        int32_t index;
    };
    // Numbers beyond the list stop at its ends: 5000 gives index 12 of 13 and -3 gives index 0.
    // Just past a midpoint the upper entry wins: 12.6 goes to 15, index 10.
    const Case cases[] = {
        // 17.5 is midway 10 / 25, 12.5 midway 10 / 15: the lower.
        {kNgRelease, "17.5", 0},  {kNgRelease, "18", 1},    {kNgRelease, "5000", 12}, {kNgRelease, "-3", 0},
        {kNgAttack, "12.5", 9},   {kNgAttack, "12.6", 10},
        {kRatio, "4", 2},         {kRatio, "2.5", 0},       {kRatio, "1", 0},         {kRatio, "40", 30},
        {kCmpRelease, "0.16", 1}, {kCmpRelease, "99", 29},
        {kCmpAttack, "22.5", 15}, {kCmpAttack, "1", 0},     // 22.5 midway 20 / 25
        {kLimRelease, "0.5", 4},  {kLimRelease, "0.04", 0}, {kLimRelease, "7", 49},
        {kLimAttack, "250", 33},  {kLimAttack, "1000000000", 40},  // 250 midway 200 / 300
    };
    const auto s = std::make_unique<Shared>();
    for (const Case& c : cases) EXPECT_EQ(TypedIndex(*s, c.box, c.text), c.index) << c.box.name << " " << c.text;
    // The locale changes how typed text is read but not how the list's own entries are read; if it
    // did, "0,5" would no longer find the entry "0.5".
    s->DecimalIsComma = true;  // the list's "0.5" is 0.5 under every locale
    EXPECT_EQ(TypedIndex(*s, kLimRelease, "0,5"), 4);
    EXPECT_EQ(TypedIndex(*s, kCmpRelease, "0,16"), 1);
}

// Every entry of a list, typed as it reads, goes to its own index.
TEST(TypedListNumbers, EachEntryGivesItsOwnIndex) {
    // Built with integer division and remainder, so no rounding can creep into the text: 23 gives
    // "2" and "3", hence "2.3", and 10 gives "1.0".
    auto tenths = [](int n) {  // "0.1", "0.2", ... n tenths
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i / 10) + "." + std::to_string(i % 10));
        return out;
    };
    // The texts carry the ":1" the box shows, so this also checks that reading stops at the colon.
    auto ratios = [] {
        std::vector<std::string> out;
        for (int r = 2; r <= 32; ++r) out.push_back(std::to_string(r) + ":1");
        return out;
    };
    // The values are written out here independently of the tables in the program, so an entry
    // changed there by mistake is noticed.
    const std::pair<const ListBox&, std::vector<std::string>> lists[] = {
        {kNgRelease, {"10", "25", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
        {kNgAttack, {"1",  "2",  "3",  "4",  "5",  "6",   "7",   "8",   "9",   "10",  "15",  "20",  "30",  "40", "50",
                     "60", "70", "80", "90", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
        {kRatio, ratios()},
        {kCmpRelease, tenths(30)},
        {kCmpAttack, {"5",  "6",  "7",  "8",  "9",  "10", "11", "12",  "13",  "14",  "15",  "16",  "17",  "18",  "19",
                      "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "120", "140", "160", "180", "200"}},
        {kLimRelease, tenths(50)},
        {kLimAttack, {"1",  "2",  "3",  "4",  "5",  "6",   "7",   "8",   "9",   "10",  "11",  "12",  "13",  "14",
                      "15", "16", "17", "18", "19", "20",  "25",  "30",  "40",  "50",  "60",  "70",  "80",  "90",
                      "100", "120", "140", "160", "180", "200", "300", "400", "500", "600", "700", "800", "900"}},
    };
    const auto s = std::make_unique<Shared>();
    for (const auto& [box, entries] : lists) {
        // Checked first because TypedIndex subtracts from max: a wrong max would shift all the
        // indexes of that list and hide the real cause.
        ASSERT_EQ(entries.size(), static_cast<size_t>(box.max)) << box.name;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(TypedIndex(*s, box, entries[i]), static_cast<int32_t>(i)) << box.name << " " << entries[i];
        }
    }
}

// The reader takes plain decimal notation only. "1e5" is finite but still refused, as is "5,5"
// while the full stop is the separator in force.
TEST(TypedNumbers, OnlyFiniteNumbersAreRead) {
    const auto s = std::make_unique<Shared>();
    double x = 0;
    for (const char* bad : {"", " ", "-", "+", "inf", "nan", "1e5", "1e999", "5,5", "0x10", "1.2.3"}) {
        EXPECT_FALSE(ReadTypedNumber(*s, bad, '\0', x)) << bad;
    }
    // 400 nines exceed the largest double, about 1.8e308, while the 300 nines of the next line
    // fit. Length alone is therefore no reason to refuse.
    EXPECT_FALSE(ReadTypedNumber(*s, std::string(400, '9'), '\0', x));
    EXPECT_TRUE(ReadTypedNumber(*s, std::string(300, '9'), '\0', x));
    EXPECT_TRUE(std::isfinite(x));
    // The third argument ends the number: with a blank, leading blanks are skipped and the reading
    // stops before "99". With '\0' the whole text has to be a number.
    EXPECT_TRUE(ReadTypedNumber(*s, "  12.5 99 ", ' ', x));
    EXPECT_EQ(x, 12.5);
    EXPECT_TRUE(ReadTypedNumber(*s, "0.1799", '\0', x));
    // An exact comparison is meant: the reader must give the same double as the literal, not one
    // near it.
    EXPECT_EQ(x, 0.1799);
    // A decimal comma adds a second accepted separator and does not forbid the full stop, which
    // pasted text may contain because it misses the key filter.
    s->DecimalIsComma = true;
    EXPECT_TRUE(ReadTypedNumber(*s, "2,34", '\0', x));
    EXPECT_EQ(x, 2.34);
    EXPECT_TRUE(ReadTypedNumber(*s, "2.34", '\0', x));  // pasted with a full stop
    EXPECT_EQ(x, 2.34);
}

// ---- Thumbs ------------------------------------------------------------------------------------
struct ThumbCase {
    const char* name;
    const ValueFamily* fam;
    int16_t index;
    int16_t tab;
    double top;    // where the drag puts the thumb's top
    int32_t step;  // the step value it gives
};

// One row per test, so each drag begins from the value the opened image gives.
class ThumbTable : public ValueControls, public testing::WithParamInterface<ThumbCase> {};

// The thumb does not stay where the pointer leaves it. The move picks a step, the step is sent,
// and the thumb is then put on that step's exact place, so its final top usually differs from the
// row's.
TEST_P(ThumbTable, ADragSetsTheStepAndTheSenderPlacesTheThumb) {
    const ThumbCase& c = GetParam();
    OpenOn(c.tab);
    ui::Image& thumb = ThumbOf(F(), *c.fam, c.index);
    // The press alone sends nothing; the single move gives the single frame expected below.
    PressAndMoveTo(thumb, c.top);
    const ValueParam* p = ParamOf(*c.fam, c.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(SliderOf(F(), *c.fam, c.index).Value(), c.step);
    EXPECT_DOUBLE_EQ(thumb.Top(), KnobTop(c.fam->trackTop, c.fam->travel, c.step, p->steps + 1));
    EXPECT_EQ(Sent().size(), 1u);
    // The keyboard slider took the focus: the thumb shows the highlighted picture.
    EXPECT_TRUE(SliderOf(F(), *c.fam, c.index).HasFocus());
    // The highlight belongs to the keyboard slider's focus, not to the drag, so it is checked
    // while the button is still down.
    EXPECT_EQ(thumb.Picture().key, kPicThumbFocus);
    Release(thumb);
    EXPECT_FALSE(F().Drag().Dragging);
}

// A pixel is 15 twips, so 375 is one pixel below the gain track's top at 360. 100 and 5000 lie off
// the track and must stop at its first and last step. 816 and 817 are the two sides of a step
// boundary on the noise gate's threshold.
const ThumbCase kThumbs[] = {
    {"GainOnePixelDown", &GainFamily(), 0, kTabLevels, 375, 2},
    {"GainTwoPixelsDown", &GainFamily(), 0, kTabLevels, 390, 4},
    {"GainAboveTheTrack", &GainFamily(), 3, kTabLevels, 100, 1},
    {"GainBelowTheTrack", &GainFamily(), 4, kTabLevels, 5000, 145},
    {"NoiseLevel", &kNoiseLevelFamily, 0, kTabLevels, 420, 2},
    {"NoiseLevelBottom", &kNoiseLevelFamily, 0, kTabLevels, 1580, 41},
    {"NoiseGateThreshold817", &kNoiseGateFamily, 0, kTabInL, 817, 2},
    {"NoiseGateThreshold816", &kNoiseGateFamily, 0, kTabInL, 816, 1},
    {"NoiseGateAttackBottom", &kNoiseGateFamily, 2, kTabInL, 2500, 29},
    {"CompressorThresholdTop", &kCompressorFamily, 0, kTabInL, 480, 1},
    {"CompressorMakeUpBottom", &kCompressorFamily, 5, kTabInL, 9999, 25},
    {"LimiterReleaseTop", &kLimiterFamily, 4, kTabLeft, 0, 1},
    {"LimiterAttackBottom", &kLimiterFamily, 5, kTabLeft, 2500, 41},
    {"EqGain770", &kEqGainFamily, 0, kTabInL, 770, 3},
    {"EqGainOutputBottom", &kEqGainFamily, 16, kTabLeft, 1920, 61},
};
// Names each test after its row, as for the typed entries.
INSTANTIATE_TEST_SUITE_P(Drags, ThumbTable, testing::ValuesIn(kThumbs),
                         [](const testing::TestParamInfo<ThumbCase>& i) { return std::string(i.param.name); });

// Pressing a thumb and moving only sideways must not change the value. The test would catch a
// rounding error in the way from step to thumb position and back, which would make a value creep
// by one each time the thumb is touched.
TEST_F(ValueControls, EveryStepOfEveryFamilySurvivesASidewaysMove) {
    struct Page {
        const ValueFamily* fam;
        int16_t tab;
    };
    for (const Page pg : {Page{&GainFamily(), kTabLevels}, Page{&kNoiseLevelFamily, kTabLevels},
                          Page{&kNoiseGateFamily, kTabInL}, Page{&kCompressorFamily, kTabInL},
                          Page{&kLimiterFamily, kTabLeft}, Page{&kEqGainFamily, kTabInL}}) {
        // The families lie on different pages, so the editor is opened again on the page that
        // shows the next thumb.
        OpenOn(pg.tab);
        const ValueFamily& fam = *pg.fam;
        for (const ValueParam& p : fam.params) {
            // One control stands for all those that share a parameter: the first index it covers.
            const int16_t i = p.first;
            ui::Image& thumb = ThumbOf(F(), fam, i);
            for (int32_t v = 1; v <= p.steps + 1; ++v) {
                // Setting the slider from code sends nothing, so ApplyValueChange has to follow;
                // it puts the value on the device and the thumb in its place before the press.
                SliderOf(F(), fam, i).SetValue(v);
                EXPECT_TRUE(ApplyValueChange(F(), fam, i, v).Applied());
                rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 300);
                rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 250, 300);
                Release(thumb);
                // An assertion, not an expectation: one failure ends the test instead of repeating
                // itself for the steps that follow.
                ASSERT_EQ(SliderOf(F(), fam, i).Value(), v) << fam.name << " " << i << " step " << v;
            }
        }
    }
}

TEST(ThumbSteps, ThePartsExamplesAndTheTrackEnds) {
    EXPECT_EQ(StepOfThumbTop(375, 360, 1220, 144), 2);
    EXPECT_EQ(StepOfThumbTop(390, 360, 1220, 144), 4);
    EXPECT_EQ(StepOfThumbTop(817, 480, 2020, 6), 2);
    EXPECT_EQ(StepOfThumbTop(816, 480, 2020, 6), 1);
    EXPECT_EQ(StepOfThumbTop(770, 720, 1200, 60), 3);
    EXPECT_EQ(StepOfThumbTop(360, 360, 1220, 144), 1);
    EXPECT_EQ(StepOfThumbTop(1580, 360, 1220, 144), 145);
    // 0 dB on the gain fader: a thumb placed on step 25 reads back 25, not 24 (+0.5 dB).
    EXPECT_EQ(StepOfThumbTop(KnobTop(360, 1220, 25, 145), 360, 1220, 144), 25);
}

// Steps count downwards, so Down adds one and Page Down five: v + 6 in all. The byte falls as the
// step rises, hence 145 - v - 1 and then 145 - v - 6.
TEST_F(ValueControls, KeyboardSliderStepsWithTheKeys) {
    OpenOn(kTabLevels);
    rt_.UserFocus(F().GainSliders[1]);
    EXPECT_EQ(F().GainSl[1].Picture().key, kPicThumbFocus);
    const int32_t v = F().GainSliders[1].Value();
    rt_.UserKeyStroke(ui::kKeyDown);
    rt_.UserKeyStroke(ui::kKeyPageDown);
    EXPECT_EQ(F().GainSliders[1].Value(), v + 6);
    // A copy taken before Home is pressed, so the count of two covers just the first two keys.
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Frame(1, {1, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(145 - v - 1)}));
    EXPECT_EQ(sent[1], Frame(1, {1, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(145 - v - 6)}));
    rt_.UserKeyStroke(ui::kKeyHome);
    EXPECT_EQ(F().GainText[1].Text(), "12");
    EXPECT_DOUBLE_EQ(F().GainSl[1].Top(), 360);
    // Moving the focus to the box takes it from the slider, and the thumb must return to its plain
    // picture.
    rt_.UserFocus(F().GainText[1]);
    EXPECT_EQ(F().GainSl[1].Picture().key, kPicThumb);
}

// The standard window keeps keyboard sliders of channels it lacks, out of sight and without a thumb:
// the user's focus never reaches them, and their focus handlers, run by the code's own focus, do
// nothing that fails. Tab on every page walks only controls in sight and raises no handler error.
TEST_F(ValueControls, UnseenKeyboardSlidersTakeNoFocusAndTheirFocusHandlersDoNoHarm) {
    // The window shows channels 0 to 4; sliders 5 to 7 exist without a thumb. The user's focus
    // must stay on the box, while SetFocus from code succeeds and runs the handlers, and a key
    // pressed there still sends nothing.
    OpenOn(kTabLevels);
    for (int16_t ch = 5; ch < 8; ++ch) {
        rt_.UserFocus(F().GainText[0]);
        rt_.UserFocus(F().GainSliders[ch]);
        EXPECT_EQ(rt_.FocusedControl(), &F().GainText[0]) << ch;
        EXPECT_TRUE(F().GainSliders[ch].SetFocus()) << ch;
        rt_.UserKeyStroke(ui::kKeyDown);
        rt_.UserFocus(F().GainText[0]);
    }
    EXPECT_TRUE(Sent().empty());
    for (int16_t tab : {9, 8, 0, 1, 2, 3, 4}) {
        rt_.UserClick(F().ImgNameTab[tab]);
        ASSERT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, tab);
        std::vector<const ui::Control*> stops;
        // Tab goes round in a circle, so meeting the first stop again ends the walk. The limit of
        // 400 keeps a circle that never returns to it from hanging the test.
        for (int i = 0; i < 400; ++i) {
            rt_.UserKeyStroke(ui::kKeyTab, 0, ui::kKeyTab);
            const ui::Control* c = rt_.FocusedControl();
            ASSERT_NE(c, nullptr);
            if (!stops.empty() && c == stops.front()) break;
            EXPECT_TRUE(c->FocusInSight()) << tab << " " << c->Name() << c->Index();
            stops.push_back(c);
        }
        // Shows that the walk really visited controls; a page with a single stop would otherwise
        // pass unnoticed.
        EXPECT_GT(stops.size(), 5u) << tab;
    }
    EXPECT_TRUE(rt_.HandlerErrors().empty());
}

// A key on the keyboard slider of each family: one step down, one frame with the new byte.
struct SliderKeyCase {
    const char* name;
    const ValueFamily* fam;
    int16_t index;
    int16_t tab;
    // The offset by one keeps address 0 of Data apart from address 0 of Dsp, which a plain minus
    // sign could not. Address 33 is stored as -34, and -1 - (-34) gives 33 again.
    int32_t address;  // of the byte in Dsp, or in Data when negative (-1 - address)
    uint8_t code;
    int32_t framePos;
};

// Runs one control of each family; the steps on the way to the device are the same, while the
// command code and the byte's position differ.
class SliderKeys : public ValueControls, public testing::WithParamInterface<SliderKeyCase> {};

// Home first makes the result independent of the value the image opened with: the next Down always
// lands on step 2.
TEST_P(SliderKeys, AStepDownSendsTheNextByte) {
    const SliderKeyCase& c = GetParam();
    OpenOn(c.tab);
    ui::Slider& slider = SliderOf(F(), *c.fam, c.index);
    rt_.UserFocus(slider);
    rt_.UserKeyStroke(ui::kKeyHome);
    const int32_t steps = ParamOf(*c.fam, c.index)->steps;
    rt_.UserKeyStroke(ui::kKeyDown);
    EXPECT_EQ(slider.Value(), 2);
    const uint8_t byte = c.address >= 0 ? Img().Dsp[static_cast<size_t>(c.address)]
                                        : Img().Data[static_cast<size_t>(-1 - c.address)];
    // The top step has the byte equal to steps, so the one below it has steps - 1; for gain that
    // is 143.
    EXPECT_EQ(byte, steps - 1);
    EXPECT_DOUBLE_EQ(ThumbOf(F(), *c.fam, c.index).Top(), KnobTop(c.fam->trackTop, c.fam->travel, 2, steps + 1));
    const std::vector<Bytes> sent = Sent();
    ASSERT_FALSE(sent.empty());  // Home sends too, unless the slider was at the top already
    // Looks at the last frame because Home may or may not have sent one before it.
    EXPECT_EQ(sent.back()[3], c.code);
    EXPECT_EQ(sent.back()[c.framePos], byte);
}

// The EQ address follows the layout of five bytes a band from 14, with the gain at offset 4: 14 +
// 5 * 11 + 4 = 73 for band 11.
const SliderKeyCase kSliderKeys[] = {
    {"Gain", &GainFamily(), 3, kTabLevels, 209, 1, 11},
    {"NoiseLevel", &kNoiseLevelFamily, 0, kTabLevels, -1 - 33, 29, 11},
    {"NoiseGateRelease", &kNoiseGateFamily, 1, kTabInL, 2, 26, 10},
    {"CompressorKnee", &kCompressorFamily, 2, kTabInL, 10, 7, 8},
    {"LimiterThreshold", &kLimiterFamily, 1, kTabLeft, 165, 7, 9},
    {"EqGain", &kEqGainFamily, 11, kTabInL, 14 + 5 * 11 + 4, 5, 11},
};
INSTANTIATE_TEST_SUITE_P(Families, SliderKeys, testing::ValuesIn(kSliderKeys),
                         [](const testing::TestParamInfo<SliderKeyCase>& i) { return std::string(i.param.name); });

// 0 dB is step 25 on the gain fader, byte 145 - 25 = 120, but step 31 on the EQ slider, byte 61 -
// 31 = 30. A double click must use the zero of its own family.
TEST_F(ValueControls, DoubleClickGivesZeroDecibels) {
    OpenOn(kTabLevels);
    for (int16_t ch = 0; ch < 5; ++ch) {
        // Empties the record for each channel, so index 0 below is that channel's own frame.
        ClearSent();
        rt_.UserDblClick(F().GainSl[ch]);
        EXPECT_EQ(F().GainSliders[ch].Value(), 25);
        EXPECT_EQ(F().GainText[ch].Text(), "0");
        EXPECT_EQ(Img().Dsp[GainOfsStd[static_cast<size_t>(ch)]], 120);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], Frame(1, {static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0, 120}));
    }
    rt_.UserClick(F().ImgNameTab[kTabInL]);
    // Moves the band away from zero first, so that the double click has a value to change; the
    // frame this sends is then cleared.
    Type(F().TxtEqGain[3], "6");
    Enter();
    ClearSent();
    rt_.UserDblClick(F().ImgEQGain[3]);
    EXPECT_EQ(F().EqGainSliders[3].Value(), 31);
    EXPECT_EQ(F().TxtEqGain[3].Text(), "0");
    EXPECT_EQ(Img().Dsp[EqBandOfsStd[3] + 4], 30);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0][3], 5);
    EXPECT_EQ(Sent()[0][5], 3);  // band 3 of the channel
    EXPECT_EQ(Sent()[0][11], 30);
}

// ---- The drag follows only the button that began it --------------------------------------------
TEST_F(ValueControls, AMoveActsOnlyWhileTheDragsButtonIsHeldAndCaptured) {
    // Three ways a move must not act: no button pressed, another button than the one that began
    // the drag, and the capture lost. One frame, from the valid right-button move, is the total
    // throughout.
    OpenOn(kTabLevels);
    ui::Image& thumb = F().GainSl[0];
    const double top = thumb.Top();
    // Hovering without a press does nothing.
    rt_.UserMouseMove(thumb, 0, 0, 150, 500);
    EXPECT_EQ(thumb.Top(), top);
    // A right-button drag works like a left one; a move without that button ends it.
    rt_.UserMouseDown(thumb, ui::kRightButton, 0, 150, 300);
    rt_.UserMouseMove(thumb, ui::kRightButton, 0, 150, 400);
    EXPECT_EQ(Sent().size(), 1u);
    // The left button is reported without the right one that began the drag, so the drag ends and
    // the 100 twips further down are ignored.
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 500);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_EQ(Sent().size(), 1u);
    rt_.UserMouseUp(thumb, ui::kRightButton, 0, 150, 500);
    // A capture lost to a nested loop ends the drag too.
    rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 150, 300);
    // Takes the capture away with no mouse-up, so the drag has to notice the loss itself at the
    // next move.
    rt_.UserCancelCapture();
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 600);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_EQ(Sent().size(), 1u);
}

// Drag state must outlive a refused close and vanish with a real one; left behind, it would make
// the reopened window follow a pointer that presses nothing.
TEST_F(ValueControls, ClosingTheWindowEndsTheDrag) {
    OpenOn(kTabLevels);
    rt_.UserMouseDown(F().GainSl[2], ui::kLeftButton, 0, 150, 300);
    // Set by hand because a press on a gain thumb is not what is being checked here: the flag only
    // has to be cleared along with Dragging.
    F().Drag().MarkerMoved = true;
    ASSERT_TRUE(F().Drag().Dragging);
    // The answer is queued before the close because the question is asked inside UserCloseForm. No
    // keeps the window loaded and the drag as it was.
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    rt_.UserCloseForm(F());
    EXPECT_TRUE(F().Loaded());
    EXPECT_TRUE(F().Drag().Dragging);
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt_.UserCloseForm(F());
    EXPECT_FALSE(F().Loaded());
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_FALSE(F().Drag().MarkerMoved);
}

// ---- Code filling the window acts on nothing --------------------------------------------------
TEST_F(ValueControls, ControlsSetByCodeActOnNothing) {
    OpenOn(kTabLevels);  // the window object lives on across the openings below
    // The rows hold references to this window's controls, so they are built once and used after
    // each reopening.
    const std::vector<testing_support::CodeSetRow> rows =
        testing_support::ValueControlRows(F(), {kTabLevels, kTabInL, kTabLeft});
    // OpenOn clears the frames but not the messages. That is why the helper compares frames with
    // zero and messages with the count taken before the control is set.
    testing_support::ExpectCodeSetsActOnNothing(
        rows, [this](int16_t tab) { OpenOn(tab); }, [this] { return Sent().size(); }, [this] { return Boxes().size(); });
}

// OpenOn has switched the blocks on, so the first click on a box turns bypass on, disables the
// block's frame of controls and sends the block once.
TEST_F(ValueControls, BypassBoxesSendTheirBlock) {
    OpenOn(kTabInL);
    rt_.UserClick(F().CheckNGByp);
    EXPECT_FALSE(F().FrameNG.Enabled());
    rt_.UserClick(F().CheckCmp);
    EXPECT_FALSE(F().FrameCmp.Enabled());
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][3], 26);
    EXPECT_EQ(sent[0][8], 1);  // p5: bypassed
    EXPECT_EQ(sent[1][3], 7);
    EXPECT_EQ(sent[1][5], 1);  // p2: DynFlag
    rt_.UserClick(F().ImgNameTab[kTabLeft]);
    ClearSent();
    rt_.UserClick(F().CheckLimByp);
    EXPECT_FALSE(F().FrameLim.Enabled());
    ASSERT_EQ(Sent().size(), 1u);
    // The limiter frame is compared whole: channel 2, the flag, then the threshold, release and
    // attack bytes from the image, so a bypass carries the unchanged settings with it.
    EXPECT_EQ(Sent()[0], Frame(7, {2, 1, 0, 0, 0, Img().Dsp[165], Img().Dsp[166], Img().Dsp[167]}));
}

// ---- A device that falls silent mid-drag ---------------------------------------------------------
TEST_F(ValueControls, ASilentDeviceMidDragClosesTheEditorAndEndsTheDrag) {
    OpenOn(kTabLevels);
    // Local to this test, so the fixture's own windows object has to be put back in S().Windows
    // before the test ends.
    ClosingWindows windows(editors_);
    S().Windows = &windows;
    ui::Image& thumb = F().GainSl[0];
    rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 150, 300);
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 330);
    ASSERT_EQ(Sent().size(), 1u);
    // The simulator still takes the frame but no longer answers; that is why the count below rises
    // to two although the second send fails.
    sim_->SetFailure(devsim::Failure::Silent);
    {
        // The inner block limits this clock to the one move that has to wait for the time-out.
        const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
        rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 360);
    }
    EXPECT_FALSE(F().Loaded());
    EXPECT_FALSE(F().Drag().Dragging);
    // One title and one closed slot in all: the failure is reported once, not again by the
    // handlers that unwind after it.
    EXPECT_EQ(windows.titles, std::vector<std::string>{kOfflineTitle});
    EXPECT_EQ(windows.closed, std::vector<int>{kSlot.Number()});
    EXPECT_EQ(Sent().size(), 2u);
    // The pointer goes on moving over where the window was, then lets go: nothing happens.
    rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 400);
    // The mouse-up arrives after the window is gone and must be as harmless as the move before it.
    rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 150, 400);
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_TRUE(rt_.HandlerErrors().empty());

    // Reopened on a device that answers, a thumb the pointer merely crosses sends nothing.
    S().Windows = &windows_;
    // Opens the same window object again, so any drag state that had survived the close would show
    // in the moves that follow, which hold no button.
    OpenOn(kTabLevels);
    rt_.UserMouseMove(F().GainSl[0], 0, 0, 150, 300);
    rt_.UserMouseMove(F().GainSl[0], 0, 0, 150, 700);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(F().Drag().Dragging);
}

}  // namespace
}  // namespace sonvela
