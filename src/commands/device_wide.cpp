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
// trigger bits), then the trigger bits into device address 21. A failed first send ends it: the
// second write is not attempted.
std::array<Request, 2> TriggerPair(uint8_t stbyMirror, uint8_t lineOut, uint8_t bits) {
    return {req::SetTrigger(stbyMirror, lineOut, bits), req::WriteMemByte(kTriggerBitsAddr, bits)};
}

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

SendResult SetLedMode(Shared& s, int16_t slot, int16_t mode) {
    int16_t& stored = SlotDevRec(s, slot).LedMode;
    const int16_t held = LedModeOf(mode);
    return SendThenStore(s, slot, req::SetLedMode(static_cast<uint8_t>(held)), [&] { stored = held; });
}

SendResult SetSleepMode(Shared& s, int16_t slot, int16_t on) {
    int16_t& stored = SlotDevRec(s, slot).SleepOn;
    const int16_t held = SwitchOf(on);
    return SendThenStore(s, slot, req::SetSleepMode(static_cast<uint8_t>(held)), [&] { stored = held; });
}

SendResult SetStandby(Shared& s, int16_t slot, int16_t standby) {
    int16_t& stored = SlotDevRec(s, slot).Standby;
    return SendThenStore(s, slot, req::SetStandby(static_cast<uint8_t>(standby)), [&] { stored = standby; });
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
    uint8_t& mirror = fam.Data()[kStbyMirrorAddr];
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
    return SendThenStore(s, slot, TriggerPair(mirrored, line, fam.Data()[kTriggerBitsAddr]), store);
}

SendResult SetInputTrigger(Shared& s, int16_t slot, bool enabled) {
    if (!LayoutOf(s, slot).inputTrigger) return NothingSent();
    const Family fam = FamilyOf(s, slot);
    uint8_t& bits = fam.Data()[kTriggerBitsAddr];
    const auto held = static_cast<uint8_t>((bits & ~kInputTriggerBit) | (enabled ? kInputTriggerBit : 0));
    const auto store = [&] {
        s.Slots[static_cast<size_t>(slot)].TrigEnable = enabled;
        bits = held;
    };
    return SendThenStore(s, slot, TriggerPair(fam.Data()[kStbyMirrorAddr], fam.At(fam.L.triggerByte), held), store);
}

}  // namespace sonvela
