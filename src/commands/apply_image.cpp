/*
 * Brings a device's editor in line with its parameter image. Both entry points wrap the slot in a
 * Family, whose layout table lets one body serve the standard models and the 860R, and run it with
 * UiUpdating raised. That body clamps out-of-range bytes, decodes them into the slot's DevRec,
 * sets the controls and calls the senders group by group, then redraws the graph. Family::At hands
 * out references, so a clamp written through one changes the image itself. The order matters:
 * links are cleared before the senders run and decoded after them, and a failed send leaves at
 * once with the later steps undone.
 */
#include "commands/apply_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "commands/delay.h"
#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "commands/output_senders.h"
#include "commands/page_buttons.h"
#include "commands/polarity_mute.h"
#include "commands/routing_860r.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "curves/curves.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using ui::CheckBox;
using ui::ComboBox;
using ui::OptionButton;
using ui::Slider;
using ui::UpDown;

// A type above this falls back to 0, while Q and gain bytes above their limits stop at the limit.
constexpr uint8_t kLastFilterType = 5;
constexpr uint8_t kLastQByte = 100;
// The gain byte counts half decibels from -15 dB: 0 is -15 dB, 30 is 0 dB and 60 is +15 dB.
constexpr uint8_t kLastEqGainByte = 60;
constexpr int32_t kMinHz = 20, kMaxHz = 20000;
constexpr uint32_t kGridPen = 0x505050;  // RGB(80, 80, 80)
// 860R only: the input-source mixer cells in Data, the routing level codes.
constexpr size_t kMixerData = 608;
// One byte per cell, so the mixer takes Data[608] to Data[623].
constexpr int16_t kMixerCells = 16;
// The level sits in the low seven bits of a cell; bit 7 is separate and has to survive a change of
// level.
constexpr uint8_t kLevelMask = 127;
constexpr uint8_t kLastLevelCode = 30;
constexpr size_t kRoutingCells = 4;

uint8_t Bit(uint32_t value, size_t bit) { return (value >> bit) & 1U; }
uint8_t OnOff(uint8_t byte) { return byte != 0 ? 1 : 0; }
// Compares the address of the layout, not its contents, so a copy of kFamily860R would not be
// recognised.
bool Is860RFamily(const Family& fam) { return &fam.L == &kFamily860R; }

// The number the 15-digit decimal text of x denotes: 0.1 + 0.05 gives exactly 0.15.
double Round15(double x) {
    // Fifteen digits with sign, point and a three-digit exponent need 22 characters at most, so 40
    // hold any double.
    std::array<char, 40> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::general, 15).ptr;
    // from_chars leaves its target alone when it can't parse, so x is the fallback result.
    double r = x;
    std::from_chars(buf.data(), end, r);
    return r;
}

// A 16-bit big-endian frequency clamped into 20..20000 Hz and written back.
int32_t FrequencyAt(const Family& fam, int32_t at) {
    // Both are references into the image, which is how the clamped value gets back there. Bytes 0
    // and 5 read as 5 Hz and become 0 and 20; 0xFF 0xFF reads as 65535 and becomes 0x4E 0x20,
    // which is 20000.
    uint8_t& hi = fam.At(at);
    uint8_t& lo = fam.At(at + 1);
    const int32_t hz = std::clamp(hi * 256 + lo, kMinHz, kMaxHz);
    hi = static_cast<uint8_t>(hz >> 8);
    lo = static_cast<uint8_t>(hz & 0xFF);
    return hz;
}

// Each flag byte carries one bit per channel, with channel 0 in bit 0.
void DecodeChannelFlags(const Family& fam, DevRec& d) {
    for (size_t ch = 0; ch < static_cast<size_t>(fam.L.channels); ++ch) {
        d.Polarity[ch] = Bit(fam.At(fam.L.polarityByte), ch);
        d.Mute[ch] = Bit(fam.At(fam.L.muteByte), ch);
        d.ChanEqBypass[ch] = Bit(fam.At(fam.L.eqBypassByte), ch);
        d.DynFlag[ch] = Bit(fam.At(fam.L.dynBypassByte), ch);
    }
}

