#pragma once
// What the editors and the command layer call of the response curves: the recomputation of the
// curve store. Every routine works on the slot its caller names; both families run the same
// bodies, told apart by the layout of the slot's family (curve_store.h). Nothing here draws: the
// caller tells the slot's editor which channel's curve changed (ModelPart::Curve), and the editor
// draws it (editor/graph_view.h).

#include <cstdint>

#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela {

// Recomputes one EQ band (0..62) and its channel's sum; returns that channel, -1 (nothing
// recomputed) for a band outside the family's layout.
int16_t UpdateBandResp(Shared& s, SlotId slot, int16_t band);
// The same with frequency hz and gain db in place of the band's in DevData, which stays as it is:
// the curve of a band marker on its way, before the band is sent.
int16_t PreviewBandResp(Shared& s, SlotId slot, int16_t band, double hz, double db);
// The same for crossover filter k (0..5: 2 x output + 0 high-pass, + 1 low-pass).
int16_t UpdateXoverResp(Shared& s, SlotId slot, int16_t k);
// Recomputes every band of channel ch and its sum.
void RecalcChannelBands(Shared& s, SlotId slot, int16_t ch);
// Recomputes crossover filter k.
void RecalcXoverResp(Shared& s, SlotId slot, int16_t k);

// The same for callers that still hold a bare slot number: a number outside 0..32 recomputes
// nothing (-1).
int16_t UpdateBandResp(Shared& s, int16_t slot, int16_t band);
int16_t PreviewBandResp(Shared& s, int16_t slot, int16_t band, double hz, double db);
int16_t UpdateXoverResp(Shared& s, int16_t slot, int16_t k);
void RecalcChannelBands(Shared& s, int16_t slot, int16_t ch);
void RecalcXoverResp(Shared& s, int16_t slot, int16_t k);

}  // namespace sonvela
