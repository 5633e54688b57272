// The control tree of the 860R editor, loaded headless: every control the command layer reaches
// exists with its kind, its indexes, its ranges, items and design texts, and the hidden ones stay
// out of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "../editor/shown_captions.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;

// Both ends are included: Span(0, 6) has seven elements. `last` must not lie more than one below
// `first`, because a negative length would become a huge size in the cast.
std::vector<int16_t> Span(int16_t first, int16_t last) {
    std::vector<int16_t> v(static_cast<size_t>(last - first + 1));
    std::iota(v.begin(), v.end(), first);
    return v;
}

class Window860R : public testing::Test {
protected:
    Window860R() {
        // The window loads as the device list opens it: for an 860R slot.
        s->Slots[5].DevType = 3;
        s->DpiScale = 1.0;
        // `editors` has registered itself in Shared by the time this body runs, since members are
        // initialised first. That is what makes Windows860R usable here.
        f = &s->Windows860R->Form(*SlotId::Of(5));
        f->Load();
    }

    bool OnView(const ui::Control& c) const { return testing_support::OnView(*f, c); }

    // The order of these members matters. The registry refers to the runtime and to the shared
    // state, so it is declared after both and destroyed before them.
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    Editors860R editors{rt, *s};
    Editor860RWindow* f = nullptr;
};

// One control array: the name its elements share, their kind, and the full set of indexes it must
// have.
struct ArrayRow {
    const char* name;
    K kind;
    std::vector<int16_t> indexes;
};

TEST_F(Window860R, EveryControlArrayHasItsKindAndExactlyItsIndexes) {
    // The limiter's array has gaps: only elements 1, 4 and 5 exist, so code that walks it must
    // name them instead of counting from 0.
    const std::vector<int16_t> ch = Span(0, 6), cells = Span(0, 15), cols = Span(0, 16), four = Span(0, 3);
    const std::vector<int16_t> routes = Span(0, 11), tabs = Span(0, 9), strips = Span(0, 7), lim = {1, 4, 5};
    const ArrayRow rows[] = {
        {"ImageBtn", K::Image, Span(0, 13)},     {"LblBtn", K::Label, Span(0, 13)},
        {"ImgNameTab", K::Image, tabs},          {"LblImgNameTab", K::Label, tabs},
        {"LblNameTab", K::Label, tabs},          {"TextSetFocus", K::TextBox, tabs},
        {"CheckLinkOut", K::CheckBox, ch},       {"LblLinkOut", K::Label, ch},
        {"FramePage", K::Frame, Span(0, 2)},     {"Check4", K::CheckBox, Span(0, 1)},
        {"Image12", K::Image, Span(0, 2)},       {"Picture1", K::PictureBox, {0}},
        {"Frame10", K::Frame, {0}},              {"Label5", K::Label, cols},
        {"Slider1", K::Slider, strips},          {"GainSl", K::Image, strips},
        {"GainText", K::TextBox, strips},        {"FrameGain", K::Frame, strips},
        {"LabelMeterSel", K::Label, strips},     {"UpDown2", K::UpDown, ch},
        {"UpDown1", K::UpDown, ch},              {"Text2", K::TextBox, ch},
        {"FrameDly", K::Frame, ch},              {"Check2", K::CheckBox, ch},
        {"FramePhase", K::Frame, ch},            {"ImgMute", K::Image, ch},
        {"SliderNG", K::Slider, Span(0, 2)},     {"NGText", K::TextBox, Span(0, 2)},
        {"NGSl", K::Image, Span(0, 2)},          {"SliderCmp", K::Slider, Span(0, 5)},
        {"CmpText", K::TextBox, Span(0, 5)},     {"CmpSl", K::Image, Span(0, 5)},
        {"SliderLim", K::Slider, lim},           {"LimText", K::TextBox, lim},
        {"LimSl", K::Image, lim},                {"ComboHpLpS", K::ComboBox, Span(0, 1)},
        {"TextHpLpF", K::TextBox, Span(0, 1)},   {"FrameHpLp", K::Frame, Span(0, 1)},
        {"ComboVoltage", K::ComboBox, Span(0, 2)},
        {"ImgCheckRoutIn", K::Image, cells},     {"SliderRoutIn", K::Slider, cells},
        {"TextRoutIn", K::TextBox, cells},       {"Line4", K::Line, cells},
        {"Frame2", K::Frame, four},              {"CheckRoutOut", K::CheckBox, four},
        {"UpDownRoutOut", K::UpDown, four},      {"TextRoutOut", K::TextBox, four},
        {"LineRoutOut", K::Line, four},          {"FrameRoutOut", K::Frame, four},
        {"LineRoutRout", K::Line, routes},       {"LineRoutDly", K::Line, routes},
        {"OptionDigMode", K::OptionButton, Span(0, 1)},
        {"OptionNoiseLev", K::OptionButton, Span(0, 1)},
        {"Line5", K::Line, four},                {"TxtEqFreq", K::TextBox, cols},
        {"TxtEqQ", K::TextBox, cols},            {"TxtEqGain", K::TextBox, cols},
        {"UDEqQ", K::UpDown, cols},              {"Slider2", K::Slider, cols},
        {"ImgEQGain", K::Image, cols},           {"LblEQType", K::Label, cols},
        {"LblEQsByp", K::Label, cols},           {"FrameEq", K::Frame, Span(0, 1)},
        {"Frame280", K::Frame, cols},            {"Image2", K::Image, cols},
        {"FrameEqsl", K::Frame, Span(0, 1)},     {"ImgCmpbase", K::Image, Span(0, 19)},
        {"ImgEQType", K::Image, cols},           {"ImgEQSByps", K::Image, cols},
        {"OptionMeterMode", K::OptionButton, Span(0, 2)},
        {"Option1", K::OptionButton, Span(0, 1)},
        {"LblWinDly", K::Label, Span(0, 10)},    {"Label300", K::Label, Span(0, 13)},
    };
    for (const ArrayRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int16_t> found;
        for (ui::Control* c : f->Controls()) {
            // Elements of an array share one name and differ by index, so the whole control list
            // is searched for each row.
            if (c->Name() != row.name) continue;
            EXPECT_EQ(c->Kind(), row.kind);
            found.push_back(c->Index());
        }
        // Sorting makes the order of creation irrelevant. A missing, an extra or a duplicated
        // index each still makes the comparison fail.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, row.indexes);
    }
}

