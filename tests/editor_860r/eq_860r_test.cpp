// The EQ controls of the 860R editor (type menu, frequency and Q boxes, graph handles, channel
// bypass, "EQ Flat", "Cursor") driven through the runtime's user-input entry points against a
// simulated 860R; frames are compared byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "../commands/model_values.h"
#include "editor/ctl_markers.h"
#include "editor_860r_fixture.h"
#include "link/commands.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "silent_clock.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Opens the editor on one channel page, acts on its EQ controls as a user would, and checks the
// frames that reached the simulated device against the image, the kept band values and the
// controls. Input pages use rows 0 to 11 of the control arrays and output pages rows 12 to 16, so
// row 14 on Right is its band 2. A band frame has its command code at byte 3, then channel, band,
// bypass flag, type, frequency high and low byte, Q index and gain byte at 4 to 11. Expected
// frames are built from the image after the action, so the image must by then hold what was sent.
constexpr int16_t kIn1L = 0, kIn1R = 1, kLeft = 4, kRight = 5;
// Gain bytes count half decibels up from -15 dB: 0 is -15 dB, 30 is 0 dB, 35 is +2.5 dB and 60 is
// +15 dB. The gain sliders run the other way, slider = 61 - byte, so slider 31 is 0 dB and slider
// 11 is +10 dB.
constexpr uint8_t kZeroDbByte = 30;

class Eq860R : public testing_support::Editor860RFixture {
protected:
    // Shows channel `tab` after giving band `band` filter type `type`.
    void OpenBandOn(int16_t tab, int16_t band, uint8_t type) {
        // The type goes both into the image byte and into the kept band value, because BandFrame
        // takes the type from the image while the tests read it through BandUnit. Here `band` is
        // the number across all channels, not the row on the page.
        OpenOn(tab);
        Img().Dsp[static_cast<size_t>(EqBandOfs860R[static_cast<size_t>(band)])] = type;
        KeepBand(S(), kSlot, kBandTypeParam, static_cast<int16_t>(band), type);
    }
    // Linking is kept per channel, so a pair is linked only once both of its channels are marked.
    // This changes the kept state alone; the link byte in the image stays as it was.
    void Link(int16_t a, int16_t b) {
        KeepChannelLinked(S(), kSlot, a, true);
        KeepChannelLinked(S(), kSlot, b, true);
    }
    // The band frame the device receives for band `row` of channel `ch` as the image holds it.
    Bytes BandFrame(int16_t ch, int16_t row) {
        // Two index steps: the channel's first band plus the row gives the band number across all
        // channels, and the table turns that into the place of its five bytes in Dsp. Right's row
        // 1 is band 54, for example.
        const auto band = static_cast<size_t>(EqBand860R(ch) + row);
        const auto o = static_cast<size_t>(EqBandOfs860R[band]);
        const auto& d = Img().Dsp;
        // The bypass flag comes from the kept band value, the other five bytes from the image.
        // Since both are read at the time of the call, a frame can be compared only while no later
        // action has changed the band again.
        return Frame(CmdSetEqBand, {static_cast<uint8_t>(ch), static_cast<uint8_t>(row),
                                    static_cast<uint8_t>(BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(band)) != 0 ? 1 : 0),
                                    d[o], d[o + 1],
                                    d[o + 2], d[o + 3], d[o + 4]});
    }
    static int16_t EqBand860R(int16_t ch) { return EqBandBase860R[static_cast<size_t>(ch)]; }
    ui::Form& Main() { return main_; }
    // Counts all message boxes since the start of the test, so a test with several steps has to
    // expect the running total.
    size_t Boxes() const { return hb_.MessageBoxes().size(); }
};

// ---- Filter-type menu ---------------------------------------------------------------------------

struct TypeMenuCase {
    // One choice from the menu. The `row` is the index in the control arrays, and `x` is where the
    // menu must open for that row: 2600 + 660 per row on an input page, 3200 + 780 per row after
    // row 12 on an output page, so row 14 gives 3200 + 1560 = 4760.
    const char* name;
    int16_t tab;
    int16_t row;
    double x;
    const char* choice;  // "" closes the menu without a choice
    uint8_t type;        // the type the band ends with
    bool sends;
};
void PrintTo(const TypeMenuCase& c, std::ostream* os) { *os << c.name; }

class TypeMenu860R : public Eq860R, public testing::WithParamInterface<TypeMenuCase> {};

