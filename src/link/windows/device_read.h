#pragma once
// What the device list needs of the routines that read a device's data.

#include <cstdint>
#include <functional>

namespace sonvela {

struct Shared;

// Reads the parameter image and then the device data of `slot` into its records, calling `step`
// once per step of progress (at most 90 per device). Stops at the first request left unanswered
// and returns false; what was read until then stays.
bool ReadDeviceData(Shared& s, int16_t slot, const std::function<void()>& step);

}  // namespace sonvela
