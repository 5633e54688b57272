#pragma once
// The editor's side of the EQ on a channel page, both families: the band markers ("Cursor"), the
// channel's EQ bypass and EQ Flat. Each works on the window's page (its CurChannel). Band rows are
// addressed by their control index (commands/eq_band.h); a band's own controls are shown through
// its bindings (editor/band_views.h).

#include <cstdint>

#include "editor/edit.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// "Cursor" colour, then the markers (as ShowEqBandLabels).
void ShowEqCursor(const EditorFamily& fam);
// Markers of the page shown (highest row first, so marker 1 ends on top) unless the cursor is off
// or the channel's EQ bypassed; the other page's markers hidden; EqCursor copied into UiState(eqCursorUi + ch)
// (StoreEqCursor), with or without an editor.
void ShowEqBandLabels(const EditorFamily& fam);
// Every band of the channel to 0 dB, sent band by band (stops when an exchange is lost).
SendResult FlattenEq(const EditorFamily& fam);
// The channel's EQ bypass takes `on` (1 bypassed, from the "Bypass" box that was clicked), then shown.
SendResult SendEqBypass(const EditorFamily& fam, ParamValue on);
// Enables the page's band frame and EQ Flat unless the channel's EQ is bypassed; markers; colour.
void ShowEqChannelBypass(const EditorFamily& fam);

}  // namespace sonvela
