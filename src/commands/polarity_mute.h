#pragma once
// Polarity and mute: one flag per channel in DevData, one bit per channel in image bytes 345 / 344.

#include <cstdint>

namespace sonvela {

struct Shared;

// Polarity of channel ch from Check2(ch) (any state but clear is inverted); type 3 goes to
// SendPolarity860R.
void SendPolarity(Shared& s, int16_t ch);
void SendPolarityStd(Shared& s, int16_t ch);
// Mute of channel ch as DevData.Mute(ch) already holds it; type 3 goes to SendMute860R.
void SendMute(Shared& s, int16_t ch);
void SendMuteStd(Shared& s, int16_t ch);

}  // namespace sonvela
