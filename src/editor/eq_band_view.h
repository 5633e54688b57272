#pragma once
// The editor's side of an EQ band, both families: its show and its operations on the page the
// window shows (its CurChannel). Bands are addressed by their control index on the channel page
// (commands/eq_band.h); their controls are bound to the band's rows in editor/band_views.cpp.

#include <cstdint>
#include <optional>
#include <span>

#include "editor/edit.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// The band of control index `index` on the page the window shows: its channel, its row on the
// channel and its band number; nullopt where the index does not belong to that page.
struct PageBand {
    ChannelId ch;
    int16_t row;
    int16_t band;
};
std::optional<PageBand> PageBandOf(const EditorFamily& fam, int16_t index);

// Every control of band `index` as the model holds it: frequency, Q, gain and type, marker and knob,
// the row's colours and enabled states (nothing without the window or off the page). The marker
// stands on the scale the editor's graph was last drawn with.
void ShowEqBand(const EditorFamily& fam, int16_t index);

// Band `index` with `edits` in place (SendBandEdits), sent and shown.
SendResult SendEqBandEdits(const EditorFamily& fam, int16_t index, std::span<const BandEdit> edits);

}  // namespace sonvela