TEST_P(TypeMenu860R, OpensOverTheRowAndOnlyANewTypeSendsTheBandAtZeroDb) {
    const TypeMenuCase& c = GetParam();
    // Turns the control row into the band within the channel: row 11 of an input stays 11, row 16
    // of an output becomes 4.
    const auto k = static_cast<int16_t>(c.row < 12 ? c.row : c.row - 12);
    const auto band = static_cast<size_t>(EqBand860R(c.tab) + k);
    OpenBandOn(c.tab, static_cast<int16_t>(band), 0);
    F().EqGainSliders[c.row].SetValue(11);  // +10 dB, written by code: nothing runs
    // The answer has to be queued before the click, because the menu opens and takes its choice
    // while UserClick is still running.
    hb_.QueuePopupChoice(c.choice);
    rt_.UserClick(F().LblEQType[c.row]);

    ASSERT_EQ(hb_.Popups().size(), 1u);
    const ui::PopupRecord& menu = hb_.Popups().back();
    EXPECT_EQ(menu.menu, "ShapeEq");
    EXPECT_EQ(menu.x, c.x);
    EXPECT_EQ(menu.y, 3400);
    // The marks are those at the opening of the menu: the band starts as type 0, so the first
    // entry is checked even in the cases that end with another type.
    EXPECT_EQ(menu.checked, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(F().SelEqBand(), k);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, static_cast<int16_t>(band)), c.type);
    EXPECT_EQ(F().LblEQType[c.row].Caption(), FilterTypeName[c.type]);
    // Choosing the type the band already has, or closing the menu, must leave the gain alone too.
    // The slider still at 11 shows that the reset to 0 dB belongs to a real change of type.
    if (!c.sends) {
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(F().EqGainSliders[c.row].Value(), 11);
        return;
    }
    EXPECT_EQ(F().EqGainSliders[c.row].Value(), 31);
    EXPECT_EQ(F().TxtEqGain[c.row].Text(), "0");
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // BandFrame shows that frame and image agree; the single bytes checked after it show that both
    // hold the expected values and not merely the same wrong ones.
    EXPECT_EQ(sent[0], BandFrame(c.tab, k));
    EXPECT_EQ(sent[0][4], c.tab);
    EXPECT_EQ(sent[0][5], k);
    EXPECT_EQ(sent[0][7], c.type);
    EXPECT_EQ(sent[0][11], kZeroDbByte);
}

const TypeMenuCase kTypeMenu[] = {
    {"RightRow14SameType", kRight, 14, 4760, "Bell", 0, false},
    {"RightRow14Notch", kRight, 14, 4760, "Notch Filter", 5, true},
    {"RightRow14NoChoice", kRight, 14, 4760, "", 0, false},
    {"In2RRow11LowShelf", 3, 11, 2600 + 660 * 11, "Lo-Shelving Q", 2, true},
    {"SubRow16HighPass", 6, 16, 3200 + 780 * 4, "High Pass Q", 3, true},
};
INSTANTIATE_TEST_SUITE_P(Eq, TypeMenu860R, testing::ValuesIn(kTypeMenu),
                         [](const testing::TestParamInfo<TypeMenuCase>& i) { return std::string(i.param.name); });

// ---- Frequency and Q boxes ----------------------------------------------------------------------

struct RefusedKeyCase {
    // One key typed after a "1". The `inserted` text is what the box adds for that key, which may
    // differ from the key itself.
    const char* name;
    const char* box;
    char key;
    bool comma;
    const char* message;  // "" for none
    const char* inserted;
};
void PrintTo(const RefusedKeyCase& c, std::ostream* os) { *os << c.name; }

class RefusedKeys860R : public Eq860R, public testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKeys860R, ShowTheirMessageAndInsertWhatTheBoxMakesOfThem) {
    const RefusedKeyCase& c = GetParam();
    OpenOn(kIn1R);
    S().DecimalIsComma = c.comma;
    // The box is looked up by its array name so that one test body serves both the frequency and
    // the Q boxes. Row 7 belongs to the input page opened above.
    ui::TextBox& box = F().Array<ui::TextBox>(c.box)[7];
    box.SetText("1");
    rt_.UserFocus(box);
    rt_.UserType(std::string(1, c.key));
    EXPECT_EQ(box.Text(), std::string("1") + c.inserted);
    if (*c.message == '\0') {
        EXPECT_EQ(Boxes(), 0u);
    } else {
        ASSERT_EQ(Boxes(), 1u);
        EXPECT_EQ(hb_.MessageBoxes().back().text, c.message);
        EXPECT_EQ(hb_.MessageBoxes().back().title, "Warning");
    }
    EXPECT_TRUE(Sent().empty());
}

