#pragma once
// What the routines that copy one channel's settings onto others share (the channel copy and the
// channel links): how they run on a slot's family, and moving settings inside a parameter image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

// A copy or link routine run on the slot's own family, returning the body's result.
template <class... A>
SendResult CopyOnFamily(Shared& s, SlotId slot, SendResult (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    return body(FamilyOf(s, slot), args...);
}

// Image bytes from .. from + n - 1 of a family copied to to .. to + n - 1, in rising order.
inline void CopyFamilyBytes(const Family& fam, int32_t from, int32_t to, int n) {
    for (int i = 0; i < n; ++i) fam.At(to + i) = fam.At(from + i);
}

// Channel c's bit of a per-channel bit byte set from `flag` (any value but 0 sets it); the other
// channels' bits keep their values.
inline void PutChannelBit(uint8_t& bits, ChannelId c, int16_t flag) {
    bits &= BitClear[c.Index()];
    if (flag != 0) bits = static_cast<uint8_t>(bits | BitMask[c.Index()]);
}

}  // namespace sonvela
