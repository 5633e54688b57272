#pragma once
// The values whose one home is the slot's image (polarity, mute, LED mode, sleep, standby, a
// channel's EQ and dynamics bypass, the channel links, the trigger settings), read and kept there
// the way the program does, for tests that start from or look at such a state.

#include <cstdint>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/params.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

inline int32_t ModelValue(Shared& s, int16_t slot, const ChannelParam& p, int16_t ch) {
    return p.value(FamilyOf(s, slot), ch);
}
inline int16_t ModelValue(Shared& s, int16_t slot, const DeviceParam& p) { return DeviceValue(FamilyOf(s, slot), p); }
inline void KeepValue(Shared& s, int16_t slot, const ChannelParam& p, int16_t ch, int32_t v) {
    StoreParam(FamilyOf(s, slot), p, ch, v);
}
inline void KeepValue(Shared& s, int16_t slot, const DeviceParam& p, int32_t v) { StoreDeviceParam(FamilyOf(s, slot), p, v); }

// Channel ch's EQ bypass and dynamics bypass, each its bit of a byte of the family's image.
inline int16_t EqBypassOf(Shared& s, int16_t slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    return ChanEqBypass(fam.L, fam.Dsp(), ch);
}
inline int16_t DynFlagOf(Shared& s, int16_t slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    return DynFlag(fam.L, fam.Dsp(), ch);
}
inline void KeepFlagBit(Shared& s, int16_t slot, int16_t FamilyLayout::*byte, int16_t ch, bool on) {
    const Family fam = FamilyOf(s, slot);
    uint8_t& bits = fam.At(fam.L.*byte);
    const auto mask = static_cast<uint8_t>(1U << ch);
    bits = static_cast<uint8_t>(on ? bits | mask : bits & ~mask);
}
inline void KeepEqBypass(Shared& s, int16_t slot, int16_t ch, bool on) { KeepFlagBit(s, slot, &FamilyLayout::eqBypassByte, ch, on); }
inline void KeepDynFlag(Shared& s, int16_t slot, int16_t ch, bool on) { KeepFlagBit(s, slot, &FamilyLayout::dynBypassByte, ch, on); }

// The link flags, bits of the link byte (kChannelLinksParam): the standard models' input pair and a
// channel's membership of its group, set or cleared one at a time as a link box is.
inline bool InputsLinkedOf(Shared& s, int16_t slot) { return InputsLinked(FamilyOf(s, slot)); }
inline bool ChannelLinkedOf(Shared& s, int16_t slot, int16_t ch) { return ChannelLinked(FamilyOf(s, slot), ch); }
inline void KeepLinkBit(Shared& s, int16_t slot, uint8_t bit, bool on) {
    const Family fam = FamilyOf(s, slot);
    const auto byte = static_cast<uint8_t>(DeviceValue(fam, kChannelLinksParam));
    StoreDeviceParam(fam, kChannelLinksParam, on ? byte | bit : byte & ~bit);
}
inline void KeepInputsLinked(Shared& s, int16_t slot, bool on) { KeepLinkBit(s, slot, 1, on); }
inline void KeepChannelLinked(Shared& s, int16_t slot, int16_t ch, bool on = true) {
    KeepLinkBit(s, slot, static_cast<uint8_t>(1U << ch), on);
}

// The 860R's input trigger (bit 2 of the trigger bits) and standby mirroring.
inline bool InputTriggerOf(Shared& s, int16_t slot) { return InputTriggerOn(FamilyOf(s, slot)); }
inline bool StbyMirroringOf(Shared& s, int16_t slot) { return DeviceValue(FamilyOf(s, slot), kStbyMirrorParam) != 0; }
inline void KeepStbyMirroring(Shared& s, int16_t slot, bool on) { StoreDeviceParam(FamilyOf(s, slot), kStbyMirrorParam, on); }
inline void KeepInputTrigger(Shared& s, int16_t slot, bool on) {
    const Family fam = FamilyOf(s, slot);
    const auto bits = static_cast<uint8_t>(DeviceValue(fam, kTriggerBitsParam));
    StoreDeviceParam(fam, kTriggerBitsParam, on ? bits | kInputTriggerBit : bits & ~kInputTriggerBit);
}

}  // namespace sonvela
