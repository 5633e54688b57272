/*
 * Describes EQ bands and crossover filters as tables of parameters, and reads, limits, stores,
 * sends and copies them with one set of routines. A BandParam says where its value lies in the
 * image and how it is limited, typed and shown; a BandFrame groups the parameters of one kind of
 * band with its count, first byte and request. Reading goes from ReadPlace through the parameter's
 * `held` into a BandValues. A change goes from SetBandParam through SetBandValues, which sends the
 * whole band, to StoreBandValues and PutBandValue, which mark the curve stale. The curve store
 * gets its shapes back from the image through kModelCurves.
 */
#include "commands/band_params.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands/eq_encoding.h"
#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "curves/curve_store.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Keeps the low eight bits, so 300 would become 44: a value has to be limited before it gets here.
auto Byte(int32_t v) { return static_cast<uint8_t>(v); }

// A typed number as a whole one, NaN as `none`.
int32_t Whole(double x, int32_t none) {
    // NaN must be caught first, since std::clamp passes it through and lround has no defined
    // result for it.
    if (std::isnan(x)) return none;
    // The clamp keeps infinities and huge numbers within int32_t. Halves round away from zero: 2.5
    // gives 3.
    return static_cast<int32_t>(std::lround(std::clamp(x, -1e6, 1e6)));
}

// A channel's 16-bit big-endian mask at its entry of a position table.
uint32_t MaskOf(const Family& fam, std::span<const int16_t> table, ChannelId ch) {
    return fam.At(table, ch) * 256U + fam.At(table, ch, 1);
}
// The counterpart of MaskOf: of the four packed bytes the last two are the low 16 bits, high byte
// first. Bits above 15 are dropped.
void PutMask(const Family& fam, std::span<const int16_t> table, ChannelId ch, uint32_t mask) {
    const auto packed = PackLongBE(static_cast<int32_t>(mask));
    fam.At(table, ch) = packed[2];
    fam.At(table, ch, 1) = packed[3];
}

// EQ band: the band's number, its five image bytes (filter type, frequency high and low byte, Q
// index, gain byte) and its bit in the channel's band-bypass mask (bit k = row k off).
int16_t BandNumber(const Family& fam, ChannelId ch, int16_t row) { return EqBandNumber(fam.L, BandRef{ch, row}); }
// The position table is indexed by the band's number across all channels, not by its row.
int32_t BandByte(const Family& fam, ChannelId ch, int16_t row) { return Family::Entry(fam.L.eqBandOfs, BandNumber(fam, ch, row)); }

// eqBandLast holds the last row, so the count is one more. A channel the family doesn't have
// counts no bands, which makes HasBand refuse every row of it.
int16_t EqCount(const Family& fam, ChannelId ch) {
    return fam.IsChannel(ch) ? static_cast<int16_t>(Family::Entry(fam.L.eqBandLast, ch) + 1) : int16_t{0};
}
EqBandValues ControlValues(const BandValues& v) {
    return {v[kBandFreqParam.at], Byte(v[kBandQParam.at]), Byte(v[kBandGainParam.at])};
}
// The request carries the complete band, so changing one parameter still needs the values of the
// other four.
Request EqRequest(const Family&, ChannelId ch, int16_t row, const BandValues& v) {
    return req::SetEqBand(Byte(ch.Number()), Byte(row), Byte(v[kBandBypassParam.at]),
                          EqBandBytesOf(static_cast<int16_t>(v[kBandTypeParam.at]), ControlValues(v)));
}
// A stored band leaves the channel's mask with its bands' bits only.
void EqStored(const Family& fam, ChannelId ch, int16_t) {
    const std::span<const int16_t> mask = fam.L.bandBypassOfs;
    // With ten bands the kept bits are (1 << 10) - 1 = 0x3FF, and bits 10 to 15 of the mask are
    // cleared.
    PutMask(fam, mask, ch, MaskOf(fam, mask, ch) & ((1U << EqCount(fam, ch)) - 1));
}

