/*
 * Turns a click on one of the three bypass boxes into a send to the device, followed by the
 * matching link call. The handlers differ only in the box and the two functions they pass to
 * Bypass, which holds the guard and the order of calls for all three. A click reaches them once
 * WireDynamicsBypass has run.
 */
#include "editor_std/ctl_dynamics.h"

#include "commands/dynamics.h"
#include "editor_std/editor_form.h"
#include "editor_std/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// The bypass path: sender, then (when it stood) the link call.
void Bypass(EditorForm& f, ui::CheckBox& box, SendResult (*send)(Shared&, int16_t), SendResult (*link)(Shared&, int16_t)) {
    Shared& s = f.S();
    if (s.UiUpdating) return;
    if (!ExchangeEnded(f, SendClickedBox(s, box, [&] { return send(s, f.Slot()); }))) Handled(link(s, f.Slot()));
}

// The noise gate's bypass refreshes the threshold column too.
SendResult SendNoiseGateBypass(Shared& s, int16_t slot) { return SendNoiseGate(s, slot, 0); }

}  // namespace

void CheckNGByp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckNGByp, SendNoiseGateBypass, LinkNoiseGate); }

void CheckCmp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckCmp, SendCompressorOnOff, LinkCompressor); }

void CheckLimByp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckLimByp, SendLimiterBypass, LinkLimiter); }

void WireDynamicsBypass(EditorForm& f) {
    // The handlers keep this bare pointer, so they may run only while the form exists.
    EditorForm* w = &f;
    f.Ctl().CheckNGByp.OnClick = [w] { CheckNGByp_Click(*w); };
    f.Ctl().CheckCmp.OnClick = [w] { CheckCmp_Click(*w); };
    f.Ctl().CheckLimByp.OnClick = [w] { CheckLimByp_Click(*w); };
}

}  // namespace sonvela
