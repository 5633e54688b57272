#pragma once
// What the editors and the command layer call of the response curves: the recomputation of the
// curve store with shapes given (a marker's preview; the model's curves are marked stale and read
// fresh, curve_store.h). Every routine works on the slot its caller names; both families run the same
// bodies, told apart by the layout of the slot's family (curve_store.h). Nothing here draws: the
// caller tells the slot's editor which channel's curve changed (ModelPart::Curve), and the editor
// draws it (editor/graph_view.h).

#include <cstdint>
#include <optional>
#include <span>

#include "curves/response.h"
#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela {

// Recomputes EQ band `band` (0..62) from its shape, then its channel's sum; returns that channel,
// none (nothing recomputed) for a band outside the family's layout. A band marker on its way passes
// the shape it would have, the model left as it is.
std::optional<ChannelId> UpdateBandResp(Shared& s, SlotId slot, int16_t band, const BandShape& shape);
// The same for crossover filter k (0..5: 2 x output + 0 high-pass, + 1 low-pass).
std::optional<ChannelId> UpdateXoverResp(Shared& s, SlotId slot, int16_t k, const XoverShape& shape);
// Recomputes every band of channel ch from `bands` (its shapes in band order) and its sum; nothing
// for a channel the slot's family does not have.
void RecalcChannelBands(Shared& s, SlotId slot, ChannelId ch, std::span<const BandShape> bands);
// Recomputes crossover filter k alone (the channel's sum follows with its bands, or when it is read).
void RecalcXoverResp(Shared& s, SlotId slot, int16_t k, const XoverShape& shape);

}  // namespace sonvela
