#include "commands/band_params.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "commands/copy_support.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "curves/curve_store.h"
#include "curves/curves.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/model_change.h"

namespace sonvela {
namespace {

size_t At(int32_t i) { return static_cast<size_t>(i); }
auto Byte(int32_t v) { return static_cast<uint8_t>(v); }

// A typed number as a whole one, NaN as `none`.
int32_t Whole(double x, int32_t none) {
    if (std::isnan(x)) return none;
    return static_cast<int32_t>(std::lround(std::clamp(x, -1e6, 1e6)));
}

// EQ band: the band's number, its five image bytes and its DevData.
int16_t BandNumber(const Family& fam, int16_t ch, int16_t row) {
    return static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, ch) + row);
}
EqBandValues BandAt(const Family& fam, int16_t ch, int16_t row) { return EqBandAt(fam, BandNumber(fam, ch, row)); }

int16_t EqCount(const Family& fam, int16_t ch) {
    return fam.IsChannel(ch) ? static_cast<int16_t>(Family::Entry(fam.L.eqBandLast, ch) + 1) : int16_t{0};
}
EqBandValues ControlValues(const BandValues& v) {
    return {v[kBandFreqParam.at], Byte(v[kBandQParam.at]), Byte(v[kBandGainParam.at])};
}
Request EqRequest(const Family&, int16_t ch, int16_t row, const BandValues& v) {
    return req::SetEqBand(Byte(ch), Byte(row), Byte(v[kBandBypassParam.at]),
                          EqBandBytesOf(static_cast<int16_t>(v[kBandTypeParam.at]), ControlValues(v)));
}
// The filter type and on/off state live in DevData; StoreEqBand writes the rest from them.
void EqStore(const Family& fam, int16_t ch, int16_t row, const BandValues& v) {
    DevRec& dev = fam.Dev();
    const size_t b = At(BandNumber(fam, ch, row));
    dev.EqType.at(b) = static_cast<int16_t>(v[kBandTypeParam.at]);
    dev.EqBandBypass.at(b) = v[kBandBypassParam.at] != 0 ? 1.0 : 0.0;
    StoreEqBand(fam.S(), fam.Slot(), ch, row, ControlValues(v));
}

// The mask bit of an EQ band travels with the channel's whole mask, copied by the channel copy.
void EqCopy(const Family& fam, int16_t from, int16_t to, int16_t row) {
    const int16_t bs = BandNumber(fam, from, row);
    const int16_t bd = BandNumber(fam, to, row);
    CopyFamilyBytes(fam, Family::Entry(fam.L.eqBandOfs, bs), Family::Entry(fam.L.eqBandOfs, bd), 5);
    CopyEqBandValues(fam.Dev(), bs, bd);
}

ParamValue TypeValue(const Family& fam, int16_t ch, int16_t row) {
    return EqTypeOf(fam.S(), fam.Slot(), BandNumber(fam, ch, row));
}
ParamValue TypeHeld(const Family&, int16_t, int16_t, ParamValue v) { return EqFilterType(v); }
ParamValue TypeTyped(const Family&, int16_t, int16_t, double x) { return EqFilterType(Whole(x, 0)); }

ParamValue BypassValue(const Family& fam, int16_t ch, int16_t row) {
    return fam.Dev().EqBandBypass.at(At(BandNumber(fam, ch, row))) != 0 ? 1 : 0;
}
ParamValue FlagHeld(const Family&, int16_t, int16_t, ParamValue v) { return v != 0 ? 1 : 0; }
ParamValue FlagTyped(const Family&, int16_t, int16_t, double x) { return std::isnan(x) || x == 0 ? 0 : 1; }

ParamValue FreqValue(const Family& fam, int16_t ch, int16_t row) { return BandAt(fam, ch, row).hz; }
ParamValue FreqHeld(const Family&, int16_t, int16_t, ParamValue v) { return EqClampHz(v); }
ParamValue FreqTyped(const Family&, int16_t, int16_t, double x) { return std::isnan(x) ? kEqMinHz : EqClampHz(x); }

