/*
 * Reads, holds, sends and stores the settings that apply to a whole device, each described by a
 * DeviceParam row. A row's setter holds the value through `held`, builds the requests and hands
 * them to SendThenStore with a lambda that writes the model byte. The three trigger rows share one
 * frame, so each goes out with the other two as stored. Where a device type does not send the
 * trigger settings, they are stored directly. Single values are read through `held` too, while the
 * trigger frame is built from the raw bytes.
 */
#include "commands/device_wide.h"

#include <algorithm>
#include <span>
#include <vector>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/commands.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// The trigger frame as the device keeps it: CmdSetTrigger (standby mirroring, line output, trigger
// bits), then the trigger bits into their device address. A failed first send ends it: the second
// write is not attempted.
std::vector<Request> TriggerPair(const Family& fam, const TriggerValues& v) {
    return {req::SetTrigger(v.mirroring, v.lineOut, v.bits), req::WriteMemByte(fam.L.triggerBitsData, v.bits)};
}

// Only exactly 1 counts as standby: a byte of 2 reads as 0 here, where SwitchOf would make it 1.
ParamValue StandbyOf(ParamValue v) { return v == 1 ? 1 : 0; }

// The row's place in the family's layout.
int16_t PlaceOf(const FamilyLayout& L, const DeviceParam& p) { return p.data != nullptr ? DataPlaceOf(L, *p.data) : L.*p.at; }

// Returns a live reference into the image and does not test for kNoByte, so the caller must
// already know that the family has the row.
uint8_t& ByteOf(const Family& fam, const DeviceParam& p) {
    return p.data != nullptr ? fam.DataAt(PlaceOf(fam.L, p)) : fam.At(PlaceOf(fam.L, p));
}

// The family's link bits of a link byte.
ParamValue LinkBitsOf(const FamilyLayout& L, ParamValue v) {
    // Bit 0 is passed twice, as the pair flag and within the members, so that the layout decides
    // which of the two meanings counts.
    return ChannelLinkByte(L, static_cast<int16_t>(v & 1), static_cast<uint8_t>(v & 0xFF));
}

ParamValue ByteOfAny(ParamValue v) { return v & 0xFF; }

// A row's hold that is the same for every family.
template <auto held>
ParamValue Held(const FamilyLayout&, ParamValue v) {
    return held(v);
}

// The trigger frame with v in the place of `field`, the other two as the model holds them.
template <uint8_t TriggerValues::*field>
std::vector<Request> TriggerWith(const Family& fam, uint8_t v) {
    // Works on a copy: the model keeps its old byte while the frame carrying the new one is on its
    // way.
    TriggerValues t = TriggerValuesOf(fam);
    t.*field = v;
    return TriggerPair(fam, t);
}

// The trigger frame's bytes kept as they went out.
void StoreTrigger(const Family& fam, const TriggerValues& v) {
    ByteOf(fam, kLineOutParam) = v.lineOut;
    ByteOf(fam, kStbyMirrorParam) = v.mirroring;
    ByteOf(fam, kTriggerBitsParam) = v.bits;
}

// The trigger dialog's bits and mirroring in the frame, the line output as the model holds it.
TriggerValues TriggerLinesOf(const Family& fam, uint8_t bits, uint8_t mirroring) {
    // Only the mirroring is reduced to 0 or 1; the trigger bits are taken as given.
    TriggerValues v = TriggerValuesOf(fam);
    v.bits = bits;
    v.mirroring = static_cast<uint8_t>(SwitchOf(mirroring));
    return v;
}

SendResult SetTrigger(const Family& fam, const TriggerValues& v) {
    return SendThenStore(fam.S(), fam.Slot(), TriggerPair(fam, v), [&] { StoreTrigger(fam, v); });
}

}  // namespace

int16_t LedModeOf(int32_t index) { return static_cast<int16_t>(std::clamp<int32_t>(index, 0, kLastLedMode)); }

int16_t SwitchOf(int32_t value) { return value > 0 ? 1 : 0; }

uint8_t ChannelLinkByte(const FamilyLayout& L, int16_t inputsLinked, uint8_t members) {
    // On a layout with inputsLinkBit, linkFirst 2 and linkLast 5, a linked pair and members 0xFF
    // give 0x01 | 0x3C = 0x3D. Running the result through again changes nothing, which matters
    // because SetChannelLinks builds the byte here and SetDeviceParam then holds it through
    // LinkBitsOf.
    uint8_t bits = L.inputsLinkBit && inputsLinked != 0 ? 1 : 0;
    for (int16_t k = L.linkFirst; k <= L.linkLast; ++k) {
        const uint8_t bit = BitMask[static_cast<size_t>(k)];
        if ((members & bit) != 0) bits = static_cast<uint8_t>(bits | bit);
    }
    return bits;
}

