#pragma once
// Repeating a change on the other members of the edited channel's link group (standard models:
// InL with InR while the inputs are linked, the outputs 2..4 that are linked; 860R: the inputs 0..3
// and the outputs 4..6 that are linked; the bits of the link byte, linking/link_members.h). Each routine works on the model of `slot`
// (of the family of its DevType), runs after the edited channel's sender and visits the members
// through EachLinkMember: the first member whose send fails ends it, and its result is returned.

#include <cstdint>

#include "commands/eq_encoding.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

struct BandFrame;
struct ChannelParam;

// The link of strip row p (commands/params.h), by the row's link rule: each member takes the edited
// channel ch's value through the row's setter and is told to the editor.
SendResult LinkParam(Shared& s, SlotId slot, const ChannelParam& p, ChannelId ch);
// pos: the edited output's position, 0 Left, 1 Right, 2 Sub.
SendResult LinkSpeakerDrive(Shared& s, SlotId slot, int16_t pos);

// Copy-and-send links: the edited channel ch is the channel page's its caller (the editor) shows.
SendResult LinkNoiseGate(Shared& s, SlotId slot, ChannelId ch);
SendResult LinkCompressor(Shared& s, SlotId slot, ChannelId ch);
SendResult LinkLimiter(Shared& s, SlotId slot, ChannelId ch);
// Band `row` of the edited channel ch (an EQ band's row on the channel, a crossover filter's k),
// whole, onto each member of the frame's link group (commands/band_params.h): one request per
// member, then its band's curve recomputed and told.
SendResult LinkBand(Shared& s, SlotId slot, const BandFrame& f, ChannelId ch, int16_t row);
// f: 0 high-pass, 1 low-pass.
SendResult LinkXover(Shared& s, SlotId slot, ChannelId ch, int16_t f);
// EQ band b of the edited channel (LinkBand).
SendResult LinkEqBand(Shared& s, SlotId slot, const BandRef& b);
SendResult LinkEqBypass(Shared& s, SlotId slot, ChannelId ch);
SendResult LinkEqFlat(Shared& s, SlotId slot, ChannelId ch);

}  // namespace sonvela
