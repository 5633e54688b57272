#include "editor/band_views.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "commands/eq_band.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "editor/param_views.h"
#include "shell/editor_constants.h"
#include "shell/log10.h"
#include "ui/types.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;
using P = PieceIndex;

// The last filter type with a gain (0 bell, 1 and 2 the shelves).
constexpr ParamValue kLastGainType = 2;
constexpr uint32_t kBandBypassedBack = 0xFF;  // red

bool BandOn(const BandValues& v) { return v[kBandBypassParam.at] == 0; }
bool GainOn(const BandValues& v) { return BandOn(v) && FilterHasGain(v[kBandTypeParam.at]); }

// Each frame's controls, every row that has one; the EQ band's marker follows its rows.
const auto kEqBandBindings = std::to_array<BandBinding>({
    {&kBandTypeParam, BandKind::Caption, {{{"LblEQType", K::Label, P::PageBand}}}, {BandOn}},
    {&kBandBypassParam, BandKind::Switch, {{{"LblEQsByp", K::Label, P::PageBand}}}},
    {&kBandFreqParam, BandKind::TextBox, {{{"TxtEqFreq", K::TextBox, P::PageBand}}}, {BandOn}},
    {&kBandQParam, BandKind::UpDown, {{{"UDEqQ", K::UpDown, P::PageBand}, {"TxtEqQ", K::TextBox, P::PageBand}}}, {BandOn}},
    {&kBandGainParam, BandKind::Slider,
     {{{"ImgEQGain", K::Image, P::PageBand}, {"Slider2", K::Slider, P::PageBand}, {"TxtEqGain", K::TextBox, P::PageBand}}},
     {GainOn, kEqThumbTop, kEqThumbTravel}},
    {&kBandFreqParam, BandKind::Marker, {{{"Label5", K::Label, P::PageBand}}}, {BandOn}},
});
const auto kXoverBindings = std::to_array<BandBinding>({
    {&kXoverFreqParam, BandKind::TextBox, {{{"TextHpLpF", K::TextBox, P::BandRow}}}},
    {&kXoverSlopeParam, BandKind::List, {{{"ComboHpLpS", K::ComboBox, P::BandRow}}}, {.last = kLastSlopeItem}},
});

// Piece k of binding b for band `row` of channel ch on the family's window.
template <class T>
T& Piece_(const EditorFamily& fam, const BandBinding& b, size_t k, ChannelId ch, int16_t row) {
    const Piece& p = b.pieces[k];
    return PieceOn<T>(fam.Ctl().Window, p, PieceIndexOf(fam.L, p, ch, row));
}

// What a control shows: the band's values as the model holds them, and the binding's row's value.
struct Shown {
    const BandValues& band;
    ParamValue value;
};

// The control takes input as the band's values say, where its binding says so.
template <class Control>
void Enable(const BandBinding& b, const Shown& s, Control& c) {
    if (b.extra.enabled != nullptr) c.SetEnabled(b.extra.enabled(s.band));
}

std::string TextOf(const EditorFamily& fam, const BandBinding& b, const Shown& s) {
    return BandText(fam.S(), *b.row, s.band, s.value);
}

// ---- The shows, one per kind: band `row` of channel ch as the model holds it on its controls;
// nothing sent and the image left as it is.

void ShowCaption(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    ui::Label& label = Piece_<ui::Label>(fam, b, 0, ch, row);
    label.SetCaption(TextOf(fam, b, s));
    label.Refresh();
    Enable(b, s, label);
}

// The label lies on a button picture, which is the button's face: the label's own ground shows
// only while the switch is set, in red.
void ShowSwitch(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    const bool set = s.value != 0;
    ui::Label& label = Piece_<ui::Label>(fam, b, 0, ch, row);
    label.SetForeColor(StateColour(set));
    label.SetBackColor(set ? kBandBypassedBack : ui::kButtonFace);
    label.SetBackStyle(set ? 1 : 0);
    label.SetChecked(set);
    label.Refresh();
}

void ShowTextBox(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    ui::TextBox& box = Piece_<ui::TextBox>(fam, b, 0, ch, row);
    ShowText(box, TextOf(fam, b, s));
    Enable(b, s, box);
}

void ShowUpDown(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    ui::UpDown& upDown = Piece_<ui::UpDown>(fam, b, 0, ch, row);
    upDown.SetValue(s.value);
    Enable(b, s, upDown);
    ui::TextBox& box = Piece_<ui::TextBox>(fam, b, 1, ch, row);
    ShowText(box, TextOf(fam, b, s));
    Enable(b, s, box);
}

