/*
 * Builds the constant rows through which the noise gate, the compressor and the limiter are read,
 * held, shown and sent. A value's scale feeds its row, the rows are listed per block, and the
 * block joins that list to the function that makes its request. A value is held by its row first;
 * the block's values then reach the frame function in row order and are narrowed to bytes there.
 * Row order is therefore frame order, and the row indices and the lists must agree on it.
 */
#include "commands/params_dynamics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>

#include "commands/dynamics.h"
#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

auto Ch(ChannelId ch) { return static_cast<uint8_t>(ch.Number()); }
// Narrows without a check, so a value must have been held by its row first: an unheld 300 would go
// out as 44.
auto Byte(ParamValue v) { return static_cast<uint8_t>(v); }

// ---- Scales: byte b = 0..Last, its slider step Last + 1 - b ------------------------------------

template <int32_t Last>
int32_t StepOf(uint8_t b) {
    return DynStep(Last, b);
}
template <int32_t Last>
uint8_t ByteOfStep(int32_t step) {
    return DynByte(Last, step);
}
// The shown text of parameter K of a block's text function.
template <std::string (*Text)(const Shared&, int16_t, uint8_t), int16_t K>
std::string TextOf(const Shared& s, uint8_t b) {
    return Text(s, K, b);
}
// A list's number of byte b (held to the list), read from its text where the list holds texts.
template <const auto& List>
double ListValue(uint8_t b) {
    const auto& item = TableAt(List, b);
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(item)>, double>) {
        return item;
    } else {
        return ListNumber(item);
    }
}
double RatioNumber(uint8_t b) { return DynClamp(kCmpLast[1], b) + 2; }  // b + 2 : 1
// The knee's whole percent: a half goes to the even neighbour, the ends hold the rest.
double KneeSnap(double x) { return std::nearbyint(std::clamp(x, 0.0, static_cast<double>(kCmpLast[2]))); }

template <int32_t Last, double (*Number)(uint8_t), std::string (*Text)(const Shared&, uint8_t)>
constexpr ByteScale DynScale(double (*snap)(double) = SnapToScale<Last, Number>) {
    return {Last, Number, Text, StepOf<Last>, ByteOfStep<Last>, snap};
}

// The index into the limits and the text function leaves out the switch, so it is one less than
// the value's row index: the threshold is 0 here and GateRow<1> below.
constexpr ByteScale kNgThresholdScale = DynScale<kNgLast[0], NoiseGateThresholdDb, TextOf<NoiseGateText, 0>>();
constexpr ByteScale kNgReleaseScale = DynScale<kNgLast[1], ListValue<NgReleaseList>, TextOf<NoiseGateText, 1>>();
constexpr ByteScale kNgAttackScale = DynScale<kNgLast[2], ListValue<NgAttackList>, TextOf<NoiseGateText, 2>>();
constexpr ByteScale kCmpThresholdScale = DynScale<kCmpLast[0], ThresholdDb, TextOf<CompressorText, 0>>();
constexpr ByteScale kCmpRatioScale = DynScale<kCmpLast[1], RatioNumber, TextOf<CompressorText, 1>>();
constexpr ByteScale kCmpKneeScale = DynScale<kCmpLast[2], KneePercent, TextOf<CompressorText, 2>>(KneeSnap);
constexpr ByteScale kCmpReleaseScale = DynScale<kCmpLast[3], ListValue<CmpReleaseList>, TextOf<CompressorText, 3>>();
constexpr ByteScale kCmpAttackScale = DynScale<kCmpLast[4], ListValue<CmpAttackList>, TextOf<CompressorText, 4>>();
constexpr ByteScale kCmpMakeUpScale = DynScale<kCmpLast[5], MakeUpDb, TextOf<CompressorText, 5>>();
constexpr ByteScale kLimThresholdScale = DynScale<kLimLast[0], ThresholdDb, TextOf<LimiterText, 0>>();
constexpr ByteScale kLimReleaseScale = DynScale<kLimLast[1], ListValue<LimReleaseList>, TextOf<LimiterText, 1>>();
constexpr ByteScale kLimAttackScale = DynScale<kLimLast[2], ListValue<LimAttackList>, TextOf<LimiterText, 2>>();