// Goes through each parameter's `unit`, so a bypassed band enters its shape with a gain of 0 dB.
BandShape ShapeOf(const BandValues& v) {
    return ShapeOfBand(static_cast<int16_t>(kBandTypeParam.unit(v)), kBandGainParam.unit(v), kBandFreqParam.unit(v),
                       kBandQParam.unit(v), kBandBypassParam.unit(v));
}
BandShape EqShape(const Family& fam, ChannelId ch, int16_t row) { return ShapeOf(BandValuesAt(fam, kEqBandFrame, ch, row)); }
// Curves are kept by band number, hence the conversion from channel and row.
void EqStale(const Family& fam, ChannelId ch, int16_t row) {
    MarkBandStale(fam.S(), fam.Slot(), kModelCurves, BandNumber(fam, ch, row));
}

double Unit(const BandValues& v, const BandParam& p) { return static_cast<double>(v[p.at]); }

// A byte of the image's range, for the texts of a byte scale.
uint8_t ByteOf(ParamValue v) { return static_cast<uint8_t>(std::clamp<ParamValue>(v, 0, 0xFF)); }

double TypeUnit(const BandValues& v) { return Unit(v, kBandTypeParam); }
ParamValue TypeHeld(const Family&, ChannelId, int16_t, ParamValue v) { return EqFilterType(v); }
// A NaN becomes type 0.
ParamValue TypeTyped(const Family&, ChannelId, int16_t, double x) { return EqFilterType(Whole(x, 0)); }
std::string TypeText(const Shared&, const BandValues& v) {
    // The type is limited again before it indexes the names, because BandText can put any value
    // into the band.
    return std::string(FilterTypeName[static_cast<size_t>(EqFilterType(v[kBandTypeParam.at]))]);
}

double BypassUnit(const BandValues& v) { return Unit(v, kBandBypassParam); }
ParamValue FlagHeld(const Family&, ChannelId, int16_t, ParamValue v) { return v != 0 ? 1 : 0; }
// Any number other than zero switches the flag on, without rounding: 0.3 gives 1. NaN gives 0.
ParamValue FlagTyped(const Family&, ChannelId, int16_t, double x) { return std::isnan(x) || x == 0 ? 0 : 1; }

double FreqUnit(const BandValues& v) { return Unit(v, kBandFreqParam); }
ParamValue FreqHeld(const Family&, ChannelId, int16_t, ParamValue v) { return EqClampHz(v); }
// NaN becomes the lowest frequency; it is tested apart because a clamp would not catch it.
ParamValue FreqTyped(const Family&, ChannelId, int16_t, double x) { return std::isnan(x) ? kEqMinHz : EqClampHz(x); }
std::string FreqText(const Shared& s, const BandValues& v) { return NumberText(s, v[kBandFreqParam.at]); }
// Only the locale's own form is a frequency.
std::optional<ParamValue> FreqOfText(const Family& fam, ChannelId ch, int16_t row, std::string_view text) {
    double hz = 0;
    // An empty result tells the caller that the text was no number, as opposed to a number that
    // was clamped.
    if (!ParseNumberText(fam.S(), text, hz)) return std::nullopt;
    return FreqTyped(fam, ch, row, hz);
}

