#include "editor/param_views.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "commands/delay.h"
#include "commands/params.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "editor/channel_page_view.h"
#include "editor/device_wide_view.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/graph_view.h"
#include "editor/input_source_view.h"
#include "editor/page_buttons_view.h"
#include "editor/routing_view.h"
#include "editor/value_control.h"

namespace sonvela {

const StripControl& StripControlOf(const ChannelParam& p) {
    for (const StripControl& c : kStripControls) {
        if (c.row == &p) return c;
    }
    throw std::out_of_range(p.name);
}

namespace {

// ---- The shows, one per kind: channel ch's model value, held to its row's limits, on its control;
// nothing sent and the image left as it is.

void Show(const EditorFamily& fam, const ChannelParam& p, const StripFader& k, ChannelId ch) {
    const ByteScale& scale = *p.scale;
    const auto b = static_cast<uint8_t>(HeldValueOf(fam, p, ch));
    const int32_t step = scale.step(b);
    const ValuePieces pieces = k.Pieces(fam.Ctl(), ch.Number());
    pieces.slider.SetValue(step);
    ShowText(pieces.box, scale.text(fam.S(), b));
    pieces.thumb.SetTop(KnobTop(k.trackTop, k.travel, step, scale.last + 1));
}

// A greyed box that counts as on stays so.
void Show(const EditorFamily& fam, const ChannelParam& p, const StripCheckBox& k, ChannelId ch) {
    const auto flag = static_cast<int16_t>(HeldValueOf(fam, p, ch));
    ui::CheckBox& box = k.boxes(fam.Ctl())[ch.Number()];
    if (TickedBit(box.Value()) != flag) box.SetValue(flag);
    box.SetForeColor(StateColour(flag != 0));
}

void Show(const EditorFamily& fam, const ChannelParam& p, const StripToggle& k, ChannelId ch) {
    const bool on = HeldValueOf(fam, p, ch) != 0;
    const ui::Image& picture = on ? k.on(fam.Ctl()) : k.off(fam.Ctl());
    ui::Image& button = k.buttons(fam.Ctl())[ch.Number()];
    button.SetPicture(picture.Picture());
    button.SetChecked(on);
}

void Show(const EditorFamily& fam, const ChannelParam& p, const StripUpDowns& k, ChannelId ch) {
    const ParamValue v = HeldValueOf(fam, p, ch);
    const int32_t whole = v >> 8;
    const int32_t fine = v & 0xFF;
    k.whole(fam.Ctl())[ch.Number()].SetValue(whole);
    k.fine(fam.Ctl())[ch.Number()].SetValue(fine);
    ShowText(k.text(fam.Ctl())[ch.Number()], DelayText(fam.S(), whole, fine, DelayInMetres(fam)));
}

void Show(const EditorFamily& fam, const ChannelParam& p, const StripOutputLists& k, ChannelId ch) {
    k.lists(fam.Ctl())[fam.OutputIndex(ch)].SetListIndex(HeldValueOf(fam, p, ch));
}

// ---- What channel ch's control holds after its event, one reading per kind.

ParamValue Given(const EditorFamily& fam, const ChannelParam& p, const StripFader& k, ChannelId ch) {
    return p.scale->byteOfStep(k.sliders(fam.Ctl())[ch.Number()].Value());
}
// Any state but clear is on.
ParamValue Given(const EditorFamily& fam, const ChannelParam&, const StripCheckBox& k, ChannelId ch) {
    return TickedBit(k.boxes(fam.Ctl())[ch.Number()].Value());
}
ParamValue Given(const EditorFamily& fam, const ChannelParam& p, const StripToggle&, ChannelId ch) {
    return ValueOf(fam, p, ch) == 0 ? 1 : 0;
}
ParamValue Given(const EditorFamily& fam, const ChannelParam&, const StripUpDowns& k, ChannelId ch) {
    return DelayValue(k.whole(fam.Ctl())[ch.Number()].Value(), k.fine(fam.Ctl())[ch.Number()].Value());
}
// The output's own list: the row puts its item into the one byte of every output.
ParamValue Given(const EditorFamily& fam, const ChannelParam&, const StripOutputLists& k, ChannelId ch) {
    return k.lists(fam.Ctl())[fam.OutputIndex(ch)].ListIndex();
}

void ShowOn(const EditorFamily& fam, const StripControl& c, ChannelId ch) {
    std::visit([&](const auto& k) { Show(fam, *c.row, k, ch); }, c.control);
}

// Every channel of the family that has row p.
template <class Each>
void EachChannelOf(const EditorFamily& fam, const ChannelParam& p, Each each) {
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        if (HasParam(fam, p, ch)) each(ch);
    }
}

// ---- The send, one per kind: the edit's value set through the row, then shown from the model.

SendResult Set(const EditorFamily& fam, const StripControl& c, const ChannelEdit& e) {
    return std::visit(
        [&](const auto& k) {
            const SendResult r = SetParam(fam, *c.row, e.ch, e.value);
            Show(fam, *c.row, k, e.ch);
            return r;
        },
        c.control);
}

// What a channel copy stores on its destination ch, shown there in the rows' order.
void ShowCopiedSettings(const EditorFamily& fam, ChannelId ch) {
    for (const ChannelParam* p : kStripParams) {
        if (p->copied) ShowStripParam(fam, *p, ch);
    }
}

}  // namespace

void ShowStripParam(const EditorFamily& fam, const ChannelParam& p, ChannelId ch) {
    if (fam.Window() == nullptr || !HasParam(fam, p, ch)) return;
    ShowOn(fam, StripControlOf(p), ch);
}

ChannelEdit StripEditOf(const EditorFamily& fam, const ChannelParam& p, ChannelId ch) {
    // Without the window or the channel's control there is nothing to read: SendStrip sends none.
    if (fam.Window() == nullptr || !fam.IsChannel(ch) || !HasParam(fam, p, ch)) return {&p, ch, 0};
    const StripControl& c = StripControlOf(p);
    return {&p, ch, std::visit([&](const auto& k) { return Given(fam, p, k, ch); }, c.control)};
}

SendResult SendStrip(const EditorFamily& fam, const ChannelEdit& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    if (!fam.IsChannel(e.ch) || !HasParam(fam, *e.row, e.ch)) return NothingSent();
    return Set(fam, StripControlOf(*e.row), e);
}

void ShowStrip(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    for (const StripControl& c : kStripControls) EachChannelOf(fam, *c.row, [&](ChannelId ch) { ShowOn(fam, c, ch); });
}

void RenderModelChange(const EditorFamily& fam, const ModelChange& change) {
    if (fam.Window() == nullptr) return;
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    if (const ChannelParam* p = StripRowOf(change)) {
        ShowStripParam(fam, *p, change.ch);
        return;
    }
    switch (change.part) {
    case ModelPart::ChannelPage: ShowChannelPage(fam); return;
    case ModelPart::ChannelSettings: ShowCopiedSettings(fam, change.ch); return;
    case ModelPart::EqCursor: ShowEqCursor(fam); return;
    case ModelPart::InputMixer: ShowRouting(fam, kInputMixerBlock, change.ch); return;
    case ModelPart::Curve: RenderCurveChange(s, slot, change.ch, fam.Ctl().CurTab); return;
    default: return;  // a row's part, shown above
    }
}

}  // namespace sonvela
