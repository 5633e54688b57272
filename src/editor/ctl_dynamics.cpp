#include "editor/ctl_dynamics.h"

#include "commands/family.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "editor/dynamics_view.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// The bypass path: the box's edit on the page's channel, then (when it stood) the link call; a
// bypass the device did not take puts the box back and shows the model's again.
void Bypass(EditorForm& f, ui::CheckBox& box, const ChannelParam& row, SendResult (*link)(Shared&, SlotId, ChannelId)) {
    const EditorFamily fam = WindowFamily(f);
    const ChannelId ch = f.Ctl().CurChannel;
    const auto send = [&] { return SendDynamics(fam, DynamicsEditOf(fam, row, ch)); };
    const auto shown = [&] { ShowDynamicsRow(fam, row, ch); };
    if (!ExchangeEnded(f, SendClickedBox(box, send, shown))) Handled(link(f.S(), f.Slot(), ch));
}

}  // namespace

void CheckNGByp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckNGByp, kNgBypassParam, LinkNoiseGate); }

void CheckCmp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckCmp, kCmpBypassParam, LinkCompressor); }

void CheckLimByp_Click(EditorForm& f) { Bypass(f, f.Ctl().CheckLimByp, kLimBypassParam, LinkLimiter); }

void WireDynamicsBypass(EditorForm& f) {
    EditorForm* w = &f;
    f.Ctl().CheckNGByp.OnClick = [w] { CheckNGByp_Click(*w); };
    f.Ctl().CheckCmp.OnClick = [w] { CheckCmp_Click(*w); };
    f.Ctl().CheckLimByp.OnClick = [w] { CheckLimByp_Click(*w); };
}

}  // namespace sonvela
