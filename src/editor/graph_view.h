#pragma once
// The response graph as the editors draw it: its grid and the channel curves on the editor of a
// slot and in the View All windows. The curves layer computes (curves/curves.h, curves/graph.h); this
// draws what it placed on the window it is handed. The layers below tell a changed curve through
// ModelChange{ModelPart::Curve, ch}, which RenderCurveChange draws.
//
// Each grid sets the scale of its own graph (a GraphScale, shell/graph_scale.h, that the graph's
// owner keeps): the curves and markers drawn on a graph use that graph's scale, whatever other graph
// was drawn since. Grids are drawn with the picture's current pen (callers clear the picture and set
// the grid pen first); curve segments set their own pen.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "curves/graph.h"
#include "shell/graph_scale.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

class EditorFamily;

inline constexpr uint32_t kGridPen = 0x505050;  // RGB(80, 80, 80)
inline constexpr int16_t kGridPenWidth = 1;
inline constexpr int16_t kCurvePenWidth = 2;

// Curve colour of each channel (0xBBGGRR), on the editor graph and in View All alike.
inline constexpr std::array<uint32_t, 5> CurveColourStd = {
    0x0000FF,  // InL    RGB(255, 0, 0)
    0xFF0000,  // InR    RGB(0, 0, 255)
    0xFF00FF,  // Left   RGB(255, 0, 255)
    0x0000C0,  // Right  RGB(192, 0, 0)
    0xC0C000,  // Sub    RGB(0, 192, 192)
};
inline constexpr std::array<uint32_t, 7> CurveColour860R = {
    0x0000FF,  // In1L   RGB(255, 0, 0)
    0xFF0000,  // In1R   RGB(0, 0, 255)
    0x0080FF,  // In2L   RGB(255, 128, 0)
    0x00FFFF,  // In2R   RGB(255, 255, 0)
    0xFF00FF,  // Left   RGB(255, 0, 255)
    0x0000C0,  // Right  RGB(192, 0, 0)
    0xC0C000,  // Sub    RGB(0, 192, 192)
};

// A graph picture with its axis labels (LblFreqGraph 0..4, LblAmpGraph 0..6 and 10..16) and the
// scale its owner keeps for it.
struct GraphView {
    ui::PictureBox* picture = nullptr;  // nullptr: no open window to draw on
    ui::ControlArray<ui::Label>* freqLabels = nullptr;
    ui::ControlArray<ui::Label>* ampLabels = nullptr;
    GraphScale* scale = nullptr;
};

// The graph of the window of `fam`; empty while that window is not loaded. Never creates a window.
GraphView EditorGraph(const EditorFamily& fam);

// What differs between the editor's grid and View All's: the tops of the level labels k and
// k + 10 (k = 0..6) at the design width of 12600 twips, and the direction of the lines.
struct GridLayout {
    std::array<double, 7> levelTops;
    bool fromFarEdge;  // level lines from the right edge, frequency lines from the bottom edge
};
inline constexpr GridLayout kEditorGrid{{160, 680, 1200, 1720, 2270, 2800, 3310}, false};
inline constexpr GridLayout kViewAllGrid{{160, 1110, 2060, 3010, 3960, 4910, 5860}, true};

// Sets *g.scale (when given) to the scale of g.picture's size, draws the grid (GridLines) with its
// current pen and moves the labels that are not where the width asks (LblFreqGraph(0) is always
// written). Does nothing without a picture.
void DrawGraphGrid(const GraphView& g, const GridLayout& layout);

// Clears the picture and sets the grid pen.
void ClearForGrid(ui::PictureBox& picture);

// A whole curve with pen width 2: a dot at (0, y) of point 0 in the pen's current colour, then for
// each later point the segment back to the point before in `colour`, the segments in one call
// (points placed by PlaceCurvePoints): y holds every point's y before rounding, x is PointX in scale
// g. A segment with a point that is not finite is left out.
void DrawCurve(ui::PictureBox& picture, const GraphScale& g, std::span<const double, kPointCount> y, uint32_t colour);

// Draws the grid on the editor graph with the picture's current pen and sets that graph's scale
// (EditorControls::Scale). Nothing while the editor is not loaded.
void DrawRespGrid(const EditorFamily& fam);
// Clears the editor graph and draws the grid and the stored curve of channel ch (the grid alone
// without a channel, or for one the family lacks). Nothing while the editor is not loaded.
void RedrawChannelResp(const EditorFamily& fam, std::optional<ChannelId> ch);

// An edit of the editor's own: redraws the channel of one EQ band (or crossover filter k) on the
// editor graph, the band's curve and its channel's sum read fresh from the model (a marker's
// preview in its place dropped: RenewBandCurve, RenewXoverCurve).
void RedrawBandResp(const EditorFamily& fam, int16_t band);
void RedrawXoverResp(const EditorFamily& fam, int16_t k);
// The same for a band marker on its way: the band's curve with frequency hz and gain db, the
// model left as it is (EqBandShapeAt).
void RedrawBandPreview(const EditorFamily& fam, int16_t band, double hz, double db);

// ModelChange{ModelPart::Curve, ch}: the curve of channel ch changed in the store. Redraws the grid
// and ch's curve when ch is the channel on view (`onView`), the grid alone for another channel.
void RenderCurveChange(const EditorFamily& fam, ChannelId ch, int16_t onView);

}  // namespace sonvela
