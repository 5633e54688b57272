#include "editor/dynamics_view.h"

#include <array>
#include <string>

#include "commands/dynamics.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"

namespace sonvela {
namespace {

size_t At(int32_t i) { return static_cast<size_t>(i); }

// A bypassed block's frame is disabled; the switch's caption is orange while bypassed.
void ShowBypassLook(ui::CheckBox& box, ui::Frame& block, bool bypassed) {
    block.SetEnabled(!bypassed);
    box.SetForeColor(StateColour(bypassed));
}

void ShowDynColumn(ui::TextBox& box, ui::Image& knob, const std::string& text, int32_t last, uint8_t b) {
    ShowText(box, text);
    knob.SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, DynStep(last, b), last + 1));
}

void ShowNoiseGateOf(const EditorFamily& fam, int16_t ch, int16_t k) {
    if (!fam.IsInput(ch)) return;
    const NoiseGateBytes gate = NoiseGateAt(fam, ch);
    ShowBypassLook(fam.Ctl().CheckNGByp, fam.Ctl().FrameNG, gate.bypass != 0);
    if (k < 0 || k > 2) return;
    ui::Image& knob = fam.Ctl().NGSl[k];
    ShowDynColumn(fam.Ctl().NGText[k], knob, NoiseGateText(fam.S(), k, gate.values[At(k)]), kNgLast[At(k)],
                  gate.values[At(k)]);
    knob.Refresh();
}

void ShowCompressorBypassOf(const EditorFamily& fam, int16_t ch) {
    if (!fam.IsInput(ch)) return;
    ShowBypassLook(fam.Ctl().CheckCmp, fam.Ctl().FrameCmp, fam.Dev().DynFlag[At(ch)] != 0);
}

void ShowCompressorOf(const EditorFamily& fam, int16_t ch, int16_t k) {
    if (!fam.IsInput(ch) || k < 0 || k > 5) return;
    const uint8_t b = CompressorAt(fam, ch, k);
    ShowDynColumn(fam.Ctl().CmpText[k], fam.Ctl().CmpSl[k], CompressorText(fam.S(), k, b), kCmpLast[At(k)], b);
}

void ShowLimiterBypassOf(const EditorFamily& fam, int16_t ch) {
    if (!fam.IsOutput(ch)) return;
    ShowBypassLook(fam.Ctl().CheckLimByp, fam.Ctl().FrameLim, fam.Dev().DynFlag[At(ch)] != 0);
}

void ShowLimiterOf(const EditorFamily& fam, int16_t ch) {
    if (!fam.IsOutput(ch)) return;
    const std::array<uint8_t, 3> bytes = LimiterAt(fam, ch);
    for (int16_t i = 0; i < 3; ++i) {
        const int16_t c = kLimControl[At(i)];
        ShowDynColumn(fam.Ctl().LimText[c], fam.Ctl().LimSl[c], LimiterText(fam.S(), i, bytes[At(i)]), kLimLast[At(i)],
                      bytes[At(i)]);
    }
}

SendResult SendNoiseGateOf(const EditorFamily& fam, int16_t k) {
    const int16_t ch = PageChannel(fam.S(), fam.Slot());
    if (!fam.IsInput(ch)) return NothingSent();
    NoiseGateBytes gate{TickedBit(fam.Ctl().CheckNGByp.Value()), {}};
    for (int16_t i = 0; i < 3; ++i) gate.values[At(i)] = DynByte(kNgLast[At(i)], fam.Ctl().SliderNG[i].Value());
    SendResult r = SetNoiseGate(fam.S(), fam.Slot(), ch, gate);
    ShowNoiseGateOf(fam, ch, k);
    return r;
}

SendResult SendCompressorOnOffOf(const EditorFamily& fam) {
    const int16_t ch = PageChannel(fam.S(), fam.Slot());
    if (!fam.IsInput(ch)) return NothingSent();
    SendResult r = SetCompressorBypass(fam.S(), fam.Slot(), ch, TickedBit(fam.Ctl().CheckCmp.Value()));
    ShowCompressorBypassOf(fam, ch);
    return r;
}

SendResult SendCompressorOf(const EditorFamily& fam, int16_t k) {
    const int16_t ch = PageChannel(fam.S(), fam.Slot());
    if (!fam.IsInput(ch)) return NothingSent();
    uint8_t b = 0;
    if (k >= 0 && k <= 5) b = DynByte(kCmpLast[At(k)], fam.Ctl().SliderCmp[k].Value());
    SendResult r = SetCompressor(fam.S(), fam.Slot(), ch, k, b);
    ShowCompressorOf(fam, ch, k);
    return r;
}

SendResult SendLimiterBypassOf(const EditorFamily& fam) {
    const int16_t ch = PageChannel(fam.S(), fam.Slot());
    if (!fam.IsOutput(ch)) return NothingSent();
    SendResult r = SetLimiterBypass(fam.S(), fam.Slot(), ch, TickedBit(fam.Ctl().CheckLimByp.Value()));
    ShowLimiterBypassOf(fam, ch);
    return r;
}

SendResult SendLimiterOf(const EditorFamily& fam) {
    const int16_t ch = PageChannel(fam.S(), fam.Slot());
    if (!fam.IsOutput(ch)) return NothingSent();
    std::array<uint8_t, 3> bytes{};
    for (int16_t i = 0; i < 3; ++i) {
        bytes[At(i)] = DynByte(kLimLast[At(i)], fam.Ctl().SliderLim[kLimControl[At(i)]].Value());
    }
    SendResult r = SetLimiter(fam.S(), fam.Slot(), ch, bytes);
    ShowLimiterOf(fam, ch);
    return r;
}

}  // namespace

void ShowNoiseGate(const EditorFamily& fam, int16_t ch, int16_t k) { OnEditor(fam, ShowNoiseGateOf, ch, k); }
void ShowCompressorBypass(const EditorFamily& fam, int16_t ch) { OnEditor(fam, ShowCompressorBypassOf, ch); }
void ShowCompressor(const EditorFamily& fam, int16_t ch, int16_t k) { OnEditor(fam, ShowCompressorOf, ch, k); }
void ShowLimiterBypass(const EditorFamily& fam, int16_t ch) { OnEditor(fam, ShowLimiterBypassOf, ch); }
void ShowLimiter(const EditorFamily& fam, int16_t ch) { OnEditor(fam, ShowLimiterOf, ch); }

SendResult SendNoiseGate(Shared& s, int16_t slot, int16_t k) { return OnEditor(s, slot, SendNoiseGateOf, k); }
SendResult SendCompressorOnOff(Shared& s, int16_t slot) { return OnEditor(s, slot, SendCompressorOnOffOf); }
SendResult SendCompressor(Shared& s, int16_t slot, int16_t k) { return OnEditor(s, slot, SendCompressorOf, k); }
SendResult SendLimiterBypass(Shared& s, int16_t slot) { return OnEditor(s, slot, SendLimiterBypassOf); }
SendResult SendLimiter(Shared& s, int16_t slot) { return OnEditor(s, slot, SendLimiterOf); }

}  // namespace sonvela
