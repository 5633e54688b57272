#pragma once
// The device lock on an editor window, the channel name tabs and the 860R's meter points (the
// names' centring is in commands/page_buttons.h).

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// Applies the interface lock of `slot` to its editor (run once by the editor's load). While
// PasswordSet or Locked is set the pages, the toolbar buttons 0..3 and 6..10, the copy
// inputs and load-project buttons, the standby button and the link boxes are disabled, and
// Lock (with a password) or Password (without) as well; otherwise the pages, buttons 0..10 and
// the link boxes are enabled. Save-project (12) keeps its design state either way.
void ShowPageButtons(const EditorFamily& fam);
// Centres the names of the family's channels in ChannelName and shows them, trimmed, on the name
// tabs, the delay page, the block diagram and the gain frames; TabName takes the padded names.
void ShowNameTabs(const EditorFamily& fam);
// 860R only: the meter point on label LabelMeterSel(label): channel `label` (0..6; 7 and above: the
// channel on the page, shown on LabelMeterSel(7)) as its code, "BG" / "AG" / "AC" on an input,
// "AM" / "BL" / "AL" on an output. Sends nothing.
void ShowMeterPoint(const EditorFamily& fam, int16_t label);

}  // namespace sonvela
