// The control tree of the standard editor, loaded headless: every named control and array exists
// with its kind, container, design texts and ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../editor/shown_captions.h"
#include "editor/editor_look.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;

// Loads the standard editor's window for slot 3 on the headless backend and compares the result
// with tables of expected controls, indexes, texts, ranges and positions. The fixture builds the
// registry, sets one image value, hooks the load to record the LED colours beforehand, and then
// loads; each test reads the finished window through `f`. Some tests look a control up by name and
// index or through a typed accessor, others walk the whole control list, whose order also tells
// what is drawn beneath what. The registry test at the end uses no fixture, because it has to
// watch the registry being created and destroyed.
class TreeTest : public testing::Test {
protected:
    // The order of steps matters: the registry must exist before it can hand out the window, and
    // both the image value and the load handler must be in place before Load, which uses them. The
    // slot index written here and the one passed to Form must stay the same, or the window would
    // refresh from a slot this setup did not prepare.
    TreeTest() {
        editors = std::make_unique<EditorsStd>(rt, *s);
        // The load refreshes the window from the image: a 0 dB noise level keeps the design text.
        s->Slots[3].ParamImageStd.Data[33] = 40;
        // Form creates the window without loading it, which leaves room to set the handler below
        // first.
        f = &editors->Form(*SlotId::Of(3));
        // The design state, as it stands when the load sequence begins.
        f->OnLoad = [this] {
            // Copies the colours of all 135 LEDs before Form_Load greys them; taken after that
            // call, the list would hold the grey and the colour test would fail.
            for (int16_t i = 0; i < 135; ++i) designLed.push_back(f->ShapeLed[i].BackColor());
            // This handler takes over the load event, so it has to run the window's own load
            // sequence itself.
            f->Form_Load();
        };
        f->Load();
    }
    // Destroys the registry, and the window with it, while the shared state, the runtime and the
    // vector used by the load handler are all still alive. The registry clears its pointer in the
    // shared state when it goes, so the state must outlive it.
    ~TreeTest() override {
        editors.reset();
    }
    // Declaration order is part of the setup: the runtime refers to the backend, and the registry
    // refers to the runtime and the shared state. Members are built from top to bottom and
    // destroyed in reverse, so moving one up can leave a reference to something not yet built.
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    std::unique_ptr<EditorsStd> editors;
    // Not owned: the window belongs to `editors`, and the pointer is dangling once that is reset.
    StdEditorWindow* f = nullptr;
    // Entry i is the colour ShapeLed(i) had before the load sequence ran.
    std::vector<uint32_t> designLed;
};

// One expected control. The name and index together identify it, and the container is identified
// the same way, so a row fails if the control sits in the right kind of frame but under the wrong
// index.
struct Expect {
    const char* name;
    // -1 for a control that is not an array element.
    int16_t index;
    K kind;
    const char* container;  // "" the form
    // Compared only when a container is named; rows placed directly on the form carry -1 as a
    // filler.
    int16_t containerIndex;
    // An empty string is a real expectation, not a skip: CheckLinkIn must have no caption at all.
    const char* caption;  // nullptr: not checked
};

