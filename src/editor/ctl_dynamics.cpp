#include "editor/ctl_dynamics.h"

#include "commands/family.h"
#include "commands/sender_support.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// The bypass path: sender, then (when it stood) the link call; a bypass the device did not take
// shows the model's again through `show`, with the block's page channel.
void Bypass(EditorForm& f, ui::CheckBox& box, SendResult (*send)(Shared&, SlotId), void (*show)(const EditorFamily&, ChannelId),
            SendResult (*link)(Shared&, SlotId, ChannelId)) {
    Shared& s = f.S();
    const auto shown = [&] { show(EditorFamilyOf(s, f.Slot()), f.Ctl().CurChannel); };
    if (!ExchangeEnded(f, SendClickedBox(box, [&] { return send(s, f.Slot()); }, shown))) Handled(link(s, f.Slot(), f.Ctl().CurChannel));
}

// The noise gate's bypass refreshes the threshold column too.
SendResult SendNoiseGateBypass(Shared& s, SlotId slot) { return SendNoiseGate(s, slot, 0); }
void ShowNoiseGateBypass(const EditorFamily& fam, ChannelId ch) { ShowNoiseGate(fam, ch, 0); }

}  // namespace

void CheckNGByp_Click(EditorForm& f) {
    Bypass(f, f.Ctl().CheckNGByp, SendNoiseGateBypass, ShowNoiseGateBypass, LinkNoiseGate);
}

void CheckCmp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckCmp, SendCompressorOnOff, ShowCompressorBypass, LinkCompressor); }

void CheckLimByp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckLimByp, SendLimiterBypass, ShowLimiterBypass, LinkLimiter); }

void WireDynamicsBypass(EditorForm& f) {
    EditorForm* w = &f;
    f.Ctl().CheckNGByp.OnClick = [w] { CheckNGByp_Click(*w); };
    f.Ctl().CheckCmp.OnClick = [w] { CheckCmp_Click(*w); };
    f.Ctl().CheckLimByp.OnClick = [w] { CheckLimByp_Click(*w); };
}

}  // namespace sonvela