ParamValue QValue(const Family& fam, int16_t ch, int16_t row) { return BandAt(fam, ch, row).q; }
ParamValue QHeld(const Family&, int16_t, int16_t, ParamValue v) { return std::clamp<ParamValue>(v, 0, kLastQIndex); }
// The Q numbers shown depend on the band's filter type: the bell's table, the notch's q + 4, the
// others' 0.1 .. 5.1.
ParamValue QTyped(const Family& fam, int16_t ch, int16_t row, double x) {
    const ParamValue type = TypeValue(fam, ch, row);
    return NearestQIndex(x, static_cast<int16_t>(type == 0 ? 0 : type == 5 ? 2 : 1));
}

ParamValue GainValue(const Family& fam, int16_t ch, int16_t row) { return BandAt(fam, ch, row).gain; }
ParamValue GainHeld(const Family&, int16_t, int16_t, ParamValue v) { return std::clamp<ParamValue>(v, 0, kEqGainLast); }
ParamValue GainTyped(const Family&, int16_t, int16_t, double x) { return EqGainByteOfDb(kEqGainScale.snap(x)); }

// Crossover filter k of an output: three image bytes, the frequency then the slope code.
int32_t XoverAt(const Family& fam, int16_t ch, int16_t k) { return XoverPos(fam.L, ch, k); }
int16_t XoverCount(const Family& fam, int16_t ch) { return fam.IsOutput(ch) ? int16_t{2} : int16_t{0}; }
Request XoverRequest(const Family&, int16_t ch, int16_t k, const BandValues& v) {
    const ParamValue hz = v[kXoverFreqParam.at];
    return req::SetXover(Byte(ch), Byte(k), {Byte(hz >> 8), Byte(hz & 0xFF), Byte(v[kXoverSlopeParam.at])});
}
void XoverStore(const Family& fam, int16_t ch, int16_t k, const BandValues& v) {
    StoreXover(fam.S(), fam.Slot(), ch, k, v[kXoverFreqParam.at], Byte(v[kXoverSlopeParam.at]));
}

void XoverCopy(const Family& fam, int16_t from, int16_t to, int16_t k) {
    const size_t fs = At(XoverFilter(fam.L, from, k));
    const size_t fd = At(XoverFilter(fam.L, to, k));
    DevRec& d = fam.Dev();
    d.XoverFreq.at(fd) = d.XoverFreq.at(fs);
    d.XoverSlope.at(fd) = d.XoverSlope.at(fs);
    CopyFamilyBytes(fam, XoverAt(fam, from, k), XoverAt(fam, to, k), 3);
}

ParamValue XoverFreqValue(const Family& fam, int16_t ch, int16_t k) {
    const int32_t o = XoverAt(fam, ch, k);
    return fam.At(o) * 256 + fam.At(o + 1);
}
ParamValue XoverFreqHeld(const Family&, int16_t, int16_t, ParamValue v) { return XoverHzValue(v); }
ParamValue XoverFreqTyped(const Family&, int16_t, int16_t, double x) { return XoverHzValue(x); }

ParamValue SlopeValue(const Family& fam, int16_t ch, int16_t k) { return fam.At(XoverAt(fam, ch, k) + 2); }
ParamValue SlopeHeld(const Family&, int16_t, int16_t, ParamValue v) { return std::clamp<ParamValue>(v, 0, kLastSlopeCode); }
// A list item: the last stands for the steeper code the image holds.
ParamValue SlopeTyped(const Family& fam, int16_t ch, int16_t k, double x) {
    return XoverSlopeCode(Whole(x, 0), Byte(SlopeValue(fam, ch, k)));
}

int16_t EqCurve(const Family& fam, int16_t ch, int16_t row) { return BandNumber(fam, ch, row); }
int16_t XoverCurve(const Family& fam, int16_t ch, int16_t k) { return XoverFilter(fam.L, ch, k); }

const std::array<const BandParam*, 5> kEqBandRows = {&kBandTypeParam, &kBandBypassParam, &kBandFreqParam, &kBandQParam,
                                                     &kBandGainParam};
const std::array<const BandParam*, 2> kXoverRows = {&kXoverFreqParam, &kXoverSlopeParam};

}  // namespace

const BandFrame kEqBandFrame{.name = "EqBand", .link = ParamLink::ChannelGroup, .rows = kEqBandRows, .count = EqCount,
                             .request = EqRequest, .store = EqStore, .copy = EqCopy, .curve = EqCurve, .recalc = UpdateBandResp,
                             .recalcKept = CalcBandRespIn};
