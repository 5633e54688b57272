#pragma once
// FrmViewGraph ("View All Graph"): the stored curves of every channel of one slot in one graph,
// each shown or hidden by its check box; each output alone ("No Input") or summed with one input.
// Holding a mouse button on the graph shows the gain and frequency under the pointer. "Close" (or
// Esc) closes it.
//
// One class serves both families: a family row (kViewGraphStd for types 0..2, kViewGraph860R for
// the 860R's FrmViewGraph_860R) gives everything that differs. The window computes nothing and
// changes no stored value; its taller picture keeps its own scale, and its opener redraws its own
// graph once the window has closed.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "editor/graph_view.h"
#include "shell/device_types.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

struct ViewGraphFamily {
    const FamilyLayout* family;  // whose View All this is
    const char* formName;
    int16_t curves;        // channels 0..curves - 1
    int16_t inputs;        // channels 0..inputs - 1 are inputs, the rest outputs
    int16_t optionOrigin;  // option k of output c is (inputs + 1) x (c - optionOrigin) + k
    double clientWidth, clientHeight;
    double optionFrameTop, optionFrameHeight;
    std::array<double, 7> checkLefts;
    std::span<const uint32_t> curveColours;
    std::array<uint32_t, 7> legendColours;  // check box captions
};

inline constexpr ViewGraphFamily kViewGraphStd{
    &kFamilyStd, "FrmViewGraph", 5, 2, 0, 13665, 8070, 7080, 735,
    {480, 1920, 3360, 5160, 6960, 0, 0}, CurveColourStd,
    {0x0000FF, 0xFF0000, 0xFF00FF, 0x0000FF, 0xC0C000, 0, 0}};
inline constexpr ViewGraphFamily kViewGraph860R{
    &kFamily860R, "FrmViewGraph_860R", 7, 4, 4, 13695, 8460, 7110, 1185,
    {480, 1920, 3360, 5160, 6960, 8760, 10560}, CurveColour860R,
    {0x0000FF, 0xFF0000, 0x0080FF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xC0C000}};

// One View All per family.
inline constexpr std::array<const ViewGraphFamily*, 2> kViewGraphFamilies = {&kViewGraphStd, &kViewGraph860R};
// The View All of `family` (its curve colours are the editor graph's too).
const ViewGraphFamily& ViewGraphFamilyOf(const FamilyLayout& family);

inline constexpr const char* kViewGraphCaption = "View All Graph";
inline constexpr const char* kNoInputCaption = "No Input";
inline constexpr const char* kCloseCaption = "Close";

class FrmViewGraph : public ui::Form {
    // Before the controls: the rows they are built from depend on it.
    const ViewGraphFamily& family_;
    Shared& s_;
    struct Built {
        explicit Built(FrmViewGraph& f);
    };
    Built built_;

public:
    FrmViewGraph(ui::Runtime& rt, Shared& s, const ViewGraphFamily& family);
    const ViewGraphFamily& Family() const { return family_; }
    // Shows the curves of `slot`: the editor that opens the window names its own.
    void ShowFor(SlotId slot, ui::ShowMode mode);
    SlotId Slot() const { return slot_; }
    // Loads the window unseen over the curves and names of its slot (the last it was opened or
    // rehearsed over), readies it as a showing would, and unloads it again: what a first opening
    // makes for good (the window's buffers, the glyphs and layouts of its captions, the looks of its
    // boxes, the room of its graph's strokes) is made now. Nothing it read is kept: the window is
    // built again in its design state, and every opening reads the curves as they are then. Nothing
    // while it is loaded otherwise.
    void Rehearse();
    // Rehearse in pieces, until it is over (true) or the runtime's clock has reached `untilUs`
    // (false): the next call goes on. Meanwhile the window is loaded unseen; an opening ends the
    // rehearsal first, so that it loads over the curves of its own slot. Given `over`, a rehearsal
    // not yet begun is over that slot, and one under way over another slot is followed by one over
    // it (false until that one is over).
    bool RehearseUntil(int64_t untilUs, std::optional<SlotId> over = std::nullopt);

