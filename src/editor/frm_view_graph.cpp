#include "editor/frm_view_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include "commands/family.h"
#include "curves/graph.h"
#include "editor/editor_look.h"
#include "link/device_text.h"
#include "link/packing.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;
using ui::ControlRow;

constexpr uint32_t kWindowBack = 0x202020;
constexpr uint32_t kAxisText = 0xC0C0C0;
constexpr uint32_t kReadoutText = 0x0080FF;  // RGB(255, 128, 0)

constexpr ControlRow kGraphFrame[] = {
    {K::Frame, "Frame10", 0, {}, 120, 120, 13455, 6495, {{"BorderStyle", 0}, {"BackColor", kWindowBack}}},
};
// Made after the scale labels, so that the graph lies above the left labels where they meet it and
// a press on its edge is the graph's.
constexpr ControlRow kGraphRows[] = {
    {K::PictureBox, "Picture1", 0, {"Frame10", 0}, 360, 240, 12600, 5760,
     {{"BorderStyle", 0}, {"BackColor", 0}, {"ForeColor", kGridPen}}},
    {K::Label, "LblFreqGain", -1, {"Picture1", 0}, 120, 120, 1500, 195,
     {{"BackStyle", 1}, {"BackColor", 0}, {"ForeColor", kReadoutText}, {"AutoSize", true}, {"Visible", false}}},
};

constexpr double kFreqLabelTop = 6120;
constexpr double kCheckTop = 6720, kCheckWidth = 1335, kCheckHeight = 315;
constexpr double kOptionFrameWidth = 1455, kOptionPitch = 240, kOptionHeight = 195;
// The close button in the bottom right corner, clear of the check boxes and option frames of
// either family: the window must close where no window manager draws a close box.
constexpr double kCloseWidth = 1215, kCloseHeight = 375, kCloseMargin = 120;

// The shortest text of a single-precision value with at most seven significant digits; never "-0".
std::string SingleText(const Shared& s, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v + 0.0f));
    std::string t = buf;
    if (s.DecimalIsComma) std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// Where `family` stands in kViewGraphFamilies, the order the windows are kept in.
size_t IndexOf(const ViewGraphFamily& family) {
    return static_cast<size_t>(std::find(kViewGraphFamilies.begin(), kViewGraphFamilies.end(), &family) -
                               kViewGraphFamilies.begin());
}

// Rounded to one decimal place, halves to even, held in single precision.
float OneDecimal(double v) { return static_cast<float>(std::nearbyint(v * 10) / 10); }

}  // namespace

FrmViewGraph::Built::Built(FrmViewGraph& f) { f.Build(); }

FrmViewGraph::FrmViewGraph(ui::Runtime& rt, Shared& s, const ViewGraphFamily& family)
    : ui::Form(rt, family.formName, ui::FormKind::Dialog), family_(family), s_(s), built_(*this) {
    OnLoad = [this] { Form_Load(); };
    CheckView.OnClick = [this](int16_t i) { CheckView_Click(i); };
    CurveOptions.OnClick = [this](int16_t i) { CurveOptions_Click(i); };
    CmdClose.OnClick = [this] { Unload(); };
    GraphPicture.OnMouseDown = [this](int16_t i, int16_t b, int16_t sh, double x, double y) {
        GraphPicture_MouseDown(i, b, sh, x, y);
    };
    GraphPicture.OnMouseMove = [this](int16_t i, int16_t b, int16_t sh, double x, double y) {
        GraphPicture_MouseMove(i, b, sh, x, y);
    };
    GraphPicture.OnMouseUp = [this](int16_t i, int16_t b, int16_t sh, double x, double y) {
        GraphPicture_MouseUp(i, b, sh, x, y);
    };
}