TEST_F(Window860R, TheSingleControlsExistWithTheirKind) {
    const std::pair<const char*, K> rows[] = {
        {"FrameBtnIcon", K::Frame},     {"FrameBtnPage", K::Frame},       {"FrameInLink", K::Frame},
        {"FrameOutLink", K::Frame},     {"FrameStandByON", K::Frame},     {"ImageStandBy", K::Image},
        {"ImgStandbyOn", K::Image},     {"ImgStandbyOff", K::Image},      {"ImgMuteON", K::Image},
        {"ImgMuteOFF", K::Image},       {"ImgRoutOn", K::Image},          {"ImgRoutOff", K::Image},
        {"CheckLinkIn", K::CheckBox},   {"Command2", K::CommandButton},   {"LabelTrigger", K::Label},
        {"LblBtnIP", K::Label},         {"CheckNGByp", K::CheckBox},      {"FrameNG", K::Frame},
        {"CheckCmp", K::CheckBox},      {"FrameCmp", K::Frame},           {"CheckLimByp", K::CheckBox},
        {"FrameLim", K::Frame},         {"LabelCmpLimFix", K::Label},     {"LabelOutRout", K::Label},
        {"CheckNoiseGenEn", K::CheckBox}, {"SliderNoiseLev", K::Slider},  {"TextNoiseLev", K::TextBox},
        {"SlNoiseLev", K::Image},       {"CheckEqByp", K::CheckBox},      {"LblFlatEQ", K::Label},
        {"BtnFlatEQ", K::Image},        {"LblShowCursor", K::Label},      {"CheckLineOut", K::CheckBox},
        {"CheckSleepMode", K::CheckBox}, {"Check1", K::CheckBox},         {"Check3", K::CheckBox},
        {"ProgressBar1", K::ProgressBar},
    };
    for (const auto& [name, kind] : rows) {
        SCOPED_TRACE(name);
        // Without an index the search is for a control that stands alone. The tables further down
        // mark such a control with index -1.
        const ui::Control* c = f->FindControl(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Kind(), kind);
    }
}

