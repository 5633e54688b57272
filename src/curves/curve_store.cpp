#include "curves/curve_store.h"

#include <cmath>

#include "curves/response.h"
#include "shell/device_types.h"

namespace sonvela {

namespace {

// The point frequencies as doubles, converted once.
const std::array<double, kPointCount> kPointHz = [] {
    std::array<double, kPointCount> hz{};
    for (std::size_t p = 0; p < kPointCount; ++p) hz[p] = static_cast<double>(PointFreq[p]);
    return hz;
}();

std::size_t Idx(int16_t v) { return static_cast<std::size_t>(v); }

}  // namespace

SlotCurves& CurvesOf(Shared& s, SlotId slot) {
    auto& curves = s.Slot(slot).Curves;
    if (!curves) curves.reset(new SlotCurves);  // calloc's zeros, see SlotCurves
    return *curves;
}

const CurveLayout& CurveLayoutOf(const Shared& s, SlotId slot) {
    return TypeOf(s, slot).Family.curves;
}

std::optional<ChannelId> ChannelOfBand(const CurveLayout& l, int16_t band) {
    const auto channels = std::span(kAllChannels).first(Idx(l.Channels));
    for (auto ch = channels.rbegin(); ch != channels.rend(); ++ch) {
        const int16_t base = l.BandBase[ch->Index()];
        if (band >= base) return band < base + BandCount(l, *ch) ? std::optional(*ch) : std::nullopt;
    }
    return std::nullopt;
}

void CalcBandCurve(Shared& s, SlotId slot, int16_t band, const BandShape& shape, std::span<double> sum) {
    BandCurveDb(shape, kPointHz, CurvesOf(s, slot).BandResp[Idx(band)], sum);
}

void CalcXoverCurve(Shared& s, SlotId slot, int16_t k, const XoverShape& shape) {
    XoverCurveDb(shape.Code, k % 2 == 1, shape.Freq, kPointHz, CurvesOf(s, slot).XoverResp[Idx(k)]);
}

namespace {

// A channel's sum from kept curves in one pass, point by point: its two crossover filters (when
// `low` is given) and then its N bands in band order; a sum that overflowed is taken as 0 dB.
template <int16_t N>
void SumPoints(Curve& sum, const Curve* low, const Curve* high, const Curve* band) {
    for (std::size_t p = 0; p < kPointCount; ++p) {
        double v = low != nullptr ? (*low)[p] + (*high)[p] : 0.0;
        for (int16_t k = 0; k < N; ++k) v += band[k][p];
        sum[p] = v - v == 0 ? v : 0.0;  // v - v is 0 for every finite v only
    }
}

// Channel ch's sum; with `bands` (the channel's shapes) each band's curve is worked out first.
void Sum(Shared& s, SlotId slot, const CurveLayout& l, ChannelId ch, const BandShape* bands) {
    SlotCurves& c = CurvesOf(s, slot);
    Curve& sum = c.ChanResp[ch.Index()];
    const Curve* low = nullptr;
    const Curve* high = nullptr;
    if (ch.Number() >= l.FirstOutput) {
        const std::size_t hp = 2 * Idx(static_cast<int16_t>(ch.Number() - l.FirstOutput));
        low = &c.XoverResp[hp + 1];
        high = &c.XoverResp[hp];
    }
    const FamilyLayout& family = TypeOf(s, slot).Family;
    const bool addBands = ChanEqBypass(family, family.imageView(s.Slot(slot)).dsp, ch) == 0;
    const int16_t base = l.BandBase[ch.Index()];
    const int16_t count = BandCount(l, ch);
    const Curve* band = &c.BandResp[Idx(base)];
    if (bands == nullptr) {
        if (!addBands) return SumPoints<0>(sum, low, high, band);
        if (count == kInputBands) return SumPoints<kInputBands>(sum, low, high, band);
        if (count == kOutputBands) return SumPoints<kOutputBands>(sum, low, high, band);
    }
    if (low != nullptr) {
        for (std::size_t p = 0; p < kPointCount; ++p) sum[p] = (*low)[p] + (*high)[p];
    } else {
        sum.fill(0.0);
    }
    // Band by band, which adds each point's bands in band order all the same.
    for (int16_t b = 0; b < count; ++b) {
        if (bands != nullptr) {
            CalcBandCurve(s, slot, static_cast<int16_t>(base + b), bands[b], addBands ? std::span<double>(sum) : std::span<double>());
        } else if (addBands) {
            for (std::size_t p = 0; p < kPointCount; ++p) sum[p] += band[b][p];
        }
    }
    // Finite curves can still overflow when added.
    for (double& v : sum)
        if (!std::isfinite(v)) v = 0.0;
}

}  // namespace

void SumChannel(Shared& s, SlotId slot, const CurveLayout& l, ChannelId ch) { Sum(s, slot, l, ch, nullptr); }

void SumChannelBands(Shared& s, SlotId slot, const CurveLayout& l, ChannelId ch, std::span<const BandShape> bands) {
    // A span short of the channel's bands leaves it as it is.
    if (bands.size() < Idx(BandCount(l, ch))) return;
    Sum(s, slot, l, ch, bands.data());
}

namespace {

bool IsBand(int16_t band) { return band >= 0 && Idx(band) < kEqBands; }
bool IsXover(int16_t k) { return k >= 0 && Idx(k) < kXovers; }

// Band b's and filter k's curves computed from the source when they are stale.
void FreshBand(Shared& s, SlotId slot, SlotCurves& c, int16_t b) {
    if (!IsBand(b) || !c.BandStale[Idx(b)]) return;
    c.BandStale.reset(Idx(b));
    CalcBandCurve(s, slot, b, c.Source->band(s, slot, b));
}
void FreshXover(Shared& s, SlotId slot, SlotCurves& c, int16_t k) {
    if (!IsXover(k) || !c.XoverStale[Idx(k)]) return;
    c.XoverStale.reset(Idx(k));
    CalcXoverCurve(s, slot, k, c.Source->xover(s, slot, k));
}

// Channel ch's stale filters and bands computed from the source, then its sum: all its bands at
// once (each added while it is still in the cache) when all are stale, else the stale ones alone
// and the sum from the store.
void Freshen(Shared& s, SlotId slot, ChannelId ch) {
    SlotCurves& c = CurvesOf(s, slot);
    if (!c.ChanStale[ch.Index()]) return;
    const CurveLayout& l = CurveLayoutOf(s, slot);
    c.ChanStale.reset(ch.Index());
    if (ch.Number() >= l.Channels) return;
    if (ch.Number() >= l.FirstOutput) {
        const auto hp = static_cast<int16_t>(2 * (ch.Number() - l.FirstOutput));
        FreshXover(s, slot, c, hp);
        FreshXover(s, slot, c, static_cast<int16_t>(hp + 1));
    }
    const int16_t base = l.BandBase[ch.Index()];
    const int16_t count = BandCount(l, ch);
    int16_t stale = 0;
    for (int16_t b = base; b < base + count; ++b) stale = static_cast<int16_t>(stale + (c.BandStale[Idx(b)] ? 1 : 0));
    if (stale == count) {
        std::array<BandShape, kInputBands> shapes{};
        for (int16_t b = 0; b < count; ++b) {
            c.BandStale.reset(Idx(base + b));
            shapes[Idx(b)] = c.Source->band(s, slot, static_cast<int16_t>(base + b));
        }
        return SumChannelBands(s, slot, l, ch, std::span(shapes).first(Idx(count)));
    }
    for (int16_t b = base; stale > 0 && b < base + count; ++b) FreshBand(s, slot, c, b);
    SumChannel(s, slot, l, ch);
}

}  // namespace

void MarkBandStale(Shared& s, SlotId slot, const CurveSource& source, int16_t band) {
    const std::optional<ChannelId> ch = IsBand(band) ? ChannelOfBand(CurveLayoutOf(s, slot), band) : std::nullopt;
    if (!ch) return;
    SlotCurves& c = CurvesOf(s, slot);
    c.Source = &source;
    c.BandStale.set(Idx(band));
    c.ChanStale.set(ch->Index());
}

void MarkXoverStale(Shared& s, SlotId slot, const CurveSource& source, int16_t k) {
    if (!IsXover(k)) return;
    SlotCurves& c = CurvesOf(s, slot);
    c.Source = &source;
    c.XoverStale.set(Idx(k));
    c.ChanStale.set(ChannelOfXover(CurveLayoutOf(s, slot), k).Index());
}

void MarkSumStale(Shared& s, SlotId slot, ChannelId ch) { CurvesOf(s, slot).ChanStale.set(ch.Index()); }

void MarkAllStale(Shared& s, SlotId slot, const CurveSource& source) {
    SlotCurves& c = CurvesOf(s, slot);
    c.Source = &source;
    c.BandStale.set();
    c.XoverStale.set();
    c.ChanStale.set();
}

const Curve& ChanCurve(Shared& s, SlotId slot, ChannelId ch) {
    Freshen(s, slot, ch);
    return CurvesOf(s, slot).ChanResp[ch.Index()];
}

const Curve& BandCurve(Shared& s, SlotId slot, int16_t band) {
    SlotCurves& c = CurvesOf(s, slot);
    FreshBand(s, slot, c, band);
    return c.BandResp.at(Idx(band));
}

const Curve& XoverCurve(Shared& s, SlotId slot, int16_t k) {
    SlotCurves& c = CurvesOf(s, slot);
    FreshXover(s, slot, c, k);
    return c.XoverResp.at(Idx(k));
}

void CalcBandRespIn(Shared& s, SlotId slot, const CurveLayout& l, int16_t band, const BandShape& shape) {
    const std::optional<ChannelId> ch = ChannelOfBand(l, band);
    if (!ch) return;
    Freshen(s, slot, *ch);
    CurvesOf(s, slot).BandStale.reset(Idx(band));
    CalcBandCurve(s, slot, band, shape);
    SumChannel(s, slot, l, *ch);
}

void CalcXoverRespIn(Shared& s, SlotId slot, const CurveLayout& l, int16_t k, const XoverShape& shape) {
    if (!IsXover(k)) return;
    const ChannelId ch = ChannelOfXover(l, k);
    Freshen(s, slot, ch);
    CurvesOf(s, slot).XoverStale.reset(Idx(k));
    CalcXoverCurve(s, slot, k, shape);
    SumChannel(s, slot, l, ch);
}

}  // namespace sonvela