// The index alone doesn't give Q; the band's type decides which scale it is read on.
double QUnit(const BandValues& v) { return EqQValue(static_cast<int16_t>(v[kBandTypeParam.at]), v[kBandQParam.at]); }
ParamValue QHeld(const Family&, ChannelId, int16_t, ParamValue v) { return std::clamp<ParamValue>(v, 0, kLastQIndex); }
// The Q numbers shown depend on the band's filter type: the bell's table, the notch's q + 4, the
// others' 0.1 .. 5.1.
ParamValue QTyped(const Family& fam, ChannelId ch, int16_t row, double x) {
    // The type comes from the image, so a typed Q is matched against the filter stored at that
    // moment. When type and Q change together, the type has to be stored first.
    const ParamValue type = BandValueOf(fam, kBandTypeParam, ch, row);
    // Picks the scale to search: type 0 uses scale 0, type 5 uses scale 2, and types 1 to 4 share
    // scale 1.
    return NearestQIndex(x, static_cast<int16_t>(type == 0 ? 0 : type == 5 ? 2 : 1));
}
std::string QText(const Shared& s, const BandValues& v) {
    return EqQText(s, EqFilterType(v[kBandTypeParam.at]), v[kBandQParam.at]);
}
// A pasted full stop reads as the separator on a comma locale too.
std::optional<ParamValue> QOfText(const Family& fam, ChannelId ch, int16_t row, std::string_view text) {
    double q = 0;
    if (!ReadTypedNumber(fam.S(), text, '\0', q)) return std::nullopt;
    return QTyped(fam, ch, row, q);
}

// The gain the band applies: 0 dB while it is off.
double GainUnit(const BandValues& v) { return v[kBandBypassParam.at] != 0 ? 0.0 : EqGainDb(Byte(v[kBandGainParam.at])); }
ParamValue GainHeld(const Family&, ChannelId, int16_t, ParamValue v) { return std::clamp<ParamValue>(v, 0, kEqGainLast); }
// The number is snapped to the scale's steps first and then turned into a byte.
ParamValue GainTyped(const Family&, ChannelId, int16_t, double x) { return EqGainByteOfDb(kEqGainScale.snap(x)); }
// The gain byte's dB, also while the band is off.
std::string GainText(const Shared& s, const BandValues& v) { return kEqGainScale.text(s, ByteOf(v[kBandGainParam.at])); }

// Crossover filter k of an output: three image bytes, the frequency then the slope code.
int32_t XoverAt(const Family& fam, ChannelId ch, int16_t k) { return XoverPos(fam.L, ch, k); }
// An output has two filters, k = 0 and 1; other channels have none.
int16_t XoverCount(const Family& fam, ChannelId ch) { return fam.IsOutput(ch) ? int16_t{2} : int16_t{0}; }
Request XoverRequest(const Family&, ChannelId ch, int16_t k, const BandValues& v) {
    const ParamValue hz = v[kXoverFreqParam.at];
    // The frequency goes out high byte first: 1000 Hz is 3 and 232.
    return req::SetXover(Byte(ch.Number()), Byte(k), {Byte(hz >> 8), Byte(hz & 0xFF), Byte(v[kXoverSlopeParam.at])});
}

XoverShape XoverShapeAt(const Family& fam, ChannelId ch, int16_t k) {
    const BandValues v = BandValuesAt(fam, kXoverFrame, ch, k);
    return {SlopeCode(kXoverSlopeParam.unit(v)), kXoverFreqParam.unit(v)};
}
void XoverStale(const Family& fam, ChannelId ch, int16_t k) {
    // Crossover curves are kept by filter number, so channel and k are converted first.
    MarkXoverStale(fam.S(), fam.Slot(), kModelCurves, XoverFilter(fam.L, ch, k));
}

double XoverFreqUnit(const BandValues& v) { return Unit(v, kXoverFreqParam); }
ParamValue XoverFreqHeld(const Family&, ChannelId, int16_t, ParamValue v) { return XoverHzValue(v); }
ParamValue XoverFreqTyped(const Family&, ChannelId, int16_t, double x) { return XoverHzValue(x); }
std::string XoverFreqText(const Shared&, const BandValues& v) { return XoverHzText(v[kXoverFreqParam.at]); }
// Either separator reads, and a text that is no number is the lowest frequency.
std::optional<ParamValue> XoverFreqOfText(const Family& fam, ChannelId ch, int16_t k, std::string_view text) {
    return XoverFreqTyped(fam, ch, k, XoverHz(std::string(text)));
}

