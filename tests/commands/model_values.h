#pragma once
// The values whose one home is the slot's image (polarity, mute, LED mode, sleep, standby), read and
// kept there the way the program does, for tests that start from or look at such a state.

#include <cstdint>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/params.h"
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

}  // namespace sonvela
