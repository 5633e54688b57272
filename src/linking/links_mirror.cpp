// The links of the strip's parameters, one body over their rows (commands/params.h): each member
// takes the edited channel's value from the model, stored and sent through the row's setter, then
// told to the slot's editor, so a link never spreads past the edited channel's own group.
#include "commands/copy_support.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "linking/link_members.h"
#include "linking/links.h"
#include "shell/model_change.h"

namespace sonvela {
namespace {

// Each member takes the edited channel's value of row p (read when the member's turn comes: members
// never include the edited channel, so it stays as it was) through the row's setter, and is told to
// the editor.
SendResult LinkParamOf(const Family& fam, const ChannelParam* p, ChannelId ch) {
    if (!HasParam(fam, *p, ch) || p->link == ParamLink::None) return NothingSent();
    return EachLinkMember(fam.S(), fam.Slot(), ch, LinkKindOf(p->link), [&](ChannelId k) {
        const SendResult r = SetParam(fam, *p, k, ValueOf(fam, *p, ch));
        TellEditor(fam.S(), fam.Slot(), ChangeOf(*p, k));
        return r;
    });
}

}  // namespace

SendResult LinkParam(Shared& s, SlotId slot, const ChannelParam& p, ChannelId ch) { return CopyOnFamily(s, slot, LinkParamOf, &p, ch); }

SendResult LinkSpeakerDrive(Shared& s, SlotId slot, int16_t pos) {
    const LinkGroup outputs = OutputGroupOf(s, slot);
    const std::optional<ChannelId> ch = ChannelId::Of(pos + outputs.First);
    if (pos < 0 || pos > outputs.Last - outputs.First || !ch) return NothingSent();
    // One byte holds all three outputs: it is sent once per member, the last send the final state.
    return LinkParam(s, slot, kSpeakerDriveParam, *ch);
}

}  // namespace sonvela
