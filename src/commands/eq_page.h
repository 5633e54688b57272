#pragma once
// The EQ routines of a channel page beside the band sender: the band markers ("Cursor"), the
// channel's EQ bypass, the "Byp" switch of one band, EQ Flat and the recomputation of the
// channel's curves. Each works on `slot` and CurChannel(slot), one body for both families. Band
// rows are addressed by their control index (see eq_band.h).

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// Flips EqCursor of CurChannel(slot) (0 becomes 1, anything else 0), then shows it; a slot or
// channel out of range changes nothing.
void ToggleEqCursor(Shared& s, int16_t slot);
// "Cursor" colour, then the markers.
void ShowEqCursor(Shared& s, int16_t slot);
// Markers of the page shown (highest row first, so marker 1 ends on top) unless the cursor is off
// or the channel's EQ bypassed; the other page's markers hidden; EqCursor copied into UiState(30 + ch).
void ShowEqBandLabels(Shared& s, int16_t slot);
// Recomputes every band of the channel, or only its first band while its EQ is bypassed.
void RecalcEqCurves(Shared& s, int16_t slot);
// Every band of the channel to 0 dB, sent band by band (stops when an exchange is lost).
SendResult FlattenEq(Shared& s, int16_t slot);
// Flips the bypass of the band of control index `index`, then shows it.
void ToggleEqBandBypass(Shared& s, int16_t slot, int16_t index);
// "Byp" background of the band of control index `index`: red while bypassed, button face if not.
void ShowEqBandsBypass(Shared& s, int16_t slot, int16_t index);
// The EQ bypass of channel ch (1 bypassed) into ChanEqBypass and its bit of the image, then
// CmdSetEqBypass; reaches no window.
SendResult SetEqBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass);
// The editor's EQ bypass: CheckEqByp set, then shown.
SendResult SendEqBypass(Shared& s, int16_t slot);
// Enables the page's band frame and EQ Flat unless the channel's EQ is bypassed; markers; colour.
void ShowEqChannelBypass(Shared& s, int16_t slot);

}  // namespace sonvela
