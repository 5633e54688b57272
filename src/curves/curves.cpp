#include "curves/curves.h"

#include "curves/curve_store.h"

namespace sonvela {

// Both families run the same bodies; the layout of the slot's family tells them apart.

std::optional<ChannelId> UpdateBandResp(Shared& s, SlotId slot, int16_t band, const BandShape& shape) {
    const CurveLayout& l = CurveLayoutOf(s, slot);
    CalcBandRespIn(s, slot, l, band, shape);
    return ChannelOfBand(l, band);
}

std::optional<ChannelId> UpdateXoverResp(Shared& s, SlotId slot, int16_t k, const XoverShape& shape) {
    if (k < 0 || k >= static_cast<int16_t>(kXovers)) return std::nullopt;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    CalcXoverRespIn(s, slot, l, k, shape);
    return ChannelOfXover(l, k);
}

void RecalcChannelBands(Shared& s, SlotId slot, ChannelId ch, std::span<const BandShape> bands) {
    const CurveLayout& l = CurveLayoutOf(s, slot);
    if (ch.Number() >= l.Channels) return;
    SumChannelBands(s, slot, l, ch, bands);
}

void RecalcXoverResp(Shared& s, SlotId slot, int16_t k, const XoverShape& shape) {
    if (k < 0 || k >= static_cast<int16_t>(kXovers)) return;
    CalcXoverCurve(s, slot, k, shape);
}

}  // namespace sonvela
