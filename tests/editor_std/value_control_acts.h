#pragma once
// User input for the value-control tests of both editor windows: text typed or pasted over a
// box's text, and tables of which handlers act while UiUpdating is set (code filling the window),
// each row one user action on one control; a row that acts sends one frame.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shell/state.h"
#include "ui/runtime.h"
#include "ui/ui.h"

namespace sonvela::testing_support {

// Focuses the box and replaces its whole text: typed key by key, or pasted.
inline void TypeOver(ui::Runtime& rt, ui::TextBox& box, const std::string& text) {
    rt.UserFocus(box);
    rt.UserSelectAll(box);
    rt.UserType(text);
}
inline void PasteOver(ui::Runtime& rt, ui::TextBox& box, const std::string& text) {
    rt.UserFocus(box);
    rt.UserSelectAll(box);
    rt.UserPaste(box, text);
}

using UserAct = std::function<void()>;

struct GuardRow {
    const char* name;
    int16_t tab;
    UserAct act;
    bool acts;
};

// The actions of the rows, each on one control.
class GuardActs {
public:
    explicit GuardActs(ui::Runtime& rt) : rt_(rt) {}

    // "3x" typed over the box's text, then Enter; a box that heeded the keys would refuse the letter.
    UserAct TypeLetterAndEnter(ui::TextBox& box) const {
        return [&rt = rt_, &box] {
            TypeOver(rt, box, "3x");
            rt.UserKeyStroke(ui::kKeyReturn, 0, 13);
            EXPECT_EQ(box.Text(), "3x");
        };
    }
    // One arrow key on a keyboard slider: down, or up when it stands at its end.
    UserAct StepKey(ui::Slider& slider) const {
        return [&rt = rt_, &slider] {
            rt.UserFocus(slider);
            rt.UserKeyStroke(slider.Value() == slider.Max() ? ui::kKeyUp : ui::kKeyDown);
        };
    }
    UserAct DblClick(ui::Image& thumb) const {
        return [&rt = rt_, &thumb] { rt.UserDblClick(thumb); };
    }
    // Pressed, moved 300 twips down and released.
    UserAct Drag(ui::Image& thumb) const {
        return [&rt = rt_, &thumb] {
            rt.UserMouseDown(thumb, ui::kLeftButton, 0, 150, 300);
            rt.UserMouseMove(thumb, ui::kLeftButton, 0, 150, 600);
            rt.UserMouseUp(thumb, ui::kLeftButton, 0, 150, 600);
        };
    }
    // Two clicks, so that a check box is left as it was for the rows after it.
    UserAct ClickTwice(ui::Control& c) const {
        return [&rt = rt_, &c] {
            rt.UserClick(c);
            rt.UserClick(c);
        };
    }

private:
    ui::Runtime& rt_;
};

// The tabs the rows open: the level page, an input's and an output's channel page.
struct GuardTabs {
    int16_t levels, input, output;
};

// The value controls and dynamics bypass boxes of an editor window W. The two windows differ in
// one handler only: the 860R noise gate's keyboard sliders act (gateSliderActs).
template <class W>
std::vector<GuardRow> ValueControlRows(const GuardActs& a, W& f, GuardTabs tab, bool gateSliderActs) {
    return {
        {"GainBox", tab.levels, a.TypeLetterAndEnter(f.GainText[0]), false},
        {"GainSlider", tab.levels, a.StepKey(f.Slider1[1]), false},
        {"GainDoubleClick", tab.levels, a.DblClick(f.GainSl[2]), false},
        {"GainDrag", tab.levels, a.Drag(f.GainSl[3]), true},
        {"NoiseLevelBox", tab.levels, a.TypeLetterAndEnter(f.TextNoiseLev), false},
        {"NoiseLevelSlider", tab.levels, a.StepKey(f.SliderNoiseLev), false},
        {"NoiseLevelDrag", tab.levels, a.Drag(f.SlNoiseLev), true},
        {"NoiseGateBypass", tab.input, a.ClickTwice(f.CheckNGByp), false},
        {"NoiseGateBox", tab.input, a.TypeLetterAndEnter(f.NGText[0]), false},
        {"NoiseGateSlider", tab.input, a.StepKey(f.SliderNG[1]), gateSliderActs},
        {"NoiseGateDrag", tab.input, a.Drag(f.NGSl[2]), true},
        {"CompressorBypass", tab.input, a.ClickTwice(f.CheckCmp), false},
        {"CompressorBox", tab.input, a.TypeLetterAndEnter(f.CmpText[2]), false},
        {"CompressorSlider", tab.input, a.StepKey(f.SliderCmp[4]), false},
        {"CompressorDrag", tab.input, a.Drag(f.CmpSl[0]), true},
        {"LimiterBypass", tab.output, a.ClickTwice(f.CheckLimByp), false},
        {"LimiterBox", tab.output, a.TypeLetterAndEnter(f.LimText[1]), false},
        {"LimiterSlider", tab.output, a.StepKey(f.SliderLim[4]), false},
        {"LimiterDrag", tab.output, a.Drag(f.LimSl[5]), true},
        {"EqGainBox", tab.input, a.TypeLetterAndEnter(f.TxtEqGain[1]), false},
        {"EqGainSlider", tab.input, a.StepKey(f.Slider2[2]), false},
        {"EqGainDrag", tab.input, a.Drag(f.ImgEQGain[4]), true},
    };
}

// Runs each row on the window opened afresh on the row's tab, with UiUpdating set: a row that acts
// sends one frame, one that does not sends nothing, and neither shows a message.
inline void ExpectOnlyUnguardedRowsAct(Shared& s, std::span<const GuardRow> rows,
                                       const std::function<void(int16_t tab)>& openOn,
                                       const std::function<std::size_t()>& framesSent,
                                       const std::function<std::size_t()>& messagesShown) {
    for (const GuardRow& r : rows) {
        SCOPED_TRACE(r.name);
        openOn(r.tab);
        const std::size_t messages = messagesShown();
        s.UiUpdating = true;
        r.act();
        EXPECT_EQ(framesSent(), r.acts ? 1u : 0u);
        EXPECT_EQ(messagesShown(), messages);
        s.UiUpdating = false;
    }
}

}  // namespace sonvela::testing_support