// One row per kind of place in the window; captions with their exact blanks.
const Expect kTree[] = {
    {"FrameBtnIcon", -1, K::Frame, "", -1, nullptr},
    {"ImageBtn", 0, K::Image, "FrameBtnIcon", -1, nullptr},
    {"ImageBtn", 6, K::Image, "", -1, nullptr},
    {"ImageBtn", 4, K::Image, "FrameHolder", -1, nullptr},
    {"LblBtn", 6, K::Label, "", -1, " Version"},
    {"LblBtn", 12, K::Label, "FrameBtnIcon", -1, "Save Prj"},
    {"LblBtn", 13, K::Label, "FrameBtnIcon", -1, "Load Prj"},
    {"LblBtn", 5, K::Label, "FrameHolder", -1, "Password"},
    {"ImgNameTab", 4, K::Image, "FrameBtnPage", -1, nullptr},
    {"ImgNameTab", 6, K::Image, "FrameHolder", -1, nullptr},
    {"LblImgNameTab", 8, K::Label, "FrameBtnPage", -1, " D"},
    {"LblImgNameTab", 9, K::Label, "FrameBtnPage", -1, " L"},
    {"LblNameTab", 0, K::Label, "FrameBtnPage", -1, "InL"},
    {"LblNameTab", 9, K::Label, "FrameBtnPage", -1, "Level"},
    {"TabOn", -1, K::Image, "FrameHolder", -1, nullptr},
    {"TextSetFocus", 9, K::TextBox, "FrameHolder", -1, nullptr},
    {"TextFocus", -1, K::TextBox, "FrameHolder", -1, nullptr},
    {"LblLinkIn", -1, K::Label, "FrameInLink", -1, "InL && InR"},
    {"CheckLinkIn", -1, K::CheckBox, "FrameInLink", -1, ""},
    {"CheckLinkOut", 4, K::CheckBox, "FrameOutLink", -1, "3"},
    {"CheckLinkOut", 7, K::CheckBox, "FrameHolder", -1, "6"},
    {"LblLinkOut", 3, K::Label, "FrameOutLink", -1, "Right"},
    {"ImageStandBy", -1, K::Image, "", -1, nullptr},
    {"FrameStandByON", -1, K::Frame, "", -1, "Standby"},
    {"ProgressBar1", -1, K::ProgressBar, "", -1, nullptr},
    {"Timer1", kMeterTimerDesignIndex, K::Timer, "", -1, nullptr},
    {"FramePage", 2, K::Frame, "Frame1", -1, nullptr},
    {"Image12", 1, K::Image, "FrameHolder", -1, nullptr},
    {"ImgMuteON", -1, K::Image, "FrameHolder", -1, nullptr},
    {"Frame4", -1, K::Frame, "", -1, "Debug VuMeter"},
    {"Label16", 20, K::Label, "Frame4", -1, nullptr},
    {"Shape2", 2, K::Shape, "Frame4", -1, nullptr},
    // Channel page.
    {"LblShowCursor", -1, K::Label, "FrameCursor", -1, "Cursor"},
    {"LblViewAll", -1, K::Label, "FrameCursor", -1, "View All"},
    {"FrameNGByp", -1, K::Frame, "FramePage", 0, "Noise Gate"},
    {"CheckNGByp", -1, K::CheckBox, "FrameNGByp", -1, "Bypass"},
    {"FrameEqBtn", -1, K::Frame, "FramePage", 0, "EQ Filters"},
    {"LblFlatEQ", -1, K::Label, "FrameEqBtn", -1, "EQ Flat"},
    {"BtnFlatEQ", -1, K::Image, "FrameEqBtn", -1, nullptr},
    {"FrameCmpByp", -1, K::Frame, "FramePage", 0, "Compressor"},
    {"CheckLimByp", -1, K::CheckBox, "FrameLimByp", -1, "Bypass"},
    {"Frame10", 0, K::Frame, "FramePage", 0, nullptr},
    {"Picture1", 0, K::PictureBox, "Frame10", 0, nullptr},
    {"Label5", 11, K::Label, "Picture1", 0, "12"},
    {"Label5", 12, K::Label, "Picture1", 0, "1"},
    {"Label5", 16, K::Label, "Picture1", 0, "5"},
    {"LblFreqGain", -1, K::Label, "Picture1", 0, nullptr},
    {"LblFreqGraph", 2, K::Label, "Frame10", 0, "1 kHz"},
    {"LblAmpGraph", 3, K::Label, "Frame10", 0, " 0"},
    {"LblAmpGraph", 13, K::Label, "Frame10", 0, " 0"},
    {"LblAmpGraph", 16, K::Label, "Frame10", 0, "-30"},
    {"FrameNG", -1, K::Frame, "FrameIn0", -1, "Noise Gate"},
    {"NGSl", 2, K::Image, "NGFrame", 2, nullptr},
    {"NGText", 0, K::TextBox, "NGFrame", 0, nullptr},
    {"LblNGPar", 2, K::Label, "FrameNG", -1, " Attack [ms]"},
    {"SliderNG", 1, K::Slider, "FrameNGSl", -1, nullptr},
    {"FrameNGSl", -1, K::Frame, "FrameNG", -1, nullptr},
    {"FrameCmp", -1, K::Frame, "FrameIn0", -1, "RMS Compressor"},
    {"CmpSl", 5, K::Image, "FrameCmpPar", 5, nullptr},
    {"CmpText", 3, K::TextBox, "FrameCmpPar", 3, nullptr},
    {"LblCmpPar", 2, K::Label, "FrameCmp", -1, " Knee  [%]"},
    {"SliderCmp", 5, K::Slider, "FrameCmpSl", -1, nullptr},
    {"FrameEq", 0, K::Frame, "FrameIn0", -1, "EQ Filters"},
    {"FrameEq", 1, K::Frame, "FrameOut", -1, "EQ Filters"},
    {"FrameEqsl", 1, K::Frame, "FrameOut", -1, "Equalizer"},
    {"Frame280", 11, K::Frame, "FrameEq", 0, nullptr},
    {"Frame280", 12, K::Frame, "FrameEq", 1, nullptr},
    {"LblEQType", 16, K::Label, "Frame280", 16, "Bell"},
    {"ImgEQGain", 0, K::Image, "Frame280", 0, nullptr},
    {"Slider2", 5, K::Slider, "FrameEqsl", 0, nullptr},
    {"Slider2", 14, K::Slider, "FrameEqsl", 1, nullptr},
    {"LblEQsByp", 13, K::Label, "FrameEqsl", 1, "Byp"},
    {"UDEqQ", 7, K::UpDown, "Frame280", 7, nullptr},
    {"ComboRout", -1, K::ComboBox, "FrameRout", -1, nullptr},
    {"FrameHpLp", 1, K::Frame, "FrameOut", -1, "Low Pass Filter"},
    {"ComboHpLpS", 0, K::ComboBox, "FrameHpLp", 0, nullptr},
    {"FrameLim", -1, K::Frame, "FrameOut", -1, "Peak Limiter"},
    {"LimSl", 4, K::Image, "FrameCmpPar", 14, nullptr},
    {"LimText", 5, K::TextBox, "FrameCmpPar", 15, nullptr},
    {"SliderLim", 1, K::Slider, "FrameLimSl", -1, nullptr},
    // Delay page.
    {"FrameDly", 4, K::Frame, "FramePage", 1, nullptr},
    {"Text2", 2, K::TextBox, "FrameDly", 2, nullptr},
    {"UpDown2", 0, K::UpDown, "FrameDly", 0, nullptr},
    {"UpDown1", 4, K::UpDown, "FrameDly", 4, nullptr},
    {"FramePhase", 3, K::Frame, "FramePage", 1, "Polarity"},
    {"Check2", 3, K::CheckBox, "FramePhase", 3, "Inverted"},
    {"LblWinDly", 4, K::Label, "FramePage", 1, nullptr},
    {"Line2", 2, K::Line, "FramePage", 1, nullptr},
    {"Option1", 1, K::OptionButton, "FrameDlyUnit", -1, "Meter"},
    {"LineRoutL", 2, K::Line, "FramePage", 1, nullptr},
    {"LineRoutR", 5, K::Line, "FrameBlock", -1, nullptr},
    // Level page.
    {"Label100", 0, K::Label, "FrameBlock", -1, "NG"},
    {"Label100", 15, K::Label, "FrameBlock", -1, "Cmp"},
    {"Label100", 100, K::Label, "FrameBlock", -1, "HP/LP"},
    {"Label100", 305, K::Label, "FrameBlock", -1, "Limiter"},
    {"ImgBlock", 204, K::Image, "FrameBlock", -1, nullptr},
    {"Label11", 14, K::Label, "FrameBlock", -1, nullptr},
    {"Line100", 14, K::Line, "FrameBlock", -1, nullptr},
    {"Label300", 4, K::Label, "FrameBlock", -1, nullptr},
    {"ImgMute", 4, K::Image, "FrameBlock", -1, nullptr},
    {"FrameInSource", -1, K::Frame, "FramePage", 2, "Input Source"},
    {"Option2", 2, K::OptionButton, "FrameInSource", -1, "Noise Generator"},
    {"OptionAnalMode", 0, K::OptionButton, "FrameAnalMode", -1, "Input 2 L/R"},
    {"OptionDigMode", 1, K::OptionButton, "FrameDigMode", -1, "Optical"},
    {"OptionNoiseLev", 1, K::OptionButton, "FrameNoiseGen", -1, "Pink Noise"},
    {"SlNoiseLev", -1, K::Image, "FrameNoiseGen", -1, nullptr},
    {"SliderNoiseLev", -1, K::Slider, "FrameNoiseSl", -1, nullptr},
    {"LblNoiseLev", -1, K::Label, "FrameNoiseGen", -1, "Level [dBV]"},
    {"GainSl", 3, K::Image, "FrameGain", 3, nullptr},
    {"Slider1", 2, K::Slider, "FrameGain", 2, nullptr},
    {"Slider1", 7, K::Slider, "FrameHolder", -1, nullptr},
    {"GainText", 4, K::TextBox, "FrameGain", 4, nullptr},
    {"Frame5", 1, K::Frame, "FrameGain", 1, nullptr},
    {"Frame3", 14, K::Frame, "Frame5", 4, nullptr},
    {"ShapeLed", 134, K::Shape, "Frame3", 14, nullptr},
    {"ShapeLed", 27 + 9 + 0, K::Shape, "Frame3", 4, nullptr},
    {"Label4", 3, K::Label, "Frame5", 0, "   0 dBV"},
    {"Label4", 44, K::Label, "Frame5", 4, "-15 dBV"},
    {"Label12", 0, K::Label, "Frame5", 0, "IL1"},
    {"Label12", 4, K::Label, "Frame5", 1, "IR2"},
    {"Label12", 11, K::Label, "Frame5", 3, "R3"},
    {"Label12", 12, K::Label, "Frame5", 4, "S1"},
    {"ShapeLedClip", 4, K::Shape, "FrameGain", 4, nullptr},
    {"ShapeLedLim", 0, K::Shape, "FrameGain", 0, nullptr},
    {"LabelAct", 2, K::Label, "FrameGain", 2, "Gain Reduction"},
    {"LabelActivity", 2, K::Label, "FrameGain", 2, nullptr},
    {"ComboVoltage", 0, K::ComboBox, "FrameGain", 2, nullptr},
    {"LabelVoltage", 2, K::Label, "FrameGain", 4, "Speaker Drive"},
    {"FrameTriggerSetting", -1, K::Frame, "FramePage", 2, "Trigger Settings"},
    {"CheckLineOut", -1, K::CheckBox, "FrameTriggerSetting", -1, "Enable"},
    {"LabelTrigger", -1, K::Label, "FrameTriggerSetting", -1, "Setting"},
    {"FrameIPConfig", -1, K::Frame, "FramePage", 2, "IP Address"},
    {"LblBtnIP", -1, K::Label, "FrameIPConfig", -1, "Setting"},
    {"Frame15", -1, K::Frame, "FramePage", 2, "Front-Panel Leds Mode"},
    {"OptionMeterMode", 2, K::OptionButton, "Frame15", -1, "L/R  In and Out"},
    {"Frame14", -1, K::Frame, "FramePage", 2, "Sleep Mode"},
    {"CheckSleepMode", -1, K::CheckBox, "Frame14", -1, "Sleep Mode Enabled"},
    {"LabelSleep", -1, K::Label, "Frame14", -1, "Sleeping"},
    {"Command2", -1, K::CommandButton, "Frame14", -1, "Edit"},
};

