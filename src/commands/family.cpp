#include "commands/family.h"

#include <stdexcept>

#include "commands/sender_support.h"
#include "shell/tables.h"

namespace sonvela {

const FamilyLayout kFamilyStd{
    .channels = 5,
    .firstOutput = 2,
    .inBase = InBaseStd,
    .gainOfs = GainOfsStd,
    .delayOfs = DelayOfsStd,
    .cmpOfs = CmpOfsStd,
    .limOfs = LimOfsStd,
    .outBase = OutBaseStd,
    .xoverOfs = XoverOfsStd,
    .eqBandOfs = EqBandOfsStd,
    .bandBypassOfs = BandBypassOfsStd,
    .eqBandBase = EqBandBaseStd,
    .eqBandLast = EqBandLastStd,
    .voltageByte = VoltageByteStd,
    .muteByte = MuteByteStd,
    .polarityByte = PolarityByteStd,
    .dynBypassByte = DynBypassByteStd,
    .eqBypassByte = EqBypassByteStd,
    .triggerByte = TriggerByteStd,
    .linkByte = LinkByteStd,
    .chanNames = ChanNamesStd,
    .linkFirst = 2,
    .linkLast = 4,
    .inputsLinkBit = true,
    .lockLinkFirst = 2,
    .lockLinkLast = 7,
};

const FamilyLayout kFamily860R{
    .channels = 7,
    .firstOutput = 4,
    .inBase = InBase860R,
    .gainOfs = GainOfs860R,
    .delayOfs = DelayOfs860R,
    .cmpOfs = CmpOfs860R,
    .limOfs = LimOfs860R,
    .outBase = OutBase860R,
    .xoverOfs = XoverOfs860R,
    .eqBandOfs = EqBandOfs860R,
    .bandBypassOfs = BandBypassOfs860R,
    .eqBandBase = EqBandBase860R,
    .eqBandLast = EqBandLast860R,
    .voltageByte = VoltageByte860R,
    .muteByte = MuteByte860R,
    .polarityByte = PolarityByte860R,
    .dynBypassByte = DynBypassByte860R,
    .eqBypassByte = EqBypassByte860R,
    .triggerByte = TriggerByte860R,
    .linkByte = LinkByte860R,
    .chanNames = ChanNames860R,
    .linkFirst = 0,
    .linkLast = 6,
    .inputsLinkBit = false,
    .lockLinkFirst = 0,
    .lockLinkLast = 6,
};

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

constexpr int16_t kOneOutputType = 2;

Family StdWith(Shared& s, const EditorControls* window) {
    ImageStdRec& img = s.ParamImageStd.at(static_cast<size_t>(s.CurDevice));
    const bool outputLinks = s.DevType[static_cast<size_t>(s.CurDevice)] != kOneOutputType;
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
    return s.DevType.at(static_cast<size_t>(s.CurDevice)) == 3 ? Family860R(s) : StdFamily(s);
}

const FamilyLayout& CurFamilyLayout(const Shared& s) {
    return s.DevType.at(static_cast<size_t>(s.CurDevice)) == 3 ? kFamily860R : kFamilyStd;
}

}  // namespace sonvela
