// EQ band controls, the filter-type menu and the band markers against the simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../commands/model_values.h"
#include "editor_sim_fixture.h"

namespace sonvela::testing_support {
namespace {

// Exercises the equaliser pages: typed Q and frequency, refused keys, the filter-type menu,
// bypass, flat and the band markers. Input goes through the simulated user, and the result is read
// from the controls, the device model and the band frames. A band frame carries channel, band,
// bypass, type, frequency in two bytes, Q index and gain in bytes 4 to 11. Control rows, bands
// within a channel and bands in the model are numbered differently, so the expected indexes differ
// between them. The closing parameterised test runs one user action per handler and only asks for
// some visible effect.
constexpr uint8_t kCmdEqBand = 5;

// Sets the filter type of `band` in the image before the page is shown.
std::function<void(ImageStdRec&)> TypeOf(int16_t band, uint8_t type) {
    // Captures by value because Open calls the function after TypeOf has returned. The type is the
    // first byte of the band's record in the image; the two after it hold the frequency.
    return [=](ImageStdRec& img) { img.Dsp[static_cast<size_t>(EqBandOfsStd[static_cast<size_t>(band)])] = type; };
}

// `index` is the up-down position that the typed Q must lead to, and also the byte sent; `shown`
// is the text the box gets back.
struct TypedQCase {
    const char* name;
    uint8_t type;
    bool comma;
    const char* typed;
    int32_t index;
    const char* shown;
};

class TypedQ : public EditorSim, public testing::WithParamInterface<TypedQCase> {};

TEST_P(TypedQ, EnterMovesTheUpDownWhichSendsTheBand) {
    const TypedQCase& c = GetParam();
    // The filter type has to be in the image before the typed Q is read, since the type decides
    // which Q values the index stands for: index 6 is Q 10 for type 5, while index 2 is 0.2 for
    // type 1.
    Open(0, 0, TypeOf(2, c.type));
    S().DecimalIsComma = c.comma;
    Enter(F().TxtEqQ[2], c.typed);
    EXPECT_EQ(F().UDEqQ[2].Value(), c.index);
    EXPECT_EQ(F().TxtEqQ[2].Text(), c.shown);
    const auto sent = SentOf(kCmdEqBand);
    // Return itself adds no frame of its own: the up-down's change sends the only one.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], 0);  // InL
    EXPECT_EQ(sent[0][5], 2);
    EXPECT_EQ(sent[0][10], c.index);
}

// A Q between two values goes to a listed one, 0.1799 to 0.2, and one above the range ends at the
// last index, 99 to index 100. In the comma case a full stop is typed and the box answers with a
// comma.
const TypedQCase kTypedQ[] = {
    {"NotchTen", 5, false, "10", 6, "10"},
    {"ShelfWholeText", 1, false, "0.1799", 2, "0.2"},
    {"ShelfCommaLocale", 2, true, "0.1799", 2, "0,2"},
    {"PassAboveAll", 3, false, "99", 100, "5.1"},
};
INSTANTIATE_TEST_SUITE_P(Eq, TypedQ, testing::ValuesIn(kTypedQ),
                         [](const testing::TestParamInfo<TypedQCase>& i) { return std::string(i.param.name); });

TEST_F(EditorSim, TheSameQIndexSendsNothingAndAnUnreadableQWarns) {
    Open(0, 0, TypeOf(0, 5));
    // Index 6 is Q 10 for this type, and 10.2 leads to 6 again. The up-down doesn't move, so no
    // frame goes out and the box keeps the typed 10.2.
    F().UDEqQ[0].SetValue(6);
    Enter(F().TxtEqQ[0], "10.2");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().TxtEqQ[0].Text(), "10.2");
    F().TxtEqQ[0].SetText("");
    rt_.UserFocus(F().TxtEqQ[0]);
    rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    EXPECT_EQ(LastBox(), "  Incorrect Q value");
    // The refused empty text is replaced by one blank while the up-down keeps its value. The
    // frequency box differs: it stays empty after its warning.
    EXPECT_EQ(F().TxtEqQ[0].Text(), " ");
    EXPECT_EQ(F().UDEqQ[0].Value(), 6);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EditorSim, FrequencyBoxLimitsOnEnterAndWarnsOnUnreadableText) {
    Open(0, 2);
    // The allowed range is 20 to 20000 Hz: 25000 is sent as 20000 and 5 as 20, without a refusal.
    for (const auto& [typed, hz] : {std::pair{"15000", 15000}, {"25000", 20000}, {"5", 20}}) {
        ClearSent();
        Enter(F().TxtEqFreq[13], typed);
        const auto sent = SentOf(kCmdEqBand);
        ASSERT_EQ(sent.size(), 1u) << typed;
        // Row 13 is band 1 of channel 2, because the output rows start at 12. The model counts on
        // through the channels, 12 bands for each of the two inputs, which makes it 24 + 1 = 25.
        EXPECT_EQ(sent[0][4], 2);
        EXPECT_EQ(sent[0][5], 1);
        EXPECT_EQ(sent[0][8] * 256 + sent[0][9], hz) << typed;
        EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, 25), hz);
    }
    ClearSent();
    F().TxtEqFreq[13].SetText("");
    rt_.UserFocus(F().TxtEqFreq[13]);
    rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    EXPECT_EQ(LastBox(), "  Incorrect value");
    EXPECT_EQ(F().TxtEqFreq[13].Text(), "");
    EXPECT_TRUE(Sent().empty());
}

