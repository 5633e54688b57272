// The meter poll: the tick of the editor's Timer1 element and the decoding of the meter reply.
#include "editor_std/meter_poll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/device_wide.h"
#include "commands/number_text.h"
#include "editor_std/frm_norvik.h"
#include "editor_std/meter_leds.h"
#include "link/commands.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int16_t kMeterChannels = 5;
constexpr int16_t kLevelBytes = 15;  // 5 channels x 3 meter points
// Positions in the meter reply.
constexpr size_t kLevelAt = 4;
constexpr size_t kStatusAt = 19;
constexpr size_t kDynamicsAt = 20;
constexpr size_t kFrontPanelAt = 21;
// One word of two bytes per channel, so the five words fill bytes 22 to 31.
constexpr size_t kGainReductionAt = 22;
// The status byte carries the channels' overload flags in bits 0 to 4, with standby and sleeping
// in the two bits above them.
constexpr uint8_t kStandbyBit = 0x20;
constexpr uint8_t kSleepingBit = 0x40;

int Bit(uint8_t byte, int n) { return (byte >> n) & 1; }

// What a meter tick needs of an indicator colour: write it only when it changes.
void SetColour(ui::Shape& shape, uint32_t colour) {
    if (shape.BackColor() != colour) shape.SetBackColor(colour);
}

// Whether an input that feeds output `ch` reports an overload; its routing byte holds 0 for
// Input L, 1 for Input R, anything else for both.
bool RoutedInputOverload(const Shared& s, size_t slot, int16_t ch) {
    // Only valid for outputs, channels 2 to 4: the table starts at the first output, and a smaller
    // ch would index before it.
    const uint8_t routing = s.ParamImageStd[slot].Dsp[static_cast<size_t>(OutBaseStd[static_cast<size_t>(ch - 2)])];
    const auto& status = s.StatusBit[slot];
    if (routing == 0) return status[0] != 0;
    if (routing == 1) return status[1] != 0;
    return status[0] != 0 || status[1] != 0;
}

// Red when the channel (or, where the family says so, an input routed to it) reports an overload,
// or on types 0 and 2 when its level passes the clip level.
bool ClipRed(const Shared& s, size_t slot, int16_t ch) {
    const auto c = static_cast<size_t>(ch);
    const bool overload = s.StatusBit[slot][c] != 0;
    // On type 1 the level plays no part, and every output follows its routed inputs. On the other
    // types only channel 4 does.
    if (s.DevType[slot] == 1) return overload || (ch >= 2 && RoutedInputOverload(s, slot, ch));
    // Inputs are judged at meter point 0, outputs at point 1.
    const size_t point = ch < 2 ? 0 : 1;
    if (s.MeterLevel[slot][c][point] > kClipLevelDb || overload) return true;
    return ch == 4 && RoutedInputOverload(s, slot, ch);
}

