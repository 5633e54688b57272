#pragma once
// The refresh of the channel page: the controls of CurChannel's blocks from the image, each block
// then shown and written back by its senders.

namespace sonvela {

struct Shared;

// An input page sets the noise gate, compressor, channel EQ bypass
// and rows 0..11; an output page the limiter, both crossover filters, the routing, the channel EQ
// bypass and rows 12..16; then the markers. Controls are written with UiUpdating set (the channel
// EQ bypass box too, so its click handler stays quiet), senders called with it clear; it ends as
// it was on entry. Bytes outside a control's range are clamped into it, and the image then holds
// what the page shows. Stops when an exchange is lost (the editor is then closing). With
// EditorBusy set nothing is sent. Type 3 goes to ShowChannelPage860R.
void ShowChannelPage(Shared& s);
void ShowChannelPage860R(Shared& s);

}  // namespace sonvela
