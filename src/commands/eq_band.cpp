#include "commands/eq_band.h"

#include <stdexcept>

#include "commands/band_params.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/device_types.h"

namespace sonvela {

EqBandValues EqBandAt(const Family& fam, int16_t band) {
    const std::optional<BandRef> b = EqBandRow(fam.L, band);
    if (!b) throw std::out_of_range("an EQ band the layout lacks");
    const BandValues v = BandValuesAt(fam, kEqBandFrame, b->ch, b->row);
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

std::optional<BandRef> EqBandOfIndex(const FamilyLayout& l, ChannelId ch, int16_t index) {
    if (ch.Number() >= l.channels) return std::nullopt;
    const bool outputPage = ch.Number() >= l.firstOutput;
    const int16_t first = outputPage ? kFirstOutputBandIndex : 0;
    const auto row = static_cast<int16_t>(index - first);
    if (row < 0 || row >= (outputPage ? kOutputBands : kInputBands)) return std::nullopt;
    if (row > l.eqBandLast[ch.Index()]) return std::nullopt;
    return BandRef{ch, row};
}

}  // namespace sonvela