double SlopeUnit(const BandValues& v) { return Unit(v, kXoverSlopeParam); }
// The limit is the last slope code, not the last list item, so a code the list can't name survives
// reading and storing.
ParamValue SlopeHeld(const Family&, ChannelId, int16_t, ParamValue v) { return std::clamp<ParamValue>(v, 0, kLastSlopeCode); }
// A list item: the last stands for the steeper code the image holds.
ParamValue SlopeTyped(const Family& fam, ChannelId ch, int16_t k, double x) {
    // Picking the last item has to keep a steeper code already in the image, so the current code
    // is passed along with the choice. NaN counts as item 0, "Bypass".
    return XoverSlopeCode(Whole(x, 0), Byte(BandValueOf(fam, kXoverSlopeParam, ch, k)));
}
// The list's items, index = slope code; a steeper code shows as the last.
constexpr std::array<const char*, kLastSlopeItem + 1> kSlopeItems = {
    "Bypass",       "- 6 dB/oct BW", "-12dB/oct BW", "-12dB/oct LR", "-12dB/oct BS",
    "-18dB/oct BW", "-24dB/oct BW",  "-24dB/oct LR", "-24dB/oct BS"};
std::string SlopeText(const Shared&, const BandValues& v) {
    // The clamp keeps the index inside the list; codes past its end show the last item.
    return kSlopeItems[static_cast<size_t>(std::clamp<ParamValue>(v[kXoverSlopeParam.at], 0, kLastSlopeItem))];
}

// Only addresses are taken here, so the parameters can be defined further down. Loops over a frame
// go through this list, while a value's slot in BandValues comes from the parameter's own `at`,
// which must therefore be unique within the frame.
const std::array<const BandParam*, 5> kEqBandRows = {&kBandTypeParam, &kBandBypassParam, &kBandFreqParam, &kBandQParam,
                                                     &kBandGainParam};
const std::array<const BandParam*, 2> kXoverRows = {&kXoverFreqParam, &kXoverSlopeParam};

}  // namespace

// The frame's functions are what the shared routines call for an EQ band; EqStored runs once after
// all five values are written.
const BandFrame kEqBandFrame{.name = "EqBand", .link = ParamLink::ChannelGroup, .rows = kEqBandRows, .count = EqCount,
                             .first = BandByte, .request = EqRequest, .stored = EqStored, .stale = EqStale};
// A crossover filter shares no mask with its neighbours, so nothing is left to tidy after a store
// and `stored` is null.
const BandFrame kXoverFrame{.name = "Xover", .link = ParamLink::OutputGroup, .rows = kXoverRows, .count = XoverCount,
                            .first = XoverAt, .request = XoverRequest, .stored = nullptr, .stale = XoverStale};

const BandParam kBandTypeParam{.name = "EqType", .frame = &kEqBandFrame, .at = 0, .scale = nullptr,
                               .place = {.shape = BandBytes::Byte, .plus = 0}, .unit = TypeUnit, .held = TypeHeld,
                               .typed = TypeTyped, .text = TypeText, .ofText = nullptr};
// The mask is given as a member of the layout rather than as a position, so one definition works
// for every family. With no text function, BandText gives an empty string.
const BandParam kBandBypassParam{.name = "EqBandBypass", .frame = &kEqBandFrame, .at = 1, .scale = nullptr,
                                 .place = {.shape = BandBytes::MaskBit, .mask = &FamilyLayout::bandBypassOfs},
                                 .unit = BypassUnit, .held = FlagHeld, .typed = FlagTyped, .text = nullptr, .ofText = nullptr};
// A word at offset 1 covers bytes 1 and 2 of the band, which is why Q follows at 3 and gain at 4.
const BandParam kBandFreqParam{.name = "EqFreq", .frame = &kEqBandFrame, .at = 2, .scale = nullptr,
                               .place = {.shape = BandBytes::Word, .plus = 1}, .unit = FreqUnit, .held = FreqHeld,
                               .typed = FreqTyped, .text = FreqText, .ofText = FreqOfText};
