#include "commands/polarity_mute.h"

#include "commands/family.h"
#include "commands/params.h"
#include "shell/tables.h"

namespace sonvela {

uint8_t ChannelBits(int16_t channels, const std::array<int16_t, kChannels>& flags) {
    uint8_t bits = 0;
    for (size_t k = 0; k < static_cast<size_t>(channels) && k < flags.size(); ++k) {
        if (flags[k] != 0) bits = static_cast<uint8_t>(bits | BitMask[k]);
    }
    return bits;
}

void StorePolarity(Shared& s, int16_t slot, int16_t ch, bool inverted) {
    StoreParam(FamilyOf(s, slot), kPolarityParam, ch, inverted ? 1 : 0);
}

void StoreMute(Shared& s, int16_t slot, int16_t ch, bool muted) { StoreParam(FamilyOf(s, slot), kMuteParam, ch, muted ? 1 : 0); }

SendResult SetPolarity(Shared& s, int16_t slot, int16_t ch, bool inverted) {
    return SetParam(FamilyOf(s, slot), kPolarityParam, ch, inverted ? 1 : 0);
}

SendResult SetMute(Shared& s, int16_t slot, int16_t ch, bool muted) {
    return SetParam(FamilyOf(s, slot), kMuteParam, ch, muted ? 1 : 0);
}

}  // namespace sonvela