// `inserted` is what the box adds to its text for the key, which may be a different character or
// come together with a warning.
struct RefusedKeyCase {
    const char* name;
    int16_t tab;
    const char* box;  // control array name
    int16_t index;
    char key;
    bool comma;
    const char* message;  // "" for none
    const char* inserted;
};

class RefusedKeys : public EditorSim, public testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKeys, ShowTheirMessageAndInsertWhatTheBoxMakesOfThem) {
    const RefusedKeyCase& c = GetParam();
    Open(0, c.tab);
    S().DecimalIsComma = c.comma;
    ui::TextBox& box = F().Array<ui::TextBox>(c.box)[c.index];
    // The text already there must survive, so the expected result is this 1 followed by the
    // inserted character.
    box.SetText("1");
    rt_.UserType(box, std::string(1, c.key));
    EXPECT_EQ(box.Text(), std::string("1") + c.inserted);
    // A null message stands for the cases in which no warning may appear.
    ExpectWarning(hb_, 0, *c.message == '\0' ? nullptr : c.message);
    EXPECT_TRUE(Sent().empty());
}

// The boxes treat a bad key differently. Delay boxes put in a blank silently, crossover boxes warn
// and put in a question mark, and Q boxes warn and put in a blank. EQ frequency boxes warn but
// keep the character, so their text is only judged later, on Return. A decimal sign of the other
// locale is swapped for the right one without a warning in the delay, crossover and Q cases.
const RefusedKeyCase kRefused[] = {
    {"DelayMinus", 8, "Text2", 0, '-', false, "", " "},
    {"DelayLetter", 8, "Text2", 0, 'x', false, "", " "},
    {"DelayBlankPasses", 8, "Text2", 0, ' ', false, "", " "},
    {"DelayCommaKey", 8, "Text2", 1, ',', false, "", "."},
    {"XoverLetter", 2, "TextHpLpF", 0, 'k', false, "  Incorrect f value", "?"},
    {"XoverMinus", 2, "TextHpLpF", 1, '-', false, "  Incorrect f value", "?"},
    {"XoverFullStopOnComma", 2, "TextHpLpF", 1, '.', true, "", ","},
    {"EqFreqFullStopTyped", 0, "TxtEqFreq", 3, '.', false, "  Incorrect value", "."},
    {"EqFreqLetterTyped", 0, "TxtEqFreq", 3, 'k', false, "  Incorrect value", "k"},
    {"QLetter", 0, "TxtEqQ", 4, 'q', false, "  Incorrect Q value", " "},
    {"QPlus", 0, "TxtEqQ", 4, '+', false, "  Incorrect Q value", " "},
    {"QCommaKey", 0, "TxtEqQ", 4, ',', false, "", "."},
};
INSTANTIATE_TEST_SUITE_P(Boxes, RefusedKeys, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedKeyCase>& i) { return std::string(i.param.name); });

