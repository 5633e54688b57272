#include "commands/polarity_mute.h"

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {

uint8_t ChannelBits(int16_t channels, const std::array<int16_t, kChannels>& flags) {
    uint8_t bits = 0;
    for (size_t k = 0; k < static_cast<size_t>(channels) && k < flags.size(); ++k) {
        if (flags[k] != 0) bits = static_cast<uint8_t>(bits | BitMask[k]);
    }
    return bits;
}

namespace {

using ChannelFlags = std::array<int16_t, kChannels> DevRec::*;

// Flag ch of one per-channel flag array of DevData, its bit byte in the image rebuilt.
void StoreChannelFlag(Shared& s, int16_t slot, int16_t ch, bool on, ChannelFlags flags, int16_t FamilyLayout::*byte) {
    const Family fam = FamilyOf(s, slot);
    auto& all = fam.Dev().*flags;
    all.at(static_cast<size_t>(ch)) = on ? 1 : 0;
    fam.At(fam.L.*byte) = ChannelBits(fam.L.channels, all);
}

}  // namespace

void StorePolarity(Shared& s, int16_t slot, int16_t ch, bool inverted) {
    StoreChannelFlag(s, slot, ch, inverted, &DevRec::Polarity, &FamilyLayout::polarityByte);
}

void StoreMute(Shared& s, int16_t slot, int16_t ch, bool muted) {
    StoreChannelFlag(s, slot, ch, muted, &DevRec::Mute, &FamilyLayout::muteByte);
}

SendResult SetPolarity(Shared& s, int16_t slot, int16_t ch, bool inverted) {
    static_cast<void>(SlotDevRec(s, slot).Polarity.at(static_cast<size_t>(ch)));
    return SendThenStore(s, slot, req::SetPolarity(static_cast<uint8_t>(ch), inverted ? 1 : 0),
                         [&] { StorePolarity(s, slot, ch, inverted); });
}

SendResult SetMute(Shared& s, int16_t slot, int16_t ch, bool muted) {
    static_cast<void>(SlotDevRec(s, slot).Mute.at(static_cast<size_t>(ch)));
    return SendThenStore(s, slot, req::SetMute(static_cast<uint8_t>(ch), muted ? 1 : 0),
                         [&] { StoreMute(s, slot, ch, muted); });
}

}  // namespace sonvela
