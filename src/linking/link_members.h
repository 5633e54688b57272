#pragma once
// Link groups and the member search that every link routine of both families starts with.
//
// A device's channels form two link groups, its inputs and its outputs; a change never crosses
// from one to the other. Membership is all or nothing: every channel of a group whose flag is set
// follows every other one, and a channel whose flag is clear neither follows nor leads.
//
//   family     group    channels                       the flag of a channel: a bit of the link byte
//   standard   inputs   0 InL, 1 InR                   bit 0 (InputsLinked: one flag for the pair)
//   standard   outputs  2 Left, 3 Right, 4 Sub         bit ch (ChannelLinked)
//   860R       inputs   0 In1L, 1 In1R, 2 In2L, 3 In2R bit ch (ChannelLinked)
//   860R       outputs  4 Left, 5 Right, 6 Sub         bit ch (ChannelLinked)
//
// Use in a link body (the edited channel E first, then each other member, ascending):
//
//   return EachLinkMember(s, slot, e, LinkKind::Outputs, [&](ChannelId k) { ...copy E onto k, send... });
//
// The search reads the slot's family (its channels and how it links its inputs) and its link byte
// (kChannelLinksParam, commands/device_wide.h); it changes nothing and never indexes outside the
// tables.

#include <array>
#include <cstddef>
#include <cstdint>

#include "commands/params.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

struct Shared;

struct LinkGroup {
    int16_t First;       // first channel of the group
    int16_t Last;        // last channel of the group
    bool Inputs;         // an input group (else outputs)
    bool PairFlag;       // the input pair's bit decides for the whole group; the channels' bits are not read
};

// The groups of the slot's family (the table above): its inputs, under one flag where the family
// links its inputs as a pair (FamilyLayout::inputsLinkBit), and its outputs.
std::array<LinkGroup, 2> LinkGroupsOf(const Shared& s, SlotId slot);
// The output group of the slot's family (its First is the channel of output position 0).
LinkGroup OutputGroupOf(const Shared& s, SlotId slot);

// Which edited channels a link accepts: a link of an input block (noise gate, compressor) or of
// an output block (limiter, crossover) has no members for a channel of the other kind.
enum class LinkKind { Any, Inputs, Outputs };

// The other members of a group, in visiting order (at most three).
class LinkMembers {
public:
    const ChannelId* begin() const { return ch_.data(); }
    const ChannelId* end() const { return ch_.data() + n_; }
    int size() const { return n_; }
    bool empty() const { return n_ == 0; }
    ChannelId operator[](int i) const { return ch_.at(static_cast<std::size_t>(i)); }
    void Add(ChannelId ch) { ch_.at(static_cast<std::size_t>(n_++)) = ch; }

private:
    std::array<ChannelId, 3> ch_{kAllChannels[0], kAllChannels[0], kAllChannels[0]};
    int n_ = 0;
};

// The channels that follow the edited channel `ch` of `slot`, ascending, `ch` itself left out.
// Empty when `ch` lies outside the family's channels, is not of `kind`, or is not a member.
LinkMembers FindLinkMembers(const Shared& s, SlotId slot, ChannelId ch, LinkKind kind = LinkKind::Any);

// The links that move a row of a link group (commands/params.h): an output group's row links only
// from an output, a channel group's from any channel.
constexpr LinkKind LinkKindOf(ParamLink link) { return link == ParamLink::OutputGroup ? LinkKind::Outputs : LinkKind::Any; }

// The one member walk of every link: `each(k)` for each member k of the edited channel `ch`, in
// FindLinkMembers' order, each finished before the next. The first failed send ends the walk and
// is returned, else the last member's result (NothingSent without members). The walk reads the
// slot's model only and asks after no window: a member's change reaches the slot's editor only as
// a ModelChange, which renders nothing on an editor that is not loaded, so a link never makes a
// window; once the device is lost its slot is off-line and the next send fails and ends the walk.
template <class Each>
SendResult EachLinkMember(const Shared& s, SlotId slot, ChannelId ch, LinkKind kind, Each each) {
    SendResult last = NothingSent();
    for (const ChannelId k : FindLinkMembers(s, slot, ch, kind)) {
        last = each(k);
        if (last.Failed()) break;
    }
    return last;
}

}  // namespace sonvela
