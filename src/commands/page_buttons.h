#pragma once
// The channel names as the editor's name tabs take them: six characters each, centred. The lock's
// look on the editor, the name tabs and the 860R's meter points are shown by
// editor/page_buttons_view.h.

#include <cstdint>
#include <string>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

// Pads `name` to six characters, the odd blank going to the left; six or more stay as they are.
// `ch` is the channel the name belongs to and does not change the result.
void CenterName6(std::string& name, ChannelId ch);
// Centres the names of the slot's channels in ChannelName (CenterName6) and copies them into
// TabName.
void CenterChannelNames(Shared& s, SlotId slot);


}  // namespace sonvela
