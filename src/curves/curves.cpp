#include "curves/curves.h"

#include "curves/curve_store.h"

namespace sonvela {

// Both families run the same bodies; the layout of the slot's family tells them apart.

namespace {

// Band `band` recomputed by `calc`, then its channel's sum; the channel, -1 for none.
template <class Calc>
int16_t BandAndSum(Shared& s, SlotId slot, int16_t band, Calc calc) {
    const CurveLayout& l = CurveLayoutOf(s, slot);
    const int16_t ch = ChannelOfBand(l, band);
    if (ch < 0) return -1;
    calc();
    SumChannel(s, slot, l, ch);
    return ch;
}

}  // namespace

int16_t UpdateBandResp(Shared& s, SlotId slot, int16_t band) {
    return BandAndSum(s, slot, band, [&] { CalcBandCurve(s, slot, band); });
}

int16_t PreviewBandResp(Shared& s, SlotId slot, int16_t band, double hz, double db) {
    return BandAndSum(s, slot, band, [&] { CalcBandCurveAt(s, slot, band, hz, db); });
}

int16_t UpdateXoverResp(Shared& s, SlotId slot, int16_t k) {
    if (k < 0 || k >= static_cast<int16_t>(kXovers)) return -1;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    const int16_t ch = ChannelOfXover(l, k);
    CalcXoverCurve(s, slot, k);
    SumChannel(s, slot, l, ch);
    return ch;
}

void RecalcChannelBands(Shared& s, SlotId slot, int16_t ch) {
    const CurveLayout& l = CurveLayoutOf(s, slot);
    if (ch < 0 || ch >= l.Channels) return;
    SumChannel(s, slot, l, ch, true);
}

void RecalcXoverResp(Shared& s, SlotId slot, int16_t k) {
    if (k < 0 || k >= static_cast<int16_t>(kXovers)) return;
    CalcXoverCurve(s, slot, k);
}

int16_t UpdateBandResp(Shared& s, int16_t slot, int16_t band) {
    const std::optional<SlotId> at = SlotId::Of(slot);
    return at ? UpdateBandResp(s, *at, band) : int16_t{-1};
}

int16_t PreviewBandResp(Shared& s, int16_t slot, int16_t band, double hz, double db) {
    const std::optional<SlotId> at = SlotId::Of(slot);
    return at ? PreviewBandResp(s, *at, band, hz, db) : int16_t{-1};
}

int16_t UpdateXoverResp(Shared& s, int16_t slot, int16_t k) {
    const std::optional<SlotId> at = SlotId::Of(slot);
    return at ? UpdateXoverResp(s, *at, k) : int16_t{-1};
}

void RecalcChannelBands(Shared& s, int16_t slot, int16_t ch) {
    if (const std::optional<SlotId> at = SlotId::Of(slot)) RecalcChannelBands(s, *at, ch);
}

void RecalcXoverResp(Shared& s, int16_t slot, int16_t k) {
    if (const std::optional<SlotId> at = SlotId::Of(slot)) RecalcXoverResp(s, *at, k);
}

}  // namespace sonvela
