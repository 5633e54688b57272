#include "commands/apply_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "commands/delay.h"
#include "commands/device_wide.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "commands/output_senders.h"
#include "commands/page_buttons.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "curves/curves.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr uint8_t kLastFilterType = 5;
constexpr uint8_t kLastQByte = 100;
constexpr uint8_t kLastEqGainByte = 60;
constexpr int32_t kMinHz = 20, kMaxHz = 20000;
constexpr uint8_t kLastSlopeCode = 12;  // 9..12 are computed by the curves; the combo shows 8
constexpr uint32_t kGridPen = 0x505050;  // RGB(80, 80, 80)

uint8_t Bit(uint32_t value, size_t bit) { return (value >> bit) & 1U; }

// The number the 15-digit decimal text of x denotes: 0.1 + 0.05 gives exactly 0.15.
double Round15(double x) {
    std::array<char, 40> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::general, 15).ptr;
    double r = x;
    std::from_chars(buf.data(), end, r);
    return r;
}

// A 16-bit big-endian frequency clamped into 20..20000 Hz and written back.
int32_t FrequencyAt(std::array<uint8_t, kDspStdSize>& dsp, size_t at) {
    const int32_t hz = std::clamp(dsp[at] * 256 + dsp[at + 1], kMinHz, kMaxHz);
    dsp[at] = static_cast<uint8_t>(hz >> 8);
    dsp[at + 1] = static_cast<uint8_t>(hz & 0xFF);
    return hz;
}

void DecodeChannelFlags(const std::array<uint8_t, kDspStdSize>& dsp, DevRec& d) {
    for (size_t ch = 0; ch < 5; ++ch) {
        d.Polarity[ch] = Bit(dsp[PolarityByteStd], ch);
        d.Mute[ch] = Bit(dsp[MuteByteStd], ch);
        d.ChanEqBypass[ch] = Bit(dsp[EqBypassByteStd], ch);
        d.DynFlag[ch] = Bit(dsp[DynBypassByteStd], ch);
    }
}

void DecodeBandBypass(const std::array<uint8_t, kDspStdSize>& dsp, DevRec& d) {
    for (size_t ch = 0; ch < 5; ++ch) {
        const auto m = static_cast<size_t>(BandBypassOfsStd[ch]);
        const uint32_t mask = dsp[m] * 256U + dsp[m + 1];
        const auto base = static_cast<size_t>(EqBandBaseStd[ch]);
        const auto last = static_cast<size_t>(EqBandLastStd[ch]);
        for (size_t k = 0; k <= last; ++k) d.EqBandBypass[base + k] = Bit(mask, k);
    }
}

void DecodeBands(std::array<uint8_t, kDspStdSize>& dsp, DevRec& d) {
    for (size_t band = 0; band < EqBandOfsStd.size(); ++band) {
        const auto p = static_cast<size_t>(EqBandOfsStd[band]);
        if (dsp[p] > kLastFilterType) dsp[p] = 0;
        const uint8_t type = dsp[p];
        d.EqType[band] = type;
        d.EqFreq[band] = FrequencyAt(dsp, p + 1);
        dsp[p + 3] = std::min(dsp[p + 3], kLastQByte);
        const uint8_t q = dsp[p + 3];
        d.EqQ[band] = type == 0 ? QTable[q] : type == 5 ? q + 4.0 : Round15(0.1 + 0.05 * q);
        dsp[p + 4] = std::min(dsp[p + 4], kLastEqGainByte);
        d.EqGain[band] = d.EqBandBypass[band] != 0 ? 0.0 : dsp[p + 4] / 2.0 - 15;
    }
}

void DecodeCrossovers(std::array<uint8_t, kDspStdSize>& dsp, DevRec& d) {
    for (size_t k = 0; k < XoverOfsStd.size(); ++k) {
        const auto x = static_cast<size_t>(XoverOfsStd[k]);
        d.XoverFreq[k] = FrequencyAt(dsp, x);
        dsp[x + 2] = std::min(dsp[x + 2], kLastSlopeCode);
        d.XoverSlope[k] = dsp[x + 2];
    }
}

