#include "commands/eq_band.h"

#include <algorithm>
#include <array>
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

constexpr int32_t kEqGainSteps = 61;
constexpr double kMinFreq = 20;
constexpr double kMaxFreq = 20000;

// Q value shown for Q index q of a filter type: the bell table, 0.1 .. 5.1 in steps of 0.05 for the
// shelves and the high and low passes, 4 .. 104 for the notch.
double QValue(int16_t type, int32_t q) {
    if (type == 0) return TableAt(QTable, q);
    if (type == 5) return q + 4;
    return 0.1 + 0.05 * q;
}

bool BandOfIndex(const FamilyLayout& l, int16_t ch, int16_t index, int16_t& band) {
    if (ch < 0 || ch >= l.channels) return false;
    const bool outputPage = ch >= l.firstOutput;
    if (outputPage ? (index < 12 || index > 16) : (index < 0 || index > 11)) return false;
    const int16_t row = static_cast<int16_t>(outputPage ? index - 12 : index);
    if (row > l.eqBandLast[static_cast<size_t>(ch)]) return false;
    band = static_cast<int16_t>(l.eqBandBase[static_cast<size_t>(ch)] + row);
    return true;
}

SendResult SendEqBandOf(const Family& fam, int16_t index) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    int16_t band = 0;
    const int16_t ch = SlotChannel(s, slot);
    if (!BandOfIndex(fam.L, ch, index, band)) return NothingSent();
    const auto b = static_cast<size_t>(band);
    const int16_t row = static_cast<int16_t>(band - fam.L.eqBandBase[static_cast<size_t>(ch)]);
    DevRec& dev = SlotDevRec(s, slot);
    const int32_t ofs = Family::Entry(fam.L.eqBandOfs, band);

    // A frequency text that is no number takes the image's frequency; then 20..20000 Hz.
    ui::TextBox& freqBox = fam.Ctl().TxtEqFreq[index];
    double freq = 0;
    if (!ParseNumberText(s, freqBox.Text(), freq)) {
        freq = fam.At(ofs + 1) * 256.0 + fam.At(ofs + 2);
        freqBox.SetText(NumberText(s, freq));
    }
    if (freq > kMaxFreq) {
        freq = kMaxFreq;
        freqBox.SetText(NumberText(s, freq));
    }
    if (freq < kMinFreq) {
        freq = kMinFreq;
        freqBox.SetText(NumberText(s, freq));
    }

    // A type outside the list shows, and is stored, as a bell.
    const int16_t type = EqTypeOf(s, slot, band);
    dev.EqType[b] = type;
    ui::UpDown& qSpin = fam.Ctl().UDEqQ[index];
    ui::TextBox& qBox = fam.Ctl().TxtEqQ[index];
    ui::Label& typeLabel = fam.Ctl().LblEQType[index];
    const int32_t q = std::clamp(qSpin.Value(), 0, 100);
    ShowText(qBox, NumberText(s, QValue(type, q)));
    typeLabel.SetCaption(std::string(FilterTypeName[static_cast<size_t>(type)]));
    typeLabel.Refresh();

    ui::Slider& slider = fam.Ctl().Slider2[index];
    ui::TextBox& gainBox = fam.Ctl().TxtEqGain[index];
    ui::Image& knob = fam.Ctl().ImgEQGain[index];
    const int32_t v = slider.Value();
    const double gain = (61 - v) / 2.0 - 15;
    ShowText(gainBox, NumberText(s, gain));
    freq = std::floor(freq);
    ShowText(freqBox, NumberText(s, freq));

    const bool bypassed = dev.EqBandBypass[b] != 0;
    dev.EqFreq[b] = freq;
    dev.EqGain[b] = bypassed ? 0.0 : gain;
    double shownQ = QValue(type, q);
    ParseNumberText(s, qBox.Text(), shownQ);
    dev.EqQ[b] = shownQ;

    // The marker follows the slider's gain even while the band is bypassed: 60 units per dB.
    ui::Label& marker = fam.Ctl().Label5[index];
    marker.SetTop(static_cast<float>(s.GraphMidY - 60 * (gain + 0.1) + s.GraphDbSpan));
    marker.SetLeft(static_cast<float>(Log10(freq / 20) * s.MarkerFreqScale - s.GraphDbSpan));
    knob.SetTop(KnobTop(kEqThumbTop, kEqThumbTravel, v, kEqGainSteps));

    StoreBandMask(fam, ch);

    const auto packedFreq = PackLongBE(dev.EqFreq[b]);
    fam.At(ofs) = static_cast<uint8_t>(type);
    fam.At(ofs + 1) = packedFreq[2];
    fam.At(ofs + 2) = packedFreq[3];
    fam.At(ofs + 3) = static_cast<uint8_t>(q);
    fam.At(ofs + 4) = SliderByte(kEqGainSteps, v);

    // A bypassed band is greyed out whole; the passes and the notch have no gain.
    fam.Ctl().LblEQsByp[index].SetForeColor(StateColour(bypassed));
    const bool hasGain = type <= 2;
    typeLabel.SetEnabled(!bypassed);
    marker.SetEnabled(!bypassed);
    gainBox.SetEnabled(!bypassed && hasGain);
    slider.SetEnabled(!bypassed && hasGain);
    knob.SetEnabled(!bypassed && hasGain);
    freqBox.SetEnabled(!bypassed);
    qBox.SetEnabled(!bypassed);
    qSpin.SetEnabled(!bypassed);

    return SendStoredBand(fam, ch, row, band);
}

}  // namespace