TEST_F(EditorSim, FilterTypeMenuOnTheSubPage) {
    Open(0, 4);
    const auto before = SentOf(kCmdEqBand).size();
    // The band's own type (Bell) sends nothing.
    hb_.QueuePopupChoice("Bell");
    rt_.UserClick(F().LblEQType[15]);
    ASSERT_EQ(hb_.Popups().size(), 1u);
    EXPECT_EQ(SentOf(kCmdEqBand).size(), before);
    const ui::PopupRecord& first = hb_.Popups().back();
    EXPECT_EQ(first.menu, "ShapeEq");
    // The menu opens under its own band: row 15 is output band 3, so x is 3200 + 3 x 780 = 5540.
    EXPECT_EQ(first.x, 3200 + 780 * 3);
    EXPECT_EQ(first.y, 3400);
    EXPECT_TRUE(first.checked[0]);
    EXPECT_EQ(first.captions[5], "Notch Filter");

    // Moves the gain away from the middle so that the notch filter has something to reset.
    F().EqGainSliders[15].SetValue(11);  // +10 dB
    hb_.QueuePopupChoice("Notch Filter");
    rt_.UserClick(F().LblEQType[15]);
    EXPECT_EQ(F().SelEqBand(), 3);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, 37), 5);
    EXPECT_EQ(F().LblEQType[15].Caption(), "Notch");
    // Choosing the notch puts the gain back to 0 dB, which is 31 on the slider and 30 in the
    // frame, and locks the three gain controls.
    EXPECT_EQ(F().EqGainSliders[15].Value(), 31);
    EXPECT_FALSE(F().TxtEqGain[15].Enabled());
    EXPECT_FALSE(F().ImgEQGain[15].Enabled());
    EXPECT_FALSE(F().EqGainSliders[15].Enabled());
    const auto sent = SentOf(kCmdEqBand);
    // The reset gain and the new type have to travel together in one frame; the earlier Bell
    // choice and the slider set by code added none.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], 4);
    EXPECT_EQ(sent[0][5], 3);
    EXPECT_EQ(sent[0][7], 5);
    EXPECT_EQ(sent[0][11], 30);

    // Output row 14 opens at 3200 + 780 x 2, the new type ticked.
    hb_.QueuePopupChoice("");
    rt_.UserClick(F().LblEQType[14]);
    EXPECT_EQ(hb_.Popups().back().x, 4760);
    EXPECT_EQ(hb_.Popups().back().y, 3400);
    EXPECT_EQ(SentOf(kCmdEqBand).size(), 1u);
}

TEST_F(EditorSim, FilterTypeMenuRestoresAnUnreadableFrequencyAndLimitsIt) {
    Open(0, 0);
    // Set by code, so the bad text is still in the box, unjudged, when the menu is used.
    F().TxtEqFreq[1].SetText("abc");
    hb_.QueuePopupChoice("Bell");  // the band's own type
    rt_.UserClick(F().LblEQType[1]);
    const auto ofs = static_cast<size_t>(EqBandOfsStd[1]);
    // Even a choice that changes nothing repairs the box, from the two frequency bytes in the
    // image, high byte first.
    EXPECT_EQ(F().TxtEqFreq[1].Text(), std::to_string(Img().Dsp[ofs + 1] * 256 + Img().Dsp[ofs + 2]));
    EXPECT_TRUE(Sent().empty());
    // This text is readable but too high, so the menu limits it to 20000 and sends it in the same
    // frame as the new type.
    F().TxtEqFreq[1].SetText("30000");
    hb_.QueuePopupChoice("Hi-Shelving Q");
    rt_.UserClick(F().LblEQType[1]);
    EXPECT_EQ(F().TxtEqFreq[1].Text(), "20000");
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][8] * 256 + sent[0][9], 20000);
    EXPECT_EQ(sent[0][7], 1);
}

