#include "commands/params.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "commands/delay.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "link/commands.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

auto Ch(ChannelId ch) { return static_cast<uint8_t>(ch.Number()); }

// A bit or field shape's byte: a field of the layout, or a byte it names.
int16_t PlaceByteAt(const FamilyLayout& L, const ParamPlace& at) {
    return at.byte != nullptr ? L.*at.byte : PlaceByteOf(L, at.named != nullptr ? at.named : "");
}
auto Byte(ParamValue v) { return static_cast<uint8_t>(v); }

// The bytes a value takes at its frame's tail: one, or the delay's three.
struct TailBytes {
    std::array<uint8_t, 3> bytes{};
    size_t count = 0;
    std::span<const uint8_t> Span() const { return std::span(bytes).first(count); }
};
TailBytes OneByte(ParamValue v) { return {{Byte(v)}, 1}; }

// The bodies of one shape, each reading the row's place.
struct ShapeBodies {
    ParamValue (*value)(const Family& fam, const ParamPlace& at, ChannelId ch);
    void (*store)(const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v);
    TailBytes (*wire)(const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v);
};

// A byte per channel.
uint8_t& ChannelByteAt(const Family& fam, const ParamPlace& at, ChannelId ch) { return fam.At(fam.L.*at.table, ch, at.plus); }
constexpr ShapeBodies kChannelByte{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue { return ChannelByteAt(fam, at, ch); },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { ChannelByteAt(fam, at, ch) = Byte(v); },
    [](const Family&, const ParamPlace&, ChannelId, ParamValue v) { return OneByte(v); },
};
// The same byte read as a switch.
constexpr ShapeBodies kSwitchByte{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue { return ChannelByteAt(fam, at, ch) != 0 ? 1 : 0; },
    kChannelByte.store,
    kChannelByte.wire,
};

// Three bytes per channel: the whole ms big-endian, then the fine steps.
std::array<uint8_t, 3> DelayBytesOf(ParamValue v) { return DelayBytes(v >> 8, v & 0xFF); }
constexpr ShapeBodies kDelayBytes{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue {
        const int32_t o = Family::Entry(fam.L.*at.table, ch);
        return DelayWhole(fam.At(o), fam.At(o + 1)) * 256 + fam.At(o + 2);
    },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
        const int32_t o = Family::Entry(fam.L.*at.table, ch);
        const auto bytes = DelayBytesOf(v);
        for (int32_t i = 0; i < 3; ++i) fam.At(o + i) = bytes[static_cast<size_t>(i)];
    },
    [](const Family&, const ParamPlace&, ChannelId, ParamValue v) { return TailBytes{DelayBytesOf(v), 3}; },
};

// Bit ch of one byte, the byte's bits past the family's channels cleared whenever it is written.
// The bits of `bits` for the first `channels` channels: stray bits never survive.
uint8_t ChannelBits(int16_t channels, uint32_t bits) {
    const uint32_t kept = channels >= 8 ? 0xFFU : (1U << static_cast<uint32_t>(std::max<int16_t>(channels, 0))) - 1U;
    return static_cast<uint8_t>(bits & kept);
}

ParamValue BitValue(const Family& fam, const ParamPlace& at, ChannelId ch) {
    return (fam.At(PlaceByteAt(fam.L, at)) & BitMask[ch.Index()]) != 0 ? 1 : 0;
}
constexpr ShapeBodies kChannelBit{
    BitValue,
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
        uint8_t& bits = fam.At(PlaceByteAt(fam.L, at));
        const uint8_t bit = BitMask[ch.Index()];
        bits = ChannelBits(fam.L.channels, static_cast<uint32_t>(v != 0 ? bits | bit : bits & ~bit));
    },
    [](const Family&, const ParamPlace&, ChannelId, ParamValue v) { return OneByte(v); },
};
// Bit ch of one byte, its other bits left as they are.
constexpr ShapeBodies kSwitchBit{
    BitValue,
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
        uint8_t& bits = fam.At(PlaceByteAt(fam.L, at));
        bits &= BitClear[ch.Index()];
        if (v != 0) bits = static_cast<uint8_t>(bits | BitMask[ch.Index()]);
    },
    kChannelBit.wire,
};

// Two bits per output of one byte for the three outputs. Setting one output's item puts every
// output on the item it shows, and the device takes the whole byte.
uint8_t DriveByteWith(const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
    const uint8_t b = fam.At(PlaceByteAt(fam.L, at));
    std::array<int32_t, 3> l{};
    for (int16_t o = 0; o < 3; ++o) l[static_cast<size_t>(o)] = o == fam.OutputIndex(ch) ? v : SpeakerDriveChoice(b, o);
    return SpeakerDriveByte(l[0], l[1], l[2]);
}
constexpr ShapeBodies kDriveField{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue {
        return SpeakerDriveChoice(fam.At(PlaceByteAt(fam.L, at)), fam.OutputIndex(ch));
    },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { fam.At(PlaceByteAt(fam.L, at)) = DriveByteWith(fam, at, ch, v); },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { return OneByte(DriveByteWith(fam, at, ch, v)); },
};