const BandFrame kXoverFrame{.name = "Xover", .link = ParamLink::OutputGroup, .rows = kXoverRows, .count = XoverCount,
                            .request = XoverRequest, .store = XoverStore, .copy = XoverCopy, .curve = XoverCurve, .recalc = UpdateXoverResp,
                            .recalcKept = CalcXoverRespIn};

const BandParam kBandTypeParam{.name = "EqType", .frame = &kEqBandFrame, .at = 0, .scale = nullptr,
                               .value = TypeValue, .held = TypeHeld, .typed = TypeTyped};
const BandParam kBandBypassParam{.name = "EqBandBypass", .frame = &kEqBandFrame, .at = 1, .scale = nullptr,
                                 .value = BypassValue, .held = FlagHeld, .typed = FlagTyped};
const BandParam kBandFreqParam{.name = "EqFreq", .frame = &kEqBandFrame, .at = 2, .scale = nullptr,
                               .value = FreqValue, .held = FreqHeld, .typed = FreqTyped};
const BandParam kBandQParam{.name = "EqQ", .frame = &kEqBandFrame, .at = 3, .scale = nullptr,
                            .value = QValue, .held = QHeld, .typed = QTyped};
const BandParam kBandGainParam{.name = "EqGain", .frame = &kEqBandFrame, .at = 4, .scale = &kEqGainScale,
                               .value = GainValue, .held = GainHeld, .typed = GainTyped};
const BandParam kXoverFreqParam{.name = "XoverFreq", .frame = &kXoverFrame, .at = 0, .scale = nullptr,
                                .value = XoverFreqValue, .held = XoverFreqHeld, .typed = XoverFreqTyped};
const BandParam kXoverSlopeParam{.name = "XoverSlope", .frame = &kXoverFrame, .at = 1, .scale = nullptr,
                                 .value = SlopeValue, .held = SlopeHeld, .typed = SlopeTyped};

const std::array<const BandFrame*, 2> kBandFrames = {&kEqBandFrame, &kXoverFrame};

int16_t BandCount(const Family& fam, const BandFrame& f, int16_t ch) { return f.count(fam, ch); }

bool HasBand(const Family& fam, const BandFrame& f, int16_t ch, int16_t row) { return row >= 0 && row < f.count(fam, ch); }

BandValues BandValuesAt(const Family& fam, const BandFrame& f, int16_t ch, int16_t row) {
    BandValues v{};
    for (const BandParam* p : f.rows) v[p->at] = p->held(fam, ch, row, p->value(fam, ch, row));
    return v;
}

namespace {

BandValues Held(const Family& fam, const BandFrame& f, int16_t ch, int16_t row, const BandValues& v) {
    BandValues held{};
    for (const BandParam* p : f.rows) held[p->at] = p->held(fam, ch, row, v[p->at]);
    return held;
}

}  // namespace

SendResult SetBandValues(const Family& fam, const BandFrame& f, int16_t ch, int16_t row, const BandValues& v) {
    if (!HasBand(fam, f, ch, row)) return NothingSent();
    const BandValues held = Held(fam, f, ch, row, v);
    return SendThenStore(fam.S(), fam.Slot(), f.request(fam, ch, row, held), [&] { f.store(fam, ch, row, held); });
}

void CopyBand(const Family& fam, const BandFrame& f, int16_t from, int16_t to, int16_t row) {
    if (HasBand(fam, f, from, row) && HasBand(fam, f, to, row)) f.copy(fam, from, to, row);
}

SendResult SetBandParam(const Family& fam, const BandParam& p, int16_t ch, int16_t row, ParamValue v) {
    if (!HasBand(fam, *p.frame, ch, row)) return NothingSent();
    BandValues w = BandValuesAt(fam, *p.frame, ch, row);
    w[p.at] = v;
    const SendResult r = SetBandValues(fam, *p.frame, ch, row, w);
    if (r.Applied()) RecalcBand(fam, *p.frame, ch, row);
    return r;
}

int16_t RecalcBand(const Family& fam, const BandFrame& f, int16_t ch, int16_t row) {
    const int16_t recomputed = f.recalc(fam.S(), fam.Slot(), f.curve(fam, ch, row));
    TellEditor(fam.S(), fam.Slot(), {ModelPart::Curve, recomputed});
    return recomputed;
}

}  // namespace sonvela