TEST_F(EditorSim, BandBypassTwiceReturnsToItsFirstStateAndSendsTwice) {
    Open(0, 1);
    rt_.UserClick(F().LblEQsByp[0]);
    // Channel 1 starts at model band 12, after the 12 bands of channel 0, while its first control
    // row is 0 again.
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, 12), 1.0);
    EXPECT_EQ(F().LblEQsByp[0].ForeColor(), kEdOn);
    EXPECT_FALSE(F().TxtEqFreq[0].Enabled());
    rt_.UserClick(F().LblEQsByp[0]);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, 12), 0.0);
    EXPECT_TRUE(F().TxtEqFreq[0].Enabled());
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][6], 1);
    EXPECT_EQ(sent[1][6], 0);
    EXPECT_EQ(sent[0][4], 1);
}

TEST_F(EditorSim, EqFlatAsksAndOnYesSendsEveryBandAtZeroDb) {
    Open(0, 0);
    // Gives all 12 bands a gain other than flat, so a refused question can be told from an
    // accepted one.
    for (int16_t r = 0; r < 12; ++r) F().EqGainSliders[r].SetValue(5);
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    rt_.UserClick(F().LblFlatEQ);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].text, "               Are you sure ? ");
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "EQ Flat");
    EXPECT_EQ(hb_.MessageBoxes()[0].buttons, ui::MsgButtons::YesNo);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().EqGainSliders[3].Value(), 5);
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    // The first round used the label and this one uses the button: both lead to the same question.
    rt_.UserClick(F().BtnFlatEQ);
    const auto sent = SentOf(kCmdEqBand);
    ASSERT_EQ(sent.size(), 12u);
    for (int16_t r = 0; r < 12; ++r) {
        // Frames must arrive in band order, one for each band, with gain byte 30 for 0 dB.
        EXPECT_EQ(sent[static_cast<size_t>(r)][5], r);
        EXPECT_EQ(sent[static_cast<size_t>(r)][11], 30);
    }
    // The pointer must be back to normal on the editor and on the main window once the row of
    // sends is over.
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(app_->Main().MousePointer(), ui::kPointerDefault);
}

