/*
 * Clears flag bits past a channel count.
 */
#include "commands/polarity_mute.h"

#include <algorithm>

#include "commands/family.h"
#include "commands/params.h"

namespace sonvela {

uint8_t ChannelBits(int16_t channels, uint32_t bits) {
    // Shifting by 32 would be undefined; 4 channels keep 0x0F, negatives none.
    const uint32_t kept = channels >= 8 ? 0xFFU : (1U << static_cast<uint32_t>(std::max<int16_t>(channels, 0))) - 1U;
    return static_cast<uint8_t>(bits & kept);
}

}  // namespace sonvela