// The thumb stands on the byte even while the slider takes no input.
void ShowSlider(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    const ByteScale& scale = *b.row->scale;
    const int32_t step = scale.step(static_cast<uint8_t>(s.value));
    ui::Slider& slider = Piece_<ui::Slider>(fam, b, 1, ch, row);
    slider.SetValue(step);
    Enable(b, s, slider);
    ui::TextBox& box = Piece_<ui::TextBox>(fam, b, 2, ch, row);
    ShowText(box, TextOf(fam, b, s));
    Enable(b, s, box);
    ui::Image& thumb = Piece_<ui::Image>(fam, b, 0, ch, row);
    thumb.SetTop(KnobTop(b.extra.trackTop, b.extra.travel, step, scale.last + 1));
    Enable(b, s, thumb);
}

void ShowList(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    Piece_<ui::ComboBox>(fam, b, 0, ch, row).SetListIndex(std::min<int32_t>(s.value, b.extra.last));
}

// The marker follows the gain byte even while the band is off.
void ShowMarker(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    const double gain = EqGainDb(static_cast<uint8_t>(s.band[kBandGainParam.at]));
    const double hz = s.band[kBandFreqParam.at];
    const GraphScale& g = fam.Ctl().Scale;
    ui::Label& marker = Piece_<ui::Label>(fam, b, 0, ch, row);
    marker.SetTop(static_cast<float>(g.MidY - kEqMarkerUnitsPerDb * (gain + 0.1) + g.DbSpan));
    marker.SetLeft(static_cast<float>(Log10(hz / static_cast<double>(kEqMinHz)) * g.MarkerFreqScale - g.DbSpan));
    Enable(b, s, marker);
}

void ShowOn(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row, const Shown& s) {
    switch (b.kind) {
    case BandKind::Caption: ShowCaption(fam, b, ch, row, s); return;
    case BandKind::Switch: ShowSwitch(fam, b, ch, row, s); return;
    case BandKind::TextBox: ShowTextBox(fam, b, ch, row, s); return;
    case BandKind::UpDown: ShowUpDown(fam, b, ch, row, s); return;
    case BandKind::Slider: ShowSlider(fam, b, ch, row, s); return;
    case BandKind::List: ShowList(fam, b, ch, row, s); return;
    case BandKind::Marker: ShowMarker(fam, b, ch, row, s); return;
    }
}

// ---- What a control of band `row` of channel ch holds after its event, as its row takes it; one
// reading per kind. nullopt where the control holds no value of its own.
std::optional<ParamValue> Given(const EditorFamily& fam, const BandBinding& b, ChannelId ch, int16_t row) {
    const BandParam& p = *b.row;
    switch (b.kind) {
    case BandKind::TextBox:
        if (p.ofText == nullptr) return std::nullopt;
        return p.ofText(fam, ch, row, Piece_<ui::TextBox>(fam, b, 0, ch, row).Text());
    case BandKind::UpDown: return p.held(fam, ch, row, Piece_<ui::UpDown>(fam, b, 0, ch, row).Value());
    case BandKind::Slider: return p.scale->byteOfStep(Piece_<ui::Slider>(fam, b, 1, ch, row).Value());
    // The list's item, the last standing for the steeper code the model holds.
    case BandKind::List: return p.typed(fam, ch, row, Piece_<ui::ComboBox>(fam, b, 0, ch, row).ListIndex());
    case BandKind::Caption:
    case BandKind::Switch:
    case BandKind::Marker: return std::nullopt;
    }
    return std::nullopt;
}

bool HoldsValue(BandKind kind) {
    return kind != BandKind::Caption && kind != BandKind::Switch && kind != BandKind::Marker;
}

}  // namespace

std::span<const BandBinding> BandBindings(const BandFrame& f) {
    if (&f == &kXoverFrame) return kXoverBindings;
    return kEqBandBindings;
}

bool FilterHasGain(ParamValue type) { return type <= kLastGainType; }

void ShowBandControls(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row) {
    if (fam.Window() == nullptr || !HasBand(fam, f, ch, row)) return;
    const BandValues v = BandValuesAt(fam, f, ch, row);
    for (const BandBinding& b : BandBindings(f)) ShowOn(fam, b, ch, row, Shown{v, v[b.row->at]});
}

std::optional<ParamValue> BandControlValue(const EditorFamily& fam, const BandParam& p, ChannelId ch, int16_t row) {
    if (fam.Window() == nullptr || !HasBand(fam, *p.frame, ch, row)) return std::nullopt;
    for (const BandBinding& b : BandBindings(*p.frame)) {
        if (b.row == &p && HoldsValue(b.kind)) return Given(fam, b, ch, row);
    }
    return std::nullopt;
}

SendResult SendBandEdits(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row,
                         std::span<const BandEdit> edits) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    if (!HasBand(fam, f, ch, row)) return NothingSent();
    BandValues v = BandValuesAt(fam, f, ch, row);
    for (const BandEdit& e : edits) v[e.row->at] = e.value;
    const SendResult r = SetBandValues(fam, f, ch, row, v);
    ShowBandControls(fam, f, ch, row);
    return r;
}

}  // namespace sonvela
