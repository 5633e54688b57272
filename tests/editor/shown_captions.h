#pragma once
// The captions a person sees on an editor window: every label, frame (with a border), check box,
// option and button with a caption that is visible, lies inside each of its containers and the client area, and
// belongs to the part of the window asked for. Captions that the window takes from the device's
// data (channel names, band types, band numbers) are left out; they are checked where that data
// is.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/ui.h"

namespace sonvela::testing_support {

// Caption -> how many controls show it.
using CaptionCount = std::map<std::string, int>;

inline bool CaptionFromData(const ui::Control& c) {
    const std::string& n = c.Name();
    if (n == "LblEQType" || n == "Label5" || n == "LabelOutRout") return true;
    // Channel names: the first seven elements (the tabs' "Delay" and "Level" and the 860R's later
    // row and source captions are fixed).
    return (n == "LblNameTab" || n == "LblWinDly" || n == "Label300" || n == "FrameGain") && c.Index() >= 0 &&
           c.Index() < 7;
}

// True when `c` is shown: visible with its containers and at least partly inside each of them and
// the form's client area.
inline bool OnView(const ui::Form& f, const ui::Control& c) {
    double l = 0, t = 0, w = 0, h = 0;
    if (!c.EffectivelyVisible() || !c.CoveredTwips(l, t, w, h)) return false;
    const auto inside = [&](double width, double height) { return l < width && t < height && l + w > 0 && t + h > 0; };
    for (const ui::Control* box = c.Container(); box != nullptr; box = box->Container()) {
        if (!inside(box->Width(), box->Height())) return false;
        l += box->Left();
        t += box->Top();
    }
    return inside(f.ScaleWidth(), f.ScaleHeight());
}

// The controls a container holds, in the order they were made (the order assistive technology
// walks them): "Name" or "Name(index)".
inline std::vector<std::string> ChildNames(const ui::Control& box) {
    std::vector<std::string> names;
    for (const ui::Control* c : box.Children()) {
        names.push_back(c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")");
    }
    return names;
}

// Each named frame of window f holds exactly the controls listed, in that order.
struct FrameChildren {
    const char* frame;
    std::vector<std::string> children;
};
inline void ExpectChildren(ui::Form& f, std::initializer_list<FrameChildren> frames) {
    for (const FrameChildren& c : frames) EXPECT_EQ(ChildNames(f.Get<ui::Frame>(c.frame)), c.children) << c.frame;
}

inline bool Within(const ui::Control& c, const ui::Control* part) {
    for (const ui::Control* box = c.Container(); box != nullptr; box = box->Container()) {
        if (box == part) return true;
    }
    return false;
}

// The captions shown inside `part`, or, with `part` null, those shown outside `pages` (the
// window's top strip).
inline CaptionCount ShownCaptions(const ui::Form& f, const ui::Control* part, const ui::Control* pages) {
    CaptionCount out;
    for (const ui::Control* c : f.Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::Label:
        case ui::ControlKind::Frame:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::OptionButton:
        case ui::ControlKind::CommandButton:
            break;
        default:
            continue;
        }
        if (c->Caption().empty() || CaptionFromData(*c) || !OnView(f, *c)) continue;
        // A frame without a border draws no caption.
        if (const auto* frame = dynamic_cast<const ui::Frame*>(c); frame != nullptr && frame->BorderStyle() == 0) continue;
        if (part != nullptr ? !Within(*c, part) : (c == pages || Within(*c, pages))) continue;
        ++out[c->Caption()];
    }
    return out;
}

// The expected table of a page as "caption" -> count, typed by hand.
inline CaptionCount Expect(std::initializer_list<std::pair<const char*, int>> rows) {
    CaptionCount out;
    for (const auto& [caption, n] : rows) out[caption] += n;
    return out;
}

// Lists what is missing from and what is extra on the page, blanks made visible.
inline std::string CaptionDiff(const CaptionCount& want, const CaptionCount& got) {
    std::string d;
    const auto show = [](const std::string& s) { return "\"" + s + "\""; };
    for (const auto& [caption, n] : want) {
        const auto at = got.find(caption);
        const int have = at == got.end() ? 0 : at->second;
        if (have != n) d += "  " + show(caption) + " wanted " + std::to_string(n) + ", shown " + std::to_string(have) + "\n";
    }
    for (const auto& [caption, n] : got) {
        if (!want.contains(caption)) d += "  " + show(caption) + " not wanted, shown " + std::to_string(n) + "\n";
    }
    return d;
}

}  // namespace sonvela::testing_support
