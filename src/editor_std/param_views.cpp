#include "editor_std/param_views.h"

#include "editor_std/editor_family.h"
#include "editor_std/eq_band_view.h"
#include "editor_std/eq_page_view.h"
#include "commands/gain.h"
#include "commands/sender_support.h"

namespace sonvela {

void RenderModelChange(Shared& s, int16_t slot, const ModelChange& change) {
    const EditorFamily fam = EditorFamilyOf(s, slot);
    if (fam.Window() == nullptr) return;
    switch (change.part) {
    case ModelPart::Gain: ShowGain(fam, change.ch); return;
    // EQ
    case ModelPart::EqBand: ShowEqBand(fam, EqIndexOnPage(fam, change.ch, change.k)); return;
    case ModelPart::EqBandBypass: ShowEqBandsBypass(s, slot, EqIndexOnPage(fam, change.ch, change.k)); return;
    case ModelPart::EqChannelBypass: ShowEqChannelBypass(s, slot); return;
    case ModelPart::EqCursor: ShowEqCursor(s, slot); return;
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
