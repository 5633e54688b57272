// The value-control families of the editor windows, one row each, and their wiring.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "commands/band_params.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "editor/ctl_dynamics.h"
#include "editor/dynamics_view.h"
#include "editor/editor_controls.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/eq_band_view.h"
#include "editor/graph_view.h"
#include "editor/input_source_view.h"
#include "editor/param_views.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/editor_constants.h"
#include "shell/snap.h"
#include "shell/state.h"

namespace sonvela {
namespace {


// Typed-entry rules, from the parameters' own encodings (commands/gain.h, input_source.h,
// dynamics.h, eq_band.h). On a scale byte b = 0..last shows value(b) and stands at slider step
// step(b); a typed number is limited to the values of the scale's ends and snapped to the grid of
// those values (SnapToScale, commands/params.h).
constexpr TypedEntry Scale(double (*value)(uint8_t), int32_t (*step)(uint8_t), int32_t last, double (*snap)(double)) {
    const auto top = static_cast<uint8_t>(last);
    const double perUnit = (step(top) - step(0)) / (value(top) - value(0));
    return {'\0', value(0), value(top), snap, step(0) - value(0) * perUnit, perUnit};
}
// In a list index i stands at the dynamics step of byte i; the list's ends are its limits.
constexpr TypedEntry List(double (*index)(double), int32_t last, char cutAt = '\0') {
    return {cutAt, -kNoLimit, kNoLimit, index, static_cast<double>(DynStep(last, 0)),
            static_cast<double>(DynStep(last, 1) - DynStep(last, 0))};
}
// A row's byte scale (commands/params.h).
constexpr TypedEntry Scale(const ByteScale& scale) { return Scale(scale.number, scale.step, scale.last, scale.snap); }

const std::array<ValueParam, 1> kNoiseLevelParams = {{
    {0, 0, kNoiseLevels, Scale(NoiseLevelDb, NoiseLevelStep, kNoiseLevels, SnapToScale<kNoiseLevels, NoiseLevelDb>), "dBV"},
}};
// A dynamics row's control (commands/params_dynamics.h): its steps the scale's last byte; a linear
// scale limits and snaps a typed number as its row does, a list's typed number goes to the index of
// the nearest number of the row's scale.
template <const ChannelParam& Row>
double ListIndex(double x) {
    const ByteScale& scale = *Row.scale;
    return static_cast<double>(NearestCandidateIndex(x, static_cast<size_t>(scale.last) + 1,
                                                     [&](size_t b) { return scale.number(static_cast<uint8_t>(b)); }));
}
ValueParam DynScale(int16_t index, const ChannelParam& row, const char* unit) {
    return {index, index, row.scale->last, Scale(*row.scale), unit};
}
template <const ChannelParam& Row>
ValueParam DynList(int16_t index, const char* unit, char cutAt = '\0') {
    return {index, index, Row.scale->last, List(ListIndex<Row>, Row.scale->last, cutAt), unit};
}
const std::array<ValueParam, 3> kNoiseGateParams = {{
    DynScale(0, kNgThresholdParam, "dBV"),
    DynList<kNgReleaseParam>(1, "ms"),
    DynList<kNgAttackParam>(2, "ms"),
}};
const std::array<ValueParam, 6> kCompressorParams = {{
    DynScale(0, kCmpThresholdParam, "dBV"),
    DynList<kCmpRatioParam>(1, "", ':'),  // "4", "4:1" and "4:2" all read 4
    DynScale(2, kCmpKneeParam, "%"),
    DynList<kCmpReleaseParam>(3, "sec"),
    DynList<kCmpAttackParam>(4, "ms"),
    DynScale(5, kCmpMakeUpParam, "dB"),
}};
const std::array<ValueParam, 3> kLimiterParams = {{
    DynScale(1, kLimThresholdParam, "dBV"),
    DynList<kLimReleaseParam>(4, "sec"),
    DynList<kLimAttackParam>(5, "ms"),
}};
const std::array<ValueParam, 1> kEqGainParams = {{
    {0, kFirstOutputBandIndex + kOutputBands - 1, kEqGainLast, Scale(kEqGainScale), "dB"},
}};

// The noise generator as the level edit leaves it.
SendResult SendNoiseLevel(const ValueFamily&, const EditorFamily& fam, const ValueEdit& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    NoiseSettings noise = NoiseGenerator(fam);
    noise.level = e.b;
    return SendNoiseGenerator(fam, noise);
}
uint8_t NoiseLevelByteOf(const ValueFamily&, int16_t, int32_t step) { return NoiseLevelByte(step); }

// A dynamics control's row (editor/dynamics_view.h), its edit and link on the edit's channel.
uint8_t DynamicsByte(const ValueFamily& V, int16_t index, int32_t step) {
    const ChannelParam* row = DynamicsRowOf(V, index);
    return row != nullptr ? row->scale->byteOfStep(step) : 0;
}
SendResult SendDynamicsOf(const ValueFamily& V, const EditorFamily& fam, const ValueEdit& e) {
    const ChannelParam* row = DynamicsRowOf(V, e.index);
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    return row != nullptr ? SendDynamics(fam, ChannelEdit{row, e.ch, e.b}) : NothingSent();
}
SendResult LinkNoiseGateOf(const ValueFamily&, const EditorFamily& fam, const ValueEdit& e) { return LinkNoiseGate(fam.S(), fam.Slot(), e.ch); }
SendResult LinkCompressorOf(const ValueFamily&, const EditorFamily& fam, const ValueEdit& e) { return LinkCompressor(fam.S(), fam.Slot(), e.ch); }
SendResult LinkLimiterOf(const ValueFamily&, const EditorFamily& fam, const ValueEdit& e) { return LinkLimiter(fam.S(), fam.Slot(), e.ch); }
// The EQ gain's band goes whole as its controls hold it (editor/eq_band_view.h).
uint8_t EqGainByteOf(const ValueFamily&, int16_t, int32_t step) { return kEqGainScale.byteOfStep(step); }
SendResult SendEqGainOf(const ValueFamily&, const EditorFamily& fam, const ValueEdit& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    const std::optional<BandRef> b = PageBandOf(fam, e.index);
    const BandEdit edit[] = {{&kBandGainParam, e.b}};
    return b ? SendEqBandEdits(fam, *b, edit) : NothingSent();
}
SendResult LinkEqBandOf(const ValueFamily&, const EditorFamily& fam, const ValueEdit& e) {
    const std::optional<BandRef> b = EqBandOfIndex(fam.L, e.ch, e.index);
    return b ? LinkEqBand(fam.S(), fam.Slot(), *b) : NothingSent();
}

// A strip fader's family (its binding: editor/param_views.h): its control index is its channel,
// its pieces, track, unit and reset its binding's, its edit, show, link, held byte and text its
// row's and its ByteScale's.
const ChannelParam& RowOf(const ValueFamily& v) { return *v.strip->row; }
ValuePieces StripFaderPieces(const ValueFamily& v, const EditorControls& c, int16_t i) {
    const auto& p = v.strip->pieces;
    return {PieceOn<ui::Image>(c.Window, p[0], i), PieceOn<ui::Slider>(c.Window, p[1], i), PieceOn<ui::TextBox>(c.Window, p[2], i)};
}
uint8_t StripFaderByte(const ValueFamily& v, int16_t, int32_t step) { return RowOf(v).scale->byteOfStep(step); }
SendResult SendStripFader(const ValueFamily& v, const EditorFamily& fam, const ValueEdit& e) {
    return SendStrip(fam, ChannelEdit{&RowOf(v), e.ch, e.b});
}
SendResult LinkStripFader(const ValueFamily& v, const EditorFamily& fam, const ValueEdit& e) {
    return LinkParam(fam.S(), fam.Slot(), RowOf(v), e.ch);
}
void ShowStripFader(const ValueFamily& v, const EditorFamily& fam, ChannelId ch, int16_t) { ShowStripParam(fam, RowOf(v), ch); }
uint8_t HeldStripFader(const ValueFamily& v, const Family& fam, ChannelId ch, int16_t) {
    return static_cast<uint8_t>(ValueOf(fam, RowOf(v), ch));
}
std::string StripFaderText(const ValueFamily& v, const Shared& s, int16_t, uint8_t b) { return RowOf(v).scale->text(s, b); }

// Every fader's family with its typed entry (every channel: the scale's ends and grid, in the
// binding's unit), made once from the bindings and rows, which are constant by then.
struct FaderFamilies {
    std::vector<std::array<ValueParam, 1>> params;
    std::vector<ValueFamily> families;
    FaderFamilies() {
        for (const StripBinding& b : StripBindings()) {
            if (b.kind != StripKind::Fader) continue;
            const ByteScale& scale = *b.row->scale;
            params.push_back({{{0, static_cast<int16_t>(kChannels - 1), scale.last, Scale(scale), b.extra.unit}}});
        }
        params.shrink_to_fit();
        size_t i = 0;
        for (const StripBinding& b : StripBindings()) {
            if (b.kind != StripKind::Fader) continue;
            families.push_back({b.row->name, StripFaderPieces, b.extra.trackTop, b.extra.travel, params[i++],
                                b.row->scale->step(b.extra.resetTo), StripFaderByte, SendStripFader, ShowStripFader,
                                LinkStripFader, nullptr, HeldStripFader, StripFaderText, true, &b});
        }
    }
};
const FaderFamilies& Faders() {
    static const FaderFamilies faders;
    return faders;
}

// Each family's show: the model's value of a control on the editor, nothing sent.
void ShowNoiseLevelOf(const ValueFamily&, const EditorFamily& fam, ChannelId, int16_t) { ShowNoiseGenerator(fam); }
void ShowNoiseGateOf(const ValueFamily&, const EditorFamily& fam, ChannelId ch, int16_t k) { ShowNoiseGate(fam, ch, k); }
void ShowCompressorOf(const ValueFamily&, const EditorFamily& fam, ChannelId ch, int16_t k) { ShowCompressor(fam, ch, k); }
void ShowLimiterOf(const ValueFamily&, const EditorFamily& fam, ChannelId ch, int16_t) { ShowLimiter(fam, ch); }
void ShowEqGainOf(const ValueFamily&, const EditorFamily& fam, ChannelId, int16_t index) {
    if (const std::optional<BandRef> b = PageBandOf(fam, index)) ShowEqBand(fam, *b);
}

// The image bytes behind each family's controls, on the edit's channel where they have one.
uint8_t HeldNoiseLevel(const ValueFamily&, const Family& fam, ChannelId, int16_t) { return static_cast<uint8_t>(NoiseGenerator(fam).level); }
// A dynamics control's byte and text through the row it shows (editor/dynamics_view.h).
uint8_t HeldDynamics(const ValueFamily& V, const Family& fam, ChannelId ch, int16_t index) {
    const ChannelParam* row = DynamicsRowOf(V, index);
    return row != nullptr ? static_cast<uint8_t>(HeldValueOf(fam, *row, ch)) : 0;
}
std::string DynamicsText(const ValueFamily& V, const Shared& s, int16_t index, uint8_t b) {
    const ChannelParam* row = DynamicsRowOf(V, index);
    return row != nullptr ? row->scale->text(s, b) : std::string();
}
uint8_t HeldEqGain(const ValueFamily&, const Family& fam, ChannelId ch, int16_t index) {
    const std::optional<BandRef> b = EqBandOfIndex(fam.L, ch, index);
    return b ? static_cast<uint8_t>(BandValueOf(fam, kBandGainParam, b->ch, b->row)) : 0;
}
// The value boxes' texts of a byte.
std::string NoiseLevelTextOf(const ValueFamily&, const Shared&, int16_t, uint8_t b) { return NoiseLevelText(b); }
std::string EqGainTextOf(const ValueFamily&, const Shared& s, int16_t, uint8_t b) { return BandText(s, kBandGainParam, {}, b); }

void EqBandCurve(const EditorFamily& fam, const ValueEdit& e) {
    if (const std::optional<BandRef> b = EqBandOfIndex(fam.L, e.ch, e.index)) RedrawBandResp(fam, EqBandNumber(fam.L, *b));
}

// The handlers of a family whose pieces are control arrays (the handler gets the element's index).
void WireArrays(EditorForm& f, const ValueFamily& fam, ui::ControlArray<ui::Image>& thumbs,
                ui::ControlArray<ui::Slider>& sliders, ui::ControlArray<ui::TextBox>& boxes) {
    EditorForm* w = &f;
    const ValueFamily* v = &fam;
    thumbs.OnMouseDown = [w, v](int16_t i, int16_t b, int16_t, double, double y) { ThumbMouseDown(*w, *v, i, b, y); };
    thumbs.OnMouseMove = [w, v](int16_t i, int16_t b, int16_t, double, double y) { ThumbMouseMove(*w, *v, i, b, y); };
    thumbs.OnMouseUp = [w](int16_t, int16_t, int16_t, double, double) { ThumbMouseUp(*w); };
    if (fam.resetStep != 0) thumbs.OnDblClick = [w, v](int16_t i) { ThumbDblClick(*w, *v, i); };
    // A keyboard slider is seen, and shows its focus, as the thumb it moves.
    for (int16_t i : sliders.Indexes()) {
        sliders[i].SetFace(thumbs.Exists(i) ? &thumbs[i] : nullptr);
        SetSliderReading(f, fam, i, sliders[i]);
    }
    sliders.OnGotFocus = [w, v](int16_t i) { SliderGotFocus(*w, *v, i); };
    sliders.OnLostFocus = [w, v](int16_t i) { SliderLostFocus(*w, *v, i); };
    sliders.OnChange = [w, v](int16_t i) { SliderChange(*w, *v, i); };
    boxes.OnKeyPress = [w, v](int16_t i, int16_t& k) { BoxKeyPress(*w, *v, i, k); };
}

// The same for a family of single controls (index 0).
void WireSingle(EditorForm& f, const ValueFamily& fam) {
    EditorForm* w = &f;
    const ValueFamily* v = &fam;
    const ValuePieces p = fam.pieces(fam, f.Ctl(), 0);
    p.thumb.OnMouseDown = [w, v](int16_t b, int16_t, double, double y) { ThumbMouseDown(*w, *v, 0, b, y); };
    p.thumb.OnMouseMove = [w, v](int16_t b, int16_t, double, double y) { ThumbMouseMove(*w, *v, 0, b, y); };
    p.thumb.OnMouseUp = [w](int16_t, int16_t, double, double) { ThumbMouseUp(*w); };
    if (fam.resetStep != 0) p.thumb.OnDblClick = [w, v] { ThumbDblClick(*w, *v, 0); };
    p.slider.SetFace(&p.thumb);
    SetSliderReading(f, fam, 0, p.slider);
    p.slider.OnGotFocus = [w, v] { SliderGotFocus(*w, *v, 0); };
    p.slider.OnLostFocus = [w, v] { SliderLostFocus(*w, *v, 0); };
    p.slider.OnChange = [w, v] { SliderChange(*w, *v, 0); };
    p.box.OnKeyPress = [w, v](int16_t& k) { BoxKeyPress(*w, *v, 0, k); };
}

}  // namespace

std::span<const ValueFamily> StripFaderFamilies() { return Faders().families; }

const ValueFamily& StripFaderFamily(const ChannelParam& p) {
    for (const ValueFamily& v : Faders().families) {
        if (v.strip->row == &p) return v;
    }
    throw std::out_of_range(p.name);
}

const ValueFamily& GainFamily() { return StripFaderFamily(kGainParam); }

// Tracks in twips: the noise level 360..1580 (the gain faders' track), the dynamics 480..2500, the
// EQ gains 720..1920 (std_editor_window.h).
const ValueFamily kNoiseLevelFamily{
    "NoiseLevel",
    [](const ValueFamily&, const EditorControls& c, int16_t) { return ValuePieces{c.SlNoiseLev, c.SliderNoiseLev, c.TextNoiseLev}; },
    kGainThumbTop, kGainThumbTravel, kNoiseLevelParams, 0, NoiseLevelByteOf,
    SendNoiseLevel, ShowNoiseLevelOf, nullptr, nullptr, HeldNoiseLevel, NoiseLevelTextOf, false,
};

const ValueFamily kNoiseGateFamily{
    "NoiseGate",
    [](const ValueFamily&, const EditorControls& c, int16_t i) { return ValuePieces{c.NGSl[i], c.SliderNG[i], c.NGText[i]}; },
    kDynThumbTop, kDynThumbTravel, kNoiseGateParams, 0, DynamicsByte,
    SendDynamicsOf, ShowNoiseGateOf, LinkNoiseGateOf, nullptr, HeldDynamics, DynamicsText, false,
};

const ValueFamily kCompressorFamily{
    "Compressor",
    [](const ValueFamily&, const EditorControls& c, int16_t i) { return ValuePieces{c.CmpSl[i], c.SliderCmp[i], c.CmpText[i]}; },
    kDynThumbTop, kDynThumbTravel, kCompressorParams, 0, DynamicsByte,
    SendDynamicsOf, ShowCompressorOf, LinkCompressorOf, nullptr, HeldDynamics, DynamicsText, false,
};

const ValueFamily kLimiterFamily{
    "Limiter",
    [](const ValueFamily&, const EditorControls& c, int16_t i) { return ValuePieces{c.LimSl[i], c.SliderLim[i], c.LimText[i]}; },
    kDynThumbTop, kDynThumbTravel, kLimiterParams, 0, DynamicsByte,
    SendDynamicsOf, ShowLimiterOf, LinkLimiterOf, nullptr, HeldDynamics, DynamicsText, false,
};

const ValueFamily kEqGainFamily{
    "EqGain",
    [](const ValueFamily&, const EditorControls& c, int16_t i) { return ValuePieces{c.ImgEQGain[i], c.EqGainSliders[i], c.TxtEqGain[i]}; },
    kEqThumbTop, kEqThumbTravel, kEqGainParams, EqGainStep(kEqZeroDbByte), EqGainByteOf,
    SendEqGainOf, ShowEqGainOf, LinkEqBandOf, EqBandCurve, HeldEqGain, EqGainTextOf, false,
};

void WireValueControls(EditorForm& f) {
    const EditorControls& c = f.Ctl();
    for (const ValueFamily& v : StripFaderFamilies()) {
        if (!WindowHasRow(f.Layout(), *v.strip->row)) continue;
        const auto& p = v.strip->pieces;
        WireArrays(f, v, f.Array<ui::Image>(p[0].name), f.Array<ui::Slider>(p[1].name), f.Array<ui::TextBox>(p[2].name));
    }
    WireSingle(f, kNoiseLevelFamily);
    WireArrays(f, kNoiseGateFamily, c.NGSl, c.SliderNG, c.NGText);
    WireArrays(f, kCompressorFamily, c.CmpSl, c.SliderCmp, c.CmpText);
    WireArrays(f, kLimiterFamily, c.LimSl, c.SliderLim, c.LimText);
    WireArrays(f, kEqGainFamily, c.ImgEQGain, c.EqGainSliders, c.TxtEqGain);
    WireDynamicsBypass(f);
    // A drag never outlives its window.
    EditorForm* w = &f;
    f.OnUnload = [w, before = f.OnUnload](int16_t& cancel) {
        if (before) before(cancel);
        if (cancel == 0) CancelDrag(*w);
    };
}

}  // namespace sonvela
