#pragma once
// Polarity and mute: one bit per channel in the family's polarity and mute bytes (bit k the flag of
// channel k), their one home (the rows kPolarityParam and kMuteParam, commands/params.h).

#include <cstdint>

#include "link/transaction.h"
#include "shell/state.h"

namespace sonvela {

class Family;

// The bits of `bits` for the first `channels` channels: stray bits never survive.
uint8_t ChannelBits(int16_t channels, uint32_t bits);


}  // namespace sonvela