// The two boxes treat a refused key differently: the frequency box warns and still inserts it, the
// Q box warns and inserts a blank. A decimal separator of the other locale is no error in the Q
// box; it is replaced by the locale's own without a message.
const RefusedKeyCase kRefused[] = {
    {"FreqLetterIsInserted", "TxtEqFreq", 'k', false, "  Incorrect value", "k"},
    {"FreqFullStopIsInserted", "TxtEqFreq", '.', false, "  Incorrect value", "."},
    {"QLetterBecomesABlank", "TxtEqQ", 'q', false, "  Incorrect Q value", " "},
    {"QFullStopOnACommaLocale", "TxtEqQ", '.', true, "", ","},
    {"QCommaOnAFullStopLocale", "TxtEqQ", ',', false, "", "."},
};
INSTANTIATE_TEST_SUITE_P(Eq, RefusedKeys860R, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedKeyCase>& i) { return std::string(i.param.name); });

struct TypedCase {
    const char* name;
    const char* box;
    uint8_t type;
    bool comma;
    const char* typed;
    const char* shown;
    int freq;   // the frame's frequency; 0: the band's own
    int qIndex; // the frame's Q index; -1: the band's own
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class Typed860R : public Eq860R, public testing::WithParamInterface<TypedCase> {};

TEST_P(Typed860R, EnterSendsTheBandOnceWithTheValueLimitedOrSnapped) {
    const TypedCase& c = GetParam();
    // Band 3 of Left sits at row 12 + 3 = 15, which is the box typed into below.
    const int16_t band = EqBand860R(kLeft) + 3;  // row 15 of Left
    OpenBandOn(kLeft, band, c.type);
    S().DecimalIsComma = c.comma;
    const auto o = static_cast<size_t>(EqBandOfs860R[static_cast<size_t>(band)]);
    // Taken before typing, because the image changes with the entry. They prove that typing a
    // frequency leaves the Q index as it was, and typing a Q leaves the frequency.
    const int freqBefore = Img().Dsp[o + 1] * 256 + Img().Dsp[o + 2];
    const int qBefore = Img().Dsp[o + 3];
    ui::TextBox& box = F().Array<ui::TextBox>(c.box)[15];
    Type(box, c.typed);
    EXPECT_EQ(box.Text(), c.shown);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BandFrame(kLeft, 3));
    EXPECT_EQ(sent[0][4], kLeft);
    EXPECT_EQ(sent[0][5], 3);
    // The frequency travels high byte first: 1234 is 4 x 256 + 210.
    EXPECT_EQ(sent[0][8] * 256 + sent[0][9], c.freq != 0 ? c.freq : freqBefore);
    EXPECT_EQ(sent[0][10], c.qIndex >= 0 ? c.qIndex : qBefore);
}

// Frequencies are held between 20 and 20000 Hz, while a Q snaps to a step of the table for the
// band's type. On a shelf, index 22 stands for 0.1 + 0.05 x 22 = 1.2; on a notch, index 6 stands
// for 10. The comma locale changes the text shown, not the index sent.
const TypedCase kTyped[] = {
    {"FreqAboveTheTop", "TxtEqFreq", 0, false, "25000", "20000", 20000, -1},
    {"FreqBelowTheFloor", "TxtEqFreq", 0, false, "10", "20", 20, -1},
    {"FreqInside", "TxtEqFreq", 1, false, "1234", "1234", 1234, -1},
    // The whole text counts on either locale: 1.179 is nearest to 1.2 (index 22) on a shelf.
    {"ShelfQFullStopLocale", "TxtEqQ", 1, false, "1.179", "1.2", 0, 22},
    {"ShelfQCommaLocale", "TxtEqQ", 2, true, "1.179", "1,2", 0, 22},
    {"NotchQ", "TxtEqQ", 5, false, "10", "10", 0, 6},
};
INSTANTIATE_TEST_SUITE_P(Eq, Typed860R, testing::ValuesIn(kTyped),
                         [](const testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.name); });

