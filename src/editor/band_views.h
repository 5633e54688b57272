#pragma once
// The editor's side of the band rows (commands/band_params.h), both families: each row's control on
// the channel page, what puts the model's value on it (sending nothing) and the value it holds for
// the band's operation. A band is addressed as the rows address it (channel and row); its controls
// sit at its control index (an EQ band's row on the page, eq_band.h; a crossover filter's k).

#include <cstdint>

#include "commands/band_params.h"

namespace sonvela {

class EditorFamily;

// Puts the model's values of band `row` of channel ch (the channel the page shows) on their
// controls, then the band's own show (ShowEqBand for an EQ band). Nothing for a band the channel
// lacks; sends nothing.
void ShowBandControls(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row);
// The values the controls of band `row` of channel ch hold, each as its row takes it: a control
// that holds no value (a frequency box with no number) and a row the editor keeps in the model
// (an EQ band's filter type and on/off state) give the model's.
BandValues BandControlValues(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row);

}  // namespace sonvela
