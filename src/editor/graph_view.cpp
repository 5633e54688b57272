/*
 * Draws the response graph and redraws it whenever a curve changes. EditorGraph collects the
 * picture, labels and scale of an open editor; DrawGraphGrid sets that scale and draws the grid,
 * and DrawCurve lays a curve over it. The band and crossover entry points update their curve first
 * and then go through RedrawChannelResp, which repaints from an empty picture. The grid has to
 * precede the curve, because it fixes the scale the curve is placed in.
 */
#include "editor/graph_view.h"

#include <cmath>
#include <optional>

#include "commands/band_params.h"
#include "commands/family.h"
#include "curves/curve_store.h"
#include "curves/curves.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "editor/frm_view_graph.h"
#include "shell/device_types.h"

namespace sonvela {
namespace {

constexpr double kDesignWidth = 12600;
constexpr double kFirstFreqLabelLeft = 240;
constexpr std::array<double, 4> kFreqLabelLefts = {3160, 7300, 11500, 12700};  // labels 1..4

void MoveLeft(ui::Label& l, double left) {
    if (l.Left() != left) l.SetLeft(left);
}
void MoveTop(ui::Label& l, double top) {
    if (l.Top() != top) l.SetTop(top);
}


// The span's length also serves as the channel bound in RedrawChannelResp: 5 for kViewGraphStd, 7
// for kViewGraph860R.
std::span<const uint32_t> CurveColours(const Shared& s, SlotId slot) {
    return ViewGraphFamilyOf(TypeOf(s, slot).Family).curveColours;
}

}  // namespace

// GraphPicture(0) of the window, with its axis labels.
GraphView EditorGraph(const EditorFamily& fam) {
    // Tested before Ctl() is used; the empty view's null picture is what makes the drawing
    // functions return early.
    if (fam.Window() == nullptr || !fam.Window()->Loaded()) return {};
    const EditorControls& c = fam.Ctl();
    return {&c.GraphPicture[0], &c.LblFreqGraph, &c.LblAmpGraph, &c.Scale};
}

void ClearForGrid(ui::PictureBox& picture) {
    picture.Cls();
    picture.SetDrawWidth(kGridPenWidth);
    picture.SetForeColor(kGridPen);
}

void DrawGraphGrid(const GraphView& g, const GridLayout& layout) {
    if (g.picture == nullptr) return;
    ui::PictureBox& pic = *g.picture;
    const double w = pic.Width();
    const GraphScale sc = ScaleOfGraph(w, pic.Height());
    if (g.scale != nullptr) *g.scale = sc;

    // The grid's lines as one batch: the redraw of every curve draws them.
    pic.Lines(GridLines(sc, layout.fromFarEdge));

    // One width ratio scales label lefts and tops alike: at 6300 twips r is 0.5, so frequency
    // label 1 goes to 1580 and the editor's level label 1 to 340.
    const double r = w / kDesignWidth;
    if (g.freqLabels != nullptr) {
        (*g.freqLabels)[0].SetLeft(kFirstFreqLabelLeft);
        for (int16_t i = 1; i <= 4; ++i) {
            MoveLeft((*g.freqLabels)[i], static_cast<float>(kFreqLabelLefts[static_cast<size_t>(i - 1)] * r));
        }
    }
    if (g.ampLabels != nullptr) {
        for (int16_t k = 0; k <= 6; ++k) {
            const double t = static_cast<float>(layout.levelTops[static_cast<size_t>(k)] * r);
            MoveTop((*g.ampLabels)[k], t);
            MoveTop((*g.ampLabels)[static_cast<int16_t>(k + 10)], t);
        }
    }
}

void DrawCurve(ui::PictureBox& picture, const GraphScale& g, std::span<const double, kPointCount> y, uint32_t colour) {
    std::array<ui::DrawPoint, kPointCount> points;
    const size_t finite = PlaceCurvePoints(g, picture.Width(), picture.Height(), y, points);
    // The pen changes as drawing point by point leaves it.
    if (finite == 0) return;
    picture.SetDrawWidth(kCurvePenWidth);
    // A non-finite x marks a point that could not be placed.
    const bool firstFinite = std::isfinite(points[0].x);
    if (firstFinite) picture.Line(0, points[0].y, points[0].x, points[0].y);
    // With only point 0 finite, 1 equals 1 and the colour stays unset; with only a later point
    // finite, 1 differs from 0 and drawing goes on.
    if (finite == (firstFinite ? 1u : 0u)) return;  // no later point to draw
    picture.SetForeColor(colour);
    picture.Polyline(points);
}

void DrawRespGrid(const EditorFamily& fam) { DrawGraphGrid(EditorGraph(fam), kEditorGrid); }

void RedrawChannelResp(const EditorFamily& fam, std::optional<ChannelId> ch) {
    const GraphView g = EditorGraph(fam);
    if (g.picture == nullptr) return;
    // DrawCurve leaves a wide, coloured pen behind, so without this reset the next grid would be
    // drawn with it.
    ClearForGrid(*g.picture);
    DrawGraphGrid(g, kEditorGrid);
    const std::span<const uint32_t> colours = CurveColours(fam.S(), fam.Slot());
    if (!ch || ch->Index() >= colours.size()) return;
    // The scale is read only now, after DrawGraphGrid has written it for the picture's present
    // size.
    DrawCurve(*g.picture, *g.scale, StoredCurveY(fam.S(), *g.scale, fam.Slot(), *ch), colours[ch->Index()]);
}

namespace {

// The channel `recompute` returns, redrawn.
template <class Recompute>
void RedrawRecomputed(const EditorFamily& fam, Recompute recompute) {
    // The recompute runs first so that the redraw finds the new curve. No channel back means no
    // redraw at all: the old picture stays, whereas passing nullopt to RedrawChannelResp would
    // clear it down to the grid.
    if (const std::optional<ChannelId> ch = recompute(fam.S(), fam.Slot(), FamilyOf(fam.S(), fam.Slot()))) RedrawChannelResp(fam, ch);
}

}  // namespace

void RedrawBandResp(const EditorFamily& f, int16_t band) {
    RedrawRecomputed(f, [&](Shared& s, SlotId at, const Family& fam) {
        RenewBandCurve(fam, band);
        return ChannelOfBand(CurveLayoutOf(s, at), band);
    });
}

void RedrawBandPreview(const EditorFamily& f, int16_t band, double hz, double db) {
    RedrawRecomputed(f, [&](Shared& s, SlotId at, const Family& fam) { return UpdateBandResp(s, at, band, EqBandShapeAt(fam, band, hz, db)); });
}

void RedrawXoverResp(const EditorFamily& f, int16_t k) {
    RedrawRecomputed(f, [&](Shared& s, SlotId at, const Family& fam) -> std::optional<ChannelId> {
        // Leaves before RenewXoverCurve, so a k outside 0..kXovers - 1 changes neither curve nor
        // picture.
        if (k < 0 || k >= static_cast<int16_t>(kXovers)) return std::nullopt;
        RenewXoverCurve(fam, k);
        return ChannelOfXover(CurveLayoutOf(s, at), k);
    });
}

void RenderCurveChange(const EditorFamily& fam, ChannelId ch, int16_t onView) {
    // Another channel's curve clears the curve on view: the code that changed it draws that again
    // (a link's edit, a copy onto a channel of the kind on view), as the graph showed it before.
    RedrawChannelResp(fam, ch.Number() == onView ? std::optional(ch) : std::nullopt);
}

}  // namespace sonvela
