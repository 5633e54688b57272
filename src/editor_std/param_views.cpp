#include "editor_std/param_views.h"

#include "editor_std/editor_family.h"
#include "commands/gain.h"
#include "commands/sender_support.h"
#include "editor_std/device_wide_view.h"
#include "editor_std/output_senders_view.h"
#include "editor_std/routing_860r_view.h"

namespace sonvela {

void RenderModelChange(Shared& s, int16_t slot, const ModelChange& change) {
    const EditorFamily fam = EditorFamilyOf(s, slot);
    if (fam.Window() == nullptr) return;
    switch (change.part) {
    case ModelPart::Gain: ShowGain(fam, change.ch); return;
    // outputs, device-wide settings, 860R routing
    case ModelPart::Xover: ShowXover(s, slot, change.k); return;
    case ModelPart::SpeakerDrive: ShowSpeakerDrive(s, slot); return;
    case ModelPart::OutputRouting: ShowOutputRouting(s, slot); return;
    case ModelPart::RoutingLines: ShowRoutingLines(s, slot, change.k); return;
    case ModelPart::LedMode: ShowLedMode(s, slot); return;
    case ModelPart::SleepMode: ShowSleepMode(s, slot); return;
    case ModelPart::ChannelLinks: ShowChannelLinks(s, slot); return;
    case ModelPart::TriggerSettings: ShowTriggerSettings(s, slot); return;
    case ModelPart::MixerCell: ShowMixerCell(fam, change.k); return;
    case ModelPart::MixerLines: ShowMixerLines(fam); return;
    case ModelPart::OutputCell: ShowOutputCell(fam, change.ch, change.k); return;
    }
}

void ShowGain(const EditorFamily& fam, int16_t ch) {
    if (fam.Window() == nullptr) return;
    Shared& s = fam.S();
    const uint8_t b = fam.At(fam.L.gainOfs, ch);
    const int32_t v = GainStep(b);
    {
        const FlagGuard<bool> quiet(s.UiUpdating, true);
        fam.Ctl().Slider1[ch].SetValue(v);
    }
    ShowText(fam.Ctl().GainText[ch], GainText(s, b));
    fam.Ctl().GainSl[ch].SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kGainSteps + 1));
}

namespace {

SendResult SendGainOf(const EditorFamily& fam, int16_t ch) {
    const SendResult r = SetGain(fam.S(), fam.Slot(), ch, GainByte(fam.Ctl().Slider1[ch].Value()));
    ShowGain(fam, ch);
    return r;
}

}  // namespace

SendResult SendGain(Shared& s, int16_t slot, int16_t ch) { return OnEditor(s, slot, SendGainOf, ch); }

}  // namespace sonvela