void DecodeBandBypass(const Family& fam, DevRec& d) {
    for (int16_t ch = 0; ch < fam.L.channels; ++ch) {
        // The first byte is the high one: 0x01 0x02 gives 258, which sets bits 1 and 8 and so
        // bypasses rows 1 and 8 of the channel.
        const uint32_t mask = fam.At(fam.L.bandBypassOfs, ch) * 256U + fam.At(fam.L.bandBypassOfs, ch, 1);
        const auto base = static_cast<size_t>(Family::Entry(fam.L.eqBandBase, ch));
        const auto last = static_cast<size_t>(Family::Entry(fam.L.eqBandLast, ch));
        // eqBandLast holds the last row, not a count, hence the inclusive loop.
        for (size_t k = 0; k <= last; ++k) d.EqBandBypass.at(base + k) = Bit(mask, k);
    }
}

// Must run after DecodeBandBypass, because the gain of a band depends on its bypass flag. A band
// takes five bytes: type, frequency high and low, Q index, gain.
void DecodeBands(const Family& fam, DevRec& d) {
    for (size_t band = 0; band < fam.L.eqBandOfs.size(); ++band) {
        const int32_t p = fam.L.eqBandOfs[band];
        uint8_t& type = fam.At(p);
        if (type > kLastFilterType) type = 0;
        d.EqType.at(band) = type;
        d.EqFreq.at(band) = FrequencyAt(fam, p + 1);
        uint8_t& q = fam.At(p + 3);
        q = std::min(q, kLastQByte);
        // The same Q byte means different numbers by type: type 0 looks it up in QTable, type 5
        // adds 4, and the rest run from 0.1 to 5.1 in steps of 0.05, so 18 gives 1.0.
        d.EqQ[band] = type == 0 ? QTable[q] : type == 5 ? q + 4.0 : Round15(0.1 + 0.05 * q);
        uint8_t& gain = fam.At(p + 4);
        gain = std::min(gain, kLastEqGainByte);
        // A bypassed band counts as 0 dB in DevRec, while its gain byte stays in the image for
        // when it is switched on again. Byte 42 gives 6 dB.
        d.EqGain[band] = d.EqBandBypass[band] != 0 ? 0.0 : gain / 2.0 - 15;
    }
}

// A filter takes three bytes: the frequency high and low, then the slope code.
void DecodeCrossovers(const Family& fam, DevRec& d) {
    for (size_t k = 0; k < fam.L.xoverOfs.size(); ++k) {
        const int32_t x = fam.L.xoverOfs[k];
        d.XoverFreq.at(k) = FrequencyAt(fam, x);
        uint8_t& slope = fam.At(x + 2);
        slope = std::min(slope, kLastSlopeCode);
        d.XoverSlope[k] = slope;
    }
}

// The output routing lines of the standard models (a routing index per output) or the 860R's
// block diagram (a line pair per routing cell, shown while the cell is on).
void ShowOutputLines(const Family& fam) {
    for (int16_t out = 0; out < 3; ++out) {
        if (!Is860RFamily(fam)) {
            ShowRoutingLines(fam.S(), fam.Slot(), out);
            continue;
        }
        for (size_t j = 0; j < kRoutingCells; ++j) {
            // Bit 7 of a routing cell tells whether the cell is on.
            const bool on = Bit(fam.At(fam.L.outBase, out, static_cast<int32_t>(j)), 7) != 0;
            const auto i = static_cast<int16_t>(kRoutingCells * static_cast<size_t>(out) + j);
            fam.Ctl860R().LineRoutDly[i].SetVisible(on);
            fam.Ctl860R().LineRoutRout[i].SetVisible(on);
        }
    }
}

// The 860R's input-source mixer: each cell's slider from its level code, then its sender.
SendResult ApplyMixer(const Family& fam) {
    for (int16_t i = 0; i < kMixerCells; ++i) {
        uint8_t& cell = fam.Data()[kMixerData + static_cast<size_t>(i)];
        const auto level = std::min<uint8_t>(cell & kLevelMask, kLastLevelCode);
        // Limits the level without touching bit 7: 0xFF has level 127, which becomes 30, and the
        // cell ends as 0x9E.
        cell = static_cast<uint8_t>((cell & ~kLevelMask) | level);
        // The slider runs the other way from the code: level 30 puts it at 0 and level 0 at 30.
        fam.Ctl860R().SliderRoutIn[i].SetValue(kLastLevelCode - level);
        if (SendResult r = SendInputRouting(fam.S(), fam.Slot(), i); r.Failed()) return r;
    }
    return NothingSent();
}

