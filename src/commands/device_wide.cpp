#include "commands/device_wide.h"

#include <algorithm>
#include <array>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// The trigger settings as the device keeps them: CmdSetTrigger (standby mirroring, line output,
// trigger bits), then the trigger bits into their device address. A failed first send ends it: the
// second write is not attempted.
std::array<Request, 2> TriggerPair(const Family& fam, uint8_t stbyMirror, uint8_t lineOut, uint8_t bits) {
    return {req::SetTrigger(stbyMirror, lineOut, bits), req::WriteMemByte(fam.L.triggerBitsData, bits)};
}

int16_t StandbyOf(int32_t v) { return v == 1 ? 1 : 0; }

}  // namespace

int16_t LedModeOf(int32_t index) { return static_cast<int16_t>(std::clamp<int32_t>(index, 0, kLastLedMode)); }

int16_t SwitchOf(int32_t value) { return value > 0 ? 1 : 0; }

uint8_t ChannelLinkByte(const FamilyLayout& L, int16_t inputsLinked, uint8_t members) {
    uint8_t bits = L.inputsLinkBit && inputsLinked != 0 ? 1 : 0;
    for (int16_t k = L.linkFirst; k <= L.linkLast; ++k) {
        const uint8_t bit = BitMask[static_cast<size_t>(k)];
        if ((members & bit) != 0) bits = static_cast<uint8_t>(bits | bit);
    }
    return bits;
}

const DeviceParam kLedModeParam{"LedMode", &FamilyLayout::ledModeData, LedModeOf, req::SetLedMode};
const DeviceParam kSleepModeParam{"SleepMode", &FamilyLayout::sleepData, SwitchOf, req::SetSleepMode};
const DeviceParam kStandbyParam{"Standby", &FamilyLayout::standbyData, StandbyOf, req::SetStandby};

int16_t DeviceValue(const Family& fam, const DeviceParam& p) { return p.held(fam.DataAt(fam.L.*p.data)); }

void StoreDeviceParam(const Family& fam, const DeviceParam& p, int32_t v) {
    fam.DataAt(fam.L.*p.data) = static_cast<uint8_t>(p.held(v));
}

SendResult SetDeviceParam(const Family& fam, const DeviceParam& p, int32_t v) {
    uint8_t& stored = fam.DataAt(fam.L.*p.data);
    const auto held = static_cast<uint8_t>(p.held(v));
    return SendThenStore(fam.S(), fam.Slot(), p.request(held), [&] { stored = held; });
}

SendResult SetLedMode(Shared& s, int16_t slot, int16_t mode) { return SetDeviceParam(FamilyOf(s, slot), kLedModeParam, mode); }

SendResult SetSleepMode(Shared& s, int16_t slot, int16_t on) { return SetDeviceParam(FamilyOf(s, slot), kSleepModeParam, on); }

SendResult SetStandby(Shared& s, int16_t slot, int16_t standby) {
    return SetDeviceParam(FamilyOf(s, slot), kStandbyParam, standby);
}

SendResult SetChannelLinks(Shared& s, int16_t slot, int16_t inputsLinked, uint8_t members) {
    const Family fam = FamilyOf(s, slot);
    const auto at = static_cast<size_t>(slot);
    uint8_t& stored = fam.At(fam.L.linkByte);
    const bool linked = SwitchOf(inputsLinked) != 0;
    const uint8_t byte = ChannelLinkByte(fam.L, linked ? 1 : 0, members);
    const auto store = [&] {
        s.Slots[at].InputsLinked = linked;
        for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k)
            s.Slots[at].ChanLink[static_cast<size_t>(k)] = (members & BitMask[static_cast<size_t>(k)]) != 0;
        stored = byte;
    };
    return SendThenStore(s, slot, req::SetChannelLinks(byte), store);
}

void DecodeChannelLinks(Shared& s, int16_t slot) {
    const Family fam = FamilyOf(s, slot);
    const auto at = static_cast<size_t>(slot);
    uint8_t& stored = fam.At(fam.L.linkByte);
    s.Slots[at].InputsLinked = fam.L.inputsLinkBit && (stored & 1) != 0;
    for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k)
        s.Slots[at].ChanLink[static_cast<size_t>(k)] = (stored & BitMask[static_cast<size_t>(k)]) != 0;
    stored = ChannelLinkByte(fam.L, s.Slots[at].InputsLinked, stored);
}

SendResult SetTriggerSettings(Shared& s, int16_t slot, uint8_t lineOut) {
    const Family fam = FamilyOf(s, slot);
    const uint8_t line = lineOut != 0 ? 1 : 0;
    uint8_t& mirror = fam.DataAt(fam.L.stbyMirrorData);
    const uint8_t mirrored = fam.L.inputTrigger ? (s.Slots[static_cast<size_t>(slot)].StbyMirroring ? 1 : 0) : mirror;
    const auto store = [&] {
        fam.At(fam.L.triggerByte) = line;
        mirror = mirrored;
    };
    if (!fam.L.inputTrigger && !TypeOf(s, slot).TriggerSettings) {
        // Nothing to send: the model keeps the box's state.
        store();
        return NothingSent();
    }
    return SendThenStore(s, slot, TriggerPair(fam, mirrored, line, fam.DataAt(fam.L.triggerBitsData)), store);
}

SendResult SetInputTrigger(Shared& s, int16_t slot, bool enabled) {
    if (!LayoutOf(s, slot).inputTrigger) return NothingSent();
    const Family fam = FamilyOf(s, slot);
    uint8_t& bits = fam.DataAt(fam.L.triggerBitsData);
    const auto held = static_cast<uint8_t>((bits & ~kInputTriggerBit) | (enabled ? kInputTriggerBit : 0));
    const auto store = [&] {
        s.Slots[static_cast<size_t>(slot)].TrigEnable = enabled;
        bits = held;
    };
    return SendThenStore(s, slot, TriggerPair(fam, fam.DataAt(fam.L.stbyMirrorData), fam.At(fam.L.triggerByte), held), store);
}

}  // namespace sonvela
