#include "commands/eq_band.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "commands/band_params.h"
#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

size_t At(int32_t i) { return static_cast<size_t>(i); }

// The number the 15-digit decimal text of x denotes: 0.1 + 0.05 gives exactly 0.15.
double Round15(double x) {
    std::array<char, 40> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::general, 15).ptr;
    double r = x;
    std::from_chars(buf.data(), end, r);
    return r;
}

}  // namespace

uint8_t EqGainByteOfDb(double db) {
    return static_cast<uint8_t>(std::clamp<long>(kEqZeroDbByte + std::lround(2 * db), 0, kEqGainLast));
}

int32_t EqClampHz(double hz) { return static_cast<int32_t>(std::floor(std::clamp<double>(hz, kEqMinHz, kEqMaxHz))); }

double EqQValue(int16_t type, int32_t q) {
    q = std::clamp<int32_t>(q, 0, kLastQIndex);
    if (type == 0) return QTable[At(q)];
    if (type == 5) return q + 4.0;
    return Round15(0.1 + 0.05 * q);
}

std::string EqGainText(const Shared& s, uint8_t b) { return NumberText(s, EqGainDb(b)); }

std::string EqQText(const Shared& s, int16_t type, int32_t q) { return NumberText(s, EqQValue(type, q)); }

std::array<uint8_t, 5> EqBandBytesOf(int16_t type, const EqBandValues& v) {
    const int32_t hz = EqClampHz(v.hz);
    return {static_cast<uint8_t>(type), static_cast<uint8_t>(hz >> 8), static_cast<uint8_t>(hz & 0xFF),
            std::min(v.q, kLastQIndex), static_cast<uint8_t>(std::min<int32_t>(v.gain, kEqGainLast))};
}

EqBandValues EqBandAt(const Family& fam, int16_t band) {
    ChannelId ch = kAllChannels[0];
    int16_t row = 0;
    if (!EqBandRow(fam.L, band, ch, row)) throw std::out_of_range("an EQ band the layout lacks");
    const BandValues v = BandValuesAt(fam, kEqBandFrame, ch, row);
    return {v[kBandFreqParam.at], static_cast<uint8_t>(v[kBandQParam.at]), static_cast<uint8_t>(v[kBandGainParam.at])};
}

namespace {

// Band `row` of channel ch with v in place of its frequency, Q and gain, its filter type and on/off
// state as the model holds them.
BandValues WithControls(const Family& fam, ChannelId ch, int16_t row, const EqBandValues& v) {
    BandValues w = BandValuesAt(fam, kEqBandFrame, ch, row);
    w[kBandFreqParam.at] = v.hz;
    w[kBandQParam.at] = v.q;
    w[kBandGainParam.at] = v.gain;
    return w;
}

}  // namespace

// The values a band's controls set, with the band's filter type and on/off state as the model holds
// them: one request through the band's rows.
SendResult SetEqBand(Shared& s, SlotId slot, ChannelId ch, int16_t row, const EqBandValues& v) {
    const Family fam = FamilyOf(s, slot);
    if (!HasBand(fam, kEqBandFrame, ch, row)) return NothingSent();
    return SetBandValues(fam, kEqBandFrame, ch, row, WithControls(fam, ch, row, v));
}

bool EqBandOfIndex(const FamilyLayout& l, ChannelId ch, int16_t index, int16_t& band) {
    if (ch.Number() >= l.channels) return false;
    const bool outputPage = ch.Number() >= l.firstOutput;
    const int16_t first = outputPage ? kFirstOutputBandIndex : 0;
    const int16_t row = static_cast<int16_t>(index - first);
    if (row < 0 || row >= (outputPage ? kOutputBands : kInputBands)) return false;
    if (row > l.eqBandLast[ch.Index()]) return false;
    band = static_cast<int16_t>(l.eqBandBase[ch.Index()] + row);
    return true;
}

bool EqBandOfIndex(const Shared& s, SlotId slot, ChannelId ch, int16_t index, int16_t& band) {
    return EqBandOfIndex(TypeOf(s, slot).Family, ch, index, band);
}

int16_t EqTypeOf(Shared& s, SlotId slot, int16_t band) {
    return static_cast<int16_t>(EqBandUnit(FamilyOf(s, slot), kBandTypeParam, band));
}

bool EqBandBypassed(Shared& s, SlotId slot, int16_t band) { return EqBandUnit(FamilyOf(s, slot), kBandBypassParam, band) != 0; }

}  // namespace sonvela
