#pragma once
// The channel page's model: the blocks of the channel on the page (the editor's, given by its
// caller), kept in the image as the page shows them, or sent. The page's show is the editor's (editor/channel_page_view.h).

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// The blocks of the page of channel ch, in the page's order: an input's noise gate,
// compressor bypass, compressor and band rows 0..11; an output's limiter bypass, limiter, both
// crossover filters, routing and its band rows. Each block's bytes are held to the ranges of the
// controls that show them (a slope code past 12 becomes the list's last item, a routing past the
// list its last item, a routing cell its scale's) and stored; nothing is sent and no window is
// reached. A channel outside the family does nothing.
void KeepChannelPage(Shared& s, SlotId slot, ChannelId ch);
// The same blocks, held alike, sent through their setters (after a channel copy); the first failed
// send ends it and is returned. When every block went, the slot's editor is told
// (ModelPart::ChannelPage).
SendResult SendChannelPage(Shared& s, SlotId slot, ChannelId ch);

}  // namespace sonvela