const BandParam kBandQParam{.name = "EqQ", .frame = &kEqBandFrame, .at = 3, .scale = nullptr,
                            .place = {.shape = BandBytes::Byte, .plus = 3}, .unit = QUnit, .held = QHeld, .typed = QTyped,
                            .text = QText, .ofText = QOfText};
const BandParam kBandGainParam{.name = "EqGain", .frame = &kEqBandFrame, .at = 4, .scale = &kEqGainScale,
                               .place = {.shape = BandBytes::Byte, .plus = 4}, .unit = GainUnit, .held = GainHeld,
                               .typed = GainTyped, .text = GainText, .ofText = nullptr};
const BandParam kXoverFreqParam{.name = "XoverFreq", .frame = &kXoverFrame, .at = 0, .scale = nullptr,
                                .place = {.shape = BandBytes::Word, .plus = 0}, .unit = XoverFreqUnit, .held = XoverFreqHeld,
                                .typed = XoverFreqTyped, .text = XoverFreqText, .ofText = XoverFreqOfText};
// The slope comes after the two frequency bytes, hence offset 2.
const BandParam kXoverSlopeParam{.name = "XoverSlope", .frame = &kXoverFrame, .at = 1, .scale = nullptr,
                                 .place = {.shape = BandBytes::Byte, .plus = 2}, .unit = SlopeUnit, .held = SlopeHeld,
                                 .typed = SlopeTyped, .text = SlopeText, .ofText = nullptr};

const std::array<const BandFrame*, 2> kBandFrames = {&kEqBandFrame, &kXoverFrame};

namespace {

// The raw value at row p's place in band `row` of channel ch.
ParamValue ReadPlace(const Family& fam, const BandParam& p, ChannelId ch, int16_t row) {
    // Returns the bytes as they stand, possibly out of range; BandValueOf does the limiting.
    const BandPlace& at = p.place;
    switch (at.shape) {
    case BandBytes::Byte: return fam.At(p.frame->first(fam, ch, row) + at.plus);
    case BandBytes::Word: {
        const int32_t o = p.frame->first(fam, ch, row) + at.plus;
        return fam.At(o) * 256 + fam.At(o + 1);
    }
    // Row k of the channel is bit k of its mask, and the result is 0 or 1.
    case BandBytes::MaskBit: return static_cast<ParamValue>((MaskOf(fam, fam.L.*at.mask, ch) >> row) & 1U);
    }
    throw std::logic_error("a band row's place of no shape");
}

}  // namespace

// The value is limited on the way out, and the image keeps its byte as it was.
ParamValue BandValueOf(const Family& fam, const BandParam& p, ChannelId ch, int16_t row) {
    return p.held(fam, ch, row, ReadPlace(fam, p, ch, row));
}

void PutBandValue(const Family& fam, const BandParam& p, ChannelId ch, int16_t row, ParamValue v) {
    const BandPlace& at = p.place;
    // Limited before it is split into bytes, since Byte would otherwise wrap a value that is too
    // large.
    const ParamValue held = p.held(fam, ch, row, v);
    switch (at.shape) {
    case BandBytes::Byte: fam.At(p.frame->first(fam, ch, row) + at.plus) = Byte(held); break;
    case BandBytes::Word: {
        const int32_t o = p.frame->first(fam, ch, row) + at.plus;
        // High byte first, as ReadPlace expects: 1000 is stored as 3 and 232.
        fam.At(o) = Byte(held >> 8);
        fam.At(o + 1) = Byte(held & 0xFF);
        break;
    }
    case BandBytes::MaskBit: {
        const std::span<const int16_t> mask = fam.L.*at.mask;
        const uint32_t bit = 1U << row;
        // Changes this row's bit alone, because the other bands of the channel share the mask: row
        // 3 sets or clears the value 8.
        PutMask(fam, mask, ch, held != 0 ? MaskOf(fam, mask, ch) | bit : MaskOf(fam, mask, ch) & ~bit);
        break;
    }
    default: throw std::logic_error("a band row's place of no shape");
    }
    // Comes after the write, because a curve computed from kModelCurves takes its shape from the
    // image.
    p.frame->stale(fam, ch, row);
}

