#pragma once
// A device slot that is valid by construction: only SlotId::Of makes one, and it gives none for a
// number outside 0..32. Code that holds a SlotId indexes the slots without a check of its own and
// never lands on another slot; code that holds a bare number asks SlotId::Of first.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace sonvela {

inline constexpr std::size_t kSlots = 33;  // device slots 0..32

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

// True when `slot` names a device slot (0..32).
inline constexpr bool IsSlot(int64_t slot) { return SlotId::Of(slot).has_value(); }

}  // namespace sonvela