TEST_F(Eq860R, EnterOnUnreadableBoxesWarnsAndSendsNothing) {
    OpenOn(kIn1L);
    // Each row holds the box, its message and the text left behind. Return is refused like any
    // other bad key, so the Q box ends with a blank where the frequency box stays empty.
    for (const auto& [box, message, left] : {std::tuple{"TxtEqFreq", "  Incorrect value", ""},
                                             std::tuple{"TxtEqQ", "  Incorrect Q value", " "}}) {
        ui::TextBox& b = F().Array<ui::TextBox>(box)[2];
        b.SetText("");
        rt_.UserFocus(b);
        rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
        ASSERT_GT(Boxes(), 0u) << box;
        // The text of the latest box is what tells the two passes apart, since the count already
        // includes the boxes of the first pass.
        EXPECT_EQ(hb_.MessageBoxes().back().text, message);
        EXPECT_EQ(b.Text(), left) << box;
    }
    EXPECT_TRUE(Sent().empty());
}

// ---- Graph handles --------------------------------------------------------------------------------

class Handles860R : public Eq860R {
protected:
    // Channel `tab` shown with its handles, band `row` of that page given type `type`.
    ui::Label& Handle(int16_t tab, int16_t row, uint8_t type) {
        const auto k = static_cast<int16_t>(row < 12 ? row : row - 12);
        OpenBandOn(tab, static_cast<int16_t>(EqBand860R(tab) + k), type);
        // The click toggles the handles, so it is made only when they are hidden; an unconditional
        // click would switch off handles that are already shown.
        if (!F().BandMarkers[row].Visible()) rt_.UserClick(F().LblShowCursor);
        EXPECT_TRUE(F().BandMarkers[row].Visible());
        // Drops whatever the preparation sent, so that the tests count frames from the first press
        // of the handle on.
        ClearSent();
        return F().BandMarkers[row];
    }

public:
    // Moves the held handle's centre by dx, dy (grabbed at its centre).
    void MoveBy(ui::Label& h, double dx, double dy, int16_t button = ui::kLeftButton) {
        // Mouse positions are relative to the handle itself, whose centre lies DbSpan from its
        // left and top edges. Adding dx and dy to that point therefore shifts the centre by just
        // that much. A `button` of 0 stands for a move with no button held.
        rt_.UserMouseMove(h, button, 0, F().Scale.DbSpan + dx, F().Scale.DbSpan + dy);
    }
    // Public, like MoveBy and Release, because the lambdas of the kDragEnds table call these on
    // the fixture from outside the class.
    void Press(ui::Label& h) { rt_.UserMouseDown(h, ui::kLeftButton, 0, 60, 60); }
    void Release(ui::Label& h) { rt_.UserMouseUp(h, ui::kLeftButton, 0, 60, 60); }
};

// One drag with its expected end. Negative `top` and `gainByte` and a null `gainShown` are markers
// for "unchanged" or "not checked", so a real expectation must not use them.
struct DragCase {
    const char* name;
    uint8_t type;
    double dx, dy;            // one move of the centre
    int freqMin, freqMax;     // the frequency shown and sent
    double top;               // < 0: the handle keeps its height
    const char* gainShown;    // during the drag; nullptr: not checked
    int gainByte;             // sent at the release; -1: the band's own
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class HandleDrag860R : public Handles860R, public testing::WithParamInterface<DragCase> {};

TEST_P(HandleDrag860R, StaysInsideTheGraphAndSendsOnceAtTheRelease) {
    const DragCase& c = GetParam();
    ui::Label& h = Handle(kRight, 13, c.type);
    const double top0 = h.Top();
    const size_t o = static_cast<size_t>(EqBandOfs860R[static_cast<size_t>(EqBand860R(kRight) + 1)]);
    const uint8_t gain0 = Img().Dsp[o + 4];
    // Band 54 is the same band as `o` above: Right starts at 53 and row 13 is its band 1.
    const double freq0 = BandUnit(S(), kSlot, kBandFreqParam, 54), gainDb0 = BandUnit(S(), kSlot, kBandGainParam, 54);
    Press(h);
    // Read after the press, so that the change seen below can come only from the move.
    const uint64_t epoch = F().GraphPicture[0].DrawEpoch();
    MoveBy(h, c.dx, c.dy);
    EXPECT_NE(F().GraphPicture[0].DrawEpoch(), epoch);  // the curve is drawn anew
    EXPECT_TRUE(Sent().empty());
    EXPECT_GE(std::stoi(F().TxtEqFreq[13].Text()), c.freqMin);
    EXPECT_LE(std::stoi(F().TxtEqFreq[13].Text()), c.freqMax);
    EXPECT_DOUBLE_EQ(h.Top(), c.top < 0 ? top0 : c.top);
    if (c.gainShown != nullptr) {
        EXPECT_EQ(F().TxtEqGain[13].Text(), c.gainShown);
    }
    // The readout follows the boxes; the model keeps the band until the device took it.
    EXPECT_EQ(F().LblFreqGain.Caption(), "Freq=" + F().TxtEqFreq[13].Text() + "Hz; Gain=" + F().TxtEqGain[13].Text() + "dB");
    EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, 54), freq0);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandGainParam, 54), gainDb0);
    // Remembered before the release, to show that the frame carries the very frequency the user
    // saw during the drag.
    const std::string freq = F().TxtEqFreq[13].Text();
    Release(h);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BandFrame(kRight, 1));
    EXPECT_EQ(std::to_string(sent[0][8] * 256 + sent[0][9]), freq);
    // For the pass filters and the notch the gain byte must be the one from before the drag, even
    // though the mouse also moved up or down.
    EXPECT_EQ(sent[0][11], c.gainByte >= 0 ? c.gainByte : gain0);
    EXPECT_FALSE(F().LblFreqGain.Visible());
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_FALSE(F().Drag().MarkerMoved);
}

