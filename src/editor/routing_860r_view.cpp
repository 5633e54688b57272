/*
 * Moves the 860R's mixer and output routing cells between the slot's image and the editor's
 * controls. A cell is one byte made of an on bit and a level code. A send builds that byte, hands
 * it to its setter and then calls the matching show, which reads the image again, so the controls
 * end on what the image holds whatever the result. The shows do nothing without a window.
 */
#include "editor/routing_860r_view.h"

#include "commands/input_source.h"
#include "commands/routing_860r.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "shell/editor_controls.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

SendResult SendInputRoutingOf(const EditorFamily& fam, int16_t idx) {
    const bool on = RoutingCellOn(MixerCell(fam, idx));
    // The slider runs against the level code: position 0 is code kRoutingCellLevels, and the
    // highest code sits at the low end. ShowMixerCell applies the same subtraction in reverse, so
    // the two must change together.
    const int32_t code = kRoutingCellLevels - fam.Ctl860R().SliderRoutIn[idx].Value();
    const SendResult r = SetMixerCell(fam.S(), fam.Slot(), idx, RoutingCellByte(on, code));
    ShowMixerCell(fam, idx);
    return r;
}

SendResult SendOutputRoutingOf(const EditorFamily& fam, int16_t k) {
    Shared& s = fam.S();
    const int16_t ch = PageChannel(s, fam.Slot());
    // The channel comes from the page on view, which may be an input's; RoutingOutputOf is
    // negative there and no cell is touched.
    if (RoutingOutputOf(ch) < 0) return NothingSent();
    const EditorControls860R& f = fam.Ctl860R();
    const bool on = TickedBit(f.CheckRoutOut[k].Value()) != 0;
    const SendResult r = SetOutputCell(s, fam.Slot(), ch, k, RoutingCellByte(on, f.UpDownRoutOut[k].Value()));
    ShowOutputCell(fam, ch, k);
    return r;
}

}  // namespace

void ShowMixerCell(const EditorFamily& fam, int16_t idx) {
    if (fam.Window() == nullptr) return;
    const EditorControls860R& f = fam.Ctl860R();
    const uint8_t cell = MixerCell(fam, idx);
    const int32_t code = RoutingCellCode(cell);
    f.ImgCheckRoutIn[idx].SetPicture(RoutingCellOn(cell) ? f.ImgRoutOn.Picture() : f.ImgRoutOff.Picture());
    f.ImgCheckRoutIn[idx].SetChecked(RoutingCellOn(cell));
    // While the noise generator is on, the diagram shows its lines instead of the mixer's.
    f.MixerLines[idx].SetVisible(RoutingCellOn(cell) && !NoiseGenerator(fam).on);
    f.SliderRoutIn[idx].SetValue(kRoutingCellLevels - code);
    ShowText(f.TextRoutIn[idx], RoutingCellText(code));
}

void ShowMixerLines(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const bool generator = NoiseGenerator(fam).on;
    for (int16_t i = 0; i < kMixerCells; ++i) {
        fam.Ctl860R().MixerLines[i].SetVisible(!generator && RoutingCellOn(MixerCell(fam, i)));
    }
}

SendResult SendInputRouting(Shared& s, int16_t slot, int16_t idx) { return On860R(s, slot, SendInputRoutingOf, idx); }

SendResult ToggleMixerCell(Shared& s, int16_t slot, int16_t idx) {
    // The bit is switched in the image first, because SendInputRoutingOf takes the on state from
    // there and only the level from a control.
    uint8_t& cell = MixerCell(Family860R(s, slot), idx);
    cell = static_cast<uint8_t>(cell ^ kRoutingCellOn);
    return SendInputRouting(s, slot, idx);
}

void ShowOutputCell(const EditorFamily& fam, int16_t ch, int16_t k) {
    const int o = RoutingOutputOf(ch);
    if (o < 0 || fam.Window() == nullptr) return;
    const EditorControls860R& f = fam.Ctl860R();
    const uint8_t cell = fam.Dsp()[static_cast<size_t>(OutBase860R[static_cast<size_t>(o)] + k)];
    const bool on = RoutingCellOn(cell);
    f.UpDownRoutOut[k].SetValue(RoutingCellCode(cell));
    // A greyed box counts as ticked and stays as it is.
    if ((TickedBit(f.CheckRoutOut[k].Value()) != 0) != on) f.CheckRoutOut[k].SetValue(on ? 1 : 0);
    ShowText(f.TextRoutOut[k], RoutingCellText(RoutingCellCode(cell)));
    const auto line = static_cast<int16_t>(4 * o + k);
    f.LineRoutOut[k].SetVisible(on);
    f.LineRoutDly[line].SetVisible(on);
    f.LineRoutRout[line].SetVisible(on);
}

SendResult SendOutputRouting860R(Shared& s, int16_t slot, int16_t k) { return On860R(s, slot, SendOutputRoutingOf, k); }

}  // namespace sonvela