int16_t BandCount(const Family& fam, const BandFrame& f, ChannelId ch) { return f.count(fam, ch); }

// The range check for the storing, sending and copying routines; a row that is negative or past
// the count is refused.
bool HasBand(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row) { return row >= 0 && row < f.count(fam, ch); }

BandValues BandValuesAt(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row) {
    // Slots that no parameter of the frame uses stay 0; a crossover filter fills just the first
    // two.
    BandValues v{};
    for (const BandParam* p : f.rows) v[p->at] = BandValueOf(fam, *p, ch, row);
    return v;
}

std::string BandText(const Shared& s, const BandParam& p, const BandValues& band, ParamValue v) {
    if (p.text == nullptr) return {};
    // Works on a copy with the one value replaced, because a text can depend on the rest of the
    // band: that of Q needs the type.
    BandValues w = band;
    w[p.at] = v;
    return p.text(s, w);
}

std::vector<std::string> BandTexts(const Shared& s, const BandParam& p, ParamValue last) {
    std::vector<std::string> texts;
    // Gives last + 1 texts, from 0 to `last`, or none when `last` is negative. The rest of the
    // band is all zeros here, so a Q list would come out for type 0.
    for (ParamValue v = 0; v <= last; ++v) texts.push_back(BandText(s, p, {}, v));
    return texts;
}

namespace {

BandValues Held(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row, const BandValues& v) {
    BandValues held{};
    for (const BandParam* p : f.rows) held[p->at] = p->held(fam, ch, row, v[p->at]);
    return held;
}

}  // namespace

// Changes the image without sending anything; a band that doesn't exist is ignored.
void StoreBandValues(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row, const BandValues& v) {
    if (!HasBand(fam, f, ch, row)) return;
    // All values are limited against the old image before the first one is written.
    const BandValues held = Held(fam, f, ch, row, v);
    for (const BandParam* p : f.rows) PutBandValue(fam, *p, ch, row, held[p->at]);
    if (f.stored != nullptr) f.stored(fam, ch, row);
}

SendResult SetBandValues(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row, const BandValues& v) {
    if (!HasBand(fam, f, ch, row)) return NothingSent();
    const BandValues held = Held(fam, f, ch, row, v);
    // Request and image get the same limited values. The lambda refers to locals of this call, so
    // it has to run before the call returns.
    return SendThenStore(fam.S(), fam.Slot(), f.request(fam, ch, row, held), [&] { StoreBandValues(fam, f, ch, row, held); });
}

// Copies within the image and sends nothing. Both channels must have the row, or nothing changes;
// the target's curve goes stale through PutBandValue.
void CopyBand(const Family& fam, const BandFrame& f, ChannelId from, ChannelId to, int16_t row) {
    if (!HasBand(fam, f, from, row) || !HasBand(fam, f, to, row)) return;
    const BandValues v = BandValuesAt(fam, f, from, row);
    for (const BandParam* p : f.rows) PutBandValue(fam, *p, to, row, v[p->at]);
}

SendResult SetBandParam(const Family& fam, const BandParam& p, ChannelId ch, int16_t row, ParamValue v) {
    if (!HasBand(fam, *p.frame, ch, row)) return NothingSent();
    // The other values are read from the image, because the request needs the whole band.
    BandValues w = BandValuesAt(fam, *p.frame, ch, row);
    w[p.at] = v;
    return SetBandValues(fam, *p.frame, ch, row, w);
}