const DeviceParam kLedModeParam{.name = "LedMode", .data = &kLedModeData,
                                .held = Held<LedModeOf>, .code = CmdSetLedMode};
const DeviceParam kSleepModeParam{.name = "SleepMode", .data = &kSleepData,
                                  .held = Held<SwitchOf>, .code = CmdSetSleepMode};
const DeviceParam kStandbyParam{.name = "Standby", .data = &kStandbyData,
                                .held = Held<StandbyOf>, .code = CmdSetStandby, .byteAt = SettingAt::First};
const DeviceParam kChannelLinksParam{.name = "ChannelLinks", .at = &FamilyLayout::linkByte,
                                     .held = LinkBitsOf, .code = CmdSetChannelLinks};
const DeviceParam kLineOutParam{.name = "LineOut", .at = &FamilyLayout::triggerByte,
                                .held = Held<SwitchOf>, .with = TriggerWith<&TriggerValues::lineOut>};
const DeviceParam kStbyMirrorParam{.name = "StbyMirroring", .data = &kStbyMirrorData,
                                   .held = Held<SwitchOf>, .with = TriggerWith<&TriggerValues::mirroring>};
const DeviceParam kTriggerBitsParam{.name = "TriggerBits", .data = &kTriggerBitsData,
                                    .held = Held<ByteOfAny>, .with = TriggerWith<&TriggerValues::bits>};

bool HasDeviceParam(const FamilyLayout& L, const DeviceParam& p) {
    return (p.inFamily == nullptr || p.inFamily(L)) && PlaceOf(L, p) != kNoByte;
}

ParamValue DeviceValue(const FamilyLayout& L, FamilyImageView img, const DeviceParam& p) {
    // Must come before the indexing below, since kNoByte is a marker and not a position in the
    // image.
    if (!HasDeviceParam(L, p)) return 0;
    const std::span<const uint8_t> bytes = p.data != nullptr ? img.data : img.dsp;
    return p.held(L, bytes[static_cast<size_t>(PlaceOf(L, p))]);
}

ParamValue DeviceValue(const Family& fam, const DeviceParam& p) { return HasDeviceParam(fam.L, p) ? p.held(fam.L, ByteOf(fam, p)) : 0; }

void StoreDeviceParam(const Family& fam, const DeviceParam& p, ParamValue v) {
    if (HasDeviceParam(fam.L, p)) ByteOf(fam, p) = static_cast<uint8_t>(p.held(fam.L, v));
}

namespace {

// The requests that carry row p's held byte v.
std::vector<Request> DeviceRequests(const Family& fam, const DeviceParam& p, uint8_t v) {
    // A shared frame takes precedence, so `code` and `byteAt` have no effect on a row that has
    // `with`.
    if (p.with != nullptr) return p.with(fam, v);
    if (p.byteAt == SettingAt::First) return {req::ChannelValue(p.code, v, {})};
    return {req::DeviceValue(p.code, std::span(&v, 1))};
}

}  // namespace

SendResult SetDeviceParam(const Family& fam, const DeviceParam& p, ParamValue v) {
    if (!HasDeviceParam(fam.L, p)) return NothingSent();
    uint8_t& stored = ByteOf(fam, p);
    // Held once and used for both the request and the store, so the model ends up with the same
    // byte that was sent. For a trigger row only this one byte is stored; the other two in the
    // frame came from the model already.
    const auto held = static_cast<uint8_t>(p.held(fam.L, v));
    return SendThenStore(fam.S(), fam.Slot(), DeviceRequests(fam, p, held), [&] { stored = held; });
}

bool InputsLinked(const FamilyLayout& L, FamilyImageView img) {
    // The layout flag is needed because on a layout whose linkFirst is 0, bit 0 is channel 0's
    // membership and not the pair link.
    return L.inputsLinkBit && (DeviceValue(L, img, kChannelLinksParam) & 1) != 0;
}

bool ChannelLinked(const FamilyLayout& L, FamilyImageView img, ChannelId ch) {
    // Without this range test, channel 0 of a layout with the pair link and a higher linkFirst
    // would pass for a group member whenever the inputs are linked. It also keeps the BitMask
    // index within the link channels.
    if (ch.Number() < L.linkFirst || ch.Number() > L.linkLast) return false;
    return (DeviceValue(L, img, kChannelLinksParam) & BitMask[ch.Index()]) != 0;
}

