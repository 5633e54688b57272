#pragma once
// The refresh of the channel page: the controls of CurChannel's blocks from the image, each block
// then shown and written back by its senders.

#include "link/transaction.h"

namespace sonvela {

// An input page sets the noise gate, compressor, channel EQ bypass
// and rows 0..11; an output page the limiter, both crossover filters, the routing, the channel EQ
// bypass and rows 12..16; then the markers. Controls are written with UiUpdating set (the channel
// EQ bypass box too, so its click handler stays quiet), senders called with it clear; it ends as
// it was on entry. Bytes outside a control's range are clamped into it, and the image then holds
// what the page shows. With EditorBusy set the page is only shown; without it the values are sent
// as well and the first failed send ends the refresh and is returned. One body for both families.
SendResult SendChannelPage(Shared& s, int16_t slot);
// The same for the callers that hold EditorBusy and only show the page: true when it stood.
bool ShowChannelPage(Shared& s, int16_t slot);

}  // namespace sonvela