// Centre of the graph's height: 1620; a Bell handle at g dB has its top at 1620 - (g + 0.1) x 60 + 60.
const DragCase kDrags[] = {
    {"BellTopLeft", 0, -20000, -20000, 20, 20, 774, "15", 60},
    // Past the right edge: 20 x 10^3 cut to whole hertz, which rounding may leave at 19999.
    {"BellBottomRight", 0, 20000, 20000, 19999, 20000, 2574, "-15", 0},
    {"HighPassKeepsItsHeight", 3, -20000, -900, 20, 20, -1, nullptr, -1},
    {"LowPassKeepsItsHeight", 4, 20000, 700, 19999, 20000, -1, nullptr, -1},
    {"NotchKeepsItsHeight", 5, 100, -100, 20, 20000, -1, nullptr, -1},
};
INSTANTIATE_TEST_SUITE_P(Eq, HandleDrag860R, testing::ValuesIn(kDrags),
                         [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST_F(Handles860R, ReleasedAt2Point37DbShows2Point3AndSends2Point5Db) {
    ui::Label& h = Handle(kIn1R, 4, 0);
    Press(h);
    // The handle height for 2.37 dB: with the centre at 1620 this is 1620 - 148.2 + 60 = 1531.8.
    // The value lies between two half-decibel steps on purpose, to tell the text, which is cut to
    // 2.3, from the byte, which goes to a step.
    const double top = F().Scale.MidY - (2.37 + 0.1) * 60 + F().Scale.DbSpan;
    MoveBy(h, 0, top - h.Top());
    EXPECT_EQ(F().TxtEqGain[4].Text(), "2.3");
    EXPECT_EQ(F().LblFreqGain.Caption().substr(F().LblFreqGain.Caption().find("Gain=")), "Gain=2.3dB");
    // The slider has half-decibel steps and already stands at the value to be sent: 61 - 26 = 35,
    // which is +2.5 dB.
    EXPECT_EQ(F().EqGainSliders[4].Value(), 26);
    EXPECT_TRUE(Sent().empty());  // the slider written by code runs nothing
    Release(h);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], kIn1R);
    EXPECT_EQ(sent[0][5], 4);
    EXPECT_EQ(sent[0][11], 35);  // +2.5 dB
    // After the release the box gives up the cut 2.3 and shows the gain that was sent.
    EXPECT_EQ(F().TxtEqGain[4].Text(), "2.5");
}

