#pragma once
// Polarity and mute: one flag per channel in DevData, one bit per channel in the family's polarity
// and mute bytes (bit k the flag of channel k).

#include <array>
#include <cstdint>

#include "link/transaction.h"
#include "shell/state.h"

namespace sonvela {

class Family;

// The bit byte of the first `channels` flags; rebuilt whole, so stray bits never survive.
uint8_t ChannelBits(int16_t channels, const std::array<int16_t, kChannels>& flags);

// The model parts of SetPolarity and SetMute: DevData and the bit byte, nothing sent.
void StorePolarity(Shared& s, int16_t slot, int16_t ch, bool inverted);
void StoreMute(Shared& s, int16_t slot, int16_t ch, bool muted);

// Polarity of channel ch of `slot` (inverted when `inverted`): DevData.Polarity(ch), the polarity
// byte, then CmdSetPolarity (p1 ch, p8 the flag). Reaches no window.
SendResult SetPolarity(Shared& s, int16_t slot, int16_t ch, bool inverted);

// Mute of channel ch of `slot`: DevData.Mute(ch), the mute byte, then CmdSetMute (p1 ch, p8 the
// flag). Reaches no window.
SendResult SetMute(Shared& s, int16_t slot, int16_t ch, bool muted);


}  // namespace sonvela
