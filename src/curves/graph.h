#pragma once
// The response graph's arithmetic: its scale, its grid lines and where a channel's curve falls on
// it. Pure: nothing here finds an editor or draws; the editors draw what these place
// (editor/graph_view.h).
//
// The graph spans +30 dB (top edge) to -30 dB (bottom edge) and 20 Hz to 20 kHz on a log axis, over
// the picture's outer Width and Height in twips.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "curves/curve_store.h"
#include "shell/graph_scale.h"
#include "shell/slot.h"
#include "shell/state.h"
#include "ui/types.h"

namespace sonvela {

// The scale of a graph of outer size w x h.
GraphScale ScaleOfGraph(double w, double h);

// The grid's 13 level and 24 frequency lines in scale g, as pairs of ends; with fromFarEdge the
// level lines run from the right edge and the frequency lines from the bottom edge.
inline constexpr size_t kGridLineEnds = 2 * (13 + 24);
std::array<ui::DrawPoint, kGridLineEnds> GridLines(const GraphScale& g, bool fromFarEdge);

// A plot coordinate: rounded half to even and held within one extent beyond [0, extent], so that a
// curve far off the graph still leaves and re-enters at its edge.
double PlotCoord(double v, double extent);

// x of curve point 0..1583 in scale g, before rounding.
double PointX(const GraphScale& g, int16_t point);

// The points of a curve as the editors draw it on a picture of outer size w x h: point p at PointX
// in scale g and y[p], each coordinate placed by PlotCoord; a point with a coordinate that is not
// finite gets an x that is not a number and y 0. Returns how many points were placed. Branch-free
// over the points, so that the compiler runs it in vectors.
size_t PlaceCurvePoints(const GraphScale& g, double w, double h, std::span<const double, kPointCount> y,
                        std::span<ui::DrawPoint, kPointCount> points);
// The same, point by point: what PlaceCurvePoints must give.
size_t PlaceCurvePointsPlain(const GraphScale& g, double w, double h, std::span<const double, kPointCount> y,
                             std::span<ui::DrawPoint, kPointCount> points);

// The curve of channel ch of `slot`, fresh (curve_store.h); nullptr while the slot has none yet (0 dB).
const Curve* StoredChanResp(Shared& s, SlotId slot, ChannelId ch);
// y of every point of channel ch's stored curve in scale g, before rounding (0 dB without one).
std::array<double, kPointCount> StoredCurveY(Shared& s, const GraphScale& g, SlotId slot, ChannelId ch);

}  // namespace sonvela
