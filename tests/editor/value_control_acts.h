#pragma once
// User input for the value-control tests of both editor windows: text typed or pasted over a
// box's text; and a table of the controls code sets as it fills the window, each of which must
// then act on nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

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

// One control of a value control (its box, its keyboard slider) or a dynamics bypass box, set
// by code as a refresh sets it, to a value other than its own.
struct CodeSetRow {
    const char* name;
    int16_t tab;
    std::function<void()> set;
};

// The tabs the rows open: the level page, an input's and an output's channel page.
struct RowTabs {
    int16_t levels, input, output;
};

inline std::function<void()> SetOther(ui::TextBox& box) {
    return [&box] { box.SetText(box.Text() == "3" ? "4" : "3"); };
}
inline std::function<void()> SetOther(ui::Slider& slider) {
    return [&slider] { slider.SetValue(slider.Value() == slider.Max() ? slider.Min() : slider.Max()); };
}
inline std::function<void()> SetOther(ui::CheckBox& box) {
    return [&box] { box.SetValue(box.Value() == 1 ? 0 : 1); };
}

// The value controls and dynamics bypass boxes of an editor window W; both windows alike.
template <class W>
std::vector<CodeSetRow> ValueControlRows(W& f, RowTabs tab) {
    return {
        {"GainBox", tab.levels, SetOther(f.GainText[0])},
        {"GainSlider", tab.levels, SetOther(f.GainSliders[1])},
        {"NoiseLevelBox", tab.levels, SetOther(f.TextNoiseLev)},
        {"NoiseLevelSlider", tab.levels, SetOther(f.SliderNoiseLev)},
        {"NoiseGateBypass", tab.input, SetOther(f.CheckNGByp)},
        {"NoiseGateBox", tab.input, SetOther(f.NGText[0])},
        {"NoiseGateSlider", tab.input, SetOther(f.SliderNG[1])},
        {"CompressorBypass", tab.input, SetOther(f.CheckCmp)},
        {"CompressorBox", tab.input, SetOther(f.CmpText[2])},
        {"CompressorSlider", tab.input, SetOther(f.SliderCmp[4])},
        {"LimiterBypass", tab.output, SetOther(f.CheckLimByp)},
        {"LimiterBox", tab.output, SetOther(f.LimText[1])},
        {"LimiterSlider", tab.output, SetOther(f.SliderLim[4])},
        {"EqGainBox", tab.input, SetOther(f.TxtEqGain[1])},
        {"EqGainSlider", tab.input, SetOther(f.EqGainSliders[2])},
    };
}

// Runs each row on the window opened afresh on the row's tab: code setting a control sends
// nothing and shows no message, as a refresh filling the window must not.
inline void ExpectCodeSetsActOnNothing(std::span<const CodeSetRow> rows, const std::function<void(int16_t tab)>& openOn,
                                       const std::function<std::size_t()>& framesSent,
                                       const std::function<std::size_t()>& messagesShown) {
    for (const CodeSetRow& r : rows) {
        SCOPED_TRACE(r.name);
        openOn(r.tab);
        const std::size_t messages = messagesShown();
        r.set();
        EXPECT_EQ(framesSent(), 0u);
        EXPECT_EQ(messagesShown(), messages);
    }
}

}  // namespace sonvela::testing_support