void FrmViewGraph::Build() {
    const auto row = [this](ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in,
                            double left, double top, double width, double height,
                            std::initializer_list<ui::PropSetting> props) {
        const ControlRow r{kind, name, index, in, left, top, width, height, props};
        AddControls(std::span<const ControlRow>(&r, 1));
    };
    AddControls(kGraphFrame);
    AddGraphScaleRows(*this, kFreqLabelTop, kViewAllGrid.levelTops, kViewAllGrid.levelTops);
    AddControls(kGraphRows);
    const ViewGraphFamily& fam = family_;
    for (int16_t c = 0; c < fam.curves; ++c) {
        const auto n = static_cast<size_t>(c);
        row(K::CheckBox, "CheckView", c, {}, fam.checkLefts[n], kCheckTop, kCheckWidth, kCheckHeight,
            {{"ForeColor", fam.legendColours[n]}, {"BackColor", kWindowBack}});
    }
    for (int16_t c = fam.inputs; c < fam.curves; ++c) {
        const auto o = static_cast<int16_t>(c - fam.inputs);
        row(K::Frame, "Frame1", o, {}, fam.checkLefts[static_cast<size_t>(c)], fam.optionFrameTop,
            kOptionFrameWidth, fam.optionFrameHeight, {{"BorderStyle", 0}, {"BackColor", kWindowBack}});
        for (int16_t k = 0; k <= fam.inputs; ++k) {
            row(K::OptionButton, "Option1", OptionIndex(c, k), {"Frame1", o}, 0, kOptionPitch * k,
                kOptionFrameWidth, kOptionHeight,
                {{"ForeColor", kAxisText}, {"BackColor", kWindowBack}, {"Caption", k == 0 ? kNoInputCaption : ""},
                 {"Value", k == 0}});
        }
    }
    row(K::CommandButton, "CmdClose", -1, {}, fam.clientWidth - kCloseMargin - kCloseWidth,
        fam.clientHeight - kCloseMargin - kCloseHeight, kCloseWidth, kCloseHeight,
        {{"Caption", kCloseCaption}, {"Cancel", true}});
}

void FrmViewGraph::Design() {
    SetCaption(kViewGraphCaption);
    SetBackColor(kWindowBack);
    SetBorderStyle(3);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSizeTwips(family_.clientWidth, family_.clientHeight);
    GraphPicture[0].SetAccessibleName(kAllResponsesGraphName);
    GraphPicture[0].SetTakesFocus(false);  // no key acts on it
}

int16_t FrmViewGraph::OptionIndex(int16_t c, int16_t k) const {
    return static_cast<int16_t>((family_.inputs + 1) * (c - family_.optionOrigin) + k);
}

int16_t FrmViewGraph::AddedInput(int16_t c) const {
    if (c < family_.inputs) return -1;
    for (int16_t k = 1; k <= family_.inputs; ++k) {
        if (CurveOptions[OptionIndex(c, k)].Value()) return static_cast<int16_t>(k - 1);
    }
    return -1;
}

void FrmViewGraph::Form_Load() {
    GraphPicture[0].SetBackColor(0);
    LblFreqGain.SetVisible(false);
    const auto& names = s_.Slot(slot_).ChannelName;
    for (int16_t c = 0; c < family_.curves; ++c) {
        CheckView[c].SetCaption(TrimBlanks(names[static_cast<size_t>(c)]));
        CheckView[c].SetValue(1);
        if (c < family_.inputs) continue;
        // An output's choices of the input added to its curve, named by the output.
        ui::Frame& choices = OutputFrames[static_cast<int16_t>(c - family_.inputs)];
        choices.SetAccessibleName(TrimBlanks(names[static_cast<size_t>(c)]));
        choices.SetNamesItsControls(true);
        for (int16_t k = 1; k <= family_.inputs; ++k) {
            CurveOptions[OptionIndex(c, k)].SetCaption("+ " + TrimBlanks(names[static_cast<size_t>(k - 1)]));
        }
    }
    RedrawGraph();
}

void FrmViewGraph::CheckView_Click(int16_t index) {
    if (index >= family_.inputs && index < family_.curves) {
        const bool shown = CheckView[index].Value() != 0;
        for (int16_t k = 0; k <= family_.inputs; ++k) CurveOptions[OptionIndex(index, k)].SetEnabled(shown);
    }
    RedrawGraph();
}

void FrmViewGraph::CurveOptions_Click(int16_t /*index*/) { RedrawGraph(); }

