#pragma once
// The EQ routines of a channel page beside the band setter: the band markers' switch ("Cursor"),
// the channel's EQ bypass and the recomputation of the channel's curves. Each works on `slot` and
// the channel ch of the page its caller (the editor) shows, one body for both families, and reaches no window; the shows and the editor's
// operations are in editor/eq_page_view.h. Band rows are addressed by their control index (see
// eq_band.h).

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// Flips EqCursor of channel ch (0 becomes 1, anything else 0), keeps it in the image
// (StoreEqCursor) and tells the slot's editor; a slot or channel out of range changes nothing.
void ToggleEqCursor(Shared& s, SlotId slot, ChannelId ch);
// EqCursor of channel ch copied into UiState(eqCursorUi + ch); nothing for a channel the family lacks.
void StoreEqCursor(Shared& s, SlotId slot, ChannelId ch);
// Recomputes every band of channel ch, or only its first band while its EQ is bypassed, and tells
// the slot's editor the channel's curve (ModelPart::Curve).
void RecalcEqCurves(Shared& s, SlotId slot, ChannelId ch);
// CmdSetEqBypass of channel ch (1 bypassed); the channel's bit of the EQ bypass byte, the flag's
// one home (ChanEqBypass), takes it when the device took it. Reaches no window.
SendResult SetEqBypass(Shared& s, SlotId slot, ChannelId ch, uint8_t bypass);

}  // namespace sonvela
