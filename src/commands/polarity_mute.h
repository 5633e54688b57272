#pragma once
// Polarity and mute: one flag per channel in DevData, one bit per channel in image bytes 345 / 344.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// Polarity of channel ch from Check2(ch) (any state but clear is inverted); type 3 goes to
// SendPolarity860R.
SendResult SendPolarity(Shared& s, int16_t slot, int16_t ch);
SendResult SendPolarityStd(Shared& s, int16_t slot, int16_t ch);
// Mute of channel ch as DevData.Mute(ch) already holds it; type 3 goes to SendMute860R.
SendResult SendMute(Shared& s, int16_t slot, int16_t ch);
SendResult SendMuteStd(Shared& s, int16_t slot, int16_t ch);

}  // namespace sonvela
