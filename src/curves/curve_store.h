#pragma once
// The response-curve store and the compute kernel both device families share.
//
// Every EQ band, crossover filter and channel of every slot keeps its magnitude response in dB on
// the 1584 points of PointFreq. A slot's curves start at 0 dB and keep their values until they are
// recomputed, also after the slot's editor has closed. The two families differ only in their band
// layout (a row of CurveLayout), so one kernel serves both.
//
// Faults never enter the store: a band type above 5, a slope code outside 0..12, or a frequency or
// Q that is zero, negative or not finite store a flat 0 dB curve; any value that still comes out not
// finite is stored as 0 dB.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "curves/response.h"
#include "shell/device_types.h"
#include "shell/slot.h"
#include "shell/slot_curves.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

// The curves of a slot, made at 0 dB on first use. Read as they are stored; ChanCurve and its
// kin below read them fresh.
SlotCurves& CurvesOf(Shared& s, SlotId slot);

// --- freshness: the store is the one owner of what is stale --------------------------------------
//
// Whoever writes a band's bytes marks its curve stale (with the source its shape is read from: the
// model, commands/band_params.h); a curve is computed when it is next read. A band's or a
// crossover filter's mark marks its channel's sum too.
struct CurveSource {
    BandShape (*band)(Shared& s, SlotId slot, int16_t band);
    XoverShape (*xover)(Shared& s, SlotId slot, int16_t k);
};
void MarkBandStale(Shared& s, SlotId slot, const CurveSource& source, int16_t band);
void MarkXoverStale(Shared& s, SlotId slot, const CurveSource& source, int16_t k);
// Channel ch's sum alone (its EQ's bypass changed).
void MarkSumStale(Shared& s, SlotId slot, ChannelId ch);
// Every curve of the slot (a whole image arrived).
void MarkAllStale(Shared& s, SlotId slot, const CurveSource& source);
// Channel ch's sum, band `band` and crossover filter k as the model holds them: what is stale is
// computed first (a channel's stale bands and filters with it).
const Curve& ChanCurve(Shared& s, SlotId slot, ChannelId ch);
const Curve& BandCurve(Shared& s, SlotId slot, int16_t band);
const Curve& XoverCurve(Shared& s, SlotId slot, int16_t k);

// The curve layout of the slot's family.
const CurveLayout& CurveLayoutOf(const Shared& s, SlotId slot);
inline int16_t BandCount(const CurveLayout& l, ChannelId ch) { return ch.Number() < l.FirstOutput ? kInputBands : kOutputBands; }
// The channel that owns a band; none for a band outside the family's layout.
std::optional<ChannelId> ChannelOfBand(const CurveLayout& l, int16_t band);
// The output channel of crossover filter k (0..5).
inline ChannelId ChannelOfXover(const CurveLayout& l, int16_t k) { return ChannelId::Of(l.FirstOutput + k / 2).value(); }

// --- kernel: all work on `slot` with the values their caller gives ------------------------------

// BandResp of one band from its shape; also added to `sum` when one is given.
void CalcBandCurve(Shared& s, SlotId slot, int16_t band, const BandShape& shape, std::span<double> sum = {});
// XoverResp of filter k from its shape (low-pass for odd k).
void CalcXoverCurve(Shared& s, SlotId slot, int16_t k, const XoverShape& shape);
// ChanResp of channel ch from the stored curves: an output's low-pass plus high-pass curve, then,
// unless the channel's EQ is bypassed, its bands in band order.
void SumChannel(Shared& s, SlotId slot, const CurveLayout& l, ChannelId ch);
// The same with each band's curve worked out first from `bands` (the channel's, in band order),
// just before it is added, while it is still in the cache.
void SumChannelBands(Shared& s, SlotId slot, const CurveLayout& l, ChannelId ch, std::span<const BandShape> bands);

// One band or crossover filter and its channel's sum on layout `l` (whatever the slot's type
// says), without drawing; the channel's other curves are made fresh first. The shape given need
// not be the model's (a band marker on its way): it stays until the band is next marked.
void CalcBandRespIn(Shared& s, SlotId slot, const CurveLayout& l, int16_t band, const BandShape& shape);
void CalcXoverRespIn(Shared& s, SlotId slot, const CurveLayout& l, int16_t k, const XoverShape& shape);

}  // namespace sonvela
