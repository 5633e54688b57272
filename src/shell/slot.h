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

class SlotId {
public:
    // The slot numbered `n`; nothing when no slot has that number.
    static constexpr std::optional<SlotId> Of(int64_t n) {
        if (n < 0 || n >= static_cast<int64_t>(kSlots)) return std::nullopt;
        return SlotId(static_cast<int16_t>(n));
    }

    constexpr int16_t Number() const { return n_; }
    constexpr std::size_t Index() const { return static_cast<std::size_t>(n_); }
    friend constexpr auto operator<=>(SlotId, SlotId) = default;

private:
    explicit constexpr SlotId(int16_t n) : n_(n) {}
    int16_t n_;
};

namespace slot_detail {
template <std::size_t... N>
constexpr std::array<SlotId, sizeof...(N)> SlotsNumbered(std::index_sequence<N...>) {
    return {*SlotId::Of(N)...};
}
}  // namespace slot_detail

// Every slot, 0 to 32: what a walk over all devices goes through instead of bare numbers.
inline constexpr std::array<SlotId, kSlots> kAllSlots = slot_detail::SlotsNumbered(std::make_index_sequence<kSlots>());

// A channel, inputs first, then the outputs. Whether a slot's family has it is the family's to say
// (ChannelsOf its layout).
class ChannelId {
public:
    // The channel numbered `n`; nothing when no family has that number.
    static constexpr std::optional<ChannelId> Of(int64_t n) {
        if (n < 0 || n >= static_cast<int64_t>(kChannels)) return std::nullopt;
        return ChannelId(static_cast<int16_t>(n));
    }

    constexpr int16_t Number() const { return n_; }
    constexpr std::size_t Index() const { return static_cast<std::size_t>(n_); }
    friend constexpr auto operator<=>(ChannelId, ChannelId) = default;

private:
    explicit constexpr ChannelId(int16_t n) : n_(n) {}
    int16_t n_;
};

namespace slot_detail {
template <std::size_t... N>
constexpr std::array<ChannelId, sizeof...(N)> ChannelsNumbered(std::index_sequence<N...>) {
    return {*ChannelId::Of(N)...};
}
}  // namespace slot_detail

// Every channel a family can have, 0 to 6.
inline constexpr std::array<ChannelId, kChannels> kAllChannels =
    slot_detail::ChannelsNumbered(std::make_index_sequence<kChannels>());

// True when `slot` names a device slot (0..32).
inline constexpr bool IsSlot(int64_t slot) { return SlotId::Of(slot).has_value(); }

}  // namespace sonvela