TEST_F(Handles860R, PressAndReleaseShowsTheReadoutAndSendsNothing) {
    ui::Label& h = Handle(kLeft, 12, 0);
    // Taken before the press, unlike in the drag test: neither pressing nor releasing may redraw
    // the curve when the handle has not moved.
    const uint64_t epoch = F().GraphPicture[0].DrawEpoch();
    Press(h);
    EXPECT_TRUE(F().LblFreqGain.Visible());
    EXPECT_EQ(F().LblFreqGain.Caption(), MarkerReadout(S(), BandUnit(S(), kSlot, kBandFreqParam, 48),
                                                       BandUnit(S(), kSlot, kBandGainParam, 48)));
    Release(h);
    EXPECT_FALSE(F().LblFreqGain.Visible());
    EXPECT_EQ(F().GraphPicture[0].DrawEpoch(), epoch);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Handles860R, MouseDownRestsTheKnobsOfThePageOnView) {
    ui::Label& h = Handle(kRight, 14, 0);
    const ui::Picture& rest = F().ThumbPictures[0].Picture();
    const ui::Picture& lit = F().ThumbPictures[1].Picture();
    // If both pictures were equal, none of the checks below could tell a resting knob from a lit
    // one.
    ASSERT_NE(rest, lit);
    // Lights two rows of the output page on view and one of the hidden input page, none of them
    // the row of the handle that is pressed.
    for (int16_t r : {2, 13, 16}) F().ImgEQGain[r].SetPicture(lit);
    Press(h);
    EXPECT_EQ(F().ImgEQGain[13].Picture(), rest);
    EXPECT_EQ(F().ImgEQGain[16].Picture(), rest);
    EXPECT_EQ(F().ImgEQGain[2].Picture(), lit);  // a row of the hidden input page
    Release(h);
    // A knob whose slider kept the focus lights up again when it is pressed.
    rt_.UserFocus(F().EqGainSliders[13]);
    Press(h);
    Release(h);
    // Has to hold before the knob is pressed; otherwise a knob that had never gone to rest would
    // pass the next check.
    ASSERT_EQ(F().ImgEQGain[13].Picture(), rest);
    rt_.UserMouseDown(F().ImgEQGain[13], ui::kLeftButton, 0, 100, 100);
    EXPECT_EQ(F().ImgEQGain[13].Picture(), lit);
    rt_.UserMouseUp(F().ImgEQGain[13], ui::kLeftButton, 0, 100, 100);
}

// Whatever ends a drag leaves nothing held: a later move without the button moves nothing.
struct DragEndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get the fixture,
    // the runtime, the window and the handle as arguments.
    void (*end)(Handles860R&, ui::Runtime&, Editor860RWindow&, ui::Label&);
};
void PrintTo(const DragEndCase& c, std::ostream* os) { *os << c.name; }

class DragEnd860R : public Handles860R, public testing::WithParamInterface<DragEndCase> {};

TEST_P(DragEnd860R, ClearsTheDragAndALaterMoveDoesNothing) {
    ui::Label& h = Handle(kIn1L, 0, 0);
    Press(h);
    // A real move, so that both Dragging and MarkerMoved have something to clear when the drag
    // ends.
    MoveBy(h, 100, 0);
    GetParam().end(*this, rt_, F(), h);
    EXPECT_FALSE(F().Drag().Dragging);
    EXPECT_FALSE(F().Drag().MarkerMoved);
    const double left = h.Left();
    // First a move without a button, then one with the left button held but without a new press.
    // Neither may pick the handle up again.
    MoveBy(h, 300, 0, 0);
    MoveBy(h, 300, 0);
    EXPECT_DOUBLE_EQ(h.Left(), left);
}

const DragEndCase kDragEnds[] = {
    {"Release", [](Handles860R& t, ui::Runtime&, Editor860RWindow&, ui::Label& h) { t.Release(h); }},
    {"CaptureLost",
     [](Handles860R& t, ui::Runtime& rt, Editor860RWindow&, ui::Label& h) {
         // Cancelling the capture does not end the drag by itself, which is why this case needs
         // one more move before the flags are checked.
         rt.UserCancelCapture();
         t.MoveBy(h, 100, 0);  // the lost capture shows at the next move
     }},
    {"WindowClosed", [](Handles860R&, ui::Runtime& rt, Editor860RWindow& f, ui::Label&) { rt.UserCloseForm(f); }},
};
INSTANTIATE_TEST_SUITE_P(Eq, DragEnd860R, testing::ValuesIn(kDragEnds),
                         [](const testing::TestParamInfo<DragEndCase>& i) { return std::string(i.param.name); });

// ---- Channel commands -----------------------------------------------------------------------------

