// Both editor windows bind the controls the layers below them reach: every member of the control
// structs is the window's own control of the member's name, and each window has only the structs of
// its kind.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/editor_controls.h"
#include "editor_std/editors_std.h"
#include "editor/family_editors.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"

namespace sonvela {
namespace {

// What a member is bound to: a control, or the first element of a control array.
struct Bound {
    // The name the control or array itself reports, not the name the row expects; ExpectBound
    // compares the two.
    std::string name;
    // Kept as an address so the test can check identity, not just equal names. It stays null when
    // a control array has no element at its lower bound.
    const ui::Control* element;
    // The index to hand to FindControl along with the name: -1 for a control that stands alone,
    // the lower bound for an array.
    int16_t index;
};

// Single controls take this overload and control arrays the template below, so a table row can
// write Of(member) without saying which it is.
Bound Of(const ui::Control& c) { return {c.Name(), &c, -1}; }
template <class T>
Bound Of(const ui::ControlArray<T>& a) {
    // The lower bound is asked for, not assumed to be 0. An array starting at 1 gives {name,
    // &a[1], 1}, and FindControl(name, 1) must then return that same address.
    const int16_t first = a.LBound();
    // Exists is asked before indexing, so an array without that element yields a null pointer for
    // ExpectBound to report instead of an access to an absent element.
    return {a.Name(), a.Exists(first) ? &a[first] : nullptr, first};
}

// One line of a table: an expected control name and the way to reach the member for it. S is the
// control struct, so a table for one struct can't be run against another.
template <class S>
struct Row {
    // The control's name in the window, which need not be the member's: "Image12" is reached
    // through ThumbPictures and "Picture1" through GraphPicture. A renamed member changes only the
    // lambda, while this string must still match the window.
    const char* name;
    // A plain function pointer, which works because the lambdas capture nothing. The struct
    // arrives as an argument, so no row is tied to a window and the shared table serves both
    // tests.
    Bound (*bound)(const S&);
};

// The names as the windows' inventories give them.
const std::vector<Row<EditorControls>> kShared = {
    {"ImageBtn", [](const EditorControls& c) { return Of(c.ImageBtn); }},
    {"LblNameTab", [](const EditorControls& c) { return Of(c.LblNameTab); }},
    {"CheckLinkIn", [](const EditorControls& c) { return Of(c.CheckLinkIn); }},
    {"CheckLinkOut", [](const EditorControls& c) { return Of(c.CheckLinkOut); }},
    {"LblLinkOut", [](const EditorControls& c) { return Of(c.LblLinkOut); }},
    {"FrameBtnPage", [](const EditorControls& c) { return Of(c.FrameBtnPage); }},
    {"FrameInLink", [](const EditorControls& c) { return Of(c.FrameInLink); }},
    {"FrameOutLink", [](const EditorControls& c) { return Of(c.FrameOutLink); }},
    {"FrameBtnIcon", [](const EditorControls& c) { return Of(c.FrameBtnIcon); }},
    {"ImageStandBy", [](const EditorControls& c) { return Of(c.ImageStandBy); }},
    {"ImgStandbyOn", [](const EditorControls& c) { return Of(c.ImgStandbyOn); }},
    {"ImgStandbyOff", [](const EditorControls& c) { return Of(c.ImgStandbyOff); }},
    {"FrameStandByON", [](const EditorControls& c) { return Of(c.FrameStandByON); }},
    {"FramePage", [](const EditorControls& c) { return Of(c.FramePage); }},
    {"Image12", [](const EditorControls& c) { return Of(c.ThumbPictures); }},
    {"ImgMuteON", [](const EditorControls& c) { return Of(c.ImgMuteON); }},
    {"ImgMuteOFF", [](const EditorControls& c) { return Of(c.ImgMuteOFF); }},
    {"LblShowCursor", [](const EditorControls& c) { return Of(c.LblShowCursor); }},
    {"CheckNGByp", [](const EditorControls& c) { return Of(c.CheckNGByp); }},
    {"CheckEqByp", [](const EditorControls& c) { return Of(c.CheckEqByp); }},
    {"LblFlatEQ", [](const EditorControls& c) { return Of(c.LblFlatEQ); }},
    {"BtnFlatEQ", [](const EditorControls& c) { return Of(c.BtnFlatEQ); }},
    {"CheckCmp", [](const EditorControls& c) { return Of(c.CheckCmp); }},
    {"CheckLimByp", [](const EditorControls& c) { return Of(c.CheckLimByp); }},
    {"Picture1", [](const EditorControls& c) { return Of(c.GraphPicture); }},
    {"Label5", [](const EditorControls& c) { return Of(c.BandMarkers); }},
    {"LblFreqGain", [](const EditorControls& c) { return Of(c.LblFreqGain); }},
    {"LblFreqGraph", [](const EditorControls& c) { return Of(c.LblFreqGraph); }},
    {"LblAmpGraph", [](const EditorControls& c) { return Of(c.LblAmpGraph); }},
    {"FrameNG", [](const EditorControls& c) { return Of(c.FrameNG); }},
    {"NGSl", [](const EditorControls& c) { return Of(c.NGSl); }},
    {"NGText", [](const EditorControls& c) { return Of(c.NGText); }},
    {"SliderNG", [](const EditorControls& c) { return Of(c.SliderNG); }},
    {"FrameCmp", [](const EditorControls& c) { return Of(c.FrameCmp); }},
    {"CmpSl", [](const EditorControls& c) { return Of(c.CmpSl); }},
    {"CmpText", [](const EditorControls& c) { return Of(c.CmpText); }},
    {"SliderCmp", [](const EditorControls& c) { return Of(c.SliderCmp); }},
    {"FrameEq", [](const EditorControls& c) { return Of(c.FrameEq); }},
    {"LblEQType", [](const EditorControls& c) { return Of(c.LblEQType); }},
    {"ImgEQGain", [](const EditorControls& c) { return Of(c.ImgEQGain); }},
    {"Slider2", [](const EditorControls& c) { return Of(c.EqGainSliders); }},
    {"TxtEqGain", [](const EditorControls& c) { return Of(c.TxtEqGain); }},
    {"TxtEqFreq", [](const EditorControls& c) { return Of(c.TxtEqFreq); }},
    {"TxtEqQ", [](const EditorControls& c) { return Of(c.TxtEqQ); }},
    {"UDEqQ", [](const EditorControls& c) { return Of(c.UDEqQ); }},
    {"LblEQsByp", [](const EditorControls& c) { return Of(c.LblEQsByp); }},
    {"ComboHpLpS", [](const EditorControls& c) { return Of(c.ComboHpLpS); }},
    {"TextHpLpF", [](const EditorControls& c) { return Of(c.TextHpLpF); }},
    {"FrameLim", [](const EditorControls& c) { return Of(c.FrameLim); }},
    {"LimSl", [](const EditorControls& c) { return Of(c.LimSl); }},
    {"LimText", [](const EditorControls& c) { return Of(c.LimText); }},
    {"SliderLim", [](const EditorControls& c) { return Of(c.SliderLim); }},
    {"FrameDly", [](const EditorControls& c) { return Of(c.FrameDly); }},
    {"Text2", [](const EditorControls& c) { return Of(c.DelayTextBoxes); }},
    {"UpDown2", [](const EditorControls& c) { return Of(c.DelayAdjUpDown); }},
    {"UpDown1", [](const EditorControls& c) { return Of(c.DelayFineUpDown); }},
    {"Check2", [](const EditorControls& c) { return Of(c.PolarityChecks); }},
    {"LblWinDly", [](const EditorControls& c) { return Of(c.LblWinDly); }},
    {"Option1", [](const EditorControls& c) { return Of(c.DelayUnitOptions); }},
    {"Label300", [](const EditorControls& c) { return Of(c.StripNames); }},
    {"ImgMute", [](const EditorControls& c) { return Of(c.ImgMute); }},
    {"OptionDigMode", [](const EditorControls& c) { return Of(c.OptionDigMode); }},
    {"OptionNoiseLev", [](const EditorControls& c) { return Of(c.OptionNoiseLev); }},
    {"SlNoiseLev", [](const EditorControls& c) { return Of(c.SlNoiseLev); }},
    {"SliderNoiseLev", [](const EditorControls& c) { return Of(c.SliderNoiseLev); }},
    {"TextNoiseLev", [](const EditorControls& c) { return Of(c.TextNoiseLev); }},
    {"FrameGain", [](const EditorControls& c) { return Of(c.FrameGain); }},
    {"GainSl", [](const EditorControls& c) { return Of(c.GainSl); }},
    {"Slider1", [](const EditorControls& c) { return Of(c.GainSliders); }},
    {"GainText", [](const EditorControls& c) { return Of(c.GainText); }},
    {"ComboVoltage", [](const EditorControls& c) { return Of(c.ComboVoltage); }},
    {"CheckLineOut", [](const EditorControls& c) { return Of(c.CheckLineOut); }},
    {"CheckSleepMode", [](const EditorControls& c) { return Of(c.CheckSleepMode); }},
    {"OptionMeterMode", [](const EditorControls& c) { return Of(c.OptionMeterMode); }},
};

// Rows for the struct that Std() returns. They are kept out of the shared table because an 860R
// window throws when asked for that struct.
const std::vector<Row<EditorControlsStd>> kStdOnly = {
    {"LblLinkIn", [](const EditorControlsStd& c) { return Of(c.LblLinkIn); }},
    {"ComboRout", [](const EditorControlsStd& c) { return Of(c.ComboRout); }},
    {"LineRoutL", [](const EditorControlsStd& c) { return Of(c.LineRoutL); }},
    {"LineRoutR", [](const EditorControlsStd& c) { return Of(c.LineRoutR); }},
    {"Option2", [](const EditorControlsStd& c) { return Of(c.InputSourceOptions); }},
    {"OptionAnalMode", [](const EditorControlsStd& c) { return Of(c.OptionAnalMode); }},
};

// Rows for the struct that Only860R() returns, which a standard window refuses in the same way. A
// member added to that struct is checked only once it has a row here.
const std::vector<Row<EditorControls860R>> k860ROnly = {
    {"Check1", [](const EditorControls860R& c) { return Of(c.CoverInputTriggerCheck); }},
    {"Check3", [](const EditorControls860R& c) { return Of(c.InputTriggerCheck); }},
    {"Check4", [](const EditorControls860R& c) { return Of(c.StandbyMirrorChecks); }},
    {"LabelMeterSel", [](const EditorControls860R& c) { return Of(c.LabelMeterSel); }},
    {"LabelCmpLimFix", [](const EditorControls860R& c) { return Of(c.LabelCmpLimFix); }},
    {"LabelOutRout", [](const EditorControls860R& c) { return Of(c.LabelOutRout); }},
    {"CheckRoutOut", [](const EditorControls860R& c) { return Of(c.CheckRoutOut); }},
    {"UpDownRoutOut", [](const EditorControls860R& c) { return Of(c.UpDownRoutOut); }},
    {"TextRoutOut", [](const EditorControls860R& c) { return Of(c.TextRoutOut); }},
    {"LineRoutOut", [](const EditorControls860R& c) { return Of(c.LineRoutOut); }},
    {"LineRoutDly", [](const EditorControls860R& c) { return Of(c.LineRoutDly); }},
    {"LineRoutRout", [](const EditorControls860R& c) { return Of(c.LineRoutRout); }},
    {"Line4", [](const EditorControls860R& c) { return Of(c.MixerLines); }},
    {"Line5", [](const EditorControls860R& c) { return Of(c.NoiseGenLines); }},
    {"ImgCheckRoutIn", [](const EditorControls860R& c) { return Of(c.ImgCheckRoutIn); }},
    {"ImgRoutOn", [](const EditorControls860R& c) { return Of(c.ImgRoutOn); }},
    {"ImgRoutOff", [](const EditorControls860R& c) { return Of(c.ImgRoutOff); }},
    {"TextRoutIn", [](const EditorControls860R& c) { return Of(c.TextRoutIn); }},
    {"SliderRoutIn", [](const EditorControls860R& c) { return Of(c.SliderRoutIn); }},
    {"CheckNoiseGenEn", [](const EditorControls860R& c) { return Of(c.CheckNoiseGenEn); }},
};

// S is deduced from both the controls and the rows, so the two must agree. The return type has to
// be void because ASSERT_NE leaves the function with a bare return.
template <class S>
void ExpectBound(const ui::Form& window, const S& controls, const std::vector<Row<S>>& rows) {
    for (const Row<S>& row : rows) {
        // The failure lines below are the same for every row, so the trace adds the row's name to
        // the message.
        SCOPED_TRACE(row.name);
        const Bound b = row.bound(controls);
        EXPECT_EQ(b.name, row.name);
        // A null element ends this call, skipping the rows after it, but the calling test goes on.
        // Without this stop, a null from FindControl would equal a null element and the row would
        // pass.
        ASSERT_NE(b.element, nullptr);
        // Matching names alone would also accept a control of the same name in another window.
        // Comparing addresses proves that the member refers to this window's own control.
        EXPECT_EQ(window.FindControl(row.name, b.index), b.element);
    }
}

// GoogleTest builds a new fixture for each test, so windows made in one test don't exist in the
// next. The registry test relies on this when it expects null at the start.
class EditorControlsBinding : public testing::Test {
protected:
    EditorControlsBinding() {
        // The constructor body runs after both editor objects are built, but before a test body
        // asks for a window, so windows are made with these values in place.
        s->DpiScale = 1.0;
        s->Slots[2].DevType = 3;
    }