// Decodes RxBuf bytes 4..31 of the current device into the meter globals and the window.
void ShowMeterReply(FrmNorvik& f, Shared& s, size_t slot) {
    const auto& rx = s.RxBuf;
    const int16_t type = s.DevType[slot];

    // The levels come point by point, five channels each: i = 7 is channel 7 % 5 = 2 at point 7 /
    // 5 = 1. The first 15 labels show the raw bytes in hex.
    for (int16_t i = 0; i < kLevelBytes; ++i) {
        const uint8_t b = rx[kLevelAt + static_cast<size_t>(i)];
        ui::Label& hex = f.Label16[i];
        hex.SetCaption(HexText(b));
        hex.Refresh();
        s.MeterLevel[slot][static_cast<size_t>(i % kMeterChannels)][static_cast<size_t>(i / kMeterChannels)] =
            MeterLevelDb(b, type);
    }

    for (int16_t ch = 0; ch < kMeterChannels; ++ch) {
        const size_t at = kGainReductionAt + 2 * static_cast<size_t>(ch);
        // High byte first; channel 3 is read from bytes 28 and 29.
        const auto word = static_cast<uint16_t>(rx[at] << 8 | rx[at + 1]);
        f.LabelActivity[ch].SetCaption(GainReductionText(s, word));
    }

    const uint8_t status = rx[kStatusAt];
    for (int16_t ch = 0; ch < kMeterChannels; ++ch) {
        const auto bit = static_cast<uint8_t>(Bit(status, ch));
        s.StatusBit[slot][static_cast<size_t>(ch)] = bit;
        // Labels 15 to 19 show the channel flags, right after the 15 level bytes; label 20 shows
        // the sleep flag.
        ui::Label& text = f.Label16[static_cast<int16_t>(15 + ch)];
        text.SetCaption(bit != 0 ? "1" : "0");
        text.Refresh();
    }
    s.StandbyBit[slot] = (status & kStandbyBit) != 0 ? 1 : 0;
    s.SleepBit[slot] = (status & kSleepingBit) != 0 ? 1 : 0;
    const bool sleeping = s.SleepBit[slot] != 0;
    if (f.LabelSleep.Visible() != sleeping) f.LabelSleep.SetVisible(sleeping);
    f.Label16[20].SetCaption(sleeping ? "1" : "0");
    f.Label16[20].Refresh();

    const uint8_t dynamics = rx[kDynamicsAt];
    for (int16_t ch = 0; ch < kMeterChannels; ++ch) {
        const auto active = static_cast<uint8_t>(Bit(dynamics, ch));
        s.LimBit[slot][static_cast<size_t>(ch)] = active;
        ui::Shape& led = f.ShapeLedLim[ch];
        // A LED in a third colour keeps it.
        if (active == 0 && led.BackColor() == kEdYellow) led.SetBackColor(kEdOff);
        if (active != 0 && led.BackColor() == kEdOff) led.SetBackColor(kEdYellow);
    }

    const uint8_t panel = rx[kFrontPanelAt];
    auto& clip = s.ClipBit[slot];
    for (int i = 0; i < 6; ++i) clip[static_cast<size_t>(i)] = static_cast<int16_t>(Bit(panel, i));
    // Bit k lights indicator k and bit k + 3 turns it red. With bit k clear it stays off, even if
    // bit k + 3 is set.
    for (int16_t k = 0; k < 3; ++k) {
        const bool lit = clip[static_cast<size_t>(k)] == 1;
        const bool red = clip[static_cast<size_t>(k + 3)] == 1;
        SetColour(f.Shape2[k], lit && !red ? kEdGreen : lit && red ? kEdRed : kEdOff);
    }

    // The ladders read MeterLevel, not the reply, so this has to follow the loop that decodes the
    // levels.
    for (int16_t i = 0; i < kLevelBytes; ++i) {
        const auto ch = static_cast<int16_t>(i % kMeterChannels);
        const auto point = static_cast<int16_t>(i / kMeterChannels);
        if (type == 0) {
            ShowMeterLedsType0(f, ch, point);
        } else {
            ShowMeterLedsType12(f, ch, point);
        }
    }

    for (int16_t ch = 0; ch < kMeterChannels; ++ch) {
        const size_t point = ch < 2 ? 0 : 1;
        uint32_t colour = kEdOff;
        // Red wins over green; a channel without a clip is green only above the silent level. Both
        // tests rely on the levels and flags stored above.
        if (ClipRed(s, slot, ch)) {
            colour = kEdRed;
        } else if (s.MeterLevel[slot][static_cast<size_t>(ch)][point] > kSilentLevelDb) {
            colour = kEdGreen;
        }
        SetColour(f.ShapeLedClip[ch], colour);
    }

    // Comes last because it needs the fresh standby flag and may itself send a command, by which
    // time the reply has been fully read.
    TakeOverStandby(s, slot);
}

// What a slot without a connected link shows: silence, no flags, no gain reduction.
void PutIdleReply(Shared& s, const MeterReplyLayout& layout) {
    // Everything before the words becomes zero, which MeterLevelDb reads as silence and the flag
    // bytes as no flags. The words cannot be zero as well: GainReductionText treats a zero word as
    // a special case, while kNoGainReduction gives a ratio of 1 and so 0 dB.
    const auto from = static_cast<std::ptrdiff_t>(kMeterLevelsAt);
    const auto to = static_cast<std::ptrdiff_t>(layout.wordsAt);
    std::fill(s.RxBuf.begin() + from, s.RxBuf.begin() + to, uint8_t{0});
    for (size_t w = 0; w < layout.words; ++w) {
        const size_t at = layout.wordsAt + 2 * w;
        s.RxBuf[at] = static_cast<uint8_t>(kNoGainReduction >> 8);
        s.RxBuf[at + 1] = static_cast<uint8_t>(kNoGainReduction & 0xFF);
    }
}

}  // namespace

