#include "commands/eq_band.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/commands.h"
#include "link/packing.h"
#include "link/transaction.h"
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

}  // namespace

bool EqBandOfIndex(const Shared& s, int16_t index, int16_t& band) {
    const int16_t ch = CurChannelOf(s);
    if (ch < 0 || ch > 4) return false;
    const bool outputPage = ch >= 2;
    if (outputPage ? (index < 12 || index > 16) : (index < 0 || index > 11)) return false;
    band = static_cast<int16_t>(EqBandBaseStd[static_cast<size_t>(ch)] + (outputPage ? index - 12 : index));
    return true;
}

int16_t EqTypeOf(const Shared& s, int16_t band) {
    const int16_t type = s.DevData.at(static_cast<size_t>(s.CurDevice)).EqType.at(static_cast<size_t>(band));
    return type >= 0 && type <= 5 ? type : 0;
}

void SendEqBand(Shared& s, int16_t index) { Dispatch(s, SendEqBand860R, SendEqBandStd, index); }

void SendEqBandStd(Shared& s, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(s, index, band)) return;
    const int16_t ch = CurChannelOf(s);
    const auto b = static_cast<size_t>(band);
    const int16_t row = static_cast<int16_t>(band - EqBandBaseStd[static_cast<size_t>(ch)]);
    FrmNorvik& f = CurEditorStd(s);
    DevRec& dev = CurDevRec(s);
    auto& dsp = CurImageStd(s).Dsp;
    const auto ofs = static_cast<size_t>(EqBandOfsStd[b]);

    // A frequency text that is no number takes the image's frequency; then 20..20000 Hz.
    ui::TextBox& freqBox = f.TxtEqFreq[index];
    double freq = 0;
    if (!ParseNumberText(s, freqBox.Text(), freq)) {
        freq = dsp[ofs + 1] * 256.0 + dsp[ofs + 2];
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
    const int16_t type = EqTypeOf(s, band);
    dev.EqType[b] = type;
    const int32_t q = std::clamp(f.UDEqQ[index].Value(), 0, 100);
    ShowText(f.TxtEqQ[index], NumberText(s, QValue(type, q)));
    f.LblEQType[index].SetCaption(std::string(FilterTypeName[static_cast<size_t>(type)]));
    f.LblEQType[index].Refresh();

    const int32_t v = f.Slider2[index].Value();
    const double gain = (61 - v) / 2.0 - 15;
    ShowText(f.TxtEqGain[index], NumberText(s, gain));
    freq = std::floor(freq);
    ShowText(freqBox, NumberText(s, freq));

    const bool bypassed = dev.EqBandBypass[b] != 0;
    dev.EqFreq[b] = freq;
    dev.EqGain[b] = bypassed ? 0.0 : gain;
    double shownQ = QValue(type, q);
    ParseNumberText(s, f.TxtEqQ[index].Text(), shownQ);
    dev.EqQ[b] = shownQ;

    // The marker follows the slider's gain even while the band is bypassed: 60 units per dB.
    ui::Label& marker = f.Label5[index];
    marker.SetTop(static_cast<float>(s.GraphMidY - 60 * (gain + 0.1) + s.GraphDbSpan));
    marker.SetLeft(static_cast<float>(Log10(freq / 20) * s.MarkerFreqScale - s.GraphDbSpan));
    f.ImgEQGain[index].SetTop(KnobTop(kEqThumbTop, kEqThumbTravel, v, kEqGainSteps));

    // The channel's band-bypass mask, bit k for row k.
    const auto base = static_cast<size_t>(EqBandBaseStd[static_cast<size_t>(ch)]);
    const auto maskOfs = static_cast<size_t>(BandBypassOfsStd[static_cast<size_t>(ch)]);
    dsp[maskOfs] = 0;
    dsp[maskOfs + 1] = 0;
    int32_t mask = 0;
    for (int16_t k = 0; k <= EqBandLastStd[static_cast<size_t>(ch)]; ++k) {
        if (dev.EqBandBypass[base + static_cast<size_t>(k)] != 0) mask += 1 << k;
    }
    PutLongBE(s, mask, 0);
    dsp[maskOfs] = s.BeBytes[2];
    dsp[maskOfs + 1] = s.BeBytes[3];

    PutLongBE(s, dev.EqFreq[b], 0);
    dsp[ofs] = static_cast<uint8_t>(type);
    dsp[ofs + 1] = s.BeBytes[2];
    dsp[ofs + 2] = s.BeBytes[3];
    dsp[ofs + 3] = static_cast<uint8_t>(q);
    dsp[ofs + 4] = SliderByte(kEqGainSteps, v);

    // A bypassed band is greyed out whole; the passes and the notch have no gain.
    f.LblEQsByp[index].SetForeColor(StateColour(bypassed));
    const bool hasGain = type <= 2;
    f.LblEQType[index].SetEnabled(!bypassed);
    marker.SetEnabled(!bypassed);
    f.TxtEqGain[index].SetEnabled(!bypassed && hasGain);
    f.Slider2[index].SetEnabled(!bypassed && hasGain);
    f.ImgEQGain[index].SetEnabled(!bypassed && hasGain);
    f.TxtEqFreq[index].SetEnabled(!bypassed);
    f.TxtEqQ[index].SetEnabled(!bypassed);
    f.UDEqQ[index].SetEnabled(!bypassed);

    SendCommand(s, s.CurDevice, CmdSetEqBand, static_cast<uint8_t>(ch), static_cast<uint8_t>(row),
                bypassed ? 1 : 0, dsp[ofs], dsp[ofs + 1], dsp[ofs + 2], dsp[ofs + 3], dsp[ofs + 4]);
}

}  // namespace sonvela
