#pragma once
// The sender of one EQ band of the current channel.
//
// Bands are addressed by their control index on the channel page: 0..11 on an input page (row =
// index), 12..16 on an output page (row = index - 12); band = EqBandBaseStd(ch) + row.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

class Family;
// Normalises the band's texts (frequency repaired, clamped to 20..20000 and cut to whole Hz; Q and
// gain from their controls), stores EqFreq / EqGain / EqQ, places the band's marker and knob,
// writes the band's five image bytes and the channel's band-bypass mask, sets the row's colours
// and enabled states and sends CmdSetEqBand. Type 3 goes to SendEqBand860R.
SendResult SendEqBand(Shared& s, int16_t slot, int16_t index);
SendResult SendEqBandStd(Shared& s, int16_t slot, int16_t index);
SendResult SendEqBand860R(Shared& s, int16_t slot, int16_t index);

// The band of control index `index` on the channel page of `slot`; false when the index does
// not belong to that page (an input page holds 0..11, an output page 12..16).
bool EqBandOfIndex(const Shared& s, int16_t slot, int16_t index, int16_t& band);

// Rebuilds channel ch's band-bypass mask in the working image from its bands' EqBandBypass flags
// (bit k = band k of the channel off).
void StoreBandMask(const Family& fam, int16_t ch);

// Sends slot-wide band `band`, band `row` of channel ch, as the image and its bypass flag hold it.
SendResult SendStoredBand(const Family& fam, int16_t ch, int16_t row, int16_t band);

// Filter type of a band as stored: a type outside 0..5 counts as 0 (Bell).
int16_t EqTypeOf(const Shared& s, int16_t slot, int16_t band);

}  // namespace sonvela