std::string HexText(uint8_t b) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // No leading zero: 10 gives "A", 26 gives "1A" and 0 gives "0".
    if (b >= 16) out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
    return out;
}

void TakeOverStandby(Shared& s, size_t slot) {
    // The device's flag wins over the editor's. The stored value is changed before the send, so a
    // later tick with the same flag finds no difference and does not send again.
    if (s.LinkState[slot].Connected == kTrue && s.DevData[slot].Standby != s.StandbyBit[slot]) {
        s.DevData[slot].Standby = s.StandbyBit[slot];
        const FlagGuard<int16_t> busy(s.EditorBusy, kTrue, s.EditorBusy);
        SendStandby(s);
    }
}

void RunMeterTick(Shared& s, int16_t index, ui::ControlArray<ui::Timer>& timer, const MeterReplyLayout& layout,
                  const std::function<void(size_t slot)>& show) {
    // A tick for a slot other than the current one ends here, without touching its timer's
    // interval.
    if (index != s.CurDevice || index < 0 || index >= static_cast<int16_t>(kSlots)) return;
    const auto slot = static_cast<size_t>(index);
    const bool paused = s.LinkIdle == kFalse || s.DevOffline[slot] == kTrue ||
                        s.LinkState[slot].EditorOpen == kFalse || s.ModalOpen != 0;
    if (!paused) {
        // A failed exchange has been reported (and may have closed the window): nothing more.
        if (SendCommand(s, index, CmdReadMeters)) return;
        // Without a connection the idle reply is shown in place of a real one. With a connection
        // but no answer nothing is shown, so the window keeps its last values.
        if (s.LinkState[slot].Connected == kFalse) {
            PutIdleReply(s, layout);
            show(slot);
        } else if (s.LastOutcome[slot] == ExchangeOutcome::Answered) {
            show(slot);
        }
    }
    // A paused tick gets here too, so its interval is set as after a normal poll.
    if (timer.Exists(index)) timer[index].SetInterval(kMeterPollMs);
}

double MeterLevelDb(uint8_t b, int16_t type) {
    // Zero has no logarithm, so it is given the silent level.
    if (b == 0) return kSilentLevelDb;
    const double offset = type == 1 ? 11.1 : 10.6;
    // A byte of 127 makes the logarithm 0 and leaves just the offset: 11.1 dB on type 1, 10.6 dB
    // on the others.
    return 20.0 * Log10(static_cast<double>(b) / 127.0) + offset;
}

std::string GainReductionText(const Shared& s, uint16_t word) { return GainReductionText(s, word, 1.0); }

std::string GainReductionText(const Shared& s, uint16_t word, double zeroWordDb, double zeroAboveDb) {
    // The cap keeps the ratio at 1 or below, so a non-zero word never yields a positive value.
    const uint16_t w = std::min(word, kNoGainReduction);
    double db = w == 0 ? zeroWordDb : 20.0 * Log10(static_cast<double>(w) / kNoGainReduction);
    if (db > zeroAboveDb) db = 0.0;
    // Rounds down to a tenth, not to the nearest: a word at half of kNoGainReduction is about
    // -6.02 dB and shows as -6.1.
    return NumberText(s, std::floor(db * 10.0) / 10.0);
}

void FrmNorvik::Timer1_Timer(int16_t index) {
    // The layout tells the shared tick where this family's five words start, so the idle reply it
    // builds fits what ShowMeterReply decodes.
    RunMeterTick(S(), index, Timer1, {kGainReductionAt, static_cast<size_t>(kMeterChannels)},
                 [this](size_t slot) { ShowMeterReply(*this, S(), slot); });
}

}  // namespace sonvela
