#pragma once
// Channel delays: whole milliseconds plus fine steps of 0.0208 ms, shown in milliseconds or in
// metres (0.34 m per ms) as the slot's display unit says (DelayInMetres). The image holds each
// delay as three bytes: the whole milliseconds big-endian, then the fine steps.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class Family;

// Fine steps run 0..kDelayFineSteps, each 208 ten-thousandths of a ms exactly (not 1/48 ms); sound
// travels 34 cm per ms. The integer forms keep the shown texts exact.
inline constexpr int32_t kDelayFineSteps = 48;
inline constexpr int32_t kDelayFineStepE4 = 208;
inline constexpr int32_t kCentimetresPerMs = 34;
inline constexpr double kDelayFineStepMs = kDelayFineStepE4 / 10000.0;
inline constexpr double kMetresPerMs = kCentimetresPerMs / 100.0;

// The longest whole delay of channel ch on the device type of `slot` (inputs and outputs differ).
int32_t DelayWholeMax(const Shared& s, SlotId slot, ChannelId ch);
// The three image bytes of w whole milliseconds and f fine steps (each held to 0..its top).
constexpr std::array<uint8_t, 3> DelayBytes(int32_t w, int32_t f) {
    const int32_t whole = std::clamp(w, 0, 0xFFFF);
    return {static_cast<uint8_t>(whole >> 8), static_cast<uint8_t>(whole & 0xFF),
            static_cast<uint8_t>(std::clamp(f, 0, kDelayFineSteps))};
}
// The whole milliseconds of the image bytes hi, lo.
constexpr int32_t DelayWhole(uint8_t hi, uint8_t lo) { return hi * 256 + lo; }

// A typed delay x (ms, or metres when `metres`) on a channel whose whole ms stop at `wholeMax`: x
// is held to 0 and to the largest typed time (the whole ms and 48 fine steps, 0.9984 ms, a hair
// below; in metres the largest shown time, cut to thousandths, times 0.34), metres turned into ms;
// then the whole ms and the nearest fine step (a half to the even one), each held to its range.
struct DelaySteps {
    int32_t whole;
    int32_t fine;
};
DelaySteps TypedDelaySteps(double x, bool metres, int32_t wholeMax);

// The shown delay of w whole ms and f fine steps: the time cut to whole thousandths,
// (10000 w + 208 f) / 10, then times 0.34 in metres; all in integers, so w 8, f 5 is "8.104".
std::string DelayText(const Shared& s, int32_t w, int32_t f, bool metres);

// The delay is the strip row kDelayParam (commands/params.h; DelayValue(w, f) its value of w whole
// ms and f fine steps, the whole ms held to DelayWholeMax): set through SetParam, shown and sent by
// the editor as the strip's controls (editor/param_views.h).

// The display unit `index` (0 ms, anything else metres) into Data(18), its one home; nothing is sent.
void SetDelayUnit(Shared& s, SlotId slot, int16_t index);
// True when the slot's delays are shown in metres: Data(18) read as SetDelayUnit keeps it.
bool DelayInMetres(const Family& fam);

}  // namespace sonvela
