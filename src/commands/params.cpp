#include "commands/params.h"

#include <algorithm>
#include <array>

#include "commands/delay.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

auto Ch(ChannelId ch) { return static_cast<uint8_t>(ch.Number()); }

// Gain: one image byte per channel.
ParamValue GainValue(const Family& fam, ChannelId ch) { return fam.At(fam.L.gainOfs, ch); }
ParamValue GainHeld(const Family&, ChannelId, ParamValue v) {
    return GainByte(GainStep(static_cast<uint8_t>(std::clamp(v, 0, 255))));
}
Request GainRequest(const Family&, ChannelId ch, ParamValue v) { return req::SetGain(Ch(ch), static_cast<uint8_t>(v)); }
void GainStore(const Family& fam, ChannelId ch, ParamValue v) { fam.At(fam.L.gainOfs, ch) = static_cast<uint8_t>(v); }

// Delay: three image bytes per channel, the whole ms held to the longest of the channel's kind.
std::array<uint8_t, 3> DelayBytesOf(ParamValue v) { return DelayBytes(v >> 8, v & 0xFF); }
ParamValue DelayValueAt(const Family& fam, ChannelId ch) {
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    return DelayWhole(fam.At(o), fam.At(o + 1)) * 256 + fam.At(o + 2);
}
ParamValue DelayHeld(const Family& fam, ChannelId ch, ParamValue v) {
    return DelayValue(std::min(v >> 8, DelayWholeMax(fam.S(), fam.Slot(), ch)), v & 0xFF);
}
Request DelayRequest(const Family&, ChannelId ch, ParamValue v) { return req::SetDelay(Ch(ch), DelayBytesOf(v)); }
void DelayStore(const Family& fam, ChannelId ch, ParamValue v) {
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    const auto bytes = DelayBytesOf(v);
    for (int32_t i = 0; i < 3; ++i) fam.At(o + i) = bytes[static_cast<size_t>(i)];
}

// Polarity and mute: bit ch of the family's bit byte, the byte's bits past the family's channels
// cleared whenever it is written.
template <int16_t FamilyLayout::*Byte>
ParamValue FlagValue(const Family& fam, ChannelId ch) {
    return (fam.At(fam.L.*Byte) & BitMask[ch.Index()]) != 0 ? 1 : 0;
}
ParamValue FlagHeld(const Family&, ChannelId, ParamValue v) { return v != 0 ? 1 : 0; }
template <int16_t FamilyLayout::*Byte>
void FlagStore(const Family& fam, ChannelId ch, ParamValue v) {
    uint8_t& bits = fam.At(fam.L.*Byte);
    const uint8_t bit = BitMask[ch.Index()];
    bits = ChannelBits(fam.L.channels, static_cast<uint32_t>(v != 0 ? bits | bit : bits & ~bit));
}
Request PolarityRequest(const Family&, ChannelId ch, ParamValue v) { return req::SetPolarity(Ch(ch), static_cast<uint8_t>(v)); }
Request MuteRequest(const Family&, ChannelId ch, ParamValue v) { return req::SetMute(Ch(ch), static_cast<uint8_t>(v)); }

// Speaker drive: one byte for the three outputs, two bits each. Setting one output's item puts
// every output on the item it shows.
int16_t OutputPos(const Family& fam, ChannelId ch) { return static_cast<int16_t>(ch.Number() - fam.L.firstOutput); }
ParamValue DriveValue(const Family& fam, ChannelId ch) {
    return SpeakerDriveChoice(fam.At(fam.L.voltageByte), OutputPos(fam, ch));
}
ParamValue DriveHeld(const Family&, ChannelId, ParamValue v) { return std::clamp(v, 0, kLastDriveChoice); }
uint8_t DriveByteWith(const Family& fam, ChannelId ch, ParamValue v) {
    const uint8_t b = fam.At(fam.L.voltageByte);
    std::array<int32_t, 3> l{};
    for (int16_t o = 0; o < 3; ++o) l[static_cast<size_t>(o)] = o == OutputPos(fam, ch) ? v : SpeakerDriveChoice(b, o);
    return SpeakerDriveByte(l[0], l[1], l[2]);
}
Request DriveRequest(const Family& fam, ChannelId ch, ParamValue v) { return req::SetSpeakerDrive(DriveByteWith(fam, ch, v)); }
void DriveStore(const Family& fam, ChannelId ch, ParamValue v) { fam.At(fam.L.voltageByte) = DriveByteWith(fam, ch, v); }

// Polarity and mute share their shape: a bit of their byte.
template <int16_t FamilyLayout::*Byte>
constexpr ChannelParam FlagRow(const char* name, Request (*request)(const Family&, ChannelId, ParamValue)) {
    return {.name = name, .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
            .scale = nullptr, .value = FlagValue<Byte>, .held = FlagHeld, .request = request, .store = FlagStore<Byte>};
}

}  // namespace

const ChannelParam kDelayParam{.name = "Delay", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true,
                               .outputsOnly = false, .scale = nullptr, .value = DelayValueAt, .held = DelayHeld,
                               .request = DelayRequest, .store = DelayStore};
const ChannelParam kGainParam{.name = "Gain", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true,
                              .outputsOnly = false, .scale = &kGainScale, .value = GainValue, .held = GainHeld,
                              .request = GainRequest, .store = GainStore};
const ChannelParam kPolarityParam =
    FlagRow<&FamilyLayout::polarityByte>("Polarity", PolarityRequest);
const ChannelParam kSpeakerDriveParam{.name = "SpeakerDrive", .part = ModelPart::StripParam, .link = ParamLink::OutputGroup,
                                      .copied = true, .outputsOnly = true, .scale = nullptr, .value = DriveValue,
                                      .held = DriveHeld, .request = DriveRequest, .store = DriveStore};
const ChannelParam kMuteParam = FlagRow<&FamilyLayout::muteByte>("Mute", MuteRequest);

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
           (p.inFamily == nullptr || p.inFamily(fam.L));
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
