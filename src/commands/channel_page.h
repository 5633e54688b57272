#pragma once
// The channel page: shown from the image, or shown and sent.

#include "link/transaction.h"

namespace sonvela {

// The page of CurChannel shown from the image: an input page shows the noise gate, compressor,
// channel EQ bypass and rows 0..11; an output page the limiter, both crossover filters, the
// routing, the channel EQ bypass and rows 12..16; then the markers. Controls are written with
// UiUpdating set (the channel EQ bypass box too, so its click handler stays quiet), the shows run
// with it clear; it ends as it was on entry. Bytes outside a control's range are clamped into it,
// and the image then holds what the page shows. Nothing is sent. One body for both families.
void ShowChannelPage(Shared& s, int16_t slot);
// The page shown as above, then its blocks sent as the image holds them (after a channel copy);
// the first failed send ends it and is returned.
SendResult SendChannelPage(Shared& s, int16_t slot);

}  // namespace sonvela
