/*
 * Turns each way of moving a fader (dragging or double-clicking its thumb, moving its slider,
 * typing in its box) into a slider step, which ApplyValueChange sends. The ValueFamily supplies
 * the controls, the texts, the byte conversion and the send, so the handlers hold nothing
 * particular to one parameter. Steps run from 1 to steps + 1, against the byte: the highest byte
 * is step 1. A drag lives in the form's DragState from BeginDrag until CancelDrag, which a
 * release, a lost capture or a failed exchange calls.
 */
#include "editor/value_control.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "shell/state.h"
#include "ui/runtime.h"

namespace sonvela {

void ShowWarning(EditorForm& f, const char* text) {
    f.Rt().MsgBox(text, ui::MsgButtons::OK, ui::MsgIcon::None, kWarningTitle, &f);
}

// ---- Key filters ----------------------------------------------------------------------------------

KeyAction FilterKey(EditorForm& f, const KeyFilter& k, int16_t& keyAscii) {
    if (keyAscii == ui::kKeyReturn) return KeyAction::Apply;
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // The range is checked before the cast, since a wider code would wrap into a listed character:
    // 301 would become 45, a minus sign.
    const bool listed = keyAscii > 0 && keyAscii < 256 &&
                        k.passes.find(static_cast<char>(keyAscii)) != std::string_view::npos;
    if (digit || keyAscii == ui::kKeyBack || listed) return KeyAction::Typed;
    if (k.separator && (keyAscii == ',' || keyAscii == '.')) {
        // Either separator key is accepted and replaced by the one DecimalIsComma selects, so the
        // box receives the form in use.
        keyAscii = f.S().DecimalIsComma ? ',' : '.';
        return KeyAction::Typed;
    }
    if (k.refusedText != nullptr) ShowWarning(f, k.refusedText);
    // A refused key also returns Typed; the refusal lies in the changed keyAscii, or in the
    // warning alone where the filter keeps the key.
    if (k.refusedKey != kKeepKey) keyAscii = k.refusedKey;
    return KeyAction::Typed;
}

void RefuseText(EditorForm& f, const KeyFilter& k, int16_t& keyAscii) {
    if (k.unreadableText != nullptr) ShowWarning(f, k.unreadableText);
    if (k.unreadableKey != kKeepKey) keyAscii = k.unreadableKey;
}

bool HoldTypedHz(const Shared& s, ui::TextBox& box, int32_t lo, int32_t hi) {
    double freq = 0;
    if (!ReadTypedNumber(s, box.Text(), '\0', freq)) return false;
    if (freq > hi) box.SetText(NumberText(s, hi));
    // Read again because the line above may have rewritten the box. With limits 20 and 20000, a
    // typed 25000 becomes 20000 and then passes the lower check; text already in range is left as
    // typed.
    ReadTypedNumber(s, box.Text(), '\0', freq);
    if (freq < lo) box.SetText(NumberText(s, lo));
    return true;
}

// ---- Drags ----------------------------------------------------------------------------------------

void BeginDrag(EditorForm& f, int16_t button, double y) {
    DragState& d = f.Drag();
    d.DragY0 = static_cast<float>(y);
    d.DragButton = button;
    d.Dragging = true;
}

bool DragGoesOn(EditorForm& f, const ui::Control& source, int16_t button) {
    const DragState& d = f.Drag();
    if (!d.Dragging) return false;
    // A move can arrive after the release was missed, so the drag also ends when its button is no
    // longer in the mask or another control has the capture.
    if ((button & d.DragButton) == 0 || source.Rt().Captured() != &source) {
        CancelDrag(f);
        return false;
    }
    return true;
}

void CancelDrag(EditorForm& f) {
    DragState& d = f.Drag();
    d.Dragging = false;
    d.DragButton = 0;
    d.MarkerMoved = false;
}

// ---- The mechanism --------------------------------------------------------------------------------

ui::Image& ThumbOf(EditorForm& f, const ValueFamily& fam, int16_t index) {
    return fam.pieces(fam, f.Ctl(), index).thumb;
}
ui::Slider& SliderOf(EditorForm& f, const ValueFamily& fam, int16_t index) {
    return fam.pieces(fam, f.Ctl(), index).slider;
}
ui::TextBox& BoxOf(EditorForm& f, const ValueFamily& fam, int16_t index) {
    return fam.pieces(fam, f.Ctl(), index).box;
}

const ValueParam* ParamOf(const ValueFamily& fam, int16_t index) {
    for (const ValueParam& p : fam.params) {
        if (index >= p.first && index <= p.last) return &p;
    }
    return nullptr;
}

int32_t StepOfThumbTop(double p, double trackTop, double travel, int32_t steps) {
    // With trackTop 100, travel 1000 and 40 steps, a top of 600 gives floor(20) + 1 = 21, and the
    // track's ends give 1 and 41. The 1e-7 keeps a quotient that rounding left just under a whole
    // number from falling a step short. Travel must not be 0.
    return static_cast<int32_t>(std::floor((p - trackTop) / travel * steps + 1e-7)) + 1;
}

bool TypedStep(const Shared& s, const ValueParam& p, std::string_view text, int32_t& step) {
    const TypedEntry& e = p.entry;
    double x = 0;
    if (!ReadTypedNumber(s, text, e.cutAt, x)) return false;
    x = std::max(std::min(x, e.hi), e.lo);
    const double snapped = e.snap(x);
    // With stepAt0 25 and stepPerUnit -2, a typed 3 gives step 19. Under the default rounding mode
    // a tie goes to the even step, so 18.5 becomes 18. The clamp below keeps the result on the
    // slider's scale even where the entry limits reach past it.
    const double v = std::nearbyint(e.stepAt0 + e.stepPerUnit * snapped);
    step = static_cast<int32_t>(std::clamp(v, 1.0, static_cast<double>(p.steps + 1)));
    return true;
}

ui::ValueReading BoxReading(const Shared& s, std::function<std::string(int32_t)> text, std::string unit, char cutAt) {
    // The returned reading keeps this pointer, so the Shared must outlive the control that uses
    // it. A text that does not read as a number falls back to the plain value.
    const Shared* shared = &s;
    auto number = [shared, text, cutAt](int32_t v) {
        double x = 0;
        return ReadTypedNumber(*shared, text(v), cutAt, x) ? x : static_cast<double>(v);
    };
    return {number, [text, unit = std::move(unit)](int32_t v) { return text(v) + unit; }};
}

void SetSliderReading(EditorForm& f, const ValueFamily& fam, int16_t index, ui::Slider& slider) {
    const ValueParam* p = ParamOf(fam, index);
    if (p == nullptr) return;
    // The reading stored on the slider keeps pointers to the Shared, the family and one of its
    // params, so all three must stay in place as long as the slider can ask for it.
    const Shared* s = &f.S();
    const ValueFamily* v = &fam;
    // Step v stands for byte N + 1 - v, held to the scale.
    auto text = [s, v, p, index](int32_t step) {
        const auto b = static_cast<uint8_t>(std::clamp(p->steps + 1 - step, 0, p->steps));
        return v->text(*v, *s, index, b);
    };
    auto number = [s, p, text](int32_t step) {
        double x = 0;
        if (ReadTypedNumber(*s, text(step), p->entry.cutAt, x)) return x;
        // Undoes the line TypedStep uses for a text that is no number: with stepAt0 25 and
        // stepPerUnit -2, step 19 gives 3. stepPerUnit must not be 0.
        return (step - p->entry.stepAt0) / p->entry.stepPerUnit;
    };
    const std::string unit = *p->unit != '\0' ? std::string(" ") + p->unit : std::string();
    slider.SetReading({number, [text, unit](int32_t step) { return text(step) + unit; }});
}

bool ExchangeEnded(EditorForm& f, const SendResult& r) {
    if (r.Applied()) return false;
    // Without this, every further mouse move of the same drag would start another exchange.
    CancelDrag(f);
    return true;
}

SendResult ApplyValueChange(EditorForm& f, const ValueFamily& fam, int16_t index, int32_t step) {
    const EditorFamily ef = WindowFamily(f);
    const ValueParam* p = ParamOf(fam, index);
    // A per-channel family's index is the channel number itself; for the others the edit goes to
    // the channel the editor has current.
    std::optional<ChannelId> ch = fam.perChannel ? ChannelId::Of(index) : std::optional<ChannelId>(f.Ctl().CurChannel);
    if (!ch) return NothingSent();
    const ValueEdit e{index, *ch, fam.byteOfStep(fam, index, step)};
    // Taken before the send, so that a failed one can put the slider back. With 40 steps, a held
    // byte of 30 is step 11.
    const int32_t heldStep = p != nullptr ? p->steps + 1 - fam.held(fam, ef, *ch, index) : 0;
    SendResult r = fam.send(fam, ef, e);
    if (ExchangeEnded(f, r)) {
        if (p != nullptr) {
            TakeBackEdit([&] { SliderOf(f, fam, index).SetValue(heldStep); }, [&] { fam.show(fam, ef, *ch, index); });
        }
        return r;
    }
    // The link runs only once the channel's own value was applied. If it fails, that value is not
    // taken back, and the function returns before the curve is drawn.
    if (fam.link != nullptr) {
        r = fam.link(fam, ef, e);
        if (ExchangeEnded(f, r)) return r;
    }
    if (fam.curve != nullptr) fam.curve(ef, e);
    return r;
}

void ThumbMouseDown(EditorForm& f, const ValueFamily& fam, int16_t index, int16_t button, double y) {
    if (ParamOf(fam, index) == nullptr) return;
    // The pressed thumb lights up even when its slider kept the focus while something else (a graph
    // marker's press) put the thumb back to rest.
    ThumbOf(f, fam, index).SetPicture(f.Ctl().ThumbPictures[1].Picture());
    SliderOf(f, fam, index).SetFocus();
    BeginDrag(f, button, y);
}

// y counts from the thumb's own top, so y less DragY0 is how far the thumb must move: grabbed at
// 30 with its top at 500, a pointer at 50 moves it to 520. DragY0 stays as it was because the
// thumb follows the pointer.
void ThumbMouseMove(EditorForm& f, const ValueFamily& fam, int16_t index, int16_t button, double y) {
    const ValueParam* p = ParamOf(fam, index);
    if (p == nullptr) return;
    ui::Image& thumb = ThumbOf(f, fam, index);
    if (!DragGoesOn(f, thumb, button)) return;
    // The grab point stays under the pointer; the thumb stays on its track.
    const double top = std::max(std::min(thumb.Top() + (y - f.Drag().DragY0), fam.trackTop + fam.travel), fam.trackTop);
    thumb.SetTop(top);
    ui::Slider& slider = SliderOf(f, fam, index);
    slider.SetValue(StepOfThumbTop(top, fam.trackTop, fam.travel, p->steps));
    [[maybe_unused]] const SendResult r = ApplyValueChange(f, fam, index, slider.Value());  // a failure is dealt with there
}

void ThumbMouseUp(EditorForm& f) { CancelDrag(f); }

void ThumbDblClick(EditorForm& f, const ValueFamily& fam, int16_t index) {
    // Steps begin at 1, so a resetStep of 0 marks a family without a reset.
    if (fam.resetStep == 0 || ParamOf(fam, index) == nullptr) return;
    SliderOf(f, fam, index).SetValue(fam.resetStep);
    [[maybe_unused]] const SendResult r = ApplyValueChange(f, fam, index, fam.resetStep);  // a failure is dealt with there
}

namespace {
// The thumb of control `index`; nullptr where the window has none (the standard window keeps
// keyboard sliders of channels it lacks, unseen).
ui::Image* FindThumb(EditorForm& f, const ValueFamily& fam, int16_t index) {
    try {
        return &ThumbOf(f, fam, index);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}
}  // namespace

void SliderGotFocus(EditorForm& f, const ValueFamily& fam, int16_t index) {
    if (ui::Image* thumb = FindThumb(f, fam, index)) thumb->SetPicture(f.Ctl().ThumbPictures[1].Picture());
}

void SliderLostFocus(EditorForm& f, const ValueFamily& fam, int16_t index) {
    if (ui::Image* thumb = FindThumb(f, fam, index)) thumb->SetPicture(f.Ctl().ThumbPictures[0].Picture());
}

void SliderChange(EditorForm& f, const ValueFamily& fam, int16_t index) {
    if (ParamOf(fam, index) == nullptr) return;
    [[maybe_unused]] const SendResult r = ApplyValueChange(f, fam, index, SliderOf(f, fam, index).Value());  // a failure is dealt with there
}

// Only Return sends; other keys are just filtered. Unreadable text leaves the slider and the model
// alone, while a number out of range is pulled to the nearest limit by TypedStep and then sent.
void BoxKeyPress(EditorForm& f, const ValueFamily& fam, int16_t index, int16_t& keyAscii) {
    Shared& s = f.S();
    const ValueParam* p = ParamOf(fam, index);
    if (p == nullptr) return;
    if (FilterKey(f, kValueBoxKeys, keyAscii) != KeyAction::Apply) return;
    int32_t step = 0;
    if (!TypedStep(s, *p, BoxOf(f, fam, index).Text(), step)) {
        RefuseText(f, kValueBoxKeys, keyAscii);
        return;
    }
    ui::Slider& slider = SliderOf(f, fam, index);
    slider.SetValue(step);
    [[maybe_unused]] const SendResult r = ApplyValueChange(f, fam, index, slider.Value());  // a failure is dealt with there
}

}  // namespace sonvela
