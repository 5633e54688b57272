#include "commands/eq_band.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/packing.h"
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

bool BandOfIndex(const FamilyLayout& l, int16_t ch, int16_t index, int16_t& band) {
    if (ch < 0 || ch >= l.channels) return false;
    const bool outputPage = ch >= l.firstOutput;
    const int16_t first = outputPage ? kFirstOutputBandIndex : 0;
    const int16_t row = static_cast<int16_t>(index - first);
    if (row < 0 || row >= (outputPage ? kOutputBands : kInputBands)) return false;
    if (row > l.eqBandLast[At(ch)]) return false;
    band = static_cast<int16_t>(l.eqBandBase[At(ch)] + row);
    return true;
}

void ShowEqBandOf(const Family& fam, int16_t index) {
    Shared& s = fam.S();
    int16_t band = 0;
    if (!BandOfIndex(fam.L, SlotChannel(s, fam.Slot()), index, band)) return;
    const EqBandValues v = EqBandAt(fam, band);
    const int16_t type = EqTypeOf(s, fam.Slot(), band);
    const bool bypassed = fam.Dev().EqBandBypass[At(band)] != 0;

    ui::TextBox& qBox = fam.Ctl().TxtEqQ[index];
    ui::Label& typeLabel = fam.Ctl().LblEQType[index];
    ShowText(qBox, EqQText(s, type, v.q));
    typeLabel.SetCaption(std::string(FilterTypeName[At(type)]));
    typeLabel.Refresh();
    ui::TextBox& gainBox = fam.Ctl().TxtEqGain[index];
    ui::TextBox& freqBox = fam.Ctl().TxtEqFreq[index];
    ShowText(gainBox, EqGainText(s, v.gain));
    ShowText(freqBox, NumberText(s, v.hz));

    // The marker follows the gain byte even while the band is bypassed.
    const double gain = EqGainDb(v.gain);
    ui::Label& marker = fam.Ctl().Label5[index];
    marker.SetTop(static_cast<float>(s.GraphMidY - kEqMarkerUnitsPerDb * (gain + 0.1) + s.GraphDbSpan));
    marker.SetLeft(static_cast<float>(Log10(v.hz / static_cast<double>(kEqMinHz)) * s.MarkerFreqScale - s.GraphDbSpan));
    ui::Image& knob = fam.Ctl().ImgEQGain[index];
    knob.SetTop(KnobTop(kEqThumbTop, kEqThumbTravel, EqGainStep(v.gain), kEqGainLast + 1));

    // A bypassed band is greyed out whole; the passes and the notch have no gain.
    fam.Ctl().LblEQsByp[index].SetForeColor(StateColour(bypassed));
    const bool hasGain = type <= 2;
    typeLabel.SetEnabled(!bypassed);
    marker.SetEnabled(!bypassed);
    gainBox.SetEnabled(!bypassed && hasGain);
    fam.Ctl().Slider2[index].SetEnabled(!bypassed && hasGain);
    knob.SetEnabled(!bypassed && hasGain);
    freqBox.SetEnabled(!bypassed);
    qBox.SetEnabled(!bypassed);
    fam.Ctl().UDEqQ[index].SetEnabled(!bypassed);
}

SendResult SendEqBandOf(const Family& fam, int16_t index) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    int16_t band = 0;
    const int16_t ch = SlotChannel(s, slot);
    if (!BandOfIndex(fam.L, ch, index, band)) return NothingSent();
    const int32_t ofs = Family::Entry(fam.L.eqBandOfs, band);

    // A frequency text that is no number takes the image's frequency.
    double freq = 0;
    if (!ParseNumberText(s, fam.Ctl().TxtEqFreq[index].Text(), freq)) freq = fam.At(ofs + 1) * 256.0 + fam.At(ofs + 2);
    const EqBandValues v{EqClampHz(freq), static_cast<uint8_t>(std::clamp(fam.Ctl().UDEqQ[index].Value(), 0, 100)),
                         EqGainByte(fam.Ctl().Slider2[index].Value())};
    const auto row = static_cast<int16_t>(band - fam.L.eqBandBase[At(ch)]);
    SendResult r = SetEqBand(s, slot, ch, row, v);
    ShowEqBandOf(fam, index);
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