TEST_F(Eq860R, EqFlatAsksThenFlattensTheOutputPageAndTheLinkedOutputTakesTheGains) {
    OpenOn(kRight);
    Link(kLeft, kRight);
    // Slider 7 is byte 54, or +12 dB, on all 17 rows, so the test can see which rows the command
    // resets and which it leaves.
    for (int16_t r = 0; r < 17; ++r) F().EqGainSliders[r].SetValue(7);
    // Left's band 2 carries a gain; Right's band 1 is bypassed and still goes to 0 dB.
    const auto left2 = static_cast<size_t>(EqBandOfs860R[static_cast<size_t>(EqBand860R(kLeft) + 2)]);
    // Byte 50 is +10 dB. It gives the linked channel something to lose, so that a command which
    // left Left alone would be noticed.
    Img().Dsp[left2 + 4] = 50;
    KeepBand(S(), kSlot, kBandBypassParam, static_cast<int16_t>(EqBand860R(kRight) + 1), 1.0);
    std::vector<uint8_t> leftTypes;
    for (int16_t k = 0; k < 5; ++k) {
        // Kept for the comparison of the linked frames, which must carry Left's own filter types
        // and not Right's.
        leftTypes.push_back(Img().Dsp[static_cast<size_t>(EqBandOfs860R[static_cast<size_t>(EqBand860R(kLeft) + k)])]);
    }
    // "No" leaves everything as it is.
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    rt_.UserClick(F().LblFlatEQ);
    ASSERT_EQ(Boxes(), 1u);
    const ui::MessageBoxRecord& ask = hb_.MessageBoxes()[0];
    EXPECT_EQ(std::tuple(ask.text, ask.title, ask.buttons),
              std::tuple(std::string("               Are you sure ? "), std::string("EQ Flat"), ui::MsgButtons::YesNo));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().EqGainSliders[14].Value(), 7);
    EXPECT_EQ(Img().Dsp[left2 + 4], 50);

    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    // The second click goes to the button instead of the label; both controls have to lead to the
    // same question and command.
    rt_.UserClick(F().BtnFlatEQ);
    EXPECT_EQ(Boxes(), 2u);
    const std::vector<Bytes> sent = Sent();
    // Five bands for each of the two outputs. The channel on view sends all its bands first and
    // the linked one follows, unlike a change to a single band, where the two channels take turns.
    ASSERT_EQ(sent.size(), 10u);
    for (int16_t k = 0; k < 5; ++k) {
        const Bytes& own = sent[static_cast<size_t>(k)];
        const Bytes& linked = sent[static_cast<size_t>(5 + k)];
        EXPECT_EQ(own, BandFrame(kRight, k)) << k;
        EXPECT_EQ(own[4], kRight);
        EXPECT_EQ(own[5], k);
        EXPECT_EQ(own[11], kZeroDbByte);
        EXPECT_EQ(linked, BandFrame(kLeft, k)) << k;
        EXPECT_EQ(linked[4], kLeft);
        EXPECT_EQ(linked[7], leftTypes[static_cast<size_t>(k)]);  // only the gain travels
        EXPECT_EQ(linked[11], kZeroDbByte);
    }
    EXPECT_EQ(sent[1][6], 1);  // the bypassed band stays bypassed
    for (int16_t r = 12; r < 17; ++r) EXPECT_EQ(F().EqGainSliders[r].Value(), 31);
    for (int16_t r = 0; r < 12; ++r) EXPECT_EQ(F().EqGainSliders[r].Value(), 7);  // the input rows stay
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(Main().MousePointer(), ui::kPointerDefault);
}

// A device that stops answering ends a channel command at its first frame; the pointers come back.
struct SilentCase {
    // One channel command, started by its click, and the code of the one frame it may send before
    // it gives up.
    const char* name;
    void (*click)(ui::Runtime&, Editor860RWindow&);
    uint8_t code;
};
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class Silent860R : public Eq860R, public testing::WithParamInterface<SilentCase> {};

TEST_P(Silent860R, StopsAtTheFirstFrameAndGivesBothPointersBack) {
    OpenOn(kIn1L);
    Link(kIn1L, kIn1R);
    // The device goes silent only after the page is open and the link is kept, so the first frame
    // to fail is the command's own.
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
    // Needed by EQ Flat, which asks first; the bypass command goes out without a question.
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    GetParam().click(rt_, F());
    EXPECT_EQ(windows_.closed, (std::vector<int>{kSlot.Number()}));  // the device is off line
    // The inputs are linked, so a working device would get more than one frame. A single code
    // shows that neither further bands nor the linked channel are tried after the failure.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{GetParam().code}));
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(Main().MousePointer(), ui::kPointerDefault);
}

const SilentCase kSilent[] = {
    {"EqFlat", [](ui::Runtime& rt, Editor860RWindow& f) { rt.UserClick(f.LblFlatEQ); }, CmdSetEqBand},
    {"EqBypass", [](ui::Runtime& rt, Editor860RWindow& f) { rt.UserClick(f.CheckEqByp); }, CmdSetEqBypass},
};
INSTANTIATE_TEST_SUITE_P(Eq, Silent860R, testing::ValuesIn(kSilent),
                         [](const testing::TestParamInfo<SilentCase>& i) { return std::string(i.param.name); });