// The input mode options of the standard models; the 860R has only the digital one, in Data.
SendResult ApplyInputModes(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const auto data = fam.Data();
    if (Is860RFamily(fam)) {
        // An unknown mode falls back to option 0 instead of the nearest one; the result also
        // indexes the option buttons, so it has to be 0 or 1.
        const auto digital = static_cast<int16_t>(data[38] > 1 ? 0 : data[38]);
        fam.Ctl().OptionDigMode[digital].SetValue(true);
        return SendDigitalInput(s, slot, digital);
    }
    // Returns 0 for a byte above `last`, so the result can index the option array directly. The
    // image byte itself is not changed here.
    const auto pick = [&](int16_t byte, int16_t last) {
        const uint8_t v = fam.At(byte);
        return static_cast<int16_t>(v > last ? 0 : v);
    };
    const int16_t source = pick(InputSourceByteStd, 2);
    fam.CtlStd().Option2[source].SetValue(true);
    if (SendResult r = SendInputSource(s, slot, source); r.Failed()) return r;
    const int16_t analog = pick(AnalogModeByteStd, 1);
    fam.CtlStd().OptionAnalMode[analog].SetValue(true);
    if (SendResult r = SendAnalogInput(s, slot, analog); r.Failed()) return r;
    const int16_t digital = pick(DigitalModeByteStd, 1);
    fam.Ctl().OptionDigMode[digital].SetValue(true);
    return SendDigitalInput(s, slot, digital);
}

// The line-output trigger (only the first standard model has one) and the 860R's standby mirroring.
void ApplyTrigger(const Family& fam, const DeviceType& type) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const bool is860R = Is860RFamily(fam);
    if (!is860R && !type.TriggerSettings) return;
    uint8_t& trigger = fam.At(fam.L.triggerByte);
    trigger = OnOff(trigger);
    if (is860R) {
        uint8_t& mirroring = fam.Data()[47];
        mirroring = OnOff(mirroring);
        // The standby flag is also kept per slot in the shared state, next to its byte in the
        // image.
        s.StbyMirroring[static_cast<size_t>(slot)] = mirroring;
    }
    ShowTriggerSettings(s, slot);
}

