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
void MirrorMembers(Shared& s, int16_t ch, LinkKind kind, Mirror mirror, Send send) {
    for (int16_t k : FindLinkMembers(s, ch, kind)) {
        FrmNorvik* f = OpenLinkEditorStd(s);
        if (f == nullptr) return;
        {
            FlagGuard<int16_t> quiet(s.UiUpdating, kTrue, kFalse);
            mirror(*f, k);
        }
        send(k);
    }
}

void LinkDelayStd(Shared& s, int16_t ch) {
    MirrorMembers(
        s, ch, LinkKind::Any,
        [ch](FrmNorvik& f, int16_t k) {
            f.UpDown2[k].SetValue(f.UpDown2[ch].Value());
            f.UpDown1[k].SetValue(f.UpDown1[ch].Value());
        },
        [&s](int16_t k) { SendDelay(s, k); });
}

void LinkGainStd(Shared& s, int16_t ch) {
    MirrorMembers(
        s, ch, LinkKind::Any, [ch](FrmNorvik& f, int16_t k) { f.Slider1[k].SetValue(f.Slider1[ch].Value()); },
        [&s](int16_t k) { SendGain(s, k); });
}

void LinkPolarityStd(Shared& s, int16_t ch) {
    MirrorMembers(
        s, ch, LinkKind::Any,
        [&s, ch](FrmNorvik& f, int16_t k) {
            DevRec& d = CurDevRec(s);
            d.Polarity[static_cast<size_t>(k)] = d.Polarity[static_cast<size_t>(ch)];
            f.Check2[k].SetValue(f.Check2[ch].Value());
        },
        [&s](int16_t k) { SendPolarity(s, k); });
}

void LinkMuteStd(Shared& s, int16_t ch) {
    // The member takes the edited channel's new state; it is not toggled from its own.
    MirrorMembers(
        s, ch, LinkKind::Any,
        [&s, ch](FrmNorvik&, int16_t k) {
            DevRec& d = CurDevRec(s);
            d.Mute[static_cast<size_t>(k)] = d.Mute[static_cast<size_t>(ch)];
        },
        [&s](int16_t k) { SendMute(s, k); });
}

void LinkSpeakerDriveStd(Shared& s, int16_t pos) {
    const int16_t first = OutputGroupOf(s).First;
    if (pos < 0 || pos > OutputGroupOf(s).Last - first) return;
    // One byte holds all three outputs: it is sent once per member, the last send the final state.
    MirrorMembers(
        s, static_cast<int16_t>(pos + first), LinkKind::Outputs,
        [pos, first](FrmNorvik& f, int16_t k) {
            f.ComboVoltage[static_cast<int16_t>(k - first)].SetListIndex(f.ComboVoltage[pos].ListIndex());
        },
        [&s](int16_t) { SendSpeakerDrive(s); });
}

}  // namespace

void LinkDelay(Shared& s, int16_t ch) { DispatchCopy(s, LinkDelay860R, LinkDelayStd, ch); }
void LinkGain(Shared& s, int16_t ch) { DispatchCopy(s, LinkGain860R, LinkGainStd, ch); }
void LinkPolarity(Shared& s, int16_t ch) { DispatchCopy(s, LinkPolarity860R, LinkPolarityStd, ch); }
void LinkMute(Shared& s, int16_t ch) { DispatchCopy(s, LinkMute860R, LinkMuteStd, ch); }
void LinkSpeakerDrive(Shared& s, int16_t pos) { DispatchCopy(s, LinkSpeakerDrive860R, LinkSpeakerDriveStd, pos); }

}  // namespace sonvela
