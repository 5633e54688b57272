#pragma once
// The response curves one slot keeps (dB on the 1584 points of PointFreq). Plain data owned by
// Shared; the curves layer (curves/curve_store.h) fills and reads it.

#include <array>
#include <bitset>
#include <cstdlib>
#include <new>

#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

using Curve = std::array<double, kPointCount>;

// Where a stale curve's shape is read from (curves/curve_store.h).
struct CurveSource;

// The curves of one slot, all 0 dB until worked out. Almost 1 MB, so made zero by calloc: fresh
// pages come zero already, where zeroing them in place wrote (and faulted in) every page at the
// first open, the curves a standard model never uses included. Make it with `new SlotCurves`, which
// leaves calloc's zeros as they are.
// Which curves no longer match the model's bytes (their bands were written since they were
// computed) and where their shapes are read from when they are next read: the curve store marks
// and clears them (curves/curve_store.h). calloc's zeros are no curve stale and no source.
struct SlotCurves {
    std::array<Curve, kEqBands> BandResp;
    std::array<Curve, kXovers> XoverResp;   // k = 2 x output + 0 high-pass, + 1 low-pass
    std::array<Curve, kChannels> ChanResp;
    std::bitset<kEqBands> BandStale;
    std::bitset<kXovers> XoverStale;
    std::bitset<kChannels> ChanStale;
    const CurveSource* Source;

    static void* operator new(std::size_t size) {
        if (void* p = std::calloc(1, size)) return p;
        throw std::bad_alloc();
    }
    static void operator delete(void* p) noexcept { std::free(p); }
};

}  // namespace sonvela