bool EqBandOfIndex(const Shared& s, int16_t slot, int16_t index, int16_t& band) {
    return BandOfIndex(TypeOf(s, slot).Family,
                       SlotChannel(s, slot), index, band);
}

int16_t EqTypeOf(const Shared& s, int16_t slot, int16_t band) {
    const int16_t type = s.DevData.at(static_cast<size_t>(slot)).EqType.at(static_cast<size_t>(band));
    return type >= 0 && type <= 5 ? type : 0;
}

SendResult SendEqBand(Shared& s, int16_t slot, int16_t index) { return Dispatch(s, slot, SendEqBand860R, SendEqBandStd, index); }

SendResult SendEqBandStd(Shared& s, int16_t slot, int16_t index) { return OnStd(s, slot, SendEqBandOf, index); }

SendResult SendEqBand860R(Shared& s, int16_t slot, int16_t index) { return On860R(s, slot, SendEqBandOf, index); }

SendResult SendStoredBand(const Family& fam, int16_t ch, int16_t row, int16_t band) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int32_t o = Family::Entry(fam.L.eqBandOfs, band);
    const uint8_t bypassed = SlotDevRec(s, slot).EqBandBypass.at(static_cast<size_t>(band)) != 0 ? 1 : 0;
    const std::array<uint8_t, 5> bytes = {fam.At(o), fam.At(o + 1), fam.At(o + 2), fam.At(o + 3), fam.At(o + 4)};
    return SendCommand(s, slot,
                       req::SetEqBand(static_cast<uint8_t>(ch), static_cast<uint8_t>(row), bypassed, bytes));
}

void StoreBandMask(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const DevRec& dev = SlotDevRec(s, slot);
    const int16_t base = Family::Entry(fam.L.eqBandBase, ch);
    int32_t mask = 0;
    for (int16_t k = 0; k <= Family::Entry(fam.L.eqBandLast, ch); ++k) {
        if (dev.EqBandBypass[static_cast<size_t>(base + k)] != 0) mask += 1 << k;
    }
    const auto packed = PackLongBE(mask);
    const int32_t o = Family::Entry(fam.L.bandBypassOfs, ch);
    fam.At(o) = packed[2];
    fam.At(o + 1) = packed[3];
}

}  // namespace sonvela
