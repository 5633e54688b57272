// FrmTQ4_860: the meter poll and the LED bars. The tick's skeleton and the bar painter are the
// standard editor's; what is the 860R's own is the reply layout and the channel page's strip.
#include <algorithm>

#include "editor_860r/frm_tq4_860.h"
#include "editor_std/meter_leds.h"
#include "editor_std/meter_poll.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr int16_t kChannels860R = 7;
constexpr int16_t kInputs860R = 4;
// The 860R meter reply: level byte 4 + 7m + ch, flags at 25 and 26, words from 28.
constexpr size_t kStatusAt = 25;
constexpr size_t kDynamicsAt = 26;
constexpr size_t kWordsAt = 28;
constexpr uint8_t kFlagBit7 = 0x80;  // byte 25: sleeping; byte 26: standby
// A reduction of less than 0.2 dB shows as none.
constexpr double kNoReductionAbove = -0.2;

bool Bit(uint8_t byte, int n) { return ((byte >> n) & 1) != 0; }

void SetColour(ui::Shape& shape, uint32_t colour) {
    if (shape.BackColor() != colour) shape.SetBackColor(colour);
}

// A dynamics lamp follows its flag only from grey or yellow; another colour stays.
void ShowDynamicsLamp(ui::Shape& lamp, bool active) {
    if (active && lamp.BackColor() == kEdOff) lamp.SetBackColor(kEdYellow);
    if (!active && lamp.BackColor() == kEdYellow) lamp.SetBackColor(kEdOff);
}

// Decodes RxBuf of CurDevice into the meter globals and `f`.
void ShowMeterReply860R(FrmTQ4_860& f, Shared& s, size_t slot) {
    const auto& rx = s.RxBuf;
    const int16_t tab = s.CurTab[slot];
    for (int16_t i = 0; i < 3 * kChannels860R; ++i) {
        const uint8_t b = rx[kMeterLevelsAt + static_cast<size_t>(i)];
        f.Label16[i].SetCaption(HexText(b));
        f.Label16[i].Refresh();
        s.MeterLevel[slot][static_cast<size_t>(i % kChannels860R)][static_cast<size_t>(i / kChannels860R)] =
            MeterLevelDb(b, 3);
    }
    for (int16_t ch = 0; ch < kChannels860R; ++ch) {
        const size_t at = kWordsAt + 2 * static_cast<size_t>(ch);
        const auto word = static_cast<uint16_t>(rx[at] << 8 | rx[at + 1]);
        const std::string text = GainReductionText(s, word, 0.0, kNoReductionAbove);
        f.LabelActivity[ch].SetCaption(text);
        if (tab == ch) f.LabelActivity[kPageBar].SetCaption(text);
    }
    const uint8_t status = rx[kStatusAt];
    const uint8_t dynamics = rx[kDynamicsAt];
    for (int16_t ch = 0; ch < kChannels860R; ++ch) s.StatusBit[slot][static_cast<size_t>(ch)] = Bit(status, ch) ? 1 : 0;
    s.StandbyBit[slot] = (dynamics & kFlagBit7) != 0 ? 1 : 0;
    const bool sleeping = (status & kFlagBit7) != 0;
    if (f.LabelSleep.Visible() != sleeping) f.LabelSleep.SetVisible(sleeping);
    for (int16_t ch = 0; ch < kChannels860R; ++ch) {
        const bool active = Bit(dynamics, ch);
        s.LimBit[slot][static_cast<size_t>(ch)] = active ? 1 : 0;
        ShowDynamicsLamp(f.ShapeLedLim[ch], active);
        if (tab == ch) ShowDynamicsLamp(f.ShapeLedLim[kPageBar], active);
    }
    const DevRec& d = s.DevData[slot];
    for (int16_t ch = 0; ch < kChannels860R; ++ch) {
        const int16_t point = std::clamp<int16_t>(d.MeterPoint[static_cast<size_t>(ch)], 0, 2);
        f.ShowMeterLeds(ch, point);
        if (tab == ch) f.ShowPageMeterLeds(ch, point);
    }
    // The lamp watches a fixed point: an input before its gain, an output before its limiter.
    for (int16_t ch = 0; ch < kChannels860R; ++ch) {
        const double level = s.MeterLevel[slot][static_cast<size_t>(ch)][ch < kInputs860R ? 0 : 1];
        uint32_t colour = kEdOff;
        if (level > kClipLevelDb || s.StatusBit[slot][static_cast<size_t>(ch)] == 1) {
            colour = kEdRed;
        } else if (level > kSilentLevelDb) {
            colour = kEdGreen;
        }
        SetColour(f.ShapeLedClip[ch], colour);
    }
    if (tab < kPageBar) f.ShapeLedClip[kPageBar].SetBackColor(f.ShapeLedClip[tab].BackColor());
    TakeOverStandby(s, slot);
}

}  // namespace

void FrmTQ4_860::Timer1_Timer(int16_t index) {
    RunMeterTick(S(), index, Timer1, {kWordsAt, static_cast<size_t>(kChannels860R)},
                 [this](size_t slot) { ShowMeterReply860R(*this, S(), slot); });
}

void FrmTQ4_860::ShowMeterLeds(int16_t ch, int16_t point) { PaintBar(ch, ch, point); }

void FrmTQ4_860::ShowPageMeterLeds(int16_t ch, int16_t point) { PaintBar(kPageBar, ch, point); }

void FrmTQ4_860::PaintBar(int16_t bar, int16_t ch, int16_t point) {
    // No caller passes other values; they paint nothing.
    if (ch < 0 || ch >= kChannels860R || point < 0 || point > 2) return;
    if (S().CurDevice < 0 || S().CurDevice >= static_cast<int16_t>(kSlots)) return;
    const double level =
        S().MeterLevel[static_cast<size_t>(S().CurDevice)][static_cast<size_t>(ch)][static_cast<size_t>(point)];
    PaintLadder(ShapeLed, static_cast<int16_t>(kLedsPerLadder * bar), level, kLedThresholdsType0);
}

}  // namespace sonvela