    ui::ControlArray<ui::Frame>& GraphFrame = Array<ui::Frame>("Frame10");          // 0
    ui::ControlArray<ui::PictureBox>& GraphPicture = Array<ui::PictureBox>("Picture1");  // 0
    ui::Label& LblFreqGain = Get<ui::Label>("LblFreqGain");
    ui::ControlArray<ui::Label>& LblFreqGraph = Array<ui::Label>("LblFreqGraph");  // 0..4
    ui::ControlArray<ui::Label>& LblAmpGraph = Array<ui::Label>("LblAmpGraph");    // 0..6, 10..16
    ui::ControlArray<ui::CheckBox>& CheckView = Array<ui::CheckBox>("CheckView");  // one per curve
    ui::ControlArray<ui::Frame>& OutputFrames = Array<ui::Frame>("Frame1");        // one per output
    ui::ControlArray<ui::OptionButton>& CurveOptions = Array<ui::OptionButton>("Option1");
    ui::CommandButton& CmdClose = Get<ui::CommandButton>("CmdClose");  // also Esc

    // The option number of choice k (0 "No Input", k: + input k - 1) of output curve c.
    int16_t OptionIndex(int16_t c, int16_t k) const;

    void Form_Load();
    void CheckView_Click(int16_t index);
    void CurveOptions_Click(int16_t index);
    void RedrawGraph();
    void DrawGrid();
    // y of every point of curve `curve` in the graph's scale, before rounding: the channel's stored
    // curve, plus the input an output's option adds.
    std::array<double, kPointCount> CurveY(int16_t curve) const;
    // "<gain>dB; <frequency>Hz" at the pointer (twips in the graph picture), clamped to the graph.
    std::string FormatCursorReadout(double x, double y) const;
    void GraphPicture_MouseDown(int16_t index, int16_t button, int16_t shift, double x, double y);
    void GraphPicture_MouseMove(int16_t index, int16_t button, int16_t shift, double x, double y);
    void GraphPicture_MouseUp(int16_t index, int16_t button, int16_t shift, double x, double y);

protected:
    void Design() override;

private:
    void Build();
    // The input added to output curve c (-1: none, or c is an input).
    int16_t AddedInput(int16_t c) const;

    bool readoutActive_ = false;
    bool rehearsing_ = false;  // loaded unseen by RehearseUntil, not yet unloaded
    SlotId slot_ = kAllSlots[0];  // set by ShowFor and by a rehearsal over a slot
    GraphScale scale_;
};

// The View All windows, one per family, the only owner of their widgets. Each is built ahead in
// idle time from the start (and opened unseen once, FrmViewGraph::Rehearse) and again after each
// close, in its design state: what it shows is read as it loads. Registers itself as s.ViewGraphs.
class ViewGraphWindows {
public:
    ViewGraphWindows(ui::Runtime& rt, Shared& s);
    ~ViewGraphWindows();
    ViewGraphWindows(const ViewGraphWindows&) = delete;
    ViewGraphWindows& operator=(const ViewGraphWindows&) = delete;

    // The window of `family`'s View All.
    FrmViewGraph& Of(const ViewGraphFamily& family);
    FrmViewGraph& Std() { return Of(kViewGraphStd); }

    // In idle time after the slot's editor opened: its channel curves read, a channel a piece (the
    // image read marks every curve stale and only the page in front reads its own), then its
    // family's window opened unseen over them and its names (FrmViewGraph::Rehearse), so that View
    // All's first click finds what every later click finds: the curves computed and the slot's
    // captions laid out. (Not after a preset or a recall: the program store's wait measured it.)
    void PrepareFor(SlotId slot);

private:
    // Opens `family`'s window unseen once in idle time, after the pieces of its build ahead: over
    // `over` when given, else over the slot it last showed. One rehearsal at a time per window: a
    // later ask for a slot is taken up by the rehearsal already queued.
    void RehearseOnceBuilt(const ViewGraphFamily& family, std::optional<SlotId> over = std::nullopt);
    void RehearsePiece(size_t at);

    ui::Runtime& rt_;
    Shared& s_;
    std::array<std::unique_ptr<FrmViewGraph>, kViewGraphFamilies.size()> windows_;  // in the order of kViewGraphFamilies
    // Per window: a rehearsal is queued in idle time, and the slot it is to be over (none: the last).
    std::array<bool, kViewGraphFamilies.size()> rehearsalQueued_{};
    std::array<std::optional<SlotId>, kViewGraphFamilies.size()> rehearseOver_{};
    // Expires with this object: a slice queued for idle time finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Shows the View All window of `slot` (of its family) modally and returns once it has closed. Does
// nothing without registered windows.
void ShowViewAll(Shared& s, SlotId slot);

}  // namespace sonvela
