#include "commands/family.h"

#include <stdexcept>

#include "commands/sender_support.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {

Family::Family(Shared& s, const FamilyLayout& layout, const EditorControls* controls, std::span<uint8_t> dsp,
               std::span<uint8_t> data, std::span<uint8_t> uiState, bool outputLinks)
    : L(layout), s_(s), controls_(controls), dsp_(dsp), data_(data), ui_(uiState), outputLinks_(outputLinks) {}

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

namespace {


Family StdWith(Shared& s, const EditorControls* window) {
    ImageStdRec& img = s.ParamImageStd.at(static_cast<size_t>(s.CurDevice));
    const bool outputLinks = !CurType(s).SubOnly;
    return Family(s, kFamilyStd, window, img.Dsp, img.Data, img.UiState, outputLinks);
}

}  // namespace

Family StdFamily(Shared& s) {
    if (s.StdRegistry == nullptr) throw std::logic_error("no standard editor windows");
    return StdWith(s, &s.StdRegistry->Made(s.CurDevice));
}

Family StdFamilyFound(Shared& s) {
    return StdWith(s, s.StdRegistry != nullptr ? s.StdRegistry->Found(s.CurDevice) : nullptr);
}

Family Family860R(Shared& s) {
    Image860RRec& img = s.ParamImage860R.at(static_cast<size_t>(s.CurDevice));
    const EditorControls* controls = s.Registry860R != nullptr ? &s.Registry860R->Made(s.CurDevice) : nullptr;
    return Family(s, kFamily860R, controls, img.Dsp, img.Data, img.UiState, true);
}

Family CurFamily(Shared& s) {
    return CurType(s).Is860R ? Family860R(s) : StdFamily(s);
}

const FamilyLayout& CurFamilyLayout(const Shared& s) {
    return CurType(s).Family;
}

}  // namespace sonvela
