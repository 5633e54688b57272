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
    const int16_t count = BandCount(l, ch);
    if (ch.Number() >= l.Channels || bands.size() < static_cast<std::size_t>(count)) return;
    // The sum adds an output's filters as they stand: a stale one is computed first.
    if (ch.Number() >= l.FirstOutput) {
        const auto hp = static_cast<int16_t>(2 * (ch.Number() - l.FirstOutput));
        static_cast<void>(XoverCurve(s, slot, hp));
        static_cast<void>(XoverCurve(s, slot, static_cast<int16_t>(hp + 1)));
    }
    SumChannelBands(s, slot, l, ch, bands);
    SlotCurves& c = CurvesOf(s, slot);
    for (int16_t b = 0; b < count; ++b) c.BandStale.reset(static_cast<std::size_t>(l.BandBase[ch.Index()] + b));
    c.ChanStale.reset(ch.Index());
}

void RecalcXoverResp(Shared& s, SlotId slot, int16_t k, const XoverShape& shape) {
    if (k < 0 || k >= static_cast<int16_t>(kXovers)) return;
    CalcXoverCurve(s, slot, k, shape);
    SlotCurves& c = CurvesOf(s, slot);
    c.XoverStale.reset(static_cast<std::size_t>(k));
    // Its channel's sum follows with the channel's bands, or when it is next read.
    c.ChanStale.set(ChannelOfXover(CurveLayoutOf(s, slot), k).Index());
}

}  // namespace sonvela