TEST_F(EditorSim, ChannelBypassSendsItsFlagAndCursorShowsTheMarkers) {
    Open(0, 2);
    rt_.UserClick(F().CheckEqByp);
    const auto sent = SentOf(6);
    ASSERT_EQ(sent.size(), 1u);
    // The channel bypass has its own command, with the channel in the first data byte and the flag
    // in the last; no band frame goes with it.
    EXPECT_EQ(sent[0], Frame(6, {2, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(F().FrameEq[1].Enabled());
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    rt_.UserClick(F().CheckEqByp);
    const int16_t cursor = Dev().EqCursor[2];
    rt_.UserClick(F().LblShowCursor);
    // The click flips a flag kept for this channel, and marker 12, the first output marker, has to
    // follow it. Nothing is sent, as this only concerns the display.
    EXPECT_NE(Dev().EqCursor[2], cursor);
    EXPECT_EQ(F().BandMarkers[12].Visible(), Dev().EqCursor[2] != 0);
    EXPECT_EQ(SentOf(kCmdEqBand).size(), 0u);
}

// Every handler of the channel and delay pages acts on a person's input, whatever code set before.
struct InputCase {
    const char* name;
    int16_t tab;
    std::function<void(EditorSim&, StdEditorWindow&, ui::Runtime&)> input;
};

class PersonsInput : public EditorSim, public testing::WithParamInterface<InputCase> {
public:
    // Public and static because the functions in the case table call it from outside the class.
    static void Type(ui::Runtime& rt, ui::TextBox& box, const std::string& text) {
        rt.UserType(box, text);
        rt.UserKeyStroke(ui::kKeyReturn, 0, 13);
    }
};

TEST_P(PersonsInput, Acts) {
    const InputCase& c = GetParam();
    Open(0, c.tab);
    // The answers are prepared for every case: EQ flat needs a Yes to go on, and the type caption
    // needs a menu choice.
    hb_.SetDefaultMsgBoxAnswer(ui::MsgResult::Yes);
    hb_.QueuePopupChoice("Notch Filter");
    // Only tabs 0 to 4 belong to a channel; the delay page and tab 9 use entry 0 to stay within
    // the channel numbers.
    const int16_t cursor = Dev().EqCursor[static_cast<size_t>(c.tab < 5 ? c.tab : 0)];
    const uint8_t metres = Img().Data[18];
    c.input(*this, F(), rt_);
    // Any one trace is enough. The marker and unit clicks send no frame and open no box, so the
    // changed cursor flag and unit byte are their only evidence.
    const bool acted = !Sent().empty() || !hb_.Popups().empty() || Boxes() != 0 ||
                       Dev().EqCursor[static_cast<size_t>(c.tab < 5 ? c.tab : 0)] != cursor ||
                       Img().Data[18] != metres;
    EXPECT_TRUE(acted);
}

// The texts a100 and x3 start with a letter on purpose: the warning it raises already counts as
// the handler acting.
const InputCase kInputs[] = {
    {"BandBypass", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.LblEQsByp[2]); }},
    {"TypeCaption", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.LblEQType[2]); }},
    {"EqFlat", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.LblFlatEQ); }},
    {"Cursor", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.LblShowCursor); }},
    {"XoverFrequencyKeys", 2,
     [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { PersonsInput::Type(rt, f.TextHpLpF[0], "300"); }},
    {"XoverSlope", 2, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserSelectItem(f.ComboHpLpS[0], 3); }},
    {"SpeakerDrive", 9,
     [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) {
         // Picks the entry that isn't selected now, so the choice is a change whatever the image
         // held.
         rt.UserSelectItem(f.ComboVoltage[0], f.ComboVoltage[0].ListIndex() == 1 ? 0 : 1);
     }},
    {"Routing", 2, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserSelectItem(f.ComboRout, 1); }},
    {"ChannelBypass", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.CheckEqByp); }},
    {"EqFrequencyBox", 0,
     [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { PersonsInput::Type(rt, f.TxtEqFreq[0], "a100"); }},
    {"QBox", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { PersonsInput::Type(rt, f.TxtEqQ[0], "x3"); }},
    {"QUpDown", 0, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserUpDown(f.UDEqQ[0], +1); }},
    {"DelayBox", 8, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { PersonsInput::Type(rt, f.DelayTextBoxes[0], "5"); }},
    {"DelayUpDown", 8, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserUpDown(f.DelayAdjUpDown[0], +1); }},
    {"DelayUnit", 8, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.DelayUnitOptions[1]); }},
    {"Polarity", 8, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.PolarityChecks[1]); }},
    {"Mute", 9, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.ImgMute[1]); }},
    {"InputSource", 9, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.InputSourceOptions[2]); }},
    {"NoiseType", 9, [](EditorSim&, StdEditorWindow& f, ui::Runtime& rt) { rt.UserClick(f.OptionNoiseLev[1]); }},
};
INSTANTIATE_TEST_SUITE_P(Handlers, PersonsInput, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<InputCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela::testing_support