void FrmViewGraph::RedrawGraph() {
    ClearForGrid(GraphPicture[0]);
    DrawGrid();
    // Each curve as one stroke, as the editor graph draws its own: drawn point by point, a curve
    // was 1,584 lines told to the window one by one.
    for (int16_t c = 0; c < family_.curves; ++c) {
        if (CheckView[c].Value() != 1) continue;
        DrawCurve(GraphPicture[0], scale_, CurveY(c), family_.curveColours[static_cast<size_t>(c)]);
    }
}

std::array<double, kPointCount> FrmViewGraph::CurveY(int16_t curve) const {
    const Curve* own = StoredChanResp(s_, slot_, *ChannelId::Of(curve));
    const int16_t added = AddedInput(curve);
    const Curve* input = added >= 0 ? StoredChanResp(s_, slot_, *ChannelId::Of(added)) : nullptr;
    std::array<double, kPointCount> y;
    for (size_t i = 0; i < kPointCount; ++i) {
        double v = scale_.Y0 - scale_.DbScale * (own != nullptr ? (*own)[i] : 0.0);
        if (added >= 0) v -= scale_.DbScale * (input != nullptr ? (*input)[i] : 0.0);
        y[i] = v;
    }
    return y;
}

void FrmViewGraph::DrawGrid() { DrawGraphGrid({&GraphPicture[0], &LblFreqGraph, &LblAmpGraph, &scale_}, kViewAllGrid); }

std::string FrmViewGraph::FormatCursorReadout(double x, double y) const {
    const ui::PictureBox& pic = GraphPicture[0];
    const auto w = static_cast<float>(pic.Width());
    const auto h = static_cast<float>(pic.Height());
    const float dbScale = h / 60.0f;
    const float y0 = 30.0f * dbScale;
    const float py = std::clamp(static_cast<float>(y), 0.0f, h);
    const float gain = OneDecimal((y0 - py) / dbScale);
    const float px = std::clamp(static_cast<float>(x), 0.0f, w);
    const auto freqScale = static_cast<float>(w / (Log10(20000.0) - Log10(20.0)));
    const float freq = OneDecimal(20.0 * std::pow(10.0, static_cast<double>(px) / freqScale));
    return SingleText(s_, gain) + "dB; " + SingleText(s_, freq) + "Hz";
}

void FrmViewGraph::GraphPicture_MouseDown(int16_t, int16_t, int16_t, double x, double y) {
    LblFreqGain.SetVisible(true);
    LblFreqGain.ZOrder(0);
    LblFreqGain.SetCaption(FormatCursorReadout(x, y));
    readoutActive_ = true;
    GraphPicture[0].SetMousePointer(ui::kPointerCross);
}

void FrmViewGraph::GraphPicture_MouseMove(int16_t, int16_t, int16_t, double x, double y) {
    if (readoutActive_) LblFreqGain.SetCaption(FormatCursorReadout(x, y));
}

void FrmViewGraph::GraphPicture_MouseUp(int16_t, int16_t, int16_t, double, double) {
    readoutActive_ = false;
    LblFreqGain.SetVisible(false);
    GraphPicture[0].SetMousePointer(ui::kPointerDefault);
}

ViewGraphWindows::ViewGraphWindows(ui::Runtime& rt, Shared& s) : rt_(rt), s_(s) {
    s_.ViewGraphs = this;
    // From the start, in idle time: each window is built ahead in the pieces every window built
    // ahead takes (as after each close), and then opened unseen once, so that the first click of a
    // run only loads and shows it, as every later click does.
    std::weak_ptr<bool> alive = alive_;
    for (const ViewGraphFamily* family : kViewGraphFamilies) {
        rt_.PostIdle([this, alive, family] {
            if (alive.expired()) return;
            Of(*family).BuildAheadInIdle();
            RehearseOnceBuilt(*family);
        });
    }
}

void ViewGraphWindows::RehearseOnceBuilt(const ViewGraphFamily& family, std::optional<SlotId> over) {
    const size_t at = IndexOf(family);
    if (over) rehearseOver_.at(at) = over;
    if (std::exchange(rehearsalQueued_.at(at), true)) return;
    RehearsePiece(at);
}

