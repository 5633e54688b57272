/*
 * Applies crossover and speaker drive choices to the output on view. Both crossover handlers first
 * bring the frequency text into range and then share ApplyXover, which sends the filter, links it
 * and redraws its curve, stopping at the first step that fails. The speaker drive goes by its
 * position among the outputs instead of the current channel.
 */
#include "editor/ctl_outputs.h"

#include "commands/family.h"
#include "commands/output_senders.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/graph_view.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "editor/routing_view.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Keeps the frequency text of filter k within the crossover range; false when it is no number.
bool LimitXoverText(EditorForm& f, int16_t k) {
    return HoldTypedHz(f.S(), f.Ctl().TextHpLpF[k], static_cast<int32_t>(kMinXoverHz), static_cast<int32_t>(kMaxXoverHz));
}

// Sender, link, then the filter's curve: filter number 2 * output + k.
void ApplyXover(EditorForm& f, int16_t k) {
    Shared& s = f.S();
    const FamilyLayout& L = LayoutOf(s, f.Slot());
    const ChannelId ch = f.Ctl().CurChannel;
    // Input channels have no crossover here, so a page showing one sends nothing. This check also
    // keeps the filter number valid for the redraw.
    if (ch.Number() < L.firstOutput || ch.Number() >= L.channels || k < 0 || k > 1) return;
    const EditorFamily fam = WindowFamily(f);
    if (ExchangeEnded(f, SendXover(fam, k, XoverControlEdits(fam, k)))) return;
    if (ExchangeEnded(f, LinkXover(s, f.Slot(), ch, k))) return;
    // Comes last, so the curve is redrawn only after both the send and the link went through.
    RedrawXoverResp(fam, XoverFilter(L, ch, k));
}

}  // namespace

void ComboHpLpS_Click(EditorForm& f, int16_t k) {
    // A new slope also needs a usable frequency text: one that is no number stops the send with a
    // warning.
    if (!LimitXoverText(f, k)) {
        ShowWarning(f, kIncorrectFrequency);
        return;
    }
    ApplyXover(f, k);
}

void TextHpLpF_KeyPress(EditorForm& f, int16_t k, int16_t& keyAscii) {
    if (FilterKey(f, kXoverFreqKeys, keyAscii) == KeyAction::Typed) return;
    if (!LimitXoverText(f, k)) {
        RefuseText(f, kXoverFreqKeys, keyAscii);
        return;
    }
    ApplyXover(f, k);
}

void ComboVoltage_Click(EditorForm& f, int16_t pos) {
    const EditorFamily fam = WindowFamily(f);
    // Positions count from the first output, so with firstOutput at 2, pos 1 is channel 3. The
    // link call below takes the bare position.
    const std::optional<ChannelId> ch = ChannelId::Of(fam.L.firstOutput + pos);
    if (!ch) return;
    if (ExchangeEnded(f, SendStrip(fam, StripEditOf(fam, kSpeakerDriveParam, *ch)))) return;
    Handled(LinkSpeakerDrive(f.S(), f.Slot(), pos));
}

void WireOutputHandlers(EditorForm& f) {
    f.Ctl().ComboHpLpS.OnClick = [&f](int16_t k) { ComboHpLpS_Click(f, k); };
    f.Ctl().TextHpLpF.OnKeyPress = [&f](int16_t k, int16_t& key) { TextHpLpF_KeyPress(f, k, key); };
    f.Ctl().ComboVoltage.OnClick = [&f](int16_t pos) { ComboVoltage_Click(f, pos); };
}

}  // namespace sonvela