// Both limits are included in the check because the command layer turns positions into parameter
// values, so a shifted end would shift what a position means.
struct RangeRow {
    const char* name;
    int16_t index;
    int32_t min, max;
};

// The first and last elements of an array stand for the rest, plus both sides of any change within
// it: UpDown2 reaches 850 for the inputs 0 to 3 but 540 for the outputs 4 to 6.
TEST_F(Window860R, ValueControlsHaveTheirRanges) {
    const RangeRow rows[] = {
        {"Slider1", 0, 1, 145},     {"Slider1", 6, 1, 145},    {"Slider1", 7, 1, 145},
        {"UpDown2", 0, 0, 850},     {"UpDown2", 3, 0, 850},    {"UpDown2", 4, 0, 540},
        {"UpDown2", 6, 0, 540},     {"UpDown1", 5, 0, 48},     {"SliderNG", 0, 1, 7},
        {"SliderNG", 1, 1, 13},     {"SliderNG", 2, 1, 29},    {"SliderCmp", 0, 1, 151},
        {"SliderCmp", 1, 1, 31},    {"SliderCmp", 2, 1, 101},  {"SliderCmp", 3, 1, 30},
        {"SliderCmp", 4, 1, 30},    {"SliderCmp", 5, 1, 25},   {"SliderLim", 1, 1, 151},
        {"SliderLim", 4, 1, 50},    {"SliderLim", 5, 1, 41},   {"SliderRoutIn", 0, 0, 30},
        {"SliderRoutIn", 15, 0, 30}, {"UpDownRoutOut", 0, 0, 30}, {"UpDownRoutOut", 3, 0, 30},
        {"SliderNoiseLev", -1, 1, 41}, {"UDEqQ", 0, 0, 100},   {"UDEqQ", 16, 0, 100},
        {"Slider2", 0, 1, 61},      {"Slider2", 16, 1, 61},
    };
    for (const RangeRow& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(r.index) + ")");
        ui::Control* c = f->FindControl(r.name, r.index);
        ASSERT_NE(c, nullptr);
        if (auto* slider = dynamic_cast<ui::Slider*>(c)) {
            EXPECT_EQ(slider->Min(), r.min);
            EXPECT_EQ(slider->Max(), r.max);
        } else {
            // The cast to a reference throws if the control is neither a slider nor an up-down, so
            // a wrong kind in the table fails the test instead of reading through a null pointer.
            auto& updown = dynamic_cast<ui::UpDown&>(*c);
            EXPECT_EQ(updown.Min(), r.min);
            EXPECT_EQ(updown.Max(), r.max);
        }
    }
}

TEST_F(Window860R, CombosCarryTheirItems) {
    // The order counts as much as the texts, because a combo's selection is an index into this
    // list.
    const std::vector<std::string> slopes = {"Bypass",       "- 6 dB/oct BW", "-12dB/oct BW",
                                             "-12dB/oct LR", "-12dB/oct BS",  "-18dB/oct BW",
                                             "-24dB/oct BW", "-24dB/oct LR",  "-24dB/oct BS"};
    const std::vector<std::string> drives = {"16 Ohm - 100V", "4-8 Ohm - 70V"};
    // Reads the items through the control's own count, so surplus entries at the end are caught
    // too.
    const auto items = [](const ui::ComboBox& box) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < box.ListCount(); ++i) v.push_back(box.List(i));
        return v;
    };
    for (int16_t k = 0; k < 2; ++k) EXPECT_EQ(items(f->ComboHpLpS[k]), slopes);
    for (int16_t o = 0; o < 3; ++o) EXPECT_EQ(items(f->ComboVoltage[o]), drives);
    // A second load does not add the items again.
    f->Unload();
    f->Load();
    EXPECT_EQ(items(f->ComboVoltage[2]), drives);
}

