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

// Runs `mirror(editor, k)` with UiUpdating raised, then `send(k)`, for every member of `ch`. Ends
// when a member's exchange is lost: the editor is then closing and is written no more.
template <class Mirror, class Send>
void MirrorMembers(const Family& fam, int16_t ch, LinkKind kind, Mirror mirror, Send send) {
    Shared& s = fam.S();
    for (int16_t k : FindLinkMembers(s, ch, kind)) {
        const EditorControls* f = OpenLinkEditor(fam);
        if (f == nullptr) return;
        {
            FlagGuard<int16_t> quiet(s.UiUpdating, kTrue, kFalse);
            mirror(*f, k);
        }
        send(k);
    }
}

void LinkDelayOf(const Family& fam, int16_t ch) {
    MirrorMembers(
        fam, ch, LinkKind::Any,
        [ch](const EditorControls& f, int16_t k) {
            auto& ms = f.UpDown2;
            auto& steps = f.UpDown1;
            ms[k].SetValue(ms[ch].Value());
            steps[k].SetValue(steps[ch].Value());
        },
        [&fam](int16_t k) { SendDelay(fam.S(), k); });
}

void LinkGainOf(const Family& fam, int16_t ch) {
    MirrorMembers(
        fam, ch, LinkKind::Any,
        [ch](const EditorControls& f, int16_t k) {
            auto& sliders = f.Slider1;
            sliders[k].SetValue(sliders[ch].Value());
        },
        [&fam](int16_t k) { SendGain(fam.S(), k); });
}

void LinkPolarityOf(const Family& fam, int16_t ch) {
    MirrorMembers(
        fam, ch, LinkKind::Any,
        [&fam, ch](const EditorControls& f, int16_t k) {
            DevRec& d = CurDevRec(fam.S());
            d.Polarity[static_cast<size_t>(k)] = d.Polarity[static_cast<size_t>(ch)];
            auto& boxes = f.Check2;
            boxes[k].SetValue(boxes[ch].Value());
        },
        [&fam](int16_t k) { SendPolarity(fam.S(), k); });
}

void LinkMuteOf(const Family& fam, int16_t ch) {
    // The member takes the edited channel's new state; it is not toggled from its own.
    MirrorMembers(
        fam, ch, LinkKind::Any,
        [&fam, ch](const EditorControls&, int16_t k) {
            DevRec& d = CurDevRec(fam.S());
            d.Mute[static_cast<size_t>(k)] = d.Mute[static_cast<size_t>(ch)];
        },
        [&fam](int16_t k) { SendMute(fam.S(), k); });
}

void LinkSpeakerDriveOf(const Family& fam, int16_t pos) {
    const LinkGroup& outputs = OutputGroupOf(fam.S());
    const int16_t first = outputs.First;
    if (pos < 0 || pos > outputs.Last - first) return;
    // One byte holds all three outputs: it is sent once per member, the last send the final state.
    MirrorMembers(
        fam, static_cast<int16_t>(pos + first), LinkKind::Outputs,
        [pos, first](const EditorControls& f, int16_t k) {
            auto& combos = f.ComboVoltage;
            combos[static_cast<int16_t>(k - first)].SetListIndex(combos[pos].ListIndex());
        },
        [&fam](int16_t) { SendSpeakerDrive(fam.S()); });
}

void LinkDelayStd(Shared& s, int16_t ch) { OnStdFamily(s, LinkDelayOf, ch); }
void LinkGainStd(Shared& s, int16_t ch) { OnStdFamily(s, LinkGainOf, ch); }
void LinkPolarityStd(Shared& s, int16_t ch) { OnStdFamily(s, LinkPolarityOf, ch); }
void LinkMuteStd(Shared& s, int16_t ch) { OnStdFamily(s, LinkMuteOf, ch); }
void LinkSpeakerDriveStd(Shared& s, int16_t pos) { OnStdFamily(s, LinkSpeakerDriveOf, pos); }

}  // namespace

void LinkDelay860R(Shared& s, int16_t ch) { OnFamily860R(s, LinkDelayOf, ch); }
void LinkGain860R(Shared& s, int16_t ch) { OnFamily860R(s, LinkGainOf, ch); }
void LinkPolarity860R(Shared& s, int16_t ch) { OnFamily860R(s, LinkPolarityOf, ch); }
void LinkMute860R(Shared& s, int16_t ch) { OnFamily860R(s, LinkMuteOf, ch); }
void LinkSpeakerDrive860R(Shared& s, int16_t pos) { OnFamily860R(s, LinkSpeakerDriveOf, pos); }

void LinkDelay(Shared& s, int16_t ch) { DispatchCopy(s, LinkDelay860R, LinkDelayStd, ch); }
void LinkGain(Shared& s, int16_t ch) { DispatchCopy(s, LinkGain860R, LinkGainStd, ch); }
void LinkPolarity(Shared& s, int16_t ch) { DispatchCopy(s, LinkPolarity860R, LinkPolarityStd, ch); }
void LinkMute(Shared& s, int16_t ch) { DispatchCopy(s, LinkMute860R, LinkMuteStd, ch); }
void LinkSpeakerDrive(Shared& s, int16_t pos) { DispatchCopy(s, LinkSpeakerDrive860R, LinkSpeakerDriveStd, pos); }

}  // namespace sonvela
