#pragma once
// The editor's side of an EQ band, both families: its show and its operation. Bands are addressed
// by their control index on the channel page (commands/eq_band.h).

#include <cstdint>
#include <span>

#include "commands/band_params.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// Puts band `index` of the channel the editor shows (its CurChannel) as the image holds it on the
// editor (nothing without one): frequency, Q, gain and type texts, marker and knob, the row's
// colours and enabled states.
// The marker stands on the scale the editor's graph was last drawn with.
void ShowEqBand(const EditorFamily& fam, int16_t index);

// The editor's sender of band `index`, both families: the frequency text (a text that is no number
// takes the image's frequency), the Q up-down and the gain slider, set and shown.
SendResult SendEqBand(Shared& s, SlotId slot, int16_t index);

// Every control of band `index` as the model holds it (ShowBandControls), sending nothing.
void ShowEqBandControls(Shared& s, SlotId slot, int16_t index);

// A person's value for a row of a band that its controls do not hold (the filter type chosen from
// the menu, the on/off state "Byp" switches) or override (the gain a new filter type starts at).
struct BandEdit {
    const BandParam* row;
    ParamValue value;
};
// The band of control index `index` as its controls hold it with `edits` in place, set through its
// rows (the model takes it only when the device took it), then every control of the band shown
// from the model (ShowBandControls): after a failed send they show the device's values again.
SendResult SendEqBandEdited(Shared& s, SlotId slot, int16_t index, std::span<const BandEdit> edits);

}  // namespace sonvela