    // Declaration order matters here: the runtime is built from the backend, and the editors from
    // the runtime and the shared state. Destruction runs in reverse, so the editors go first and
    // the backend last.
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    // Construction alone must enter this object in Shared, since nothing else in the fixture sets
    // StdRegistry. The same holds for r860 and Registry860R.
    EditorsStd stdEditors{rt, *s};
    Editors860R r860{rt, *s};
};

TEST_F(EditorControlsBinding, TheStandardWindowBindsEachMemberToItsControlOfThatName) {
    // The window is reached through Shared, not through stdEditors, so this also depends on the
    // registration done at construction.
    StdEditorWindow& f = EditFormStd(*s, *SlotId::Of(1));
    const EditorControls& c = f.Ctl();
    EXPECT_EQ(&c.Window, &f);
    ExpectBound(f, c, kShared);
    ExpectBound(f, c.Std(), kStdOnly);
    // Asking for the other kind's struct must throw, so a caller that mixes up the families fails
    // at once.
    EXPECT_THROW(c.Only860R(), std::logic_error);
}

TEST_F(EditorControlsBinding, The860RWindowBindsEachMemberToItsControlOfThatName) {
    Editor860RWindow& f = s->Windows860R->Form(*SlotId::Of(2));
    const EditorControls& c = f.Ctl();
    EXPECT_EQ(&c.Window, &f);
    ExpectBound(f, c, kShared);
    ExpectBound(f, c.Only860R(), k860ROnly);
    EXPECT_THROW(c.Std(), std::logic_error);
}

// The registries in Shared hand out the controls of the windows their family made, and make none;
// the layers below the windows learn only that the window was made and whether it is loaded.
TEST_F(EditorControlsBinding, TheRegistriesFindOnlyWindowsAlreadyMade) {
    ASSERT_EQ(s->StdRegistry, &stdEditors);
    ASSERT_EQ(s->Registry860R, &r860);
    const FamilyEditors* std = EditorsOf(*s, kFamilyStd);
    const FamilyEditors* only860R = EditorsOf(*s, kFamily860R);
    ASSERT_NE(std, nullptr);
    ASSERT_NE(only860R, nullptr);
    // These null checks have to come before Form, which makes the window.
    EXPECT_EQ(std->Found(*SlotId::Of(3)), nullptr);
    // Asked right after Found on the same slot, this also shows that the lookup didn't make a
    // window as a side effect.
    EXPECT_EQ(stdEditors.Find(*SlotId::Of(3)), nullptr);
    const EditorControls& made = stdEditors.Form(*SlotId::Of(3)).Ctl();
    // The address must match: the family interface hands out the window's own controls, not a
    // copy.
    EXPECT_EQ(std->Found(*SlotId::Of(3)), &made);
    // Made and loaded are separate states: after Form and Ctl the window exists, yet it still
    // counts as not loaded.
    EXPECT_FALSE(s->StdRegistry->Loaded(*SlotId::Of(3)));
    // The standard window now made for slot 3 must not show up in the other family's registry.
    EXPECT_EQ(only860R->Found(*SlotId::Of(3)), nullptr);
    // The device type the fixture sets for slot 2 doesn't bring a window into being; it appears
    // only after Form below.
    EXPECT_EQ(only860R->Found(*SlotId::Of(2)), nullptr);
    EXPECT_EQ(r860.Find(*SlotId::Of(2)), nullptr);
    const EditorControls& made860R = r860.Form(*SlotId::Of(2)).Ctl();
    EXPECT_EQ(only860R->Found(*SlotId::Of(2)), &made860R);
    // The mirror of the slot 3 check: the 860R window for slot 2 stays unknown to the standard
    // registry.
    EXPECT_EQ(std->Found(*SlotId::Of(2)), nullptr);
}

}  // namespace
}  // namespace sonvela