EqBandValues EqBandAt(const Family& fam, int16_t band) {
    const int32_t o = Family::Entry(fam.L.eqBandOfs, band);
    return {EqClampHz(fam.At(o + 1) * 256 + fam.At(o + 2)), std::min(fam.At(o + 3), kLastQIndex),
            static_cast<uint8_t>(std::min<int32_t>(fam.At(o + 4), kEqGainLast))};
}

void StoreEqBand(Shared& s, int16_t slot, int16_t ch, int16_t row, const EqBandValues& v) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch) || row < 0 || row > fam.L.eqBandLast[At(ch)]) return;
    const auto band = static_cast<int16_t>(fam.L.eqBandBase[At(ch)] + row);
    const auto b = At(band);
    DevRec& dev = SlotDevRec(s, slot);
    const int16_t type = EqTypeOf(s, slot, band);
    const int32_t hz = EqClampHz(v.hz);
    const auto q = std::min(v.q, kLastQIndex);
    const auto gain = static_cast<uint8_t>(std::min<int32_t>(v.gain, kEqGainLast));
    dev.EqType[b] = type;
    dev.EqFreq[b] = hz;
    dev.EqGain[b] = dev.EqBandBypass[b] != 0 ? 0.0 : EqGainDb(gain);
    dev.EqQ[b] = EqQValue(type, q);

    StoreBandMask(fam, ch);
    const int32_t ofs = Family::Entry(fam.L.eqBandOfs, band);
    fam.At(ofs) = static_cast<uint8_t>(type);
    fam.At(ofs + 1) = static_cast<uint8_t>(hz >> 8);
    fam.At(ofs + 2) = static_cast<uint8_t>(hz & 0xFF);
    fam.At(ofs + 3) = q;
    fam.At(ofs + 4) = gain;
}

SendResult SetEqBand(Shared& s, int16_t slot, int16_t ch, int16_t row, const EqBandValues& v) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch) || row < 0 || row > fam.L.eqBandLast[At(ch)]) return NothingSent();
    const auto band = static_cast<int16_t>(fam.L.eqBandBase[At(ch)] + row);
    return SendThenStore(s, slot, [&] { StoreEqBand(s, slot, ch, row, v); },
                         [&] { return StoredBandRequest(fam, ch, row, band); });
}

void ShowEqBand(const Family& fam, int16_t index) { OnEditor(fam, ShowEqBandOf, index); }

SendResult SendEqBand(Shared& s, int16_t slot, int16_t index) { return OnEditor(FamilyOf(s, slot), SendEqBandOf, index); }

bool EqBandOfIndex(const Shared& s, int16_t slot, int16_t index, int16_t& band) {
    return BandOfIndex(TypeOf(s, slot).Family, SlotChannel(s, slot), index, band);
}

int16_t EqTypeOf(const Shared& s, int16_t slot, int16_t band) {
    return EqFilterType(s.Slots.at(At(slot)).DevData.EqType.at(At(band)));
}

Request StoredBandRequest(const Family& fam, int16_t ch, int16_t row, int16_t band) {
    const int32_t o = Family::Entry(fam.L.eqBandOfs, band);
    const uint8_t bypassed = SlotDevRec(fam.S(), fam.Slot()).EqBandBypass.at(At(band)) != 0 ? 1 : 0;
    const std::array<uint8_t, 5> bytes = {fam.At(o), fam.At(o + 1), fam.At(o + 2), fam.At(o + 3), fam.At(o + 4)};
    return req::SetEqBand(static_cast<uint8_t>(ch), static_cast<uint8_t>(row), bypassed, bytes);
}

SendResult SendStoredBand(const Family& fam, int16_t ch, int16_t row, int16_t band) {
    return SendCommand(fam.S(), fam.Slot(), StoredBandRequest(fam, ch, row, band));
}

void StoreBandMask(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const DevRec& dev = SlotDevRec(s, slot);
    const int16_t base = Family::Entry(fam.L.eqBandBase, ch);
    int32_t mask = 0;
    for (int16_t k = 0; k <= Family::Entry(fam.L.eqBandLast, ch); ++k) {
        if (dev.EqBandBypass[At(base + k)] != 0) mask += 1 << k;
    }
    const auto packed = PackLongBE(mask);
    const int32_t o = Family::Entry(fam.L.bandBypassOfs, ch);
    fam.At(o) = packed[2];
    fam.At(o + 1) = packed[3];
}

}  // namespace sonvela