// Looks each row up by name and index and checks the control it finds. The trace names the row,
// since every failure would otherwise point at the same lines.
TEST_F(TreeTest, EveryControlHasItsKindContainerAndCaption) {
    for (const Expect& e : kTree) {
        SCOPED_TRACE(std::string(e.name) + "(" + std::to_string(e.index) + ")");
        ui::Control* c = f->FindControl(e.name, e.index);
        // A fatal check, because the lines below dereference the pointer; a missing control ends
        // the test and the rows after it are not examined.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Kind(), e.kind);
        // Controls placed directly on the form have no container object, so an empty name is
        // matched against null.
        if (*e.container == '\0') {
            EXPECT_EQ(c->Container(), nullptr);
        } else {
            ASSERT_NE(c->Container(), nullptr);
            EXPECT_EQ(c->Container()->Name(), e.container);
            EXPECT_EQ(c->Container()->Index(), e.containerIndex);
        }
        if (e.caption != nullptr) {
            // An exact comparison: the leading blank in " Version", the two blanks in " Knee  [%]"
            // and the doubled ampersand in "InL && InR" all count.
            EXPECT_EQ(c->Caption(), e.caption);
        }
    }
}

// The complete set of indexes one control array may have. Gaps are meaningful: LimSl has 1, 4 and
// 5 and nothing between.
struct ArrayExpect {
    const char* name;
    // Must be in ascending order, since the indexes found are sorted before the two lists are
    // compared.
    std::vector<int16_t> indexes;
};