// A byte per output, by the output's place among the outputs.
uint8_t& OutputByteAt(const Family& fam, const ParamPlace& at, ChannelId ch) {
    return fam.At(fam.L.*at.table, fam.OutputIndex(ch), at.plus);
}
constexpr ShapeBodies kOutputByte{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue { return OutputByteAt(fam, at, ch); },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { OutputByteAt(fam, at, ch) = Byte(v); },
    kChannelByte.wire,
};

// A byte per channel of the device data.
uint8_t& DataByteAt(const Family& fam, const ParamPlace& at, ChannelId ch) {
    return fam.DataAt(PlaceByteAt(fam.L, at) + at.stride * ch.Number() + at.plus);
}
constexpr ShapeBodies kDataByte{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue { return DataByteAt(fam, at, ch); },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { DataByteAt(fam, at, ch) = Byte(v); },
    kChannelByte.wire,
};

const ShapeBodies& BodiesOf(const ChannelParam& row) {
    // A row that names no place would read through a null member pointer.
    if (row.place.table == nullptr && row.place.byte == nullptr && row.place.named == nullptr)
        throw std::logic_error("a row without a place");
    switch (row.place.shape) {
    case ParamShape::ChannelByte: return kChannelByte;
    case ParamShape::DelayBytes: return kDelayBytes;
    case ParamShape::ChannelBit: return kChannelBit;
    case ParamShape::DriveField: return kDriveField;
    case ParamShape::SwitchByte: return kSwitchByte;
    case ParamShape::SwitchBit: return kSwitchBit;
    case ParamShape::OutputByte: return kOutputByte;
    case ParamShape::DataByte: return kDataByte;
    }
    throw std::logic_error("a row's place of no shape");
}

// True where the family's layout has the place (every family for a row without one).
bool HasPlace(const FamilyLayout& L, const ParamPlace& at) {
    if (at.table != nullptr && (L.*at.table).empty()) return false;
    return (at.byte == nullptr && at.named == nullptr) || PlaceByteAt(L, at) != kNoByte;
}

ParamValue GainHeld(const Family&, ChannelId, ParamValue v) {
    return GainByte(GainStep(static_cast<uint8_t>(std::clamp(v, 0, 255))));
}
ParamValue DelayHeld(const Family& fam, ChannelId ch, ParamValue v) {
    return DelayValue(std::min(v >> 8, DelayWholeMax(fam.S(), fam.Slot(), ch)), v & 0xFF);
}
ParamValue FlagHeld(const Family&, ChannelId, ParamValue v) { return v != 0 ? 1 : 0; }
ParamValue DriveHeld(const Family&, ChannelId, ParamValue v) { return std::clamp(v, 0, kLastDriveChoice); }

// Polarity and mute share their shape: a bit of their byte.
constexpr ChannelParam FlagRow(const char* name, uint8_t code, int16_t FamilyLayout::*byte) {
    return {.name = name, .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
            .scale = nullptr, .held = FlagHeld, .code = code,
            .place = {.shape = ParamShape::ChannelBit, .byte = byte}};
}

}  // namespace

ParamValue ValueOf(const Family& fam, const ChannelParam& p, ChannelId ch) { return BodiesOf(p).value(fam, p.place, ch); }

ParamValue HeldValueOf(const Family& fam, const ChannelParam& p, ChannelId ch) { return p.held(fam, ch, ValueOf(fam, p, ch)); }

void PutValue(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v) { BodiesOf(p).store(fam, p.place, ch, v); }

Request RequestOf(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v) {
    if (p.block != nullptr) {
        const ParamBlock& b = *p.block;
        const auto at = std::find(b.rows.begin(), b.rows.end(), &p);
        if (at == b.rows.end()) throw std::logic_error("a row its block lacks");
        BlockValues values = BlockValuesAt(fam, b, ch);
        values[static_cast<size_t>(at - b.rows.begin())] = v;
        return b.request(fam, ch, values);
    }
    const TailBytes tail = BodiesOf(p).wire(fam, p.place, ch, v);
    return p.frame == ParamFrame::Device ? req::DeviceValue(p.code, tail.Span()) : req::ChannelValue(p.code, Ch(ch), tail.Span());
}