// Index -1 stands for a control outside any array.
struct TextRow {
    const char* name;
    int16_t index;
    const char* text;  // caption, or a text box's text
};

// Texts the load's refresh rewrites from the image (channel names, delay texts) are left out.
TEST_F(Window860R, DesignCaptionsAndTexts) {
    const TextRow rows[] = {
        {"LblBtn", 0, "Load"},           {"LblBtn", 6, " Version"},       {"LblBtn", 12, "Save Prj"},
        {"LblBtn", 13, "Load Prj"},      {"LblNameTab", 8, "Delay"},      {"LblNameTab", 9, "Level"},
        {"Option1", 0, "Time"},          {"Option1", 1, "Meter"},         {"OptionDigMode", 0, "Coaxial"},
        {"OptionDigMode", 1, "Optical"}, {"OptionNoiseLev", 0, "White Noise"},
        {"OptionNoiseLev", 1, "Pink Noise"}, {"CheckNoiseGenEn", -1, "Enable"},
        {"OptionMeterMode", 0, "Only In 1 L/R"}, {"OptionMeterMode", 1, "Only In 2 L/R"},
        {"OptionMeterMode", 2, "Only Out L/R "}, {"Check4", 0, "Standby Mirroring"},
        {"Check4", 1, "Enable"},         {"Check1", -1, "Enable Input Trigger"}, {"Check3", -1, "Enable"},
        {"CheckLineOut", -1, "Enable"},  {"CheckSleepMode", -1, "Sleep Mode Enabled"},
        {"Check2", 6, "Inverted"},       {"CheckNGByp", -1, "Bypass"},    {"CheckCmp", -1, "Bypass"},
        {"CheckLimByp", -1, "Bypass"},   {"CheckEqByp", -1, "Bypass"},    {"LblFlatEQ", -1, "EQ Flat"},
        {"LblShowCursor", -1, "Cursor"}, {"FrameNG", -1, "Noise Gate"},   {"FrameCmp", -1, "RMS Compressor"},
        {"FrameLim", -1, "Peak Limiter"}, {"FrameEq", 0, "EQ Filters"},   {"FrameEq", 1, "EQ Filters"},
        {"FrameGain", 7, "Gain"},
        {"FramePhase", 3, "Polarity"},   {"FrameInLink", -1, "Input Link"},
        {"FrameOutLink", -1, "Output Link"}, {"LblEQsByp", 12, "Byp"},
        {"FrameEqsl", 0, "Equalizer"},   {"FrameEqsl", 1, "Equalizer"},
        // The limiter's columns read as the units of the values under them.
        {"Label1", 3, "Thr [dBV]"},      {"Label1", 4, "Release [sec]"},  {"Label1", 5, " Attack [ms]"},
        {"TextRoutIn", 15, "-30"},       {"TextRoutOut", 3, "-30"},
        {"TextHpLpF", 1, "1000"},        {"Command2", -1, "Edit"},
    };
    for (const TextRow& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(r.index) + ")");
        ui::Control* c = f->FindControl(r.name, r.index);
        ASSERT_NE(c, nullptr);
        // A text box keeps its content in Text, the other kinds in Caption, and so the row's text
        // is compared with a different property.
        if (auto* box = dynamic_cast<ui::TextBox*>(c)) {
            EXPECT_EQ(box->Text(), r.text);
        } else {
            EXPECT_EQ(c->Caption(), r.text);
        }
    }
    EXPECT_EQ(f->ImageBtn[8].ToolTipText(), "Copy output's channel");
    EXPECT_EQ(f->ImageBtn[11].ToolTipText(), "Copy Input's channel");
}

