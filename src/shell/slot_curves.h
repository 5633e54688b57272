#pragma once
// The response curves one slot keeps (dB on the 1584 points of PointFreq). Plain data owned by
// Shared; the curves layer (curves/curve_store.h) fills and reads it.

#include <array>

#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

using Curve = std::array<double, kPointCount>;

// The curves of one slot.
struct SlotCurves {
    std::array<Curve, kEqBands> BandResp{};
    std::array<Curve, kXovers> XoverResp{};   // k = 2 x output + 0 high-pass, + 1 low-pass
    std::array<Curve, kChannels> ChanResp{};
};

}  // namespace sonvela
