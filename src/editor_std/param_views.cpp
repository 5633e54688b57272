/*
 * Repaints the controls of a device parameter once its stored value has changed, and carries the
 * gain slider's position to the device. RenderModelChange turns the changed part into a call of
 * the view that draws it, and does nothing while the slot has no window. ShowGain works from the
 * stored byte, not from the slider; SendGainOf runs the other way, from slider to store, and then
 * calls ShowGain so that both agree again.
 */
#include "editor_std/param_views.h"

#include "commands/delay.h"
#include "commands/gain.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "editor_std/channel_page_view.h"
#include "editor_std/delay_view.h"
#include "editor_std/device_wide_view.h"
#include "editor_std/dynamics_view.h"
#include "editor_std/editor_family.h"
#include "editor_std/eq_band_view.h"
#include "editor_std/eq_page_view.h"
#include "editor_std/graph_view.h"
#include "editor_std/input_source_view.h"
#include "editor_std/output_senders_view.h"
#include "editor_std/page_buttons_view.h"
#include "editor_std/polarity_mute_view.h"
#include "editor_std/routing_860r_view.h"

namespace sonvela {
namespace {

// What a channel copy stores on its destination ch, shown there.
void ShowCopiedSettings(const EditorFamily& fam, int16_t ch) {
    ShowDelay(fam, ch);
    ShowGain(fam, ch);
    ShowPolarity(fam, ch);
    // ShowSpeakerDrive takes the slot alone, so this redraw is not limited to ch.
    if (fam.IsOutput(ch)) ShowSpeakerDrive(fam.S(), fam.Slot());
    ShowMute(fam, ch);
}

}  // namespace

void RenderModelChange(Shared& s, int16_t slot, const ModelChange& change) {
    const EditorFamily fam = EditorFamilyOf(s, slot);
    if (fam.Window() == nullptr) return;
    switch (change.part) {
    case ModelPart::Gain: ShowGain(fam, change.ch); return;
    case ModelPart::Delay: ShowDelay(fam, change.ch); return;
    case ModelPart::Polarity: ShowPolarity(fam, change.ch); return;
    case ModelPart::Mute: ShowMute(fam, change.ch); return;
    case ModelPart::SpeakerDrive: ShowSpeakerDrive(s, slot); return;
    case ModelPart::ChannelPage: ShowChannelPage(s, slot); return;
    case ModelPart::ChannelSettings: ShowCopiedSettings(fam, change.ch); return;
    case ModelPart::EqCursor: ShowEqCursor(s, slot); return;
    case ModelPart::Curve: RenderCurveChange(s, slot, change.ch, PageTab(s, slot)); return;
    }
}

void ShowGain(const EditorFamily& fam, int16_t ch) {
    if (fam.Window() == nullptr) return;
    Shared& s = fam.S();
    const uint8_t b = fam.At(fam.L.gainOfs, ch);
    const int32_t v = GainStep(b);
    fam.Ctl().Slider1[ch].SetValue(v);
    ShowText(fam.Ctl().GainText[ch], GainDbText(s, b));
    // The slider runs from 1 to kGainSteps + 1 (BuildGainStrips), so the thumb is placed on that
    // same scale.
    fam.Ctl().GainSl[ch].SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kGainSteps + 1));
}

namespace {

SendResult SendGainOf(const EditorFamily& fam, int16_t ch) {
    const SendResult r = SetGain(fam.S(), fam.Slot(), ch, GainByte(fam.Ctl().Slider1[ch].Value()));
    // Runs whatever SetGain returned, so a change that was not stored puts slider, text and thumb
    // back to the byte the slot still holds.
    ShowGain(fam, ch);
    return r;
}

}  // namespace

SendResult SendGain(Shared& s, int16_t slot, int16_t ch) { return OnEditor(s, slot, SendGainOf, ch); }

}  // namespace sonvela
