#pragma once
// Copying every setting of one channel onto another of the same kind, in the program and, with
// one command, in the device.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// One copy over the family's tables. Without sending it copies the source's noise gate (inputs),
// dynamics, EQ bypass, band-bypass mask, EQ bands and (outputs) crossover filters in the image,
// recomputing the destination's curves, and stores its delay, gain, polarity, (outputs)
// speaker drive and mute on the destination, telling the editor (ModelPart::ChannelSettings). Then
// it sends the destination's page when it is on view (SendChannelPage), tells the editor the curve
// of a channel page of the copied kind on view (ModelPart::Curve) and sends CmdCopyChannel last.
// The destination's routing (an 860R output's routing cells, an input's mixer row), EQ cursor,
// links and name stay; the channels linked to it are left alone. Channels outside the kind's
// range, or no loaded editor, do nothing; the first failed send ends the copy and is returned.
// tab: the page the slot's editor shows (0..7 a channel's, 8 the delays', 9 the levels').
// src, dst: input channels (standard 0..1, 860R 0..3).
SendResult CopyInputChannel(Shared& s, SlotId slot, ChannelId src, ChannelId dst, int16_t tab);
// src, dst: output channels (standard 2..4, 860R 4..6).
SendResult CopyOutputChannel(Shared& s, SlotId slot, ChannelId src, ChannelId dst, int16_t tab);

}  // namespace sonvela
