#include "editor/band_views.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "commands/eq_band.h"
#include "commands/output_senders.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"

namespace sonvela {
namespace {

// A row's control: `put` shows the model's value v, or the row's text of it, on the control at
// `index` (nullptr where the band's own show puts it); `read` gives the value the control holds,
// `model` where it holds none (nullptr: the model's, which the editor keeps up to date itself).
struct BandControl {
    const BandParam* row;
    void (*put)(const EditorFamily& fam, int16_t index, ParamValue v, const std::string& text);
    ParamValue (*read)(const EditorFamily& fam, ChannelId ch, int16_t row, int16_t index, ParamValue model);
};

void PutBandBypass(const EditorFamily& fam, int16_t index, ParamValue, const std::string&) {
    ShowEqBandsBypass(fam.S(), fam.Slot(), index);
}
void PutEqFreq(const EditorFamily& fam, int16_t index, ParamValue, const std::string& text) {
    fam.Ctl().TxtEqFreq[index].SetText(text);
}
void PutEqQ(const EditorFamily& fam, int16_t index, ParamValue v, const std::string&) { fam.Ctl().UDEqQ[index].SetValue(v); }
void PutEqGain(const EditorFamily& fam, int16_t index, ParamValue v, const std::string&) {
    fam.Ctl().EqGainSliders[index].SetValue(EqGainStep(static_cast<uint8_t>(v)));
}
void PutXoverFreq(const EditorFamily& fam, int16_t k, ParamValue, const std::string& text) {
    ShowText(fam.Ctl().TextHpLpF[k], text);
}
void PutSlope(const EditorFamily& fam, int16_t k, ParamValue v, const std::string&) {
    fam.Ctl().ComboHpLpS[k].SetListIndex(std::min<int32_t>(v, kLastSlopeItem));
}

// A typed text through its row; one that is no number takes the model's value.
ParamValue ReadText(const EditorFamily& fam, const BandParam& p, ChannelId ch, int16_t row, const ui::TextBox& box,
                    ParamValue model) {
    return p.ofText(fam, ch, row, box.Text()).value_or(model);
}
ParamValue ReadEqFreq(const EditorFamily& fam, ChannelId ch, int16_t row, int16_t index, ParamValue model) {
    return ReadText(fam, kBandFreqParam, ch, row, fam.Ctl().TxtEqFreq[index], model);
}
ParamValue ReadEqQ(const EditorFamily& fam, ChannelId, int16_t, int16_t index, ParamValue) {
    return std::clamp<ParamValue>(fam.Ctl().UDEqQ[index].Value(), 0, kLastQIndex);
}
ParamValue ReadEqGain(const EditorFamily& fam, ChannelId, int16_t, int16_t index, ParamValue) {
    return EqGainByte(fam.Ctl().EqGainSliders[index].Value());
}
ParamValue ReadXoverFreq(const EditorFamily& fam, ChannelId ch, int16_t k, int16_t, ParamValue model) {
    return ReadText(fam, kXoverFreqParam, ch, k, fam.Ctl().TextHpLpF[k], model);
}
// The list's item, the last standing for the steeper code the model holds.
ParamValue ReadSlope(const EditorFamily& fam, ChannelId ch, int16_t k, int16_t, ParamValue) {
    return kXoverSlopeParam.typed(fam, ch, k, fam.Ctl().ComboHpLpS[k].ListIndex());
}

const std::array<BandControl, 5> kEqBandControls = {{
    {&kBandTypeParam, nullptr, nullptr},  // the type caption: ShowEqBand
    {&kBandBypassParam, PutBandBypass, nullptr},
    {&kBandFreqParam, PutEqFreq, ReadEqFreq},
    {&kBandQParam, PutEqQ, ReadEqQ},
    {&kBandGainParam, PutEqGain, ReadEqGain},
}};
const std::array<BandControl, 2> kXoverControls = {{
    {&kXoverFreqParam, PutXoverFreq, ReadXoverFreq},
    {&kXoverSlopeParam, PutSlope, ReadSlope},
}};

int16_t EqIndex(const EditorFamily& fam, ChannelId ch, int16_t row) {
    return static_cast<int16_t>((fam.IsInput(ch) ? 0 : kFirstOutputBandIndex) + row);
}
int16_t XoverIndex(const EditorFamily&, ChannelId, int16_t k) { return k; }

// The controls of each frame's rows, their index and the band's own show after them.
struct BandView {
    const BandFrame* frame;
    int16_t (*index)(const EditorFamily& fam, ChannelId ch, int16_t row);
    void (*show)(const EditorFamily& fam, int16_t index);
    std::span<const BandControl> controls;
};
const std::array<BandView, 2> kBandViews = {{
    {&kEqBandFrame, EqIndex, ShowEqBand, kEqBandControls},
    {&kXoverFrame, XoverIndex, nullptr, kXoverControls},
}};

const BandView& ViewOf(const BandFrame& f) {
    return *std::find_if(kBandViews.begin(), kBandViews.end(), [&](const BandView& v) { return v.frame == &f; });
}

}  // namespace

void ShowBandControls(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row) {
    if (!HasBand(fam, f, ch, row)) return;
    const BandView& view = ViewOf(f);
    const int16_t index = view.index(fam, ch, row);
    const BandValues v = BandValuesAt(fam, f, ch, row);
    for (const BandControl& c : view.controls) {
        if (c.put != nullptr) c.put(fam, index, v[c.row->at], BandText(fam.S(), *c.row, v, v[c.row->at]));
    }
    if (view.show != nullptr) view.show(fam, index);
}

BandValues BandControlValues(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row) {
    BandValues v = BandValuesAt(fam, f, ch, row);
    const BandView& view = ViewOf(f);
    const int16_t index = view.index(fam, ch, row);
    for (const BandControl& c : view.controls) {
        if (c.read != nullptr) v[c.row->at] = c.read(fam, ch, row, index, v[c.row->at]);
    }
    return v;
}

}  // namespace sonvela