constinit const ChannelParam kDelayParam{
    .name = "Delay", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
    .scale = nullptr, .held = DelayHeld, .code = CmdSetDelay,
    .place = {.shape = ParamShape::DelayBytes, .table = &FamilyLayout::delayOfs}};
constinit const ChannelParam kGainParam{
    .name = "Gain", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
    .scale = &kGainScale, .held = GainHeld, .code = CmdSetGain,
    .place = {.shape = ParamShape::ChannelByte, .table = &FamilyLayout::gainOfs}};
constinit const ChannelParam kPolarityParam = FlagRow("Polarity", CmdSetPolarity, &FamilyLayout::polarityByte);
constinit const ChannelParam kSpeakerDriveParam{
    .name = "SpeakerDrive", .part = ModelPart::StripParam, .link = ParamLink::OutputGroup, .copied = true, .outputsOnly = true,
    .scale = nullptr, .held = DriveHeld, .code = CmdSetSpeakerDrive,
    .frame = ParamFrame::Device, .place = {.shape = ParamShape::DriveField, .byte = &FamilyLayout::voltageByte}};
constinit const ChannelParam kMuteParam = FlagRow("Mute", CmdSetMute, &FamilyLayout::muteByte);

namespace {
constinit const std::array kStripRows{&kDelayParam, &kGainParam, &kPolarityParam, &kSpeakerDriveParam, &kMuteParam};
}  // namespace
constinit const std::span<const ChannelParam* const> kStripParams = kStripRows;

const ChannelParam& StripRowNamed(std::string_view name) {
    for (const ChannelParam* p : kStripParams) {
        if (p->name == name) return *p;
    }
    throw std::out_of_range(std::string(name));
}

ModelChange ChangeOf(const ChannelParam& p, ChannelId ch) {
    ModelChange change{p.part, ch};
    if (p.part != ModelPart::StripParam) return change;
    const auto at = std::find(kStripParams.begin(), kStripParams.end(), &p);
    change.row = static_cast<uint8_t>(at - kStripParams.begin());
    return change;
}

const ChannelParam* StripRowOf(const ModelChange& change) {
    if (change.part != ModelPart::StripParam || change.row >= kStripParams.size()) return nullptr;
    return kStripParams[change.row];
}

bool HasParam(const FamilyLayout& L, const ChannelParam& p, ChannelId ch) {
    const bool input = ch.Number() < L.firstOutput;
    const bool output = !input && ch.Number() < L.channels;
    return (!p.outputsOnly || output) && (!p.inputsOnly || input) && (p.inFamily == nullptr || p.inFamily(L)) &&
           HasPlace(L, p.place);
}

bool HasParam(const Family& fam, const ChannelParam& p, ChannelId ch) { return HasParam(fam.L, p, ch); }

void StoreParam(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v) {
    if (HasParam(fam, p, ch)) PutValue(fam, p, ch, p.held(fam, ch, v));
}

SendResult SetParam(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v) {
    if (!HasParam(fam, p, ch)) return NothingSent();
    // Reading the channel's place first: a channel outside the tables throws before a frame goes out.
    static_cast<void>(ValueOf(fam, p, ch));
    const ParamValue held = p.held(fam, ch, v);
    return SendThenStore(fam.S(), fam.Slot(), RequestOf(fam, p, ch, held), [&] { PutValue(fam, p, ch, held); });
}

BlockValues BlockValuesAt(const Family& fam, const ParamBlock& b, ChannelId ch) {
    BlockValues values{};
    for (size_t i = 0; i < b.rows.size(); ++i) values[i] = HeldValueOf(fam, *b.rows[i], ch);
    return values;
}

namespace {

BlockValues HeldValues(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values) {
    BlockValues held{};
    for (size_t i = 0; i < b.rows.size(); ++i) held[i] = b.rows[i]->held(fam, ch, values[i]);
    return held;
}

void PutHeld(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& held) {
    for (size_t i = 0; i < b.rows.size(); ++i) PutValue(fam, *b.rows[i], ch, held[i]);
}

}  // namespace

void StoreParamBlock(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values) {
    if (HasParam(fam, *b.rows[0], ch)) PutHeld(fam, b, ch, HeldValues(fam, b, ch, values));
}

SendResult SetParamBlock(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values) {
    if (!HasParam(fam, *b.rows[0], ch)) return NothingSent();
    const BlockValues held = HeldValues(fam, b, ch, values);
    return SendThenStore(fam.S(), fam.Slot(), b.request(fam, ch, held), [&] { PutHeld(fam, b, ch, held); });
}

ParamValue DelayValue(int32_t w, int32_t f) {
    const auto bytes = DelayBytes(w, f);
    return DelayWhole(bytes[0], bytes[1]) * 256 + bytes[2];
}

}  // namespace sonvela
