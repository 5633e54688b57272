#include "curves/curves.h"

#include "curves/curve_store.h"

namespace sonvela {

// Both families run the same bodies; the layout of the slot's family tells them apart.

int16_t UpdateBandResp(Shared& s, SlotId slot, int16_t band, const BandShape& shape) {
    const CurveLayout& l = CurveLayoutOf(s, slot);
    CalcBandRespIn(s, slot, l, band, shape);
    const std::optional<ChannelId> ch = ChannelOfBand(l, band);
    return ch ? ch->Number() : int16_t{-1};
}

int16_t UpdateXoverResp(Shared& s, SlotId slot, int16_t k, const XoverShape& shape) {
    if (k < 0 || k >= static_cast<int16_t>(kXovers)) return -1;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    CalcXoverRespIn(s, slot, l, k, shape);
    return ChannelOfXover(l, k).Number();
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
