#pragma once
// The values whose one home is the slot's image (polarity, mute, LED mode, sleep, standby, a
// channel's EQ and dynamics bypass, the EQ bands and crossover filters, the channel links, the
// trigger settings), read and kept there the way the program does, for tests that start from or
// look at such a state.

#include <cstdint>

#include "commands/band_params.h"
#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/params.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

inline int32_t ModelValue(Shared& s, SlotId slot, const ChannelParam& p, int16_t ch) {
    return p.value(FamilyOf(s, slot), ch);
}
inline int16_t ModelValue(Shared& s, SlotId slot, const DeviceParam& p) { return DeviceValue(FamilyOf(s, slot), p); }
inline void KeepValue(Shared& s, SlotId slot, const ChannelParam& p, int16_t ch, int32_t v) {
    StoreParam(FamilyOf(s, slot), p, ch, v);
}
inline void KeepValue(Shared& s, SlotId slot, const DeviceParam& p, int32_t v) { StoreDeviceParam(FamilyOf(s, slot), p, v); }

// Channel ch's EQ bypass and dynamics bypass, each its bit of a byte of the family's image.
inline int16_t EqBypassOf(Shared& s, SlotId slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    return ChanEqBypass(fam.L, fam.Dsp(), ch);
}
inline int16_t DynFlagOf(Shared& s, SlotId slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    return DynFlag(fam.L, fam.Dsp(), ch);
}
inline void KeepFlagBit(Shared& s, SlotId slot, int16_t FamilyLayout::*byte, int16_t ch, bool on) {
    const Family fam = FamilyOf(s, slot);
    uint8_t& bits = fam.At(fam.L.*byte);
    const auto mask = static_cast<uint8_t>(1U << ch);
    bits = static_cast<uint8_t>(on ? bits | mask : bits & ~mask);
}
inline void KeepEqBypass(Shared& s, SlotId slot, int16_t ch, bool on) { KeepFlagBit(s, slot, &FamilyLayout::eqBypassByte, ch, on); }
inline void KeepDynFlag(Shared& s, SlotId slot, int16_t ch, bool on) { KeepFlagBit(s, slot, &FamilyLayout::dynBypassByte, ch, on); }

// EQ band number `band` (EqBandBase(ch) + row): row p's value in its unit (Hz, dB, the Q number, the
// filter type, 1 off), and a number x kept as the row takes a typed one (a gain in dB snapped to
// its half dB, a Q number to the nearest its type shows), through the band's store.
inline double BandUnit(Shared& s, SlotId slot, const BandParam& p, int16_t band) {
    return EqBandUnit(FamilyOf(s, slot), p, band);
}
inline void KeepBand(Shared& s, SlotId slot, const BandParam& p, int16_t band, double x) {
    const Family fam = FamilyOf(s, slot);
    int16_t ch = 0;
    int16_t row = 0;
    if (!EqBandRow(fam.L, band, ch, row)) return;
    BandValues v = BandValuesAt(fam, kEqBandFrame, ch, row);
    v[p.at] = p.typed(fam, ch, row, x);
    StoreBandValues(fam, kEqBandFrame, ch, row, v);
}
// Crossover filter `filter` (0..5: 2 x output + 0 high-pass, + 1 low-pass): its frequency (Hz) and
// slope code, read and kept the same way.
inline int32_t XoverValue(Shared& s, SlotId slot, const BandParam& p, int16_t filter) {
    const Family fam = FamilyOf(s, slot);
    return p.value(fam, static_cast<int16_t>(fam.L.firstOutput + filter / 2), static_cast<int16_t>(filter % 2));
}
inline void KeepXover(Shared& s, SlotId slot, const BandParam& p, int16_t filter, int32_t v) {
    const Family fam = FamilyOf(s, slot);
    const auto ch = static_cast<int16_t>(fam.L.firstOutput + filter / 2);
    const auto k = static_cast<int16_t>(filter % 2);
    BandValues w = BandValuesAt(fam, kXoverFrame, ch, k);
    w[p.at] = v;
    StoreBandValues(fam, kXoverFrame, ch, k, w);
}

// The curves of EQ band `band`, of crossover filter `filter` and of every band of channel ch
// recomputed from the model as the program computes them, each with its channel's sum.
inline void RecalcModelBand(Shared& s, SlotId slot, int16_t band) {
    const Family fam = FamilyOf(s, slot);
    int16_t ch = 0;
    int16_t row = 0;
    if (EqBandRow(fam.L, band, ch, row)) kEqBandFrame.recalc(fam, ch, row);
}
inline void RecalcModelXover(Shared& s, SlotId slot, int16_t filter) {
    const Family fam = FamilyOf(s, slot);
    kXoverFrame.recalc(fam, static_cast<int16_t>(fam.L.firstOutput + filter / 2), static_cast<int16_t>(filter % 2));
}
inline void RecalcModelChannel(Shared& s, SlotId slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    for (int16_t row = 0; row < BandCount(fam, kEqBandFrame, ch); ++row) kEqBandFrame.recalc(fam, ch, row);
}

// The link flags, bits of the link byte (kChannelLinksParam): the standard models' input pair and a
// channel's membership of its group, set or cleared one at a time as a link box is.
inline bool InputsLinkedOf(Shared& s, SlotId slot) { return InputsLinked(FamilyOf(s, slot)); }
inline bool ChannelLinkedOf(Shared& s, SlotId slot, int16_t ch) { return ChannelLinked(FamilyOf(s, slot), ch); }
inline void KeepLinkBit(Shared& s, SlotId slot, uint8_t bit, bool on) {
    const Family fam = FamilyOf(s, slot);
    const auto byte = static_cast<uint8_t>(DeviceValue(fam, kChannelLinksParam));
    StoreDeviceParam(fam, kChannelLinksParam, on ? byte | bit : byte & ~bit);
}
inline void KeepInputsLinked(Shared& s, SlotId slot, bool on) { KeepLinkBit(s, slot, 1, on); }
inline void KeepChannelLinked(Shared& s, SlotId slot, int16_t ch, bool on = true) {
    KeepLinkBit(s, slot, static_cast<uint8_t>(1U << ch), on);
}

// The 860R's input trigger (bit 2 of the trigger bits) and standby mirroring.
inline bool InputTriggerOf(Shared& s, SlotId slot) { return InputTriggerOn(FamilyOf(s, slot)); }
inline bool StbyMirroringOf(Shared& s, SlotId slot) { return DeviceValue(FamilyOf(s, slot), kStbyMirrorParam) != 0; }
inline void KeepStbyMirroring(Shared& s, SlotId slot, bool on) { StoreDeviceParam(FamilyOf(s, slot), kStbyMirrorParam, on); }
inline void KeepInputTrigger(Shared& s, SlotId slot, bool on) {
    const Family fam = FamilyOf(s, slot);
    const auto bits = static_cast<uint8_t>(DeviceValue(fam, kTriggerBitsParam));
    StoreDeviceParam(fam, kTriggerBitsParam, on ? bits | kInputTriggerBit : bits & ~kInputTriggerBit);
}

}  // namespace sonvela
