#pragma once
// The editor's side of an EQ band, both families: its show and its operation. Bands are addressed
// by their control index on the channel page (commands/eq_band.h).

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

class EditorFamily;

// Puts band `index` of the channel the editor shows (its CurChannel) as the image holds it on the
// editor (nothing without one): frequency, Q, gain and type texts, marker and knob, the row's
// colours and enabled states.
// The marker stands on the scale the editor's graph was last drawn with.
void ShowEqBand(const EditorFamily& fam, int16_t index);

// The editor's sender of band `index`, both families: the frequency text (a text that is no number
// takes the image's frequency), the Q up-down and the gain slider, set and shown.
SendResult SendEqBand(Shared& s, int16_t slot, int16_t index);

}  // namespace sonvela