bool InputsLinked(const Family& fam) { return InputsLinked(fam.L, FamilyImage{fam.Dsp(), fam.Data(), fam.UiState()}); }

bool ChannelLinked(const Family& fam, ChannelId ch) {
    return ChannelLinked(fam.L, FamilyImage{fam.Dsp(), fam.Data(), fam.UiState()}, ch);
}

bool InputTriggerOn(const Family& fam) {
    return fam.L.inputTrigger && (DeviceValue(fam, kTriggerBitsParam) & kInputTriggerBit) != 0;
}

SendResult SetLedMode(Shared& s, SlotId slot, int16_t mode) { return SetDeviceParam(FamilyOf(s, slot), kLedModeParam, mode); }

SendResult SetSleepMode(Shared& s, SlotId slot, int16_t on) { return SetDeviceParam(FamilyOf(s, slot), kSleepModeParam, on); }

SendResult SetStandby(Shared& s, SlotId slot, int16_t standby) {
    return SetDeviceParam(FamilyOf(s, slot), kStandbyParam, standby);
}

SendResult SetChannelLinks(Shared& s, SlotId slot, int16_t inputsLinked, uint8_t members) {
    const Family fam = FamilyOf(s, slot);
    return SetDeviceParam(fam, kChannelLinksParam, ChannelLinkByte(fam.L, SwitchOf(inputsLinked), members));
}

TriggerValues TriggerValuesOf(const Family& fam) {
    // The order follows the fields of TriggerValues: line output, mirroring, bits. The bytes are
    // not held, so a stored value other than 0 or 1 is carried on as it is.
    return {ByteOf(fam, kLineOutParam), ByteOf(fam, kStbyMirrorParam), ByteOf(fam, kTriggerBitsParam)};
}

SendResult SetTriggerSettings(Shared& s, SlotId slot, uint8_t lineOut, uint8_t mirroring) {
    const Family fam = FamilyOf(s, slot);
    TriggerValues v = TriggerValuesOf(fam);
    v.lineOut = static_cast<uint8_t>(SwitchOf(lineOut));
    // Without the input trigger the argument is dropped, and the mirroring already in the model
    // goes into the frame.
    if (fam.L.inputTrigger) v.mirroring = static_cast<uint8_t>(SwitchOf(mirroring));
    // Either feature is enough for sending; only a type with neither takes the store-only path.
    if (!fam.L.inputTrigger && !TypeOf(s, slot).TriggerSettings) {
        // Nothing to send: the model keeps the box's state.
        StoreTrigger(fam, v);
        return NothingSent();
    }
    return SetTrigger(fam, v);
}

SendResult SetTriggerSettings(Shared& s, SlotId slot, uint8_t lineOut) {
    const Family fam = FamilyOf(s, slot);
    // Passes the current mirroring back in. On a family with the input trigger it still goes
    // through SwitchOf, so a stored 2 would be sent and kept as 1.
    return SetTriggerSettings(s, slot, lineOut, ByteOf(fam, kStbyMirrorParam));
}

SendResult SetInputTrigger(Shared& s, SlotId slot, bool enabled) {
    if (!LayoutOf(s, slot).inputTrigger) return NothingSent();
    const Family fam = FamilyOf(s, slot);
    const uint8_t bits = TriggerValuesOf(fam).bits;
    // Changes the enable bit alone and leaves the polarity bits: 0b101 turned off becomes 0b001,
    // and 0b011 turned on becomes 0b111. The line output and mirroring join the frame through the
    // row's `with`.
    return SetDeviceParam(fam, kTriggerBitsParam, (bits & ~kInputTriggerBit) | (enabled ? kInputTriggerBit : 0));
}

SendResult SetTriggerLines(Shared& s, SlotId slot, uint8_t bits, uint8_t mirroring) {
    const Family fam = FamilyOf(s, slot);
    // The mirroring is replaced whether or not the family has the input trigger, unlike in
    // SetTriggerSettings.
    const TriggerValues v = TriggerLinesOf(fam, bits, mirroring);
    if (!TypeOf(s, slot).TriggerLines) {
        StoreTrigger(fam, v);
        return NothingSent();
    }
    return SetTrigger(fam, v);
}

void StoreTriggerLines(Shared& s, SlotId slot, uint8_t bits, uint8_t mirroring) {
    const Family fam = FamilyOf(s, slot);
    // Applies the same mirroring rule as SetTriggerLines, so both leave identical bytes in the
    // model.
    StoreTrigger(fam, TriggerLinesOf(fam, bits, mirroring));
}

}  // namespace sonvela
