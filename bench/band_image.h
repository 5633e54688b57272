#pragma once
// The EQ bands and crossover filters a bench starts from, kept in the slot's image through the band
// rows' store, where an image load or an edit leaves them.

#include <cstdint>

#include "commands/band_params.h"
#include "commands/family.h"
#include "shell/state.h"

namespace sonvela::bench {

// EQ band number `band` of `slot`, on: its filter type, frequency (whole Hz), Q index and gain byte.
inline void KeepEqBand(Shared& s, SlotId slot, int16_t band, int16_t type, int32_t hz, int32_t q, int32_t gainByte) {
    const Family fam = FamilyOf(s, slot);
    int16_t ch = 0;
    int16_t row = 0;
    if (!EqBandRow(fam.L, band, ch, row)) return;
    BandValues v{};
    v[kBandTypeParam.at] = type;
    v[kBandFreqParam.at] = hz;
    v[kBandQParam.at] = q;
    v[kBandGainParam.at] = gainByte;
    StoreBandValues(fam, kEqBandFrame, ch, row, v);
}

// Crossover filter `filter` (0..5: 2 x output + 0 high-pass, + 1 low-pass): frequency and slope code.
inline void KeepXover(Shared& s, SlotId slot, int16_t filter, int32_t hz, int32_t code) {
    const Family fam = FamilyOf(s, slot);
    BandValues v{};
    v[kXoverFreqParam.at] = hz;
    v[kXoverSlopeParam.at] = code;
    StoreBandValues(fam, kXoverFrame, static_cast<int16_t>(fam.L.firstOutput + filter / 2), static_cast<int16_t>(filter % 2), v);
}

}  // namespace sonvela::bench
