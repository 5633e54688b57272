#pragma once
// The response graph: its scale and grid, and the channel curves drawn on it, on the editor of
// a slot and in the View All windows. DrawRespGrid and RedrawChannelResp (curves.h) are defined
// with the rest of the drawing.
//
// The graph spans +30 dB (top edge) to -30 dB (bottom edge) and 20 Hz to 20 kHz on a log axis, over
// the picture's outer Width and Height in twips. Each grid sets the scale of its own graph (a
// GraphScale, shell/graph_scale.h, that the graph's owner keeps): the curves and markers drawn on a
// graph use that graph's scale, whatever other graph was drawn since.
// Grids are drawn with the picture's current pen (callers clear the picture and set the grid pen
// first); curve segments set their own pen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "curves/curve_store.h"
#include "curves/curves.h"
#include "shell/graph_scale.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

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

// The graph of the slot's editor (the 860R's for type 3); empty while that editor is not loaded.
// Never creates a window.
GraphView EditorGraph(Shared& s, int16_t slot);
// The 860R editor's graph for `slot`; empty until that window exists.
GraphView EditorGraph860R(Shared& s, int16_t slot);

// What differs between the editor's grid and View All's: the tops of the level labels k and
// k + 10 (k = 0..6) at the design width of 12600 twips, and the direction of the lines.
struct GridLayout {
    std::array<double, 7> levelTops;
    bool fromFarEdge;  // level lines from the right edge, frequency lines from the bottom edge
};
inline constexpr GridLayout kEditorGrid{{160, 680, 1200, 1720, 2270, 2800, 3310}, false};
inline constexpr GridLayout kViewAllGrid{{160, 1110, 2060, 3010, 3960, 4910, 5860}, true};

// Sets *g.scale (when given) to the scale of g.picture's size, draws 13 level and 24 frequency
// lines with its current pen and moves the labels that are not where the width asks (LblFreqGraph(0)
// is always written). Does nothing without a picture.
void DrawGraphGrid(const GraphView& g, const GridLayout& layout);

// Clears the picture and sets the grid pen.
void ClearForGrid(ui::PictureBox& picture);

// x of curve point 0..1583 in scale g, before rounding.
double PointX(const GraphScale& g, int16_t point);

// One step of a curve with pen width 2: for point > 0 the segment from (x, y) back to (xPrev, yPrev)
// in `colour`; for point 0 a dot at (0, y) in the pen's current colour. Coordinates are rounded
// half to even and held within one picture size beyond its edges; a point that is not finite
// draws nothing.
void DrawCurveStep(ui::PictureBox& picture, int16_t point, double x, double y, double xPrev, double yPrev,
                   uint32_t colour);

// The points of a curve as DrawCurve draws them on a picture of outer size w x h: point p at PointX
// in scale g and y[p], each coordinate as DrawCurveStep places it (rounded half to even, held
// within one size beyond the edges); a point with a coordinate that is not finite gets an x that is
// not a number and y 0. Returns how many points were placed. Branch-free over the points, so that
// the compiler runs it in vectors.
size_t PlaceCurvePoints(const GraphScale& g, double w, double h, std::span<const double, kPointCount> y,
                        std::span<ui::DrawPoint, kPointCount> points);
// The same, point by point as DrawCurveStep places each: what PlaceCurvePoints must give.
size_t PlaceCurvePointsPlain(const GraphScale& g, double w, double h, std::span<const double, kPointCount> y,
                             std::span<ui::DrawPoint, kPointCount> points);

// A whole curve as DrawCurveStep draws it for points 0..1583 in turn, the segments in one call: y
// holds every point's y before rounding, x is PointX in scale g.
void DrawCurve(ui::PictureBox& picture, const GraphScale& g, std::span<const double, kPointCount> y, uint32_t colour);

// The stored curve of channel ch of `slot`; nullptr while the slot has none yet (0 dB).
const Curve* StoredChanResp(const Shared& s, int16_t slot, int16_t ch);

// The segment of channel ch's stored curve that ends at `point`, on the editor graph of
// `slot`. Nothing while the editor is not loaded.
void DrawRespSegment(Shared& s, int16_t slot, int16_t point, int16_t ch);

}  // namespace sonvela
