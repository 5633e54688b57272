#pragma once
// A device slot and a channel that are valid by construction: only SlotId::Of and ChannelId::Of make
// them, and they give none for a number outside 0..32 or 0..6. Code that holds one indexes the slots
// or a channel's arrays without a check of its own and never lands on another; code that holds a
// bare number asks Of first.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace sonvela {

inline constexpr std::size_t kSlots = 33;     // device slots 0..32
inline constexpr std::size_t kChannels = 7;   // channels 0..6 (standard models use 0..4)

// A number 0..N-1 valid by construction; Tag keeps kinds of number (a slot, a channel) apart.
template <class Tag, std::size_t N>
class NumberBelow {
public:
    // The one numbered `n`; nothing outside 0..N-1.
    static constexpr std::optional<NumberBelow> Of(int64_t n) {
        if (n < 0 || n >= static_cast<int64_t>(N)) return std::nullopt;
        return NumberBelow(static_cast<int16_t>(n));
    }
    // Every one, 0 first.
    static constexpr std::array<NumberBelow, N> All() { return Numbered(std::make_index_sequence<N>()); }

    constexpr int16_t Number() const { return n_; }
    constexpr std::size_t Index() const { return static_cast<std::size_t>(n_); }
    friend constexpr auto operator<=>(NumberBelow, NumberBelow) = default;

private:
    explicit constexpr NumberBelow(int16_t n) : n_(n) {}
    template <std::size_t... I>
    static constexpr std::array<NumberBelow, N> Numbered(std::index_sequence<I...>) {
        return {NumberBelow(static_cast<int16_t>(I))...};
    }
    int16_t n_;
};

// A device slot, 0..32.
using SlotId = NumberBelow<struct SlotTag, kSlots>;
// A channel, inputs first, then the outputs. Whether a slot's family has it is the family's to say
// (ChannelsOf its layout).
using ChannelId = NumberBelow<struct ChannelTag, kChannels>;

// Every slot, 0 to 32: what a walk over all devices goes through instead of bare numbers.
inline constexpr std::array<SlotId, kSlots> kAllSlots = SlotId::All();
// Every channel a family can have, 0 to 6.
inline constexpr std::array<ChannelId, kChannels> kAllChannels = ChannelId::All();

}  // namespace sonvela
