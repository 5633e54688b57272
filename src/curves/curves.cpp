#include "curves/curves.h"

#include "curves/curve_store.h"

namespace sonvela {

// Both families run the same bodies; the layout of CurDevice's family tells them apart, and the
// drawing dispatches to the family's editor itself (drawing nothing while that editor is closed).

void UpdateBandResp(Shared& s, int16_t band) {
    if (!ValidSlot(s)) return;
    const CurveLayout& l = CurLayout(s);
    const int16_t ch = ChannelOfBand(l, band);
    if (ch < 0) return;
    CalcBandCurve(s, band);
    SumChannel(s, l, ch);
    RedrawChannelResp(s, ch);
}

void UpdateXoverResp(Shared& s, int16_t k) {
    if (!ValidSlot(s) || k < 0 || k >= static_cast<int16_t>(kXovers)) return;
    const CurveLayout& l = CurLayout(s);
    const int16_t ch = ChannelOfXover(l, k);
    CalcXoverCurve(s, k);
    SumChannel(s, l, ch);
    RedrawChannelResp(s, ch);
}

void RecalcChannelBands(Shared& s, int16_t ch) {
    if (!ValidSlot(s)) return;
    const CurveLayout& l = CurLayout(s);
    if (ch < 0 || ch >= l.Channels) return;
    SumChannel(s, l, ch, true);
}

void RecalcXoverResp(Shared& s, int16_t k) {
    if (!ValidSlot(s) || k < 0 || k >= static_cast<int16_t>(kXovers)) return;
    CalcXoverCurve(s, k);
}


}  // namespace sonvela