SendResult SetXover(Shared& s, SlotId slot, ChannelId ch, int16_t k, double hz, uint8_t slope) {
    BandValues v{};
    v[kXoverFreqParam.at] = XoverHzValue(hz);
    // The slope isn't limited here; SetBandValues does that through SlopeHeld.
    v[kXoverSlopeParam.at] = slope;
    return SetBandValues(FamilyOf(s, slot), kXoverFrame, ch, k, v);
}

// Bands are numbered across channels: if a channel's base is 10, its row 3 is band 13.
int16_t EqBandNumber(const FamilyLayout& l, const BandRef& b) {
    return static_cast<int16_t>(Family::Entry(l.eqBandBase, b.ch) + b.row);
}

// The inverse of EqBandNumber. It tries each channel's base: with base 10 and last row 9, band 13
// gives row 3, while band 5 gives -5 and is passed over. A number in no channel's range gives an
// empty result.
std::optional<BandRef> EqBandRow(const FamilyLayout& l, int16_t band) {
    for (const ChannelId c : ChannelsOf(l)) {
        const auto r = static_cast<int16_t>(band - Family::Entry(l.eqBandBase, c));
        if (r >= 0 && r <= Family::Entry(l.eqBandLast, c)) return BandRef{c, r};
    }
    return std::nullopt;
}

double EqBandUnit(const Family& fam, const BandParam& p, int16_t band) {
    const std::optional<BandRef> b = EqBandRow(fam.L, band);
    // A number that belongs to no band gives 0.0.
    return b ? p.unit(BandValuesAt(fam, kEqBandFrame, b->ch, b->row)) : 0.0;
}

BandShape EqBandShape(const Family& fam, int16_t band) {
    const std::optional<BandRef> b = EqBandRow(fam.L, band);
    return b ? EqShape(fam, b->ch, b->row) : BandShape{};
}

// The shape the band would have at another frequency and gain, with the image left alone. The gain
// is used as given, even for a bypassed band; the bypass flag is passed on beside it.
BandShape EqBandShapeAt(const Family& fam, int16_t band, double hz, double db) {
    const std::optional<BandRef> b = EqBandRow(fam.L, band);
    if (!b) return {};
    const BandValues v = BandValuesAt(fam, kEqBandFrame, b->ch, b->row);
    return ShapeOfBand(static_cast<int16_t>(kBandTypeParam.unit(v)), db, hz, kBandQParam.unit(v), kBandBypassParam.unit(v));
}

XoverShape XoverShapeOf(const Family& fam, int16_t filter) {
    // Checked before the division, so the halves below are taken of a number that is not negative.
    if (filter < 0 || filter >= static_cast<int16_t>(fam.L.xoverOfs.size())) return {};
    // Filters are numbered two per output: filter 5 is the second filter of the third output.
    const std::optional<ChannelId> ch = ChannelId::Of(fam.L.firstOutput + filter / 2);
    return ch ? XoverShapeAt(fam, *ch, static_cast<int16_t>(filter % 2)) : XoverShape{};
}

namespace {

// Looks the family up on each call, so the shape follows the image as it is when the curve is
// computed.
BandShape ModelBandShape(Shared& s, SlotId slot, int16_t band) { return EqBandShape(FamilyOf(s, slot), band); }
XoverShape ModelXoverShape(Shared& s, SlotId slot, int16_t k) { return XoverShapeOf(FamilyOf(s, slot), k); }

}  // namespace

const CurveSource kModelCurves{ModelBandShape, ModelXoverShape};

// For changes to the image that bypass PutBandValue, which marks just the band it writes.
void MarkCurvesStale(const Family& fam) { MarkAllStale(fam.S(), fam.Slot(), kModelCurves); }

void RenewBandCurve(const Family& fam, int16_t band) { MarkBandStale(fam.S(), fam.Slot(), kModelCurves, band); }

void RenewXoverCurve(const Family& fam, int16_t k) { MarkXoverStale(fam.S(), fam.Slot(), kModelCurves, k); }

}  // namespace sonvela
