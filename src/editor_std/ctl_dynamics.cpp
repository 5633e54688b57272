#include "editor_std/ctl_dynamics.h"

#include "commands/dynamics.h"
#include "editor_std/frm_norvik.h"
#include "editor_std/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// The bypass path: sender, then (unless the exchange ended the window) the link call.
void Bypass(FrmNorvik& f, void (*send)(Shared&), void (*link)(Shared&)) {
    Shared& s = f.S();
    if (s.UiUpdating == kTrue) return;
    send(s);
    if (!ExchangeEnded(f)) link(s);
}

// The noise gate's bypass refreshes the threshold column too.
void SendNoiseGateBypass(Shared& s) { SendNoiseGate(s, 0); }

}  // namespace

void CheckNGByp_Click(FrmNorvik& f) { Bypass(f, SendNoiseGateBypass, LinkNoiseGate); }

void CheckCmp_Click(FrmNorvik& f) { Bypass(f, SendCompressorOnOff, LinkCompressor); }

void CheckLimByp_Click(FrmNorvik& f) { Bypass(f, SendLimiterBypass, LinkLimiter); }

void WireDynamicsBypass(FrmNorvik& f) {
    FrmNorvik* w = &f;
    f.CheckNGByp.OnClick = [w] { CheckNGByp_Click(*w); };
    f.CheckCmp.OnClick = [w] { CheckCmp_Click(*w); };
    f.CheckLimByp.OnClick = [w] { CheckLimByp_Click(*w); };
}

}  // namespace sonvela
