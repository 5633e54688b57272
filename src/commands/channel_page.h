#pragma once
// The channel page's model: the blocks of the channel on the page (the editor's, given by its
// caller), sent as the page shows them. The page's show is the editor's (editor/channel_page_view.h).

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// The blocks of the page of channel ch, in the page's order: an input's noise gate,
// compressor bypass, compressor and band rows 0..11; an output's limiter bypass, limiter, both
// crossover filters, routing and its band rows. Each block's values are held to the ranges of the
// controls that show them (a slope code past 12 held to 12, a routing past the
// list its last item, a routing cell its scale's) and sent through their setters (after a channel
// copy); the first failed send ends it and is returned. When every block went, the slot's editor
// is told (ModelPart::ChannelPage). A channel outside the family does nothing.
SendResult SendChannelPage(Shared& s, SlotId slot, ChannelId ch);

}  // namespace sonvela