// The picture stores, hidden sliders and the input link box are never seen; the controls they
// serve are.
// The device-wide settings' frames hold their controls in reading order, whichever table made them:
// each box after its caption.
TEST_F(Window860R, SettingsFramesHoldTheirControlsInReadingOrder) {
    // An element of an array is written as "name(index)" and a single control by its bare name.
    // The lists give the expected order, so a control created at another place in the sequence
    // fails the test even if it sits at the right position on screen.
    testing_support::ExpectChildren(*f, {
        {"FrameTriggerSetting",
         {"LabelTrig(0)", "Check4(1)", "LabelTrig(1)", "Check3", "LabelTrig(2)", "CheckLineOut", "LabelTrigger"}},
        {"Frame14", {"CheckSleepMode", "LabelSleep", "Command2"}},
        {"Frame15", {"OptionMeterMode(0)", "OptionMeterMode(1)", "OptionMeterMode(2)"}},
    });
}

TEST_F(Window860R, HiddenControlsStayOutOfSight) {
    // The window has only been loaded so far; whether a control can be seen makes sense only once
    // the window is shown.
    f->Show();
    std::vector<const ui::Control*> hidden = {&f->ImgRoutOn,    &f->ImgRoutOff,   &f->ImgMuteON,
                                              &f->ImgMuteOFF,   &f->ImgStandbyOn, &f->ImgStandbyOff,
                                              &f->TabOn,        &f->TabOff,       &f->CheckLinkIn,
                                              &f->SliderNoiseLev, &f->TextFocus,  &f->PresetProgress};
    for (int16_t i = 0; i < 3; ++i) hidden.push_back(&f->ThumbPictures[i]);
    for (int16_t i = 0; i < 8; ++i) hidden.push_back(&f->GainSliders[i]);
    for (int16_t i = 0; i < 16; ++i) hidden.push_back(&f->SliderRoutIn[i]);
    for (int16_t i = 0; i < 17; ++i) hidden.push_back(&f->EqGainSliders[i]);
    for (int16_t i = 0; i < 2; ++i) hidden.push_back(&f->FrameEqsl[i]);
    for (int16_t i = 0; i < 3; ++i) hidden.push_back(&f->SliderNG[i]);
    for (int16_t i = 0; i < 6; ++i) hidden.push_back(&f->SliderCmp[i]);
    // Elements 0, 2 and 3 of this array do not exist, hence the explicit list.
    for (int16_t i : {1, 4, 5}) hidden.push_back(&f->SliderLim[i]);
    // Together with the buttons in the visible list below, these five cover all fourteen elements
    // of ImageBtn, so a button has to be on one side or the other.
    for (int16_t i : {4, 5, 7, 9, 10}) hidden.push_back(&f->ImageBtn[i]);
    // Tab 7 exists as a control but has no page. The other nine tabs are in the visible list.
    hidden.push_back(&f->ImgNameTab[7]);
    hidden.push_back(&f->GainSl[7]);  // the channel page's strip meters; it has no fader
    hidden.push_back(&f->GainText[7]);
    for (const ui::Control* c : hidden) EXPECT_FALSE(OnView(*c)) << c->Name() << "(" << c->Index() << ")";

    // Level page and channel page of an output, as the later page switch shows them.
    f->FramePage[2].ZOrder(0);
    std::vector<const ui::Control*> seen = {&f->SlNoiseLev, &f->TextNoiseLev, &f->ImageStandBy, &f->LblBtnIP};
    for (int16_t i = 0; i < 7; ++i) seen.push_back(&f->GainSl[i]);
    for (int16_t i = 0; i < 16; ++i) seen.push_back(&f->ImgCheckRoutIn[i]);
    for (int16_t i = 0; i < 16; ++i) seen.push_back(&f->TextRoutIn[i]);  // mixer lines follow their cells
    for (int16_t i = 0; i < 7; ++i) seen.push_back(&f->CheckLinkOut[i]);
    for (int16_t i : {0, 1, 2, 3, 6, 8, 11, 12, 13}) seen.push_back(&f->ImageBtn[i]);
    for (int16_t i : {0, 1, 2, 3, 4, 5, 6, 8, 9}) seen.push_back(&f->ImgNameTab[i]);
    for (const ui::Control* c : seen) EXPECT_TRUE(OnView(*c)) << c->Name() << "(" << c->Index() << ")";
}

