#include "editor/param_views.h"

#include <algorithm>
#include <array>
#include <stdexcept>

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

namespace {

using K = ui::ControlKind;
using P = PieceIndex;

// The strip's bindings, in the rows' order, each row by its name. A piece without places is laid out
// by each window's own rows. Made as it is first asked for: the rows are constant by then.
std::span<const StripBinding> Table() {
    static const auto table = std::to_array<StripBinding>({
        {&StripRowNamed("Delay"), StripKind::UpDowns, {{{"UpDown2", K::UpDown}, {"UpDown1", K::UpDown}, {"Text2", K::TextBox}}}},
        {&StripRowNamed("Gain"), StripKind::Fader, {{{"GainSl", K::Image}, {"Slider1", K::Slider}, {"GainText", K::TextBox}}},
         {kGainThumbTop, kGainThumbTravel, "dB", kGainZeroDbByte}},
        {&StripRowNamed("Polarity"), StripKind::CheckBox, {{{"Check2", K::CheckBox}}}},
        {&StripRowNamed("SpeakerDrive"), StripKind::OutputLists, {{{"ComboVoltage", K::ComboBox, P::Output}}}},
        {&StripRowNamed("Mute"), StripKind::Toggle,
         {{{"ImgMute", K::Image}, {"ImgMuteON", K::Image, P::Single}, {"ImgMuteOFF", K::Image, P::Single}}}},
    });
    return table;
}

// Piece k of binding b for channel ch on the family's window.
template <class T>
T& Piece_(const EditorFamily& fam, const StripBinding& b, size_t k, ChannelId ch) {
    const Piece& p = b.pieces[k];
    return PieceOn<T>(fam.Ctl().Window, p, PieceIndexOf(fam.L, p, ch));
}

// ---- The shows, one per kind: channel ch's model value, held to its row's limits, on its control;
// nothing sent and the image left as it is.

void ShowFader(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    const ByteScale& scale = *k.row->scale;
    const auto b = static_cast<uint8_t>(HeldValueOf(fam, *k.row, ch));
    const int32_t step = scale.step(b);
    Piece_<ui::Slider>(fam, k, 1, ch).SetValue(step);
    ShowText(Piece_<ui::TextBox>(fam, k, 2, ch), scale.text(fam.S(), b));
    Piece_<ui::Image>(fam, k, 0, ch).SetTop(KnobTop(k.extra.trackTop, k.extra.travel, step, scale.last + 1));
}

// A greyed box that counts as on stays so.
void ShowCheckBox(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    const auto flag = static_cast<int16_t>(HeldValueOf(fam, *k.row, ch));
    ui::CheckBox& box = Piece_<ui::CheckBox>(fam, k, 0, ch);
    if (TickedBit(box.Value()) != flag) box.SetValue(flag);
    box.SetForeColor(StateColour(flag != 0));
}

void ShowToggle(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    const bool on = HeldValueOf(fam, *k.row, ch) != 0;
    const ui::Image& picture = Piece_<ui::Image>(fam, k, on ? 1 : 2, ch);
    ui::Image& button = Piece_<ui::Image>(fam, k, 0, ch);
    button.SetPicture(picture.Picture());
    button.SetChecked(on);
}

void ShowUpDowns(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    const ParamValue v = HeldValueOf(fam, *k.row, ch);
    const int32_t whole = v >> 8;
    const int32_t fine = v & 0xFF;
    Piece_<ui::UpDown>(fam, k, 0, ch).SetValue(whole);
    Piece_<ui::UpDown>(fam, k, 1, ch).SetValue(fine);
    ShowText(Piece_<ui::TextBox>(fam, k, 2, ch), DelayText(fam.S(), whole, fine, DelayInMetres(fam)));
}

void ShowOutputLists(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    Piece_<ui::ComboBox>(fam, k, 0, ch).SetListIndex(HeldValueOf(fam, *k.row, ch));
}

// ---- What channel ch's control holds after its event, one reading per kind.

ParamValue Given(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    switch (k.kind) {
    case StripKind::Fader: return k.row->scale->byteOfStep(Piece_<ui::Slider>(fam, k, 1, ch).Value());
    case StripKind::CheckBox: return TickedBit(Piece_<ui::CheckBox>(fam, k, 0, ch).Value());  // any state but clear is on
    case StripKind::Toggle: return ValueOf(fam, *k.row, ch) == 0 ? 1 : 0;
    case StripKind::UpDowns:
        return DelayValue(Piece_<ui::UpDown>(fam, k, 0, ch).Value(), Piece_<ui::UpDown>(fam, k, 1, ch).Value());
    // The output's own list: the row puts its item into the one byte of every output.
    case StripKind::OutputLists: return Piece_<ui::ComboBox>(fam, k, 0, ch).ListIndex();
    }
    return 0;
}

void ShowOn(const EditorFamily& fam, const StripBinding& k, ChannelId ch) {
    switch (k.kind) {
    case StripKind::Fader: ShowFader(fam, k, ch); return;
    case StripKind::CheckBox: ShowCheckBox(fam, k, ch); return;
    case StripKind::Toggle: ShowToggle(fam, k, ch); return;
    case StripKind::UpDowns: ShowUpDowns(fam, k, ch); return;
    case StripKind::OutputLists: ShowOutputLists(fam, k, ch); return;
    }
}

// Every channel of the family that has row p.
template <class Each>
void EachChannelOf(const EditorFamily& fam, const ChannelParam& p, Each each) {
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        if (HasParam(fam, p, ch)) each(ch);
    }
}