// Both ends are included: Range(2, 7) gives the six values 2 to 7, and Range(0, 0) gives one. If
// `from` is above `to` the result is empty.
std::vector<int16_t> Range(int16_t from, int16_t to) {
    std::vector<int16_t> v;
    for (int16_t i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// Appends the parts in the order given, without sorting or removing repeats, so the caller passes
// them ascending and without overlap. Join({Range(0, 6), Range(10, 16)}) gives 14 indexes with 7,
// 8 and 9 left out.
std::vector<int16_t> Join(std::vector<std::vector<int16_t>> parts) {
    std::vector<int16_t> v;
    for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Compares whole index lists, so an extra element fails just as a missing one does. This
// complements the row table, which samples only some elements of the larger arrays.
TEST_F(TreeTest, ArraysHaveExactlyTheirSparseIndexes) {
    const ArrayExpect arrays[] = {
        {"ImageBtn", Range(0, 13)},        {"LblBtn", Range(0, 13)},
        {"ImgNameTab", Range(0, 9)},       {"LblImgNameTab", Range(0, 9)},
        {"LblNameTab", Range(0, 9)},       {"TextSetFocus", Range(0, 9)},
        {"CheckLinkOut", Range(2, 7)},     {"LblLinkOut", Range(2, 7)},
        {"Timer1", {3, kMeterTimerDesignIndex}},  {"FramePage", Range(0, 2)},
        {"Image12", Range(0, 1)},          {"Label16", Range(0, 20)},
        {"Shape2", Range(0, 2)},           {"Frame10", {0}},
        {"Picture1", {0}},                 {"Label5", Range(0, 16)},
        {"LblFreqGraph", Range(0, 4)},     {"LblAmpGraph", Join({Range(0, 6), Range(10, 16)})},
        {"NGSl", Range(0, 2)},             {"SliderNG", Range(0, 2)},
        {"CmpSl", Range(0, 5)},            {"SliderCmp", Range(0, 5)},
        {"LimSl", {1, 4, 5}},              {"LimText", {1, 4, 5}},
        {"SliderLim", {1, 4, 5}},          {"FrameCmpPar", Join({Range(0, 5), {11, 14, 15}})},
        {"FrameEq", Range(0, 1)},          {"FrameEqsl", Range(0, 1)},
        {"Frame280", Range(0, 16)},        {"LblEQType", Range(0, 16)},
        {"ImgEQType", Range(0, 16)},       {"ImgEQGain", Range(0, 16)},
        {"Slider2", Range(0, 16)},         {"TxtEqGain", Range(0, 16)},
        {"TxtEqFreq", Range(0, 16)},       {"TxtEqQ", Range(0, 16)},
        {"UDEqQ", Range(0, 16)},           {"LblEQsByp", Range(0, 16)},
        {"ImgEQSByps", Range(0, 16)},      {"FrameHpLp", Range(0, 1)},
        {"ComboHpLpS", Range(0, 1)},       {"TextHpLpF", Range(0, 1)},
        {"FrameDly", Range(0, 4)},         {"Text2", Range(0, 4)},
        {"UpDown2", Range(0, 4)},          {"UpDown1", Range(0, 4)},
        {"FramePhase", Range(0, 4)},       {"Check2", Range(0, 4)},
        {"LblWinDly", Range(0, 4)},        {"Line2", Range(0, 2)},
        {"Option1", Range(0, 1)},          {"LineRoutL", Range(0, 5)},
        {"LineRoutR", Range(0, 5)},
        {"Label100", Join({Range(0, 5), Range(10, 15), Range(100, 105), Range(200, 205), Range(300, 305)})},
        {"ImgBlock", Join({Range(0, 5), Range(10, 15), Range(100, 105), Range(200, 205), Range(300, 305)})},
        {"Label11", Range(0, 14)},         {"Line100", Range(10, 14)},
        {"Label300", Range(0, 4)},         {"ImgMute", Range(0, 4)},
        {"Option2", Range(0, 2)},          {"OptionAnalMode", Range(0, 1)},
        {"OptionDigMode", Range(0, 1)},    {"OptionNoiseLev", Range(0, 1)},
        {"FrameGain", Range(0, 4)},        {"GainSl", Range(0, 4)},
        {"Slider1", Range(0, 7)},          {"GainText", Range(0, 4)},
        {"Frame5", Range(0, 4)},           {"Frame3", Range(0, 14)},
        {"ShapeLed", Range(0, 134)},       {"Label4", Range(0, 44)},
        {"Label12", Range(0, 14)},          {"ShapeLedClip", Range(0, 4)},
        {"ShapeLedLim", Range(0, 4)},      {"LabelAct", Range(0, 4)},
        {"LabelActivity", Range(0, 4)},    {"ComboVoltage", Range(0, 2)},
        {"LabelVoltage", Range(0, 2)},     {"OptionMeterMode", Range(0, 2)},
    };
    for (const ArrayExpect& a : arrays) {
        SCOPED_TRACE(a.name);
        std::vector<int16_t> got;
        // Gathers the indexes by walking all controls rather than asking for expected ones, which
        // is what brings an unexpected element to light. A name that matches nothing yields an
        // empty list and fails against its row.
        for (ui::Control* c : f->Controls()) {
            if (c->Name() == a.name) got.push_back(c->Index());
        }
        // The control list is in order of creation, not of index. Sorting keeps repeats, so an
        // index created twice still makes the lists differ.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, a.indexes);
    }
}

// Compares addresses, not values: a typed accessor must reach the very object registered under
// that name, so that a change made through one is seen through the other. GainSliders, for
// instance, is the array named "Slider1".
TEST_F(TreeTest, TypedAccessorsReachTheTableControls) {
    EXPECT_EQ(&f->GainSliders[4], &f->Get<ui::Slider>("Slider1", 4));
    EXPECT_EQ(&f->TxtEqFreq[16], &f->Get<ui::TextBox>("TxtEqFreq", 16));
    EXPECT_EQ(&f->FrameNG, &f->Get<ui::Frame>("FrameNG"));
    EXPECT_EQ(&f->ShapeLed, &f->Array<ui::Shape>("ShapeLed"));
    // Index 2 lies inside the span 1 to 5 but has no element; a sparse array must throw there
    // rather than create one or return a neighbour.
    EXPECT_THROW(f->LimSl[2], std::out_of_range);
    EXPECT_EQ(f->Slot(), *SlotId::Of(3));
}

// Checks the limits, initial texts, list entries and tooltips after the load. Slider and up-down
// limits bound the positions that code can turn into parameter values, so a changed limit here
// needs a matching look at the code that uses the position.
TEST_F(TreeTest, RangesTextsAndListsAsDesigned) {
    // Indexed by slider number, so the order of these values is the order of the SliderNG
    // elements.
    const int ngMax[] = {7, 13, 29};
    for (int16_t k = 0; k < 3; ++k) {
        EXPECT_EQ(f->SliderNG[k].Min(), 1);
        EXPECT_EQ(f->SliderNG[k].Max(), ngMax[k]);
    }
    const int cmpMax[] = {151, 31, 101, 30, 30, 25};
    for (int16_t k = 0; k < 6; ++k) EXPECT_EQ(f->SliderCmp[k].Max(), cmpMax[k]) << k;
    EXPECT_EQ(f->SliderLim[1].Max(), 151);
    EXPECT_EQ(f->SliderLim[4].Max(), 50);
    EXPECT_EQ(f->SliderLim[5].Max(), 41);
    for (int16_t ch = 0; ch < 5; ++ch) {
        EXPECT_EQ(f->GainSliders[ch].Min(), 1);
        EXPECT_EQ(f->GainSliders[ch].Max(), 145);
        EXPECT_EQ(f->GainSliders[ch].LargeChange(), 5);
        // The first two channels have the longer range, 960, and channels 2 to 4 have 540.
        EXPECT_EQ(f->DelayAdjUpDown[ch].Max(), ch < 2 ? 960 : 540);
        EXPECT_EQ(f->DelayFineUpDown[ch].Max(), 48);
    }
    // Elements 5 to 7 belong to the same array as the five channel sliders above but have a
    // different range, so a loop over the whole array cannot assume one maximum.
    for (int16_t ch = 5; ch < 8; ++ch) EXPECT_EQ(f->GainSliders[ch].Max(), 301);
    EXPECT_EQ(f->SliderNoiseLev.Max(), 41);
    for (int16_t r = 0; r < 17; ++r) {
        EXPECT_EQ(f->EqGainSliders[r].Max(), 61);
        EXPECT_EQ(f->UDEqQ[r].Max(), 100);
        EXPECT_EQ(f->TxtEqGain[r].Text(), "0");
        EXPECT_EQ(f->TxtEqFreq[r].Text(), "20000");
        EXPECT_EQ(f->TxtEqQ[r].Text(), "1.05");
    }
    EXPECT_EQ(f->TextHpLpF[1].Text(), "1000");
    // Holds only because the fixture put 40 into the image before loading; that value stands for 0
    // dB, and the refresh during the load would write another text for another level.
    EXPECT_EQ(f->TextNoiseLev.Text(), "0");

    // The list counts are fatal checks so that the entries read next are known to exist.
    ASSERT_EQ(f->ComboRout.ListCount(), 3);
    EXPECT_EQ(f->ComboRout.List(2), "Input L+R");
    ASSERT_EQ(f->ComboHpLpS[1].ListCount(), 9);
    // The blanks in the list texts are not uniform, "- 6 dB/oct BW" against "-24dB/oct BS", and
    // the comparison is exact.
    EXPECT_EQ(f->ComboHpLpS[1].List(1), "- 6 dB/oct BW");
    EXPECT_EQ(f->ComboHpLpS[1].List(8), "-24dB/oct BS");
    ASSERT_EQ(f->ComboVoltage[2].ListCount(), 2);
    EXPECT_EQ(f->ComboVoltage[2].List(0), "16 Ohm - 100V");
    EXPECT_EQ(f->ComboVoltage[2].List(1), "4-8 Ohm - 70V");

    EXPECT_EQ(f->ImageBtn[11].ToolTipText(), "Copy Input's channel");
    EXPECT_EQ(f->LblImgNameTab[4].ToolTipText(), "View Channel Output  Sub");
    EXPECT_EQ(f->ImgNameTab[9].ToolTipText(), "View Gains/Mute");
}

// Checks the LEDs in two states, as designed and after the load, using the colours the fixture
// recorded in between. The 135 LEDs form 15 bars of nine: i / 9 gives the bar and i % 9 the place
// in it, counted from the top. LED 36 is thus the top one of bar 4, and LED 134 the bottom one of
// bar 14.
TEST_F(TreeTest, LedsAndLampsCarryTheirLitColours) {
    for (int16_t i = 0; i < 135; ++i) {
        const ui::Shape& led = f->ShapeLed[i];
        // Style 1 is opaque; with a transparent back the BackColor compared below would not show.
        EXPECT_EQ(led.BackStyle(), 1);
        // Designed lit (orange on top, green below); the load greys them all.
        EXPECT_EQ(designLed.at(static_cast<size_t>(i)), i % 9 == 0 ? kEdOn : kEdGreen) << i;
        EXPECT_EQ(led.BackColor(), kEdOff) << i;
        // LEDs are 120 twips apart within their own bar, so the ninth lies at 960.
        EXPECT_EQ(led.Top(), 120.0 * (i % 9));
        EXPECT_EQ(led.Container(), &f->MeterBarFrames[static_cast<int16_t>(i / 9)]);
    }
    // Inputs show their meter points left to right; outputs 1, 2, 0.
    EXPECT_EQ(f->MeterBarFrames[0].Left(), 660);
    EXPECT_EQ(f->MeterBarFrames[2].Left(), 1380);
    // Bars come in threes, so 6, 7 and 8 belong to channel 2. Their places run 660, 1020, 1380 for
    // bars 7, 8, 6: screen order differs from index order, and code that picks a bar by position
    // would light the wrong one.
    EXPECT_EQ(f->MeterBarFrames[6].Left(), 1380);
    EXPECT_EQ(f->MeterBarFrames[7].Left(), 660);
    EXPECT_EQ(f->MeterBarFrames[8].Left(), 1020);
}

// Controls kept off screen are hidden by where they lie. The test covers two ways: frames beyond
// the form's right edge, and slider frames beyond the edge of their own container.
TEST_F(TreeTest, UnseenControlsLieBeyondTheClientArea) {
    // In twips; at 15 twips a pixel this is 1012 pixels.
    const double clientW = 15180;
    for (const char* name : {"FrameHolder", "Frame4"}) {
        EXPECT_GE(f->Get<ui::Frame>(name).Left(), clientW) << name;
    }
    // Slider frames lie beyond the right edge of the frame that holds them.
    for (const char* name : {"FrameNGSl", "FrameCmpSl", "FrameLimSl", "FrameNoiseSl"}) {
        const ui::Frame& fr = f->Get<ui::Frame>(name);
        // Left is measured from the container's own edge, so a value at or past the container's
        // width puts the whole frame outside its visible part.
        EXPECT_GE(fr.Left(), fr.Container()->Width()) << name;
    }
    // These sliders have no holding frame of their own outside the view; they sit in FrameGain, so
    // the check asks whether clipping leaves nothing of them to see.
    for (int16_t ch = 0; ch < 5; ++ch) EXPECT_TRUE(f->GainSliders[ch].ClippedOut()) << ch;
    EXPECT_TRUE(f->EqGainSliders[0].Visible());
}

// Each thumb's travel, from the top of its track to the bottom (twips): a person sees the whole
// of it drawn behind the thumb, and no frame or box stands over any part of it.
struct Travel {
    // Name of the thumb image; each index below is looked up under this name, with -1 for a single
    // control.
    const char* thumb;
    std::vector<int16_t> indexes;
    // `top` is where the thumb's upper edge stands at the highest position, `travel` how far that
    // edge can move down. The thumb's own height comes on top of that when the track is measured.
    double top, travel;
};
// The track must reach from `top` to `top` + `travel` + 600, the thumb height. For GainSl that is
// 360 to 2180, a track 1820 high; for NGSl 480 to 3100, a track 2620 high. The EQ row samples some
// of the 17 bands.
const Travel kTravels[] = {
    {"GainSl", {0, 1, 2, 3, 4}, 360, 1220},
    {"SlNoiseLev", {-1}, 360, 1220},
    {"NGSl", {0, 1, 2}, 480, 2020},
    {"CmpSl", {0, 1, 2, 3, 4, 5}, 480, 2020},
    {"LimSl", {1, 4, 5}, 480, 2020},
    {"ImgEQGain", {0, 5, 11, 12, 16}, 720, 1200},
};

// Tells controls that have a window of their own from those painted on their container's surface.
// A windowed sibling stands above painted images whatever the creation order, which is why the
// track test looks at these kinds for cover.
bool Windowed(K kind) {
    switch (kind) {
    case K::Label:
    case K::Image:
    case K::Shape:
    case K::Line:
    case K::Timer:
        return false;
    // Kinds not listed count as windowed, so a new kind is checked for cover unless it is added
    // above.
    default:
        return true;
    }
}

// For each thumb, finds the track image made before it in the same container at the same left
// edge, then checks its size, that the container does not cut it off, and that no visible windowed
// sibling overlaps it.
TEST_F(TreeTest, EachThumbRunsOnATrackDrawnBeneathItAndCoveredByNothing) {
    const double thumbH = 600;  // 40 pixels
    const std::vector<ui::Control*>& all = f->Controls();
    for (const Travel& t : kTravels) {
        for (int16_t i : t.indexes) {
            SCOPED_TRACE(std::string(t.thumb) + "(" + std::to_string(i) + ")");
            // Keeps the position, not just the control, because the search for the track stops
            // there: only controls created earlier are drawn beneath.
            const auto thumbAt = std::find_if(all.begin(), all.end(),
                                              [&](ui::Control* c) { return c->Name() == t.thumb && c->Index() == i; });
            ASSERT_NE(thumbAt, all.end());
            const ui::Control& thumb = **thumbAt;
            const ui::Control* in = thumb.Container();
            const ui::Image* track = nullptr;
            // Runs on after a match, so if several images qualify, the one created last before the
            // thumb is taken.
            for (auto it = all.begin(); it != thumbAt; ++it) {
                ui::Control* c = *it;
                if (c->Kind() != K::Image || c->Container() != in || c->Left() != thumb.Left()) continue;
                // The cast relies on the Kind test in the line above, which has already skipped
                // everything that is not an image.
                if (static_cast<ui::Image*>(c)->Picture().key == "fader_track") track = static_cast<ui::Image*>(c);
            }
            // Made before the thumb, so drawn beneath it.
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(track->Width(), thumb.Width());
            EXPECT_EQ(track->Top(), t.top);
            // At its lowest position the thumb still extends its full height below its upper edge,
            // hence the added height.
            EXPECT_EQ(track->Height(), t.travel + thumbH);
            // Tracks of different heights share one picture key, so the picture has to scale to
            // the control's size to fill the whole run.
            EXPECT_TRUE(track->Stretch());
            // Anything past the container's edges would be clipped, and part of the run would not
            // be seen.
            EXPECT_LE(track->Left() + track->Width(), in->Width());
            EXPECT_LE(track->Top() + track->Height(), in->Height());
            for (const ui::Control* c : all) {
                // Only siblings are compared, since their coordinates share the container's origin
                // and can be set against the track's directly.
                if (c->Container() != in || !Windowed(c->Kind()) || !c->Visible()) continue;
                // Two boxes are apart when one lies fully to the right, left, below or above the
                // other. Touching edges count as apart: beside a gain track ending at 2180, a box
                // with Top 2180 passes, while one at 2170 that also overlaps sideways fails.
                const bool apart = c->Left() >= track->Left() + track->Width() || c->Left() + c->Width() <= track->Left() ||
                                   c->Top() >= track->Top() + track->Height() || c->Top() + c->Height() <= track->Top();
                EXPECT_TRUE(apart) << c->Name() << "(" << c->Index() << ") stands over the travel";
            }
        }
    }
}

// The device-wide settings' frames hold their controls in reading order, whichever table made them:
// each box after its caption.
TEST_F(TreeTest, SettingsFramesHoldTheirControlsInReadingOrder) {
    // The order of the names in each list is the expectation. Array elements are written with
    // their index in brackets, single controls by name alone.
    testing_support::ExpectChildren(*f, {
        {"FrameTriggerSetting", {"LblLineOut", "CheckLineOut", "LabelTrigger"}},
        {"Frame14", {"CheckSleepMode", "LabelSleep", "Command2"}},
        {"Frame15", {"OptionMeterMode(0)", "OptionMeterMode(1)", "OptionMeterMode(2)"}},
    });
}

// Name and index together must be unique, or a lookup by that pair could not tell two controls
// apart. A second insert of the same pair reports false, which fails and prints the pair.
TEST_F(TreeTest, EveryTableControlIsUniqueAndUnderTheForm) {
    std::set<std::pair<std::string, int16_t>> seen;
    for (ui::Control* c : f->Controls()) {
        EXPECT_TRUE(seen.insert({c->Name(), c->Index()}).second) << c->Name() << c->Index();
    }
    // A lower bound, so that the loop cannot pass merely because the list is empty or cut short.
    EXPECT_GT(seen.size(), 900u);
}

// Follows a registry through its life: it enters itself in the shared state when built, makes a
// slot's window at the first request, returns that same window afterwards, and removes itself when
// destroyed. The inner block ends the registry while the state lives on, so the state can be
// examined afterwards.
TEST(EditorsRegistry, OneWindowPerSlotCreatedOnFirstUse) {
    ui::HeadlessBackend hb;
    ui::Runtime rt(hb);
    auto s = std::make_unique<Shared>();
    {
        EditorsStd editors(rt, *s);
        EXPECT_EQ(s->StdEditors, &editors);
        // Find only looks: before the first request it returns null and creates nothing, unlike
        // EditFormStd below.
        EXPECT_EQ(editors.Find(*SlotId::Of(0)), nullptr);
        StdEditorWindow& a = EditFormStd(*s, *SlotId::Of(0));
        EXPECT_EQ(&EditFormStd(*s, *SlotId::Of(0)), &a);
        EXPECT_NE(&EditFormStd(*s, *SlotId::Of(32)), &a);
        EXPECT_EQ(editors.Find(*SlotId::Of(0)), &a);
    }
    EXPECT_EQ(s->StdEditors, nullptr);
    // Without a registry a request for a window must throw instead of following the null pointer.
    EXPECT_THROW(EditFormStd(*s, *SlotId::Of(0)), std::logic_error);
}

}  // namespace
}  // namespace sonvela
