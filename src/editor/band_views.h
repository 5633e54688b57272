#pragma once
// The editor's side of the band rows (commands/band_params.h), both families: one table binds each
// row to its control on the channel page, with what puts the model's value on it (sending nothing),
// when it is enabled, and how its control gives a value. A band is addressed as the rows address it
// (channel and row); its controls sit at its control index (an EQ band's row on the page,
// eq_band.h; a crossover filter's k). Show, read and send are each one body over the table.

#include <cstdint>
#include <optional>
#include <span>

#include "commands/band_params.h"
#include "editor/edit.h"
#include "link/transaction.h"

namespace sonvela {

class EditorFamily;

// Whether filter type `type` has a gain: the bell and the shelves; the passes and the notch have none.
bool FilterHasGain(ParamValue type);

// Puts the model's values of band `row` of channel ch (the channel the page shows) on their
// controls, then the band's own show (the EQ band's marker). Nothing for a band the channel lacks;
// sends nothing.
void ShowBandControls(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row);
// The value row p's control of band `row` of channel ch holds, as the row takes it: read by the
// control's own handler. nullopt where it holds none (a frequency box with no number) or the row
// has no control that holds a value (an EQ band's filter type and on/off state).
std::optional<ParamValue> BandControlValue(const EditorFamily& fam, const BandParam& p, ChannelId ch, int16_t row);
// Band `row` of channel ch with `edits` in place of the model's values, set in the frame's one
// request (the model takes it only when the device took it), then every control of the band shown
// from the model: after a failed send they show the device's values again. Refused without the
// window; nothing for a band the channel lacks.
SendResult SendBandEdits(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row,
                         std::span<const BandEdit> edits);

}  // namespace sonvela