// Any value but 0, a negative one too, becomes 1, so the flag fits the single bit of a SwitchBit
// row.
ParamValue FlagHeld(const Family&, ChannelId, ParamValue v) { return v != 0 ? 1 : 0; }
template <int32_t Last>
ParamValue ByteHeld(const Family&, ChannelId, ParamValue v) {
    return std::clamp<ParamValue>(v, 0, Last);
}

// ---- The frames ---------------------------------------------------------------------------------

template <size_t N>
std::array<uint8_t, N> BytesFrom(const BlockValues& values, size_t first) {
    std::array<uint8_t, N> bytes{};
    // first + N must stay within kMaxBlockRows; the compressor's 1 + 6 fills all 7 places.
    for (size_t i = 0; i < N; ++i) bytes[i] = Byte(values[first + i]);
    return bytes;
}
// The gate's switch goes as the first of its four bytes, while the other two frames take it as an
// argument of its own and start their bytes at value 1.
Request GateFrame(const Family&, ChannelId ch, const BlockValues& v) { return req::SetNoiseGate(Ch(ch), BytesFrom<4>(v, 0)); }
Request CompressorFrame(const Family&, ChannelId ch, const BlockValues& v) {
    return req::SetDynamics(Ch(ch), Byte(v[0]), BytesFrom<6>(v, 1));
}
Request LimiterFrame(const Family&, ChannelId ch, const BlockValues& v) {
    return req::SetLimiter(Ch(ch), Byte(v[0]), BytesFrom<3>(v, 1));
}

enum class Kind : uint8_t { Inputs, Outputs };

// A row of block B at `place`: the model part is the page's, the link the channel's group, and the
// channel copy takes it. Its place among the block's rows is its place in the frame.
template <const ParamBlock& B>
constexpr ChannelParam Row(const char* name, Kind kind, const ByteScale* scale, ParamValue (*held)(const Family&, ChannelId, ParamValue),
                           ParamPlace place) {
    // No inFamily test is set, so whether a family has the row rests on its place in the layout.
    // Only B's address is taken, which is a constant although the block is defined further down.
    return {.name = name, .part = ModelPart::ChannelPage, .link = ParamLink::ChannelGroup, .copied = true,
            .outputsOnly = kind == Kind::Outputs, .scale = scale, .held = held, .inputsOnly = kind == Kind::Inputs,
            .block = &B, .place = place};
}
// Value I of a block: a byte at the channel's entry of the block's table (the noise gate's I at the
// input's base, the others' byte I - 1 of their table), held to its scale.
template <const ParamBlock& B, const ByteScale& S>
constexpr ChannelParam ByteRow(const char* name, Kind kind, std::span<const int16_t> FamilyLayout::*table, int16_t plus) {
    return Row<B>(name, kind, &S, ByteHeld<S.last>, {.shape = ParamShape::ChannelByte, .table = table, .plus = plus});
}
template <size_t I, const ByteScale& S>
constexpr ChannelParam GateRow(const char* name) {
    return ByteRow<kNoiseGateBlock, S>(name, Kind::Inputs, &FamilyLayout::inBase, static_cast<int16_t>(I));
}
template <size_t I, const ByteScale& S>
constexpr ChannelParam CmpRow(const char* name) {
    // The compressor's switch is not in this table, so its values start at offset 0: the
    // threshold, I = 1, is at 0 and the make-up, I = 6, at 5.
    return ByteRow<kCompressorBlock, S>(name, Kind::Inputs, &FamilyLayout::cmpOfs, static_cast<int16_t>(I - 1));
}
template <size_t I, const ByteScale& S>
constexpr ChannelParam LimRow(const char* name) {
    return ByteRow<kLimiterBlock, S>(name, Kind::Outputs, &FamilyLayout::limOfs, static_cast<int16_t>(I - 1));
}
// The compressor's and the limiter's switch: the channel's bit of the dynamics-bypass byte.
constexpr ParamPlace kDynSwitch{.shape = ParamShape::SwitchBit, .byte = &FamilyLayout::dynBypassByte};

}  // namespace

