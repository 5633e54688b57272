// The links of the strip's parameters: each member takes the edited channel's value from the model,
// stored and sent through the member's setter, then told to the slot's editor, so a link never
// spreads past the edited channel's own group.
#include "commands/copy_support.h"
#include "commands/delay.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "linking/link_members.h"
#include "linking/links.h"
#include "shell/model_change.h"

namespace sonvela {
namespace {

// Runs `each(k)` for every member of `ch` (of the links of `kind`), the edited channel's value
// already in the model; the first failed send ends it and is returned. Nothing while the slot's
// editor is not loaded: a link never makes a window.
template <class Each>
SendResult EachMember(const Family& fam, int16_t ch, LinkKind kind, Each each) {
    if (!EditorLoaded(fam.S(), fam.Slot())) return NothingSent();
    SendResult last = NothingSent();
    for (int16_t k : FindLinkMembers(fam.S(), fam.Slot(), ch, kind)) {
        last = each(k);
        if (last.Failed()) break;
    }
    return last;
}

// Each member takes the edited channel's value (read when the member's turn comes: members never
// include the edited channel, so it stays as it was).
SendResult LinkDelayOf(const Family& fam, int16_t ch) {
    return EachMember(fam, ch, LinkKind::Any, [&](int16_t k) {
        const int32_t o = Family::Entry(fam.L.delayOfs, ch);
        const SendResult r = SetDelay(fam.S(), fam.Slot(), k, DelayWhole(fam.At(o), fam.At(o + 1)), fam.At(o + 2));
        TellEditor(fam.S(), fam.Slot(), {ModelPart::Delay, k});
        return r;
    });
}

SendResult LinkGainOf(const Family& fam, int16_t ch) {
    return EachMember(fam, ch, LinkKind::Any, [&](int16_t k) {
        const SendResult r = SetGain(fam.S(), fam.Slot(), k, fam.At(fam.L.gainOfs, ch));
        TellEditor(fam.S(), fam.Slot(), {ModelPart::Gain, k});
        return r;
    });
}

SendResult LinkPolarityOf(const Family& fam, int16_t ch) {
    return EachMember(fam, ch, LinkKind::Any, [&](int16_t k) {
        const SendResult r = SetPolarity(fam.S(), fam.Slot(), k, fam.Dev().Polarity.at(static_cast<size_t>(ch)) != 0);
        TellEditor(fam.S(), fam.Slot(), {ModelPart::Polarity, k});
        return r;
    });
}

SendResult LinkMuteOf(const Family& fam, int16_t ch) {
    // The member takes the edited channel's new state; it is not toggled from its own.
    return EachMember(fam, ch, LinkKind::Any, [&](int16_t k) {
        const SendResult r = SetMute(fam.S(), fam.Slot(), k, fam.Dev().Mute.at(static_cast<size_t>(ch)) != 0);
        TellEditor(fam.S(), fam.Slot(), {ModelPart::Mute, k});
        return r;
    });
}

SendResult LinkSpeakerDriveOf(const Family& fam, int16_t pos) {
    const LinkGroup& outputs = OutputGroupOf(fam.S(), fam.Slot());
    const int16_t first = outputs.First;
    if (pos < 0 || pos > outputs.Last - first) return NothingSent();
    // One byte holds all three outputs: it is sent once per member, the last send the final state.
    return EachMember(fam, static_cast<int16_t>(pos + first), LinkKind::Outputs, [&fam, pos, first](int16_t k) {
        const uint8_t drive = SpeakerDriveCopied(fam.At(fam.L.voltageByte), pos, static_cast<int16_t>(k - first));
        const SendResult r = SetSpeakerDrive(fam.S(), fam.Slot(), drive);
        TellEditor(fam.S(), fam.Slot(), {ModelPart::SpeakerDrive});
        return r;
    });
}

}  // namespace

SendResult LinkDelay(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkDelayOf, ch); }
SendResult LinkGain(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkGainOf, ch); }
SendResult LinkPolarity(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkPolarityOf, ch); }
SendResult LinkMute(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkMuteOf, ch); }
SendResult LinkSpeakerDrive(Shared& s, int16_t slot, int16_t pos) { return CopyOnFamily(s, slot, LinkSpeakerDriveOf, pos); }

}  // namespace sonvela
