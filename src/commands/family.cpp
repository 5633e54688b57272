#include "commands/family.h"

#include <stdexcept>

#include "commands/sender_support.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {

Family::Family(Shared& s, int16_t slot, const FamilyLayout& layout, std::span<uint8_t> dsp, std::span<uint8_t> data,
               std::span<uint8_t> uiState, bool outputLinks)
    : L(layout), s_(s), slot_(slot), dsp_(dsp), data_(data), ui_(uiState), outputLinks_(outputLinks) {}

DevRec& Family::Dev() const { return s_.Slots.at(static_cast<size_t>(slot_)).DevData; }

uint8_t& Family::At(int32_t pos) const {
    if (pos < 0 || static_cast<size_t>(pos) >= dsp_.size()) throw std::out_of_range("image position");
    return dsp_[static_cast<size_t>(pos)];
}

uint8_t& Family::At(std::span<const int16_t> table, int32_t i, int32_t plus) const {
    return At(Entry(table, i) + plus);
}

int16_t Family::Entry(std::span<const int16_t> table, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= table.size()) throw std::out_of_range("position table entry");
    return table[static_cast<size_t>(i)];
}

Family StdFamily(Shared& s, int16_t slot) {
    ImageStdRec& img = s.Slots.at(static_cast<size_t>(slot)).ParamImageStd;
    const bool outputLinks = !TypeOf(s, slot).SubOnly;
    return Family(s, slot, kFamilyStd, img.Dsp, img.Data, img.UiState, outputLinks);
}

Family Family860R(Shared& s, int16_t slot) {
    Image860RRec& img = s.Slots.at(static_cast<size_t>(slot)).ParamImage860R;
    return Family(s, slot, kFamily860R, img.Dsp, img.Data, img.UiState, true);
}

Family FamilyOf(Shared& s, int16_t slot) {
    return TypeOf(s, slot).Is860R ? Family860R(s, slot) : StdFamily(s, slot);
}

const FamilyLayout& LayoutOf(const Shared& s, int16_t slot) {
    return TypeOf(s, slot).Family;
}

}  // namespace sonvela
