#pragma once
// Tests name a channel by its number; a number no channel has is a fault of the test and throws.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

inline ChannelId Ch(int64_t n) { return ChannelId::Of(n).value(); }

}  // namespace sonvela
