#include "curves/curves.h"

#include "curves/curve_store.h"

namespace sonvela {

// Both families run the same bodies; the layout of the slot's family tells them apart.

namespace {

// Band `band` recomputed by `calc`, then its channel's sum; the channel, -1 for none.
template <class Calc>
int16_t BandAndSum(Shared& s, int16_t slot, int16_t band, Calc calc) {
    if (!IsSlot(slot)) return -1;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    const int16_t ch = ChannelOfBand(l, band);
    if (ch < 0) return -1;
    calc();
    SumChannel(s, slot, l, ch);
    return ch;
}

}  // namespace

int16_t UpdateBandResp(Shared& s, int16_t slot, int16_t band) {
    return BandAndSum(s, slot, band, [&] { CalcBandCurve(s, slot, band); });
}

int16_t PreviewBandResp(Shared& s, int16_t slot, int16_t band, double hz, double db) {
    return BandAndSum(s, slot, band, [&] { CalcBandCurveAt(s, slot, band, hz, db); });
}

int16_t UpdateXoverResp(Shared& s, int16_t slot, int16_t k) {
    if (!IsSlot(slot) || k < 0 || k >= static_cast<int16_t>(kXovers)) return -1;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    const int16_t ch = ChannelOfXover(l, k);
    CalcXoverCurve(s, slot, k);
    SumChannel(s, slot, l, ch);
    return ch;
}

void RecalcChannelBands(Shared& s, int16_t slot, int16_t ch) {
    if (!IsSlot(slot)) return;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    if (ch < 0 || ch >= l.Channels) return;
    SumChannel(s, slot, l, ch, true);
}

void RecalcXoverResp(Shared& s, int16_t slot, int16_t k) {
    if (!IsSlot(slot) || k < 0 || k >= static_cast<int16_t>(kXovers)) return;
    CalcXoverCurve(s, slot, k);
}

}  // namespace sonvela