TEST_F(Eq860R, EqBypassOnLinkedInputsSendsTheCurrentInputFirstAndGivesThePointersBack) {
    OpenOn(kIn1L);
    Link(kIn1L, kIn1R);
    rt_.UserClick(F().CheckEqByp);
    // The last payload byte is the new bypass state and the first is the channel. The second click
    // below sends the same pair with 0.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetEqBypass, {0, 0, 0, 0, 0, 0, 0, 1}),
                                          Frame(CmdSetEqBypass, {1, 0, 0, 0, 0, 0, 0, 1})}));
    // The linked input must also be kept as bypassed, not merely be sent to the device.
    EXPECT_EQ(EqBypassOf(S(), kSlot, kIn1R), 1);
    // Holds as soon as one of the two EQ Flat controls is disabled.
    EXPECT_FALSE(F().LblFlatEQ.Enabled() && F().BtnFlatEQ.Enabled());
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(Main().MousePointer(), ui::kPointerDefault);
    ClearSent();
    rt_.UserClick(F().CheckEqByp);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetEqBypass, {0, 0, 0, 0, 0, 0, 0, 0}),
                                          Frame(CmdSetEqBypass, {1, 0, 0, 0, 0, 0, 0, 0})}));
}

TEST_F(Eq860R, CursorTogglesTheHandlesOfThePageAndSendsNothing) {
    OpenOn(kRight);
    // The starting state is read and not assumed, so the expectations are relative: the first
    // click inverts it and the second brings it back.
    const int16_t first = Dev().EqCursor[kRight];
    for (int click = 1; click <= 2; ++click) {
        rt_.UserClick(F().LblShowCursor);
        const bool on = Dev().EqCursor[kRight] != 0;
        EXPECT_EQ(on, click == 1 ? first == 0 : first != 0);
        EXPECT_EQ(F().LblShowCursor.ForeColor(), on ? kEdOn : kEdOff);
        for (int16_t r = 12; r < 17; ++r) EXPECT_EQ(F().BandMarkers[r].Visible(), on) << r;
        for (int16_t r = 0; r < 12; ++r) EXPECT_FALSE(F().BandMarkers[r].Visible()) << r;
    }
    // While the channel's EQ is bypassed only the caption's colour follows the cursor.
    rt_.UserClick(F().CheckEqByp);
    // Drops the bypass frame, so the closing check speaks of the cursor click that follows.
    ClearSent();
    rt_.UserClick(F().LblShowCursor);
    EXPECT_EQ(F().LblShowCursor.ForeColor(), Dev().EqCursor[kRight] != 0 ? kEdOn : kEdOff);
    for (int16_t r = 12; r < 17; ++r) EXPECT_FALSE(F().BandMarkers[r].Visible()) << r;
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Eq860R, BandBypassAndQSpinnerSendTheBandThenItsLinkedTwin) {
    constexpr int16_t kIn2L = 2, kIn2R = 3;
    OpenOn(kIn2R);
    Link(kIn2L, kIn2R);
    // Inputs have twelve bands each, so the same band of In2L lies 12 lower than that of In2R,
    // which is where the twin is read below.
    const size_t band = static_cast<size_t>(EqBand860R(kIn2R) + 5);
    // The spinner value is the Q index itself, so the frames must show q before the step and q + 1
    // after it.
    const int32_t q = F().UDEqQ[5].Value();
    rt_.UserClick(F().LblEQsByp[5]);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(band)), 1.0);
    EXPECT_EQ(BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(band - 12)), 1.0);
    rt_.UserClick(F().LblEQsByp[5]);
    rt_.UserUpDown(F().UDEqQ[5], +1);
    const std::vector<Bytes> sent = Sent();
    // Three actions with two frames each: bypass on (0 and 1), bypass off (2 and 3), Q one step up
    // (4 and 5). Even places belong to In2R, the channel on view, and odd ones to its twin.
    ASSERT_EQ(sent.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sent[i][3], CmdSetEqBand);
        EXPECT_EQ(sent[i][4], i % 2 == 0 ? kIn2R : kIn2L) << i;
        EXPECT_EQ(sent[i][5], 5);
        EXPECT_EQ(sent[i][6], i < 2 ? 1 : 0) << i;
        EXPECT_EQ(sent[i][10], i < 4 ? q : q + 1) << i;
    }
    // Only the last pair can be compared with the image, which by now holds the final state of the
    // band.
    EXPECT_EQ(sent[4], BandFrame(kIn2R, 5));
    EXPECT_EQ(sent[5], BandFrame(kIn2L, 5));
}

}  // namespace
}  // namespace sonvela