// ---- The send, one per kind: the edit's value set through the row, then shown from the model.

SendResult Set(const EditorFamily& fam, const StripBinding& k, const ChannelEdit& e) {
    const SendResult r = SetParam(fam, *k.row, e.ch, e.value);
    ShowOn(fam, k, e.ch);
    return r;
}

// What a channel copy stores on its destination ch, shown there in the rows' order.
void ShowCopiedSettings(const EditorFamily& fam, ChannelId ch) {
    for (const ChannelParam* p : kStripParams) {
        if (p->copied) ShowStripParam(fam, *p, ch);
    }
}

}  // namespace

std::span<const StripBinding> StripBindings() { return Table(); }

const StripBinding& StripBindingOf(const ChannelParam& p) {
    for (const StripBinding& b : Table()) {
        if (b.row == &p) return b;
    }
    throw std::out_of_range(p.name);
}

bool WindowHasRow(const FamilyLayout& L, const ChannelParam& p) {
    const auto channels = ChannelsOf(L);
    return std::any_of(channels.begin(), channels.end(), [&](ChannelId ch) { return HasParam(L, p, ch); });
}

void ShowStripParam(const EditorFamily& fam, const ChannelParam& p, ChannelId ch) {
    if (fam.Window() == nullptr || !HasParam(fam, p, ch)) return;
    ShowOn(fam, StripBindingOf(p), ch);
}

ChannelEdit StripEditOf(const EditorFamily& fam, const ChannelParam& p, ChannelId ch) {
    // Without the window or the channel's control there is nothing to read: SendStrip sends none.
    if (fam.Window() == nullptr || !fam.IsChannel(ch) || !HasParam(fam, p, ch)) return {&p, ch, 0};
    return {&p, ch, Given(fam, StripBindingOf(p), ch)};
}

SendResult SendStrip(const EditorFamily& fam, const ChannelEdit& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    if (!fam.IsChannel(e.ch) || !HasParam(fam, *e.row, e.ch)) return NothingSent();
    return Set(fam, StripBindingOf(*e.row), e);
}

void ShowStrip(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    for (const StripBinding& k : Table()) EachChannelOf(fam, *k.row, [&](ChannelId ch) { ShowOn(fam, k, ch); });
}

void RenderModelChange(const EditorFamily& fam, const ModelChange& change) {
    if (fam.Window() == nullptr) return;
    if (const ChannelParam* p = StripRowOf(change)) {
        ShowStripParam(fam, *p, change.ch);
        return;
    }
    switch (change.part) {
    case ModelPart::ChannelPage: ShowChannelPage(fam); return;
    case ModelPart::ChannelSettings: ShowCopiedSettings(fam, change.ch); return;
    case ModelPart::EqCursor: ShowEqCursor(fam); return;
    case ModelPart::InputMixer: ShowRouting(fam, kInputMixerBlock, change.ch); return;
    case ModelPart::Curve: RenderCurveChange(fam, change.ch, fam.Ctl().CurTab); return;
    default: return;  // a row's part, shown above
    }
}

}  // namespace sonvela
