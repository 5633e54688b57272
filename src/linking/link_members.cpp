#include "linking/link_members.h"

#include "commands/copy_support.h"
#include "shell/device_types.h"

namespace sonvela {

const std::array<LinkGroup, 2>& LinkGroupsOf(const Shared& s) {
    return CurSlotValid(s) && Is860R(s) ? LinkGroups860R : LinkGroupsStd;
}

const LinkGroup& OutputGroupOf(const Shared& s) { return LinkGroupsOf(s)[1]; }

LinkMembers FindLinkMembers(const Shared& s, int16_t ch, LinkKind kind) {
    LinkMembers members;
    if (!CurSlotValid(s)) return members;
    const auto slot = static_cast<std::size_t>(s.CurDevice);
    for (const LinkGroup& g : LinkGroupsOf(s)) {
        if (ch < g.First || ch > g.Last) continue;
        if ((kind == LinkKind::Inputs && !g.Inputs) || (kind == LinkKind::Outputs && g.Inputs)) return members;
        const auto& flags = s.ChanLink[slot];
        const auto linked = [&](int16_t k) {
            return g.PairFlag ? s.InputsLinked[slot] == 1 : flags[static_cast<std::size_t>(k)] == 1;
        };
        if (!linked(ch)) return members;
        for (int16_t k = g.First; k <= g.Last; ++k) {
            if (k != ch && linked(k)) members.Add(k);
        }
        return members;
    }
    return members;
}

}  // namespace sonvela
