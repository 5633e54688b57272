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

// Code 30 gives "0" and code 0 gives "-30". The on bit must already be stripped, since a whole
// cell byte of 158 would come out as "128".
std::string RoutingCellText(int32_t code) { return std::to_string(code - kRoutingCellLevels); }

namespace {

auto Ch(ChannelId ch) { return static_cast<uint8_t>(ch.Number()); }
auto Byte(ParamValue v) { return static_cast<uint8_t>(v); }

// HasChoice and HasCells are exact opposites, so an output has either the choice row or the four
// cell rows, never both.
bool HasChoice(const FamilyLayout& L) { return !L.routingCells; }
bool HasCells(const FamilyLayout& L) { return L.routingCells; }
bool HasMixer(const FamilyLayout& L) { return L.inputMixer; }

// An item past either end is held to that end: 5 becomes 2 and -1 becomes 0.
ParamValue ChoiceHeld(const Family&, ChannelId, ParamValue v) { return std::clamp<ParamValue>(v, 0, kLastRoutingItem); }
// The clamp comes before the narrowing to a byte: 300 becomes 255 and then 158, on at 0 dB, where
// a bare cast would wrap it to 44 and lose the on bit.
ParamValue CellHeld(const Family&, ChannelId, ParamValue v) { return RoutingCellNormal(Byte(std::clamp<ParamValue>(v, 0, 255))); }

req::Bytes4 Cells(const BlockValues& v) { return {Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3])}; }
// The choice travels in the last of the four routing bytes with the other three zero, although the
// image keeps it in the first byte of the output's block.
Request ChoiceFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetOutputRouting(Ch(ch), {0, 0, 0, Byte(v[0])}); }
Request CellsFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetOutputRouting(Ch(ch), Cells(v)); }
Request MixerFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetInputSource(Ch(ch), Cells(v)); }

// Which channels a Row serves; it sets exactly one of outputsOnly and inputsOnly.
enum class Kind : uint8_t { Inputs, Outputs };

// A routing row of block B: linked by nothing, left alone by the channel copy.
template <const ParamBlock& B>
constexpr ChannelParam Row(const char* name, ModelPart part, Kind kind, bool (*inFamily)(const FamilyLayout&),
                           ParamValue (*held)(const Family&, ChannelId, ParamValue), ParamPlace place) {
    return {.name = name, .part = part, .link = ParamLink::None, .copied = false, .outputsOnly = kind == Kind::Outputs,
            .scale = nullptr, .held = held, .inputsOnly = kind == Kind::Inputs, .inFamily = inFamily, .block = &B,
            .place = place};
}
// Byte k of an output's block.
constexpr ParamPlace OutputCell(int16_t k) { return {.shape = ParamShape::OutputByte, .table = &FamilyLayout::outBase, .plus = k}; }
constexpr ChannelParam CellRow(const char* name, int16_t k) {
    return Row<kRoutingCellBlock>(name, ModelPart::ChannelPage, Kind::Outputs, HasCells, CellHeld, OutputCell(k));
}
// Mixer cell k of input ch, in the device data: mixerData + 4 ch + k.
constexpr ChannelParam MixerRow(const char* name, int16_t k) {
    // The stride of four moves from one input's line to the next: cell 2 of input 3 lies at
    // mixerData + 14.
    return Row<kInputMixerBlock>(
        name, ModelPart::InputMixer, Kind::Inputs, HasMixer, CellHeld,
        {.shape = ParamShape::DataByte, .byte = &FamilyLayout::mixerData, .plus = k, .stride = kRoutingCells});
}

}  // namespace

// Rows point at their block and blocks at their rows. The address of a block defined further down
// is already a constant here, so constinit holds and no start-up order matters.
constinit const ChannelParam kRoutingChoiceParam = Row<kRoutingChoiceBlock>(
    "RoutingChoice", ModelPart::ChannelPage, Kind::Outputs, HasChoice, ChoiceHeld, OutputCell(0));
constinit const std::array<ChannelParam, kRoutingCells> kRoutingCellParams = {
    CellRow("RoutingCell1", 0), CellRow("RoutingCell2", 1), CellRow("RoutingCell3", 2), CellRow("RoutingCell4", 3)};
constinit const std::array<ChannelParam, kRoutingCells> kMixerCellParams = {
    MixerRow("MixerCell1", 0), MixerRow("MixerCell2", 1), MixerRow("MixerCell3", 2), MixerRow("MixerCell4", 3)};

namespace {

constinit const std::array<const ChannelParam*, 1> kChoiceRows = {&kRoutingChoiceParam};
// The order must follow the cell number k, since Cells() puts values 0 to 3 into the frame in that
// order; a swapped pair would send levels to the wrong cells.
constinit const std::array<const ChannelParam*, kRoutingCells> kCellRows = {&kRoutingCellParams[0], &kRoutingCellParams[1],
                                                                            &kRoutingCellParams[2], &kRoutingCellParams[3]};
constinit const std::array<const ChannelParam*, kRoutingCells> kMixerRows = {&kMixerCellParams[0], &kMixerCellParams[1],
                                                                             &kMixerCellParams[2], &kMixerCellParams[3]};

}  // namespace

constinit const ParamBlock kRoutingChoiceBlock{"RoutingChoice", kChoiceRows, ChoiceFrame};
constinit const ParamBlock kRoutingCellBlock{"RoutingCells", kCellRows, CellsFrame};
constinit const ParamBlock kInputMixerBlock{"InputMixer", kMixerRows, MixerFrame};
// HasChoice and HasCells let only one of these two apply to a given family.
constinit const std::array<const ParamBlock*, 2> kOutputRoutingBlocks = {&kRoutingChoiceBlock, &kRoutingCellBlock};
constinit const std::array<const ParamBlock*, 3> kRoutingBlocks = {&kRoutingChoiceBlock, &kRoutingCellBlock, &kInputMixerBlock};

}  // namespace sonvela