// True when `a` is drawn over `b`, a sibling: a higher stacking rank, or the same rank and made later.
bool InFront(const ui::Control& a, const ui::Control& b) {
    if (a.ZRank() != b.ZRank()) return a.ZRank() > b.ZRank();
    // Equal ranks are settled by the place in the container's list. Both controls must share that
    // container: if `b` were not in the list, its search would give the end and the answer would
    // always be false.
    const auto& sib = a.Siblings();
    return std::find(sib.begin(), sib.end(), &a) > std::find(sib.begin(), sib.end(), &b);
}

// The positions are relative to the container, so the result means something only for controls in
// the same one. Touching edges count as inside: an inner span of 10 to 15 fits an outer span of 10
// to 15.
bool Within(const ui::Control& inner, const ui::Control& outer) {
    return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() &&
           inner.Left() + inner.Width() <= outer.Left() + outer.Width() &&
           inner.Top() + inner.Height() <= outer.Top() + outer.Height();
}

TEST_F(Window860R, TheTypeAndBypassCaptionsLieOnTheirButtonPicturesWhichShowThrough) {
    // Rows 0 and 11 are the first and last bands of the inputs, 12 and 16 those of the outputs.
    for (int16_t row : {0, 11, 12, 16}) {
        SCOPED_TRACE(row);
        const std::pair<const ui::Label*, const ui::Image*> pairs[] = {{&f->LblEQType[row], &f->ImgEQType[row]},
                                                                      {&f->LblEQsByp[row], &f->ImgEQSByps[row]}};
        for (const auto& [caption, picture] : pairs) {
            SCOPED_TRACE(caption->Name());
            // Checked first, because the comparisons of position and stacking below hold only
            // between siblings.
            EXPECT_EQ(picture->Container(), caption->Container());
            EXPECT_EQ(picture->Picture().key, "button");
            EXPECT_TRUE(Within(*caption, *picture));
            EXPECT_TRUE(InFront(*caption, *picture));  // the caption takes the clicks
            // Style 0 is a transparent background. An opaque caption would hide the button picture
            // it lies on.
            EXPECT_EQ(caption->BackStyle(), 0);
        }
    }
}

TEST_F(Window860R, NoLevelPageValueBoxLiesOnItsCaption) {
    // Strip 7 is left out because the channel page's strip shows no value box.
    for (int16_t g = 0; g < 7; ++g) {
        SCOPED_TRACE(g);
        // The box may touch the caption's upper edge but not cross it.
        EXPECT_LE(f->GainText[g].Top() + f->GainText[g].Height(), f->LabelAct[g].Top());
    }
}

TEST_F(Window860R, TheDelayPageRoutingLinesEndBeforeTheOutputNames) {
    for (int16_t line = 0; line < 12; ++line) {
        for (int16_t out = 4; out < 7; ++out) {
            // A line may be drawn in either direction, so its right end is the larger of the two x
            // values. It must stop at or before the left edge of each of the three output names.
            EXPECT_LE(std::max(f->LineRoutDly[line].X1(), f->LineRoutDly[line].X2()), f->LblWinDly[out].Left())
                << line << " " << out;
        }
    }
}

struct EqColumn {
    int16_t row;
    int16_t eq;   // FrameEq element: 0 inputs, 1 outputs
    double left;  // of EqBandFrames(row) in FrameEq(eq)
};