// Rows, lists and blocks point at one another. constinit makes the compiler reject any that would
// need run-time initialization, so no other static initializer can see them unset.
constinit const ChannelParam kNgBypassParam = Row<kNoiseGateBlock>(
    "NoiseGateBypass", Kind::Inputs, nullptr, FlagHeld, {.shape = ParamShape::SwitchByte, .table = &FamilyLayout::inBase});
constinit const ChannelParam kNgThresholdParam = GateRow<1, kNgThresholdScale>("NoiseGateThreshold");
constinit const ChannelParam kNgReleaseParam = GateRow<2, kNgReleaseScale>("NoiseGateRelease");
constinit const ChannelParam kNgAttackParam = GateRow<3, kNgAttackScale>("NoiseGateAttack");

// Shares its byte with the limiter's switch on the outputs, hence SwitchBit: writing one channel's
// bit leaves the others as they are.
constinit const ChannelParam kCmpBypassParam = Row<kCompressorBlock>("CompressorBypass", Kind::Inputs, nullptr, FlagHeld, kDynSwitch);
constinit const ChannelParam kCmpThresholdParam = CmpRow<1, kCmpThresholdScale>("CompressorThreshold");
constinit const ChannelParam kCmpRatioParam = CmpRow<2, kCmpRatioScale>("CompressorRatio");
constinit const ChannelParam kCmpKneeParam = CmpRow<3, kCmpKneeScale>("CompressorKnee");
constinit const ChannelParam kCmpReleaseParam = CmpRow<4, kCmpReleaseScale>("CompressorRelease");
constinit const ChannelParam kCmpAttackParam = CmpRow<5, kCmpAttackScale>("CompressorAttack");
constinit const ChannelParam kCmpMakeUpParam = CmpRow<6, kCmpMakeUpScale>("CompressorMakeUp");

constinit const ChannelParam kLimBypassParam = Row<kLimiterBlock>("LimiterBypass", Kind::Outputs, nullptr, FlagHeld, kDynSwitch);
constinit const ChannelParam kLimThresholdParam = LimRow<1, kLimThresholdScale>("LimiterThreshold");
constinit const ChannelParam kLimReleaseParam = LimRow<2, kLimReleaseScale>("LimiterRelease");
constinit const ChannelParam kLimAttackParam = LimRow<3, kLimAttackScale>("LimiterAttack");

namespace {

// A value's place here is its place in BlockValues and so in the frame. Release comes before
// attack; swapping the two pointers would send each one's byte as the other's.
constinit const std::array<const ChannelParam*, 4> kGateRows = {&kNgBypassParam, &kNgThresholdParam, &kNgReleaseParam, &kNgAttackParam};
// Seven rows fill kMaxBlockRows exactly, so one more value needs that limit raised first.
constinit const std::array<const ChannelParam*, 7> kCmpRows = {&kCmpBypassParam,  &kCmpThresholdParam, &kCmpRatioParam, &kCmpKneeParam,
                                                               &kCmpReleaseParam, &kCmpAttackParam,    &kCmpMakeUpParam};
constinit const std::array<const ChannelParam*, 4> kLimRows = {&kLimBypassParam, &kLimThresholdParam, &kLimReleaseParam, &kLimAttackParam};

}  // namespace

constinit const ParamBlock kNoiseGateBlock{"NoiseGate", kGateRows, GateFrame};
constinit const ParamBlock kCompressorBlock{"Compressor", kCmpRows, CompressorFrame};
constinit const ParamBlock kLimiterBlock{"Limiter", kLimRows, LimiterFrame};
constinit const std::array<const ParamBlock*, 3> kDynamicsBlocks = {&kNoiseGateBlock, &kCompressorBlock, &kLimiterBlock};

}  // namespace sonvela
