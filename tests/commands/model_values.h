#pragma once
// The values whose one home is the slot's image (polarity, mute, LED mode, sleep, standby, a
// channel's EQ and dynamics bypass, the EQ bands and crossover filters, the channel links, the
// trigger settings), read and kept there the way the program does, for tests and benchmarks that
// start from or look at such a state.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "commands/band_params.h"
#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/params.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "../shell/channel_numbers.h"

namespace sonvela {

inline int32_t ModelValue(Shared& s, SlotId slot, const ChannelParam& p, int16_t ch) {
    return ValueOf(FamilyOf(s, slot), p, Ch(ch));
}
inline int16_t ModelValue(Shared& s, SlotId slot, const DeviceParam& p) { return DeviceValue(FamilyOf(s, slot), p); }
inline void KeepValue(Shared& s, SlotId slot, const ChannelParam& p, int16_t ch, int32_t v) {
    StoreParam(FamilyOf(s, slot), p, Ch(ch), v);
}
inline void KeepValue(Shared& s, SlotId slot, const DeviceParam& p, int32_t v) { StoreDeviceParam(FamilyOf(s, slot), p, v); }

// Channel ch's EQ bypass and dynamics bypass, each its bit of a byte of the family's image.
inline int16_t EqBypassOf(Shared& s, SlotId slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    return ChanEqBypass(fam.L, fam.Dsp(), Ch(ch));
}
inline int16_t DynFlagOf(Shared& s, SlotId slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    return DynFlag(fam.L, fam.Dsp(), Ch(ch));
}
inline void KeepFlagBit(Shared& s, SlotId slot, int16_t FamilyLayout::*byte, int16_t ch, bool on) {
    const Family fam = FamilyOf(s, slot);
    uint8_t& bits = fam.At(fam.L.*byte);
    const auto mask = static_cast<uint8_t>(1U << ch);
    bits = static_cast<uint8_t>(on ? bits | mask : bits & ~mask);
}
inline void KeepEqBypass(Shared& s, SlotId slot, int16_t ch, bool on) { KeepFlagBit(s, slot, &FamilyLayout::eqBypassByte, ch, on); }
inline void KeepDynFlag(Shared& s, SlotId slot, int16_t ch, bool on) { KeepFlagBit(s, slot, &FamilyLayout::dynBypassByte, ch, on); }

// Band `row` of channel ch of frame f takes the given rows' values, its other rows as the model
// holds them, through the band's store (held as the program keeps them).
struct RowValue {
    const BandParam* row;
    ParamValue value;
};
inline void KeepBandRows(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row, std::initializer_list<RowValue> values) {
    BandValues v = BandValuesAt(fam, f, ch, row);
    for (const RowValue& r : values) v[r.row->at] = r.value;
    StoreBandValues(fam, f, ch, row, v);
}

// EQ band number `band` (EqBandBase(ch) + row): row p's value in its unit (Hz, dB, the Q number, the
// filter type, 1 off), and a number x kept as the row takes a typed one (a gain in dB snapped to
// its half dB, a Q number to the nearest its type shows), through the band's store.
inline double BandUnit(Shared& s, SlotId slot, const BandParam& p, int16_t band) {
    return EqBandUnit(FamilyOf(s, slot), p, band);
}
inline void KeepBand(Shared& s, SlotId slot, const BandParam& p, int16_t band, double x) {
    const Family fam = FamilyOf(s, slot);
    if (const std::optional<BandRef> b = EqBandRow(fam.L, band)) {
        KeepBandRows(fam, kEqBandFrame, b->ch, b->row, {{&p, p.typed(fam, b->ch, b->row, x)}});
    }
}
// The same band whole and on: its filter type, frequency (whole Hz), Q index and gain byte.
inline void KeepEqBand(Shared& s, SlotId slot, int16_t band, int16_t type, int32_t hz, int32_t q, int32_t gainByte) {
    const Family fam = FamilyOf(s, slot);
    const std::optional<BandRef> b = EqBandRow(fam.L, band);
    if (!b) return;
    KeepBandRows(fam, kEqBandFrame, b->ch, b->row,
                 {{&kBandTypeParam, type}, {&kBandBypassParam, 0}, {&kBandFreqParam, hz}, {&kBandQParam, q}, {&kBandGainParam, gainByte}});
}

// Crossover filter `filter` (0..5: 2 x output + 0 high-pass, + 1 low-pass): its frequency (Hz) and
// slope code, read and kept the same way, one row or the filter whole.
inline int16_t XoverChannel(const Family& fam, int16_t filter) { return static_cast<int16_t>(fam.L.firstOutput + filter / 2); }
inline int32_t XoverValue(Shared& s, SlotId slot, const BandParam& p, int16_t filter) {
    const Family fam = FamilyOf(s, slot);
    return BandValueOf(fam, p, Ch(XoverChannel(fam, filter)), static_cast<int16_t>(filter % 2));
}
inline void KeepXover(Shared& s, SlotId slot, const BandParam& p, int16_t filter, int32_t v) {
    const Family fam = FamilyOf(s, slot);
    KeepBandRows(fam, kXoverFrame, Ch(XoverChannel(fam, filter)), static_cast<int16_t>(filter % 2), {{&p, v}});
}
inline void KeepXoverFilter(Shared& s, SlotId slot, int16_t filter, int32_t hz, int32_t code) {
    const Family fam = FamilyOf(s, slot);
    KeepBandRows(fam, kXoverFrame, Ch(XoverChannel(fam, filter)), static_cast<int16_t>(filter % 2),
                 {{&kXoverFreqParam, hz}, {&kXoverSlopeParam, code}});
}

// The curves of EQ band `band`, of crossover filter `filter` and of every band of channel ch
// marked stale after a test wrote the model's bytes by hand, and so computed from the model when
// next read, each with its channel's sum.
inline void RecalcModelBand(Shared& s, SlotId slot, int16_t band) { RenewBandCurve(FamilyOf(s, slot), band); }
inline void RecalcModelXover(Shared& s, SlotId slot, int16_t filter) { RenewXoverCurve(FamilyOf(s, slot), filter); }
inline void RecalcModelChannel(Shared& s, SlotId slot, int16_t ch) {
    const Family fam = FamilyOf(s, slot);
    for (int16_t row = 0; row < BandCount(fam, kEqBandFrame, Ch(ch)); ++row) kEqBandFrame.stale(fam, Ch(ch), row);
}

// The link flags, bits of the link byte (kChannelLinksParam): the standard models' input pair and a
// channel's membership of its group, set or cleared one at a time as a link box is.
inline bool InputsLinkedOf(Shared& s, SlotId slot) { return InputsLinked(FamilyOf(s, slot)); }
inline bool ChannelLinkedOf(Shared& s, SlotId slot, int16_t ch) { return ChannelLinked(FamilyOf(s, slot), Ch(ch)); }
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
