#include "commands/params.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "commands/delay.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "link/commands.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

auto Ch(ChannelId ch) { return static_cast<uint8_t>(ch.Number()); }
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
ParamValue BitValue(const Family& fam, const ParamPlace& at, ChannelId ch) {
    return (fam.At(fam.L.*at.byte) & BitMask[ch.Index()]) != 0 ? 1 : 0;
}
constexpr ShapeBodies kChannelBit{
    BitValue,
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
        uint8_t& bits = fam.At(fam.L.*at.byte);
        const uint8_t bit = BitMask[ch.Index()];
        bits = ChannelBits(fam.L.channels, static_cast<uint32_t>(v != 0 ? bits | bit : bits & ~bit));
    },
    [](const Family&, const ParamPlace&, ChannelId, ParamValue v) { return OneByte(v); },
};
// Bit ch of one byte, its other bits left as they are.
constexpr ShapeBodies kSwitchBit{
    BitValue,
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
        uint8_t& bits = fam.At(fam.L.*at.byte);
        bits &= BitClear[ch.Index()];
        if (v != 0) bits = static_cast<uint8_t>(bits | BitMask[ch.Index()]);
    },
    kChannelBit.wire,
};

// Two bits per output of one byte for the three outputs. Setting one output's item puts every
// output on the item it shows, and the device takes the whole byte.
uint8_t DriveByteWith(const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) {
    const uint8_t b = fam.At(fam.L.*at.byte);
    std::array<int32_t, 3> l{};
    for (int16_t o = 0; o < 3; ++o) l[static_cast<size_t>(o)] = o == fam.OutputIndex(ch) ? v : SpeakerDriveChoice(b, o);
    return SpeakerDriveByte(l[0], l[1], l[2]);
}
constexpr ShapeBodies kDriveField{
    [](const Family& fam, const ParamPlace& at, ChannelId ch) -> ParamValue {
        return SpeakerDriveChoice(fam.At(fam.L.*at.byte), fam.OutputIndex(ch));
    },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { fam.At(fam.L.*at.byte) = DriveByteWith(fam, at, ch, v); },
    [](const Family& fam, const ParamPlace& at, ChannelId ch, ParamValue v) { return OneByte(DriveByteWith(fam, at, ch, v)); },
};

const ShapeBodies& BodiesOf(const ChannelParam& row) {
    switch (row.place.shape) {
    case ParamShape::ChannelByte: return kChannelByte;
    case ParamShape::DelayBytes: return kDelayBytes;
    case ParamShape::ChannelBit: return kChannelBit;
    case ParamShape::DriveField: return kDriveField;
    case ParamShape::SwitchByte: return kSwitchByte;
    case ParamShape::SwitchBit: return kSwitchBit;
    case ParamShape::None: break;
    }
    throw std::logic_error("a row without a place");
}

// True where the family's layout has the place (every family for a row without one).
bool HasPlace(const FamilyLayout& L, const ParamPlace& at) {
    if (at.table != nullptr && (L.*at.table).empty()) return false;
    return at.byte == nullptr || L.*at.byte != kNoByte;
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

ParamValue PlaceValue(const ChannelParam& row, const Family& fam, ChannelId ch) { return BodiesOf(row).value(fam, row.place, ch); }

void PlaceStore(const ChannelParam& row, const Family& fam, ChannelId ch, ParamValue v) { BodiesOf(row).store(fam, row.place, ch, v); }

Request StripRequest(const ChannelParam& row, const Family& fam, ChannelId ch, ParamValue v) {
    const TailBytes tail = BodiesOf(row).wire(fam, row.place, ch, v);
    return row.frame == ParamFrame::Device ? req::DeviceValue(row.code, tail.Span()) : req::ChannelValue(row.code, Ch(ch), tail.Span());
}

constinit const ChannelParam kDelayParam = StripRow<kDelayParam>(
    {.name = "Delay", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
     .scale = nullptr, .held = DelayHeld, .code = CmdSetDelay,
     .place = {.shape = ParamShape::DelayBytes, .table = &FamilyLayout::delayOfs}});
constinit const ChannelParam kGainParam = StripRow<kGainParam>(
    {.name = "Gain", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
     .scale = &kGainScale, .held = GainHeld, .code = CmdSetGain,
     .place = {.shape = ParamShape::ChannelByte, .table = &FamilyLayout::gainOfs}});
constinit const ChannelParam kPolarityParam =
    StripRow<kPolarityParam>(FlagRow("Polarity", CmdSetPolarity, &FamilyLayout::polarityByte));
constinit const ChannelParam kSpeakerDriveParam = StripRow<kSpeakerDriveParam>(
    {.name = "SpeakerDrive", .part = ModelPart::StripParam, .link = ParamLink::OutputGroup, .copied = true, .outputsOnly = true,
     .scale = nullptr, .held = DriveHeld, .code = CmdSetSpeakerDrive,
     .frame = ParamFrame::Device, .place = {.shape = ParamShape::DriveField, .byte = &FamilyLayout::voltageByte}});
constinit const ChannelParam kMuteParam = StripRow<kMuteParam>(FlagRow("Mute", CmdSetMute, &FamilyLayout::muteByte));

const std::array<const ChannelParam*, 5> kStripParams = {&kDelayParam, &kGainParam, &kPolarityParam, &kSpeakerDriveParam,
                                                         &kMuteParam};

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

bool HasParam(const Family& fam, const ChannelParam& p, ChannelId ch) {
    return (!p.outputsOnly || fam.IsOutput(ch)) && (!p.inputsOnly || fam.IsInput(ch)) &&
           (p.inFamily == nullptr || p.inFamily(fam.L)) && HasPlace(fam.L, p.place);
}

void StoreParam(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v) {
    if (HasParam(fam, p, ch)) p.store(fam, ch, p.held(fam, ch, v));
}

SendResult SetParam(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v) {
    if (!HasParam(fam, p, ch)) return NothingSent();
    // Reading the channel's place first: a channel outside the tables throws before a frame goes out.
    static_cast<void>(p.value(fam, ch));
    const ParamValue held = p.held(fam, ch, v);
    return SendThenStore(fam.S(), fam.Slot(), p.request(fam, ch, held), [&] { p.store(fam, ch, held); });
}

ParamValue DelayValue(int32_t w, int32_t f) {
    const auto bytes = DelayBytes(w, f);
    return DelayWhole(bytes[0], bytes[1]) * 256 + bytes[2];
}

}  // namespace sonvela