TEST_F(Window860R, EachEqBandStandsInItsOwnColumnAndItsSliderBelowTheFrame) {
    // The bands are evenly spaced. Inputs stand at 120 + 630 * row, so row 11 is at 120 + 6930 =
    // 7050. Outputs stand at 180 + 780 * (row - 12), so row 14 is at 180 + 1560 = 1740. Moving one
    // band means moving the whole series.
    const EqColumn columns[] = {{0, 0, 120}, {1, 0, 750}, {11, 0, 7050}, {12, 1, 180}, {14, 1, 1740}, {16, 1, 3300}};
    for (const EqColumn& c : columns) {
        SCOPED_TRACE(c.row);
        const ui::Frame& col = f->EqBandFrames[c.row];
        // The left edge is measured inside this container, so a band in the wrong EQ frame would
        // make the comparisons after it meaningless.
        ASSERT_EQ(col.Container(), &f->FrameEq[c.eq]);
        EXPECT_EQ(col.Left(), c.left);
        EXPECT_EQ(col.Width(), 675);
        EXPECT_LE(col.Left() + col.Width(), f->FrameEq[c.eq].Width());
        EXPECT_LE(col.Top() + col.Height(), f->FrameEq[c.eq].Height());
        // The element type is spelled out because the addresses have different control types and
        // the compiler could not deduce a common one.
        for (const ui::Control* band : std::initializer_list<const ui::Control*>{
                 &f->LblEQType[c.row], &f->ImgEQGain[c.row], &f->TxtEqGain[c.row], &f->TxtEqFreq[c.row],
                 &f->TxtEqQ[c.row], &f->UDEqQ[c.row], &f->LblEQsByp[c.row]}) {
            EXPECT_EQ(band->Container(), &col) << band->Name();
        }
        EXPECT_EQ(f->ImgEQGain[c.row].Width(), 255);
        EXPECT_EQ(f->ImgEQGain[c.row].Height(), 255);
        // The gain slider lies in FrameEqsl, which lies below the visible part of the EQ frame.
        EXPECT_EQ(f->EqGainSliders[c.row].Container(), &f->FrameEqsl[c.eq]);
        EXPECT_EQ(f->FrameEqsl[c.eq].Container(), &f->FrameEq[c.eq]);
        // A child that begins at or below its container's height is cut off, which keeps the
        // slider frame out of sight without hiding it.
        EXPECT_GE(f->FrameEqsl[c.eq].Top(), f->FrameEq[c.eq].Height());
    }
}

// A knob is a picture moved by its Top between topMin and topMax. The track is the picture behind
// it that must reach over the whole of that travel.
struct Knob {
    const char* name;
    int16_t index;
    double topMin, topMax;  // the travel of its Top
    const char* track;      // the track's name and picture
    const char* picture;
};

TEST_F(Window860R, EveryDynamicsAndEqKnobRunsInFrontOfATrackSpanningItsTravel) {
    const Knob knobs[] = {
        {"NGSl", 0, 480, 2500, "ImgCmpbase", "cmpbase"},      {"NGSl", 2, 480, 2500, "ImgCmpbase", "cmpbase"},
        {"CmpSl", 0, 480, 2500, "ImgCmpbase", "cmpbase"},     {"CmpSl", 5, 480, 2500, "ImgCmpbase", "cmpbase"},
        {"LimSl", 1, 480, 2500, "ImgCmpbase", "cmpbase"},     {"LimSl", 5, 480, 2500, "ImgCmpbase", "cmpbase"},
        {"GainSl", 0, 360, 1580, "ImgCmpbase", "cmpbase"},    {"GainSl", 6, 360, 1580, "ImgCmpbase", "cmpbase"},
        {"SlNoiseLev", -1, 360, 1580, "ImgCmpbase", "cmpbase"},
        {"ImgEQGain", 0, 720, 1920, "Image2", "fader_track"}, {"ImgEQGain", 16, 720, 1920, "Image2", "fader_track"}};
    for (const Knob& k : knobs) {
        SCOPED_TRACE(std::string(k.name) + "(" + std::to_string(k.index) + ")");
        const ui::Control* knob = f->FindControl(k.name, k.index);
        ASSERT_NE(knob, nullptr);
        // The knob's centre line is used to find its track, since several tracks stand side by
        // side in the same container.
        const double mid = knob->Left() + knob->Width() / 2;
        const ui::Image* track = nullptr;
        for (const ui::Control* c : knob->Siblings()) {
            // Both track names are accepted in the search, so a knob standing over the wrong kind
            // of track is found and then reported by the name check below instead of as a missing
            // track.
            if ((c->Name() == "ImgCmpbase" || c->Name() == "Image2") && c->Left() < mid && mid < c->Left() + c->Width()) {
                track = dynamic_cast<const ui::Image*>(c);
            }
        }
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->Name(), k.track);
        EXPECT_EQ(track->Picture().key, k.picture);
        EXPECT_TRUE(InFront(*knob, *track));
        EXPECT_LE(track->Top(), k.topMin);
        // Top is the knob's upper edge, so its own height is added at the lower end. For
        // ImgEQGain, 255 high, the track must reach at least 1920 + 255 = 2175.
        EXPECT_GE(track->Top() + track->Height(), k.topMax + knob->Height());
    }
}