// The body for device types 0..2; a lost exchange ends it.
void ApplyImageStd(Shared& s) {
    const auto slot = static_cast<size_t>(s.CurDevice);
    FrmNorvik& f = CurEditorStd(s);
    auto& img = CurImageStd(s);
    auto& dsp = img.Dsp;
    DevRec& d = CurDevRec(s);
    const int16_t type = s.DevType[slot];

    // Link propagation reaches no other channel while the senders run.
    s.InputsLinked[slot] = 0;
    for (size_t ch = 2; ch <= 4; ++ch) s.ChanLink[slot][ch] = 0;

    const auto m = std::clamp<int16_t>(d.LedMode, 0, 2);
    f.OptionMeterMode[m].SetValue(true);
    SendLedMode(s, m);
    if (ExchangeLost(s)) return;
    f.CheckSleepMode.SetValue(d.SleepOn);
    SendSleepMode(s);
    if (ExchangeLost(s)) return;

    DecodeChannelFlags(dsp, d);
    DecodeBandBypass(dsp, d);
    DecodeBands(dsp, d);
    DecodeCrossovers(dsp, d);

    const uint8_t drive = dsp[VoltageByteStd];
    f.ComboVoltage[0].SetListIndex(std::min(drive & 3, 1));
    f.ComboVoltage[1].SetListIndex(std::min((drive & 12) / 4, 1));
    f.ComboVoltage[2].SetListIndex(std::min((drive & 48) / 16, 1));
    SendSpeakerDrive(s);
    if (ExchangeLost(s)) return;
    for (int16_t out = 0; out < 3; ++out) ShowRoutingLines(s, out, dsp[static_cast<size_t>(OutBaseStd[static_cast<size_t>(out)])]);

    const auto unit = static_cast<int16_t>(std::min<uint8_t>(img.Data[18], 1));
    d.DelayInMetres = unit;
    for (int16_t ch = 0; ch < 5; ++ch) {
        const auto o = static_cast<size_t>(DelayOfsStd[static_cast<size_t>(ch)]);
        // The up-down controls keep the values within their ranges.
        f.UpDown2[ch].SetValue(dsp[o] * 256 + dsp[o + 1]);
        f.UpDown1[ch].SetValue(dsp[o + 2]);
        if (type == 1 || type == 2) {
            const int32_t limit = ch < 2 ? 80 : 50;
            if (f.UpDown2[ch].Value() > limit) f.UpDown2[ch].SetValue(limit);
        }
        SendDelay(s, ch);
        if (ExchangeLost(s)) return;
    }
    f.Option1[unit].SetValue(true);
    ShowDelayUnit(s, unit);
    for (int16_t ch = 0; ch < 5; ++ch) {
        f.Slider1[ch].SetValue(145 - dsp[static_cast<size_t>(GainOfsStd[static_cast<size_t>(ch)])]);
        SendGain(s, ch);
        if (ExchangeLost(s)) return;
    }

    d.NoiseType = std::min<uint8_t>(img.Data[32], 1);
    d.NoiseLevel = std::min<uint8_t>(img.Data[33], 40);
    f.OptionNoiseLev[d.NoiseType].SetValue(true);
    f.SliderNoiseLev.SetValue(41 - d.NoiseLevel);
    SendNoiseGenerator(s);
    if (ExchangeLost(s)) return;

    const auto source = static_cast<int16_t>(dsp[InputSourceByteStd] > 2 ? 0 : dsp[InputSourceByteStd]);
    f.Option2[source].SetValue(true);
    SendInputSource(s, source);
    if (ExchangeLost(s)) return;
    const auto analog = static_cast<int16_t>(dsp[AnalogModeByteStd] > 1 ? 0 : dsp[AnalogModeByteStd]);
    f.OptionAnalMode[analog].SetValue(true);
    SendAnalogInput(s, analog);
    if (ExchangeLost(s)) return;
    const auto digital = static_cast<int16_t>(dsp[DigitalModeByteStd] > 1 ? 0 : dsp[DigitalModeByteStd]);
    f.OptionDigMode[digital].SetValue(true);
    SendDigitalInput(s, digital);
    if (ExchangeLost(s)) return;

    for (int16_t ch = 0; ch < 5; ++ch) {
        f.Check2[ch].SetValue(d.Polarity[static_cast<size_t>(ch)]);
        SendPolarity(s, ch);
        if (ExchangeLost(s)) return;
    }
    for (int16_t ch = 0; ch < 5; ++ch) {
        SendMute(s, ch);
        if (ExchangeLost(s)) return;
    }
    if (type == 0) {
        f.CheckLineOut.SetValue(dsp[TriggerByteStd]);
        SendTriggerSettings(s);
        if (ExchangeLost(s)) return;
    }

    ui::PictureBox& graph = f.Picture1[0];
    graph.Cls();
    graph.SetDrawWidth(1);
    graph.SetForeColor(kGridPen);
    DrawRespGrid(s);
    // An output's sum adds its crossover curves, so they come first.
    for (int16_t k = 0; k < 6; ++k) RecalcXoverResp(s, k);
    for (int16_t ch = 0; ch < 5; ++ch) RecalcChannelBands(s, ch);
    s.SkipCurveDraw = 0;

    const uint8_t links = dsp[LinkByteStd];
    s.InputsLinked[slot] = Bit(links, 0);
    for (size_t ch = 2; ch <= 4; ++ch) s.ChanLink[slot][ch] = Bit(links, ch);
    f.CheckLinkIn.SetValue(s.InputsLinked[slot]);
    for (int16_t ch = 2; ch <= 4; ++ch) f.CheckLinkOut[ch].SetValue(s.ChanLink[slot][static_cast<size_t>(ch)]);
    SendChannelLinks(s);
    if (ExchangeLost(s)) return;

    for (size_t ch = 0; ch < 5; ++ch) s.ChannelName[slot][ch] = std::string(ChanNamesStd[ch]);
    ShowNameTabs(s);
}

}  // namespace

void ApplyImageToEditor(Shared& s) {
    if (Is860R(s)) {
        ApplyImageToEditor860R(s);
        return;
    }
    // Every control is written with the editor's handlers held off; the senders are called
    // explicitly. The caller's value comes back on every way out.
    const FlagGuard<int16_t> updating(s.UiUpdating, kTrue, s.UiUpdating);
    ApplyImageStd(s);
}

}  // namespace sonvela
