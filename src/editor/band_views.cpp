#include "editor/band_views.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "commands/eq_band.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "editor/eq_page_view.h"
#include "shell/log10.h"

namespace sonvela {
namespace {

// The last filter type with a gain (0 bell, 1 and 2 the shelves).
constexpr ParamValue kLastGainType = 2;

// What a row's control shows of band values v: its text (the row's) and whether it takes input.
struct Shown {
    ParamValue value;
    const std::string& text;
    bool enabled;
};

// How a row's control is seen and read.
enum class BandControlKind : uint8_t { Caption, Switch, TextBox, UpDown, Slider, List };

// A row's control: `put` shows the model's value on the control at `index`; `enabled` says from
// the band's values whether it takes input (nullptr: always); `read` gives the value the control
// holds (nullptr where the model keeps the row: the editor sets it from an edit alone).
struct BandControl {
    const BandParam* row;
    BandControlKind kind;
    void (*put)(const EditorFamily& fam, int16_t index, const Shown& v);
    bool (*enabled)(const BandValues& v);
    std::optional<ParamValue> (*read)(const EditorFamily& fam, ChannelId ch, int16_t row, int16_t index);
};

bool BandOn(const BandValues& v) { return v[kBandBypassParam.at] == 0; }
bool GainOn(const BandValues& v) { return BandOn(v) && FilterHasGain(v[kBandTypeParam.at]); }

void PutEqType(const EditorFamily& fam, int16_t index, const Shown& v) {
    ui::Label& label = fam.Ctl().LblEQType[index];
    label.SetCaption(v.text);
    label.Refresh();
    label.SetEnabled(v.enabled);
}
// "Byp": its colour and background show the on/off state.
void PutBandBypass(const EditorFamily& fam, int16_t index, const Shown& v) {
    const bool bypassed = v.value != 0;
    fam.Ctl().LblEQsByp[index].SetForeColor(StateColour(bypassed));
    fam.Ctl().LblEQsByp[index].SetChecked(bypassed);
    ShowEqBandsBypass(fam, index);
}
void PutEqFreq(const EditorFamily& fam, int16_t index, const Shown& v) {
    ShowText(fam.Ctl().TxtEqFreq[index], v.text);
    fam.Ctl().TxtEqFreq[index].SetEnabled(v.enabled);
}
void PutEqQ(const EditorFamily& fam, int16_t index, const Shown& v) {
    fam.Ctl().UDEqQ[index].SetValue(v.value);
    fam.Ctl().UDEqQ[index].SetEnabled(v.enabled);
    ShowText(fam.Ctl().TxtEqQ[index], v.text);
    fam.Ctl().TxtEqQ[index].SetEnabled(v.enabled);
}
// The slider, its box and the knob; the knob stands on the gain byte even while it takes no input.
void PutEqGain(const EditorFamily& fam, int16_t index, const Shown& v) {
    const auto gainByte = static_cast<uint8_t>(v.value);
    fam.Ctl().EqGainSliders[index].SetValue(EqGainStep(gainByte));
    fam.Ctl().EqGainSliders[index].SetEnabled(v.enabled);
    ShowText(fam.Ctl().TxtEqGain[index], v.text);
    fam.Ctl().TxtEqGain[index].SetEnabled(v.enabled);
    ui::Image& knob = fam.Ctl().ImgEQGain[index];
    knob.SetTop(KnobTop(kEqThumbTop, kEqThumbTravel, EqGainStep(gainByte), kEqGainLast + 1));
    knob.SetEnabled(v.enabled);
}
void PutXoverFreq(const EditorFamily& fam, int16_t k, const Shown& v) { ShowText(fam.Ctl().TextHpLpF[k], v.text); }
void PutSlope(const EditorFamily& fam, int16_t k, const Shown& v) {
    fam.Ctl().ComboHpLpS[k].SetListIndex(std::min<int32_t>(v.value, kLastSlopeItem));
}

// A typed text through its row; nullopt for one that is no number.
std::optional<ParamValue> ReadText(const EditorFamily& fam, const BandParam& p, ChannelId ch, int16_t row, const ui::TextBox& box) {
    return p.ofText(fam, ch, row, box.Text());
}
std::optional<ParamValue> ReadEqFreq(const EditorFamily& fam, ChannelId ch, int16_t row, int16_t index) {
    return ReadText(fam, kBandFreqParam, ch, row, fam.Ctl().TxtEqFreq[index]);
}
std::optional<ParamValue> ReadEqQ(const EditorFamily& fam, ChannelId, int16_t, int16_t index) {
    return std::clamp<ParamValue>(fam.Ctl().UDEqQ[index].Value(), 0, kLastQIndex);
}
std::optional<ParamValue> ReadEqGain(const EditorFamily& fam, ChannelId, int16_t, int16_t index) {
    return EqGainByte(fam.Ctl().EqGainSliders[index].Value());
}
std::optional<ParamValue> ReadXoverFreq(const EditorFamily& fam, ChannelId ch, int16_t k, int16_t) {
    return ReadText(fam, kXoverFreqParam, ch, k, fam.Ctl().TextHpLpF[k]);
}
// The list's item, the last standing for the steeper code the model holds.
std::optional<ParamValue> ReadSlope(const EditorFamily& fam, ChannelId ch, int16_t k, int16_t) {
    return kXoverSlopeParam.typed(fam, ch, k, fam.Ctl().ComboHpLpS[k].ListIndex());
}

const std::array<BandControl, 5> kEqBandControls = {{
    {&kBandTypeParam, BandControlKind::Caption, PutEqType, BandOn, nullptr},
    {&kBandBypassParam, BandControlKind::Switch, PutBandBypass, nullptr, nullptr},
    {&kBandFreqParam, BandControlKind::TextBox, PutEqFreq, BandOn, ReadEqFreq},
    {&kBandQParam, BandControlKind::UpDown, PutEqQ, BandOn, ReadEqQ},
    {&kBandGainParam, BandControlKind::Slider, PutEqGain, GainOn, ReadEqGain},
}};
const std::array<BandControl, 2> kXoverControls = {{
    {&kXoverFreqParam, BandControlKind::TextBox, PutXoverFreq, nullptr, ReadXoverFreq},
    {&kXoverSlopeParam, BandControlKind::List, PutSlope, nullptr, ReadSlope},
}};

int16_t EqIndex(const EditorFamily& fam, ChannelId ch, int16_t row) {
    return static_cast<int16_t>((fam.IsInput(ch) ? 0 : kFirstOutputBandIndex) + row);
}
int16_t XoverIndex(const EditorFamily&, ChannelId, int16_t k) { return k; }

// The band's marker on the graph, on the scale the editor's graph was last drawn with: it follows
// the gain byte even while the band is off, and takes no drag then.
void ShowEqMarker(const EditorFamily& fam, int16_t index, const BandValues& v) {
    const double gain = EqGainDb(static_cast<uint8_t>(v[kBandGainParam.at]));
    const double hz = v[kBandFreqParam.at];
    const GraphScale& g = fam.Ctl().Scale;
    ui::Label& marker = fam.Ctl().BandMarkers[index];
    marker.SetTop(static_cast<float>(g.MidY - kEqMarkerUnitsPerDb * (gain + 0.1) + g.DbSpan));
    marker.SetLeft(static_cast<float>(Log10(hz / static_cast<double>(kEqMinHz)) * g.MarkerFreqScale - g.DbSpan));
    marker.SetEnabled(BandOn(v));
}

// The controls of each frame's rows, their index and the band's own show after them.
struct BandView {
    const BandFrame* frame;
    int16_t (*index)(const EditorFamily& fam, ChannelId ch, int16_t row);
    void (*show)(const EditorFamily& fam, int16_t index, const BandValues& v);
    std::span<const BandControl> controls;
};
const std::array<BandView, 2> kBandViews = {{
    {&kEqBandFrame, EqIndex, ShowEqMarker, kEqBandControls},
    {&kXoverFrame, XoverIndex, nullptr, kXoverControls},
}};

const BandView& ViewOf(const BandFrame& f) {
    return *std::find_if(kBandViews.begin(), kBandViews.end(), [&](const BandView& v) { return v.frame == &f; });
}

}  // namespace

bool FilterHasGain(ParamValue type) { return type <= kLastGainType; }

void ShowBandControls(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row) {
    if (fam.Window() == nullptr || !HasBand(fam, f, ch, row)) return;
    const BandView& view = ViewOf(f);
    const int16_t index = view.index(fam, ch, row);
    const BandValues v = BandValuesAt(fam, f, ch, row);
    for (const BandControl& c : view.controls) {
        const ParamValue value = v[c.row->at];
        const std::string text = BandText(fam.S(), *c.row, v, value);
        c.put(fam, index, Shown{value, text, c.enabled == nullptr || c.enabled(v)});
    }
    if (view.show != nullptr) view.show(fam, index, v);
}

std::optional<ParamValue> BandControlValue(const EditorFamily& fam, const BandParam& p, ChannelId ch, int16_t row) {
    if (fam.Window() == nullptr || !HasBand(fam, *p.frame, ch, row)) return std::nullopt;
    const BandView& view = ViewOf(*p.frame);
    for (const BandControl& c : view.controls) {
        if (c.row == &p && c.read != nullptr) return c.read(fam, ch, row, view.index(fam, ch, row));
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