TEST_F(Window860R, EachMeterPointCodeStandsCentredUnderItsBar) {
    for (int16_t j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const ui::Control& bar = f->MeterBarFrames[j];
        const ui::Control& code = f->LabelMeterSel[j];
        ASSERT_EQ(bar.Container(), &f->MeterFrames[j]);
        ASSERT_EQ(code.Container(), &f->MeterFrames[j]);
        // The meter point popup is placed 720 to the right of its strip, so moving the bar means
        // moving that offset as well.
        EXPECT_EQ(bar.Left(), 720);
        EXPECT_EQ(bar.Top(), 90);
        EXPECT_GE(code.Top(), bar.Top() + bar.Height());
        // Halving the widths can leave the two centres slightly apart, so a difference of up to
        // one unit is accepted.
        EXPECT_NEAR(code.Left() + code.Width() / 2, bar.Left() + bar.Width() / 2, 1.0);
        EXPECT_LE(code.Left() + code.Width(), f->MeterFrames[j].Width());
    }
}

TEST_F(Window860R, TheInputLinkBoxStaysClearAcrossLoads) {
    EXPECT_EQ(f->CheckLinkIn.Value(), 0);
    EXPECT_FALSE(f->CheckLinkIn.Visible());
    // The box is checked again after a second load, because a load refreshes the controls and
    // could set it or show it.
    f->Unload();
    f->Load();
    EXPECT_EQ(f->CheckLinkIn.Value(), 0);
    EXPECT_FALSE(f->CheckLinkIn.Visible());
}

// One registry class serves both families: each window class per slot, each registered in Shared.
TEST(EditorRegistries, EachFamilyKeepsOneWindowPerSlotAndLeavesSharedWhenGone) {
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    auto s = std::make_unique<Shared>();
    EXPECT_EQ(s->Windows860R, nullptr);
    {
        Editors860R windows(rt, *s);
        EditorsStd std(rt, *s);
        EXPECT_EQ(s->Windows860R, &windows);
        // Find only looks up and gives null for a slot without a window, while Form creates the
        // window on first use and returns the same one from then on.
        EXPECT_EQ(windows.Find(*SlotId::Of(2)), nullptr);
        Editor860RWindow& w = windows.Form(*SlotId::Of(2));
        EXPECT_EQ(&w, windows.Find(*SlotId::Of(2)));
        EXPECT_EQ(&windows.Form(*SlotId::Of(2)), &w);
        EXPECT_EQ(w.Slot(), *SlotId::Of(2));
        // Creating a window does not load it; that is a separate step.
        EXPECT_FALSE(w.Loaded());
        // The two windows have unrelated classes, so their addresses are compared through the
        // common base.
        EXPECT_NE(static_cast<ui::Form*>(&EditFormStd(*s, *SlotId::Of(2))), static_cast<ui::Form*>(&w));
        w.Load();
        windows.Close(*SlotId::Of(2));
        // Close unloads the window but keeps the object, so references such as `w` stay valid as
        // long as the registry lives.
        EXPECT_FALSE(w.Loaded());
    }
    // The destructors must clear their entries in Shared, or later lookups would go through
    // pointers to registries that no longer exist.
    EXPECT_EQ(s->Windows860R, nullptr);
    EXPECT_EQ(s->StdEditors, nullptr);
}

}  // namespace
}  // namespace sonvela