void ViewGraphWindows::RehearsePiece(size_t at) {
    std::weak_ptr<bool> alive = alive_;
    rt_.PostIdle([this, alive, at] {
        if (alive.expired()) return;
        FrmViewGraph& f = Of(*kViewGraphFamilies.at(at));
        // A piece of idle time at most for each part of the rehearsal, as for the build.
        if (f.BuildingAhead() || !f.RehearseUntil(rt_.NowUs() + ui::Runtime::kIdleSliceUs, rehearseOver_[at])) {
            RehearsePiece(at);
            return;
        }
        rehearsalQueued_[at] = false;
        rehearseOver_[at].reset();
    });
}

void ViewGraphWindows::PrepareFor(SlotId slot) {
    std::weak_ptr<bool> alive = alive_;
    for (const ChannelId ch : ChannelsOf(FamilyOf(s_, slot).L)) {
        rt_.PostIdle([this, alive, slot, ch] {
            // The slot may hold another family by now: its channels are read as they stand.
            if (alive.expired() || !FamilyOf(s_, slot).IsChannel(ch)) return;
            [[maybe_unused]] const Curve* curve = StoredChanResp(s_, slot, ch);
        });
    }
    // After the reads, and over the family the slot holds when its turn comes.
    rt_.PostIdle([this, alive, slot] {
        if (!alive.expired()) RehearseOnceBuilt(ViewGraphFamilyOf(TypeOf(s_, slot).Family), slot);
    });
}

ViewGraphWindows::~ViewGraphWindows() {
    if (s_.ViewGraphs == this) s_.ViewGraphs = nullptr;
}

const ViewGraphFamily& ViewGraphFamilyOf(const FamilyLayout& family) {
    const auto* it = std::find_if(kViewGraphFamilies.begin(), kViewGraphFamilies.end(),
                                  [&](const ViewGraphFamily* v) { return v->family == &family; });
    if (it == kViewGraphFamilies.end()) throw std::logic_error("a family without a View All");
    return **it;
}

FrmViewGraph& ViewGraphWindows::Of(const ViewGraphFamily& family) {
    const size_t at = IndexOf(family);
    std::unique_ptr<FrmViewGraph>& w = windows_.at(at);
    if (!w) {
        w = std::make_unique<FrmViewGraph>(rt_, s_, family);
        // Each close keeps the widgets and builds the window again over them in idle time, in its
        // design state: the next click only loads and shows it.
        w->KeepBuilt(true);
    }
    return *w;
}

void FrmViewGraph::Rehearse() { RehearseUntil(std::numeric_limits<int64_t>::max()); }

bool FrmViewGraph::RehearseUntil(int64_t untilUs, std::optional<SlotId> over) {
    if (!rehearsing_) {
        if (Loaded()) return true;
        if (over) slot_ = *over;
        Load();
        rehearsing_ = Loaded();
        if (!rehearsing_) return true;
        // The load is a piece of its own: the readying's first band draws the graph whole.
        if (untilUs != std::numeric_limits<int64_t>::max()) return false;
    }
    // Unloaded by someone else meanwhile (the program ending): nothing is left to do.
    if (!Loaded()) {
        rehearsing_ = false;
        return true;
    }
    if (!PrepareUntil(untilUs)) return false;
    rehearsing_ = false;
    Unload();
    return !over || slot_ == *over;
}

void FrmViewGraph::ShowFor(SlotId slot, ui::ShowMode mode) {
    // A rehearsal under way loaded the window over another slot's curves, or over older ones.
    if (std::exchange(rehearsing_, false) && Loaded()) Unload();
    slot_ = slot;
    Show(mode);
}

void ShowViewAll(Shared& s, SlotId slot) {
    if (s.ViewGraphs == nullptr) return;
    FrmViewGraph& f = s.ViewGraphs->Of(ViewGraphFamilyOf(TypeOf(s, slot).Family));
    f.ShowFor(slot, ui::ShowMode::Modal);
}

}  // namespace sonvela
