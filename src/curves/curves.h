#pragma once
// What the editors and the command layer call of the response curves. Every routine works on
// the slot its caller names; both families run the same bodies, told apart by the layout of the
// slot's family (curve_store.h), and the drawing goes to the editor of the slot's family.

#include <cstdint>

#include "shell/state.h"

namespace sonvela {

// What a redraw of the editor graph leaves on it: the grid and the channel's curve, or the grid
// alone (a copy or a link onto another channel, whose caller draws the curve on view itself).
enum class CurveDraw : uint8_t { Curve, GridOnly };

// Recomputes one EQ band (0..62) and its channel's sum, then redraws the editor graph.
void UpdateBandResp(Shared& s, int16_t slot, int16_t band, CurveDraw draw = CurveDraw::Curve);
// The same for crossover filter k (0..5: 2 x output + 0 high-pass, + 1 low-pass).
void UpdateXoverResp(Shared& s, int16_t slot, int16_t k, CurveDraw draw = CurveDraw::Curve);
// Recomputes every band of channel ch and its sum; draws nothing.
void RecalcChannelBands(Shared& s, int16_t slot, int16_t ch);
// Recomputes crossover filter k; draws nothing.
void RecalcXoverResp(Shared& s, int16_t slot, int16_t k);
// Clears the editor graph, draws the grid and (unless GridOnly) the stored curve of channel ch.
void RedrawChannelResp(Shared& s, int16_t slot, int16_t ch, CurveDraw draw = CurveDraw::Curve);
// Draws the grid on the editor graph with the picture's current pen and sets that graph's scale
// (EditorControls::Scale). Nothing while the editor is not loaded.
void DrawRespGrid(Shared& s, int16_t slot);

}  // namespace sonvela
