/*
 * Works out which channels follow an edited one: the family layout gives the input and output
 * groups, the slot's image says which channels are linked, and the search combines the two without
 * changing the model.
 */
#include "linking/link_members.h"

#include "commands/device_wide.h"
#include "shell/device_types.h"

namespace sonvela {

std::array<LinkGroup, 2> LinkGroupsOf(const Shared& s, SlotId slot) {
    const FamilyLayout& L = TypeOf(s, slot).Family;
    // Inputs come first and outputs run to the last channel: with firstOutput 2 and 5 channels the
    // groups are 0..1 and 2..4.
    const auto lastInput = static_cast<int16_t>(L.firstOutput - 1);
    const auto lastOutput = static_cast<int16_t>(L.channels - 1);
    return {{{0, lastInput, true, L.inputsLinkBit}, {L.firstOutput, lastOutput, false, false}}};
}

LinkGroup OutputGroupOf(const Shared& s, SlotId slot) { return LinkGroupsOf(s, slot)[1]; }

LinkMembers FindLinkMembers(const Shared& s, SlotId slot, ChannelId ch, LinkKind kind) {
    LinkMembers members;
    const FamilyLayout& L = TypeOf(s, slot).Family;
    const FamilyImageView image = L.imageView(s.Slot(slot));
    for (const LinkGroup& g : LinkGroupsOf(s, slot)) {
        const auto inGroup = [&g](ChannelId k) { return k.Number() >= g.First && k.Number() <= g.Last; };
        if (!inGroup(ch)) continue;
        if ((kind == LinkKind::Inputs && !g.Inputs) || (kind == LinkKind::Outputs && g.Inputs)) return members;
        const auto linked = [&](ChannelId k) { return g.PairFlag ? InputsLinked(L, image) : ChannelLinked(L, image, k); };
        if (!linked(ch)) return members;
        for (const ChannelId k : ChannelsOf(L)) {
            // Leaving out ch keeps four linked 860R inputs at three members, which fills
            // LinkMembers; a fourth Add would throw.
            if (inGroup(k) && k != ch && linked(k)) members.Add(k);
        }
        return members;
    }
    return members;
}

}  // namespace sonvela
