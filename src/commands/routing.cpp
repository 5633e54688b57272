// The routing's rows: an output's routing choice or routing cells, and the input mixer's cells.
#include "commands/routing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/device_types.h"

namespace sonvela {

std::string RoutingCellText(int32_t code) { return std::to_string(code - kRoutingCellLevels); }

namespace {

auto Ch(ChannelId ch) { return static_cast<uint8_t>(ch.Number()); }
auto Byte(ParamValue v) { return static_cast<uint8_t>(v); }

bool HasChoice(const FamilyLayout& L) { return !L.routingCells; }
bool HasCells(const FamilyLayout& L) { return L.routingCells; }
bool HasMixer(const FamilyLayout& L) { return L.inputMixer; }

// Byte k of output ch's block.
uint8_t& OutputByte(const Family& fam, ChannelId ch, int32_t k) {
    return fam.At(fam.L.outBase, ch.Number() - fam.L.firstOutput, k);
}
// Mixer cell k of input ch, in the device data.
uint8_t& MixerByte(const Family& fam, ChannelId ch, int32_t k) { return fam.DataAt(fam.L.mixerData + kRoutingCells * ch.Number() + k); }

// Byte K of channel ch's line, in its place.
template <uint8_t& (*Place)(const Family&, ChannelId, int32_t), int32_t K>
ParamValue LineValue(const Family& fam, ChannelId ch) {
    return Place(fam, ch, K);
}
template <uint8_t& (*Place)(const Family&, ChannelId, int32_t), int32_t K>
void LineStore(const Family& fam, ChannelId ch, ParamValue v) {
    Place(fam, ch, K) = Byte(v);
}

ParamValue ChoiceHeld(const Family&, ChannelId, ParamValue v) { return std::clamp<ParamValue>(v, 0, kLastRoutingItem); }
ParamValue CellHeld(const Family&, ChannelId, ParamValue v) { return RoutingCellNormal(Byte(std::clamp<ParamValue>(v, 0, 255))); }

req::Bytes4 Cells(const BlockValues& v) { return {Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3])}; }
Request ChoiceFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetOutputRouting(Ch(ch), {0, 0, 0, Byte(v[0])}); }
Request CellsFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetOutputRouting(Ch(ch), Cells(v)); }
Request MixerFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetInputSource(Ch(ch), Cells(v)); }

enum class Kind : uint8_t { Inputs, Outputs };

// A routing row: linked by nothing, left alone by the channel copy.
constexpr ChannelParam Row(const char* name, ModelPart part, Kind kind, bool (*inFamily)(const FamilyLayout&),
                           ParamValue (*value)(const Family&, ChannelId), ParamValue (*held)(const Family&, ChannelId, ParamValue),
                           Request (*request)(const Family&, ChannelId, ParamValue), void (*store)(const Family&, ChannelId, ParamValue)) {
    return {.name = name, .part = part, .link = ParamLink::None, .copied = false, .outputsOnly = kind == Kind::Outputs,
            .scale = nullptr, .value = value, .held = held, .request = request, .store = store,
            .inputsOnly = kind == Kind::Inputs, .inFamily = inFamily};
}
template <size_t K>
constexpr ChannelParam CellRow(const char* name) {
    return Row(name, ModelPart::ChannelPage, Kind::Outputs, HasCells, LineValue<OutputByte, K>, CellHeld,
               BlockRowRequest<kRoutingCellBlock, K>, LineStore<OutputByte, K>);
}
template <size_t K>
constexpr ChannelParam MixerRow(const char* name) {
    return Row(name, ModelPart::InputMixer, Kind::Inputs, HasMixer, LineValue<MixerByte, K>, CellHeld,
               BlockRowRequest<kInputMixerBlock, K>, LineStore<MixerByte, K>);
}

}  // namespace

constinit const ChannelParam kRoutingChoiceParam = Row("RoutingChoice", ModelPart::ChannelPage, Kind::Outputs, HasChoice,
                                                       LineValue<OutputByte, 0>, ChoiceHeld, BlockRowRequest<kRoutingChoiceBlock, 0>,
                                                       LineStore<OutputByte, 0>);
constinit const std::array<ChannelParam, kRoutingCells> kRoutingCellParams = {
    CellRow<0>("RoutingCell1"), CellRow<1>("RoutingCell2"), CellRow<2>("RoutingCell3"), CellRow<3>("RoutingCell4")};
constinit const std::array<ChannelParam, kRoutingCells> kMixerCellParams = {
    MixerRow<0>("MixerCell1"), MixerRow<1>("MixerCell2"), MixerRow<2>("MixerCell3"), MixerRow<3>("MixerCell4")};

namespace {

constinit const std::array<const ChannelParam*, 1> kChoiceRows = {&kRoutingChoiceParam};
constinit const std::array<const ChannelParam*, kRoutingCells> kCellRows = {&kRoutingCellParams[0], &kRoutingCellParams[1],
                                                                            &kRoutingCellParams[2], &kRoutingCellParams[3]};
constinit const std::array<const ChannelParam*, kRoutingCells> kMixerRows = {&kMixerCellParams[0], &kMixerCellParams[1],
                                                                             &kMixerCellParams[2], &kMixerCellParams[3]};

}  // namespace

constinit const ParamBlock kRoutingChoiceBlock{"RoutingChoice", kChoiceRows, ChoiceFrame};
constinit const ParamBlock kRoutingCellBlock{"RoutingCells", kCellRows, CellsFrame};
constinit const ParamBlock kInputMixerBlock{"InputMixer", kMixerRows, MixerFrame};
constinit const std::array<const ParamBlock*, 2> kOutputRoutingBlocks = {&kRoutingChoiceBlock, &kRoutingCellBlock};
constinit const std::array<const ParamBlock*, 3> kRoutingBlocks = {&kRoutingChoiceBlock, &kRoutingCellBlock, &kInputMixerBlock};

}  // namespace sonvela
