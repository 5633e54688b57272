#pragma once
// Channel gain: one byte per channel, b = 0..144 for -60..+12 dB in 0.5 dB steps (0 dB is 120).

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// The gain scale: byte b = kGainSteps + 1 - slider value, the slider running 1..kGainSteps + 1.
inline constexpr int32_t kGainSteps = 144;

// Gain of channel ch of `slot` from its Slider1; type 3 goes to SendGain860R.
SendResult SendGain(Shared& s, int16_t slot, int16_t ch);
// Standard body: b = 145 - Slider1(ch); GainText(ch) shows b / 2 - 60 dB, GainSl(ch) moves,
// the image byte at GainOfsStd(ch) takes b, then CmdSetGain (p1 ch, p8 b).
SendResult SendGainStd(Shared& s, int16_t slot, int16_t ch);

}  // namespace sonvela
