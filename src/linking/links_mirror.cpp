// The control-mirroring links: each member takes the edited channel's control (or DevData) value
// and its own sender does the rest. Controls are written with UiUpdating raised, so their handlers
// stay quiet and a link never spreads past the edited channel's own group.
#include "commands/delay.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "linking/link_members.h"
#include "linking/links.h"
#include "linking/links_860r.h"
#include "linking/links_support.h"

namespace sonvela {
namespace {

// Runs `mirror(editor, k)` with UiUpdating raised, then `send(k)`, for every member of `ch`. The
// first failed send ends it and is returned.
template <class Mirror, class Send>
SendResult MirrorMembers(const Family& fam, int16_t ch, LinkKind kind, Mirror mirror, Send send) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const EditorControls* f = OpenLinkEditor(fam);
    if (f == nullptr) return NothingSent();
    SendResult last = NothingSent();
    for (int16_t k : FindLinkMembers(s, slot, ch, kind)) {
        {
            FlagGuard<int16_t> quiet(s.UiUpdating, kTrue, kFalse);
            mirror(*f, k);
        }
        last = send(k);
        if (last.Failed()) break;
    }
    return last;
}

SendResult LinkDelayOf(const Family& fam, int16_t ch) {
    return MirrorMembers(
        fam, ch, LinkKind::Any,
        [ch](const EditorControls& f, int16_t k) {
            auto& ms = f.UpDown2;
            auto& steps = f.UpDown1;
            ms[k].SetValue(ms[ch].Value());
            steps[k].SetValue(steps[ch].Value());
        },
        [&fam](int16_t k) { return SendDelay(fam.S(), fam.Slot(), k); });
}

SendResult LinkGainOf(const Family& fam, int16_t ch) {
    return MirrorMembers(
        fam, ch, LinkKind::Any,
        [ch](const EditorControls& f, int16_t k) {
            auto& sliders = f.Slider1;
            sliders[k].SetValue(sliders[ch].Value());
        },
        [&fam](int16_t k) { return SendGain(fam.S(), fam.Slot(), k); });
}

SendResult LinkPolarityOf(const Family& fam, int16_t ch) {
    return MirrorMembers(
        fam, ch, LinkKind::Any,
        [&fam, ch](const EditorControls& f, int16_t k) {
            DevRec& d = SlotDevRec(fam.S(), fam.Slot());
            d.Polarity[static_cast<size_t>(k)] = d.Polarity[static_cast<size_t>(ch)];
            auto& boxes = f.Check2;
            boxes[k].SetValue(boxes[ch].Value());
        },
        [&fam](int16_t k) { return SendPolarity(fam.S(), fam.Slot(), k); });
}

SendResult LinkMuteOf(const Family& fam, int16_t ch) {
    // The member takes the edited channel's new state; it is not toggled from its own.
    return MirrorMembers(
        fam, ch, LinkKind::Any,
        [&fam, ch](const EditorControls&, int16_t k) {
            DevRec& d = SlotDevRec(fam.S(), fam.Slot());
            d.Mute[static_cast<size_t>(k)] = d.Mute[static_cast<size_t>(ch)];
        },
        [&fam](int16_t k) { return SendMute(fam.S(), fam.Slot(), k); });
}

SendResult LinkSpeakerDriveOf(const Family& fam, int16_t pos) {
    const LinkGroup& outputs = OutputGroupOf(fam.S(), fam.Slot());
    const int16_t first = outputs.First;
    if (pos < 0 || pos > outputs.Last - first) return NothingSent();
    // One byte holds all three outputs: it is sent once per member, the last send the final state.
    return MirrorMembers(
        fam, static_cast<int16_t>(pos + first), LinkKind::Outputs, [](const EditorControls&, int16_t) {},
        [&fam, pos, first](int16_t k) {
            const uint8_t drive = SpeakerDriveCopied(fam.At(fam.L.voltageByte), pos, static_cast<int16_t>(k - first));
            SendResult r = SetSpeakerDrive(fam.S(), fam.Slot(), drive);
            ShowSpeakerDrive(fam.S(), fam.Slot());
            return r;
        });
}

SendResult LinkDelayStd(Shared& s, int16_t slot, int16_t ch) { return OnStdFamily(s, slot, LinkDelayOf, ch); }
SendResult LinkGainStd(Shared& s, int16_t slot, int16_t ch) { return OnStdFamily(s, slot, LinkGainOf, ch); }
SendResult LinkPolarityStd(Shared& s, int16_t slot, int16_t ch) { return OnStdFamily(s, slot, LinkPolarityOf, ch); }
SendResult LinkMuteStd(Shared& s, int16_t slot, int16_t ch) { return OnStdFamily(s, slot, LinkMuteOf, ch); }

}  // namespace

SendResult LinkDelay860R(Shared& s, int16_t slot, int16_t ch) { return OnFamily860R(s, slot, LinkDelayOf, ch); }
SendResult LinkGain860R(Shared& s, int16_t slot, int16_t ch) { return OnFamily860R(s, slot, LinkGainOf, ch); }
SendResult LinkPolarity860R(Shared& s, int16_t slot, int16_t ch) { return OnFamily860R(s, slot, LinkPolarityOf, ch); }
SendResult LinkMute860R(Shared& s, int16_t slot, int16_t ch) { return OnFamily860R(s, slot, LinkMuteOf, ch); }

SendResult LinkDelay(Shared& s, int16_t slot, int16_t ch) { return DispatchCopy(s, slot, LinkDelay860R, LinkDelayStd, ch); }
SendResult LinkGain(Shared& s, int16_t slot, int16_t ch) { return DispatchCopy(s, slot, LinkGain860R, LinkGainStd, ch); }
SendResult LinkPolarity(Shared& s, int16_t slot, int16_t ch) { return DispatchCopy(s, slot, LinkPolarity860R, LinkPolarityStd, ch); }
SendResult LinkMute(Shared& s, int16_t slot, int16_t ch) { return DispatchCopy(s, slot, LinkMute860R, LinkMuteStd, ch); }
SendResult LinkSpeakerDrive(Shared& s, int16_t slot, int16_t pos) { return DispatchCopy(s, slot, LinkSpeakerDriveOf, pos); }

}  // namespace sonvela
