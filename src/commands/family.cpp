/*
 * Binds a device slot to its layout and image bytes, so that shared command code can address
 * either family by position. The Bind helper takes the spans from the layout's image function;
 * FamilyOf picks the layout from the slot's device type, while the two named variants fix it. A
 * Family holds views, not copies: writes through it land in the bound bytes.
 */
#include "commands/family.h"

#include <stdexcept>

#include "commands/sender_support.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {

Family::Family(Shared& s, SlotId slot, const FamilyLayout& layout, std::span<uint8_t> dsp, std::span<uint8_t> data,
               std::span<uint8_t> uiState, bool outputLinks)
    : L(layout), s_(s), slot_(slot), dsp_(dsp), data_(data), ui_(uiState), outputLinks_(outputLinks) {}

DevRec& Family::Dev() const { return s_.Slot(slot_).DevData; }

uint8_t& Family::At(int32_t pos) const {
    // The sign is tested before the cast, which would turn a negative position into a huge index.
    if (pos < 0 || static_cast<size_t>(pos) >= dsp_.size()) throw std::out_of_range("image position");
    return dsp_[static_cast<size_t>(pos)];
}

uint8_t& Family::DataAt(int32_t pos) const {
    if (pos < 0 || static_cast<size_t>(pos) >= data_.size()) throw std::out_of_range("device data position");
    return data_[static_cast<size_t>(pos)];
}

uint8_t& Family::At(std::span<const int16_t> table, int32_t i, int32_t plus) const {
    // Both steps are checked: i against the table, then the sum against the image. An entry of 40
    // with plus 2 reaches byte 42.
    return At(Entry(table, i) + plus);
}

int16_t Family::Entry(std::span<const int16_t> table, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= table.size()) throw std::out_of_range("position table entry");
    return table[static_cast<size_t>(i)];
}

namespace {

Family Bind(Shared& s, SlotId slot, const FamilyLayout& layout, bool outputLinks) {
    const FamilyImage img = layout.image(s.Slot(slot));
    return Family(s, slot, layout, img.dsp, img.data, img.uiState, outputLinks);
}

}  // namespace

// The device type decides only the output links here, not the layout.
Family StdFamily(Shared& s, SlotId slot) { return Bind(s, slot, kFamilyStd, !TypeOf(s, slot).SubOnly); }

Family Family860R(Shared& s, SlotId slot) { return Bind(s, slot, kFamily860R, true); }

Family FamilyOf(Shared& s, SlotId slot) {
    const DeviceType& type = TypeOf(s, slot);
    return Bind(s, slot, type.Family, !type.SubOnly);
}

const FamilyLayout& LayoutOf(const Shared& s, SlotId slot) {
    return TypeOf(s, slot).Family;
}

}  // namespace sonvela