// One body for both families; the first failed send ends it.
SendResult ApplyImageOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    DevRec& d = fam.Dev();
    const DeviceType& type = TypeOf(s, slot);
    const bool is860R = Is860RFamily(fam);
    const auto channels = fam.L.channels;
    auto data = fam.Data();

    // Link propagation reaches no other channel while the senders run.
    s.InputsLinked[slot] = 0;
    for (auto ch = fam.L.linkFirst; ch <= fam.L.linkLast; ++ch) s.ChanLink[slot][static_cast<size_t>(ch)] = 0;

    // The LED and sleep settings are normalised from what DevRec already holds; this function
    // doesn't read them from the image.
    d.LedMode = LedModeOf(d.LedMode);
    ShowLedMode(s, slot);
    d.SleepOn = SwitchOf(d.SleepOn);
    ShowSleepMode(s, slot);

    DecodeChannelFlags(fam, d);
    DecodeBandBypass(fam, d);
    DecodeBands(fam, d);
    DecodeCrossovers(fam, d);

    uint8_t& drive = fam.At(fam.L.voltageByte);
    drive = SpeakerDriveShownByte(drive);
    ShowSpeakerDrive(s, slot);
    if (!is860R) ShowOutputLines(fam);

    // Any unit byte above 1 counts as 1.
    const auto unit = static_cast<int16_t>(std::min<uint8_t>(data[18], 1));
    d.DelayInMetres = unit;
    auto& whole = fam.Ctl().UpDown2;
    for (int16_t ch = 0; ch < channels; ++ch) {
        // The up-down controls keep the values within their ranges.
        whole[ch].SetValue(fam.At(fam.L.delayOfs, ch) * 256 + fam.At(fam.L.delayOfs, ch, 1));
        // Three bytes per channel: the first two are the whole part, high byte first, and the
        // third goes to the second up-down control.
        fam.Ctl().UpDown1[ch].SetValue(fam.At(fam.L.delayOfs, ch, 2));
        if (type.DelayLimited) {
            // Models with limited delay allow 80 on the first two channels and 50 on the others,
            // so a whole part of 60 stays on channel 1 and becomes 50 on channel 2. The limit is
            // applied before the channel's delay is sent.
            const int32_t limit = ch < 2 ? 80 : 50;
            if (whole[ch].Value() > limit) whole[ch].SetValue(limit);
        }
        if (SendResult r = SendDelay(s, slot, ch); r.Failed()) return r;
    }
    fam.Ctl().Option1[unit].SetValue(true);
    ShowDelayUnit(s, slot, unit);
    for (int16_t ch = 0; ch < channels; ++ch) {
        // The gain slider is upside down: gain byte 1 puts it at kGainSteps, and larger bytes
        // lower it.
        fam.Ctl().Slider1[ch].SetValue(kGainSteps + 1 - fam.At(fam.L.gainOfs, ch));
        if (SendResult r = SendGain(s, slot, ch); r.Failed()) return r;
    }
    if (is860R) {
        if (SendResult r = ApplyMixer(fam); r.Failed()) return r;
    }

    d.NoiseType = std::min<uint8_t>(data[32], 1);
    d.NoiseLevel = std::min<uint8_t>(data[33], 40);
    fam.Ctl().OptionNoiseLev[d.NoiseType].SetValue(true);
    // Level 40 puts the slider at 1 and level 0 at 41.
    fam.Ctl().SliderNoiseLev.SetValue(41 - d.NoiseLevel);
    if (is860R) {
        data[34] = OnOff(data[34]);
        d.NoiseGenOn = data[34];
        fam.Ctl860R().CheckNoiseGenEn.SetValue(d.NoiseGenOn);
    }
    if (SendResult r = SendNoiseGenerator(s, slot); r.Failed()) return r;
    if (is860R) ShowOutputLines(fam);

    if (SendResult r = ApplyInputModes(fam); r.Failed()) return r;

    for (int16_t ch = 0; ch < channels; ++ch) {
        fam.Ctl().Check2[ch].SetValue(d.Polarity[static_cast<size_t>(ch)]);
        if (SendResult r = SendPolarity(s, slot, ch); r.Failed()) return r;
    }
    for (int16_t ch = 0; ch < channels; ++ch) {
        if (SendResult r = SendMute(s, slot, ch); r.Failed()) return r;
    }
    ApplyTrigger(fam, type);

    ui::PictureBox& graph = fam.Ctl().Picture1[0];
    graph.Cls();
    graph.SetDrawWidth(1);
    graph.SetForeColor(kGridPen);
    // The grid goes onto the cleared picture before any curve is recomputed.
    DrawRespGrid(s, slot);
    // An output's sum adds its crossover curves, so they come first.
    for (int16_t k = 0; k < static_cast<int16_t>(fam.L.xoverOfs.size()); ++k) RecalcXoverResp(s, slot, k);
    for (int16_t ch = 0; ch < channels; ++ch) RecalcChannelBands(s, slot, ch);
    s.SkipCurveDraw = 0;

    // Has to wait until the last sender has run: the links were zeroed at the top to keep the
    // senders to their own channel, and decoding them earlier would undo that.
    DecodeChannelLinks(s, slot);
    ShowChannelLinks(s, slot);

    // Replaces the slot's channel names with those of the family's layout.
    for (size_t ch = 0; ch < static_cast<size_t>(channels); ++ch) s.ChannelName[slot][ch] = std::string(fam.L.chanNames[ch]);
    ShowNameTabs(s, slot);
    if (is860R) {
        for (int16_t ch = 0; ch < channels; ++ch) ShowMeterPoint(s, slot, ch);
    }
    // Reached when no send failed; ApplyImageGuarded turns this result into true.
    return NothingSent();
}

// Every control is written with the editor's handlers held off; the senders are called
// explicitly. The caller's value comes back on every way out.
bool ApplyImageGuarded(const Family& fam) {
    // Without an editor window there is nothing to refresh. That counts as success, and the image
    // is neither clamped nor decoded.
    if (fam.Window() == nullptr) return true;
    Shared& s = fam.S();
    const FlagGuard<int16_t> updating(s.UiUpdating, kTrue, s.UiUpdating);
    return ApplyImageOf(fam).Applied();
}

}  // namespace

bool ApplyImageToEditor(Shared& s, int16_t slot) {
    if (Is860R(s, slot)) return ApplyImageToEditor860R(s, slot);
    return ApplyImageGuarded(StdFamily(s, slot));
}

// Doesn't check the model, so the slot must already be known to hold an 860R; ApplyImageToEditor
// makes that check for callers who don't know.
bool ApplyImageToEditor860R(Shared& s, int16_t slot) { return ApplyImageGuarded(Family860R(s, slot)); }

}  // namespace sonvela
