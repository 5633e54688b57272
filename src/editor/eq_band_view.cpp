#include "editor/eq_band_view.h"

#include <algorithm>
#include <string>

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"
#include "shell/log10.h"

namespace sonvela {
namespace {

// The channel and row of the band of control index `index` on the page shown; false for none.
bool PageBand(const EditorFamily& fam, int16_t index, ChannelId& ch, int16_t& row) {
    int16_t band = 0;
    ch = PageChannel(fam.S(), fam.Slot());
    if (!EqBandOfIndex(fam.L, ch, index, band)) return false;
    row = static_cast<int16_t>(band - fam.L.eqBandBase[ch.Index()]);
    return true;
}

void ShowEqBandOf(const EditorFamily& fam, int16_t index) {
    Shared& s = fam.S();
    ChannelId ch = kAllChannels[0];
    int16_t row = 0;
    if (!PageBand(fam, index, ch, row)) return;
    const BandValues v = BandValuesAt(fam, kEqBandFrame, ch, row);
    const ParamValue hz = v[kBandFreqParam.at];
    const auto gainByte = static_cast<uint8_t>(v[kBandGainParam.at]);
    const ParamValue type = v[kBandTypeParam.at];
    const bool bypassed = v[kBandBypassParam.at] != 0;

    ui::TextBox& qBox = fam.Ctl().TxtEqQ[index];
    ui::Label& typeLabel = fam.Ctl().LblEQType[index];
    ShowText(qBox, kBandQParam.text(s, v));
    typeLabel.SetCaption(kBandTypeParam.text(s, v));
    typeLabel.Refresh();
    ui::TextBox& gainBox = fam.Ctl().TxtEqGain[index];
    ui::TextBox& freqBox = fam.Ctl().TxtEqFreq[index];
    ShowText(gainBox, kBandGainParam.text(s, v));
    ShowText(freqBox, kBandFreqParam.text(s, v));

    // The marker follows the gain byte even while the band is bypassed.
    const double gain = EqGainDb(gainByte);
    const GraphScale& g = fam.Ctl().Scale;
    ui::Label& marker = fam.Ctl().BandMarkers[index];
    marker.SetTop(static_cast<float>(g.MidY - kEqMarkerUnitsPerDb * (gain + 0.1) + g.DbSpan));
    marker.SetLeft(static_cast<float>(Log10(hz / static_cast<double>(kEqMinHz)) * g.MarkerFreqScale - g.DbSpan));
    ui::Image& knob = fam.Ctl().ImgEQGain[index];
    knob.SetTop(KnobTop(kEqThumbTop, kEqThumbTravel, EqGainStep(gainByte), kEqGainLast + 1));

    // A bypassed band is greyed out whole; the passes and the notch have no gain.
    fam.Ctl().LblEQsByp[index].SetForeColor(StateColour(bypassed));
    fam.Ctl().LblEQsByp[index].SetChecked(bypassed);
    const bool hasGain = type <= 2;
    typeLabel.SetEnabled(!bypassed);
    marker.SetEnabled(!bypassed);
    gainBox.SetEnabled(!bypassed && hasGain);
    fam.Ctl().EqGainSliders[index].SetEnabled(!bypassed && hasGain);
    knob.SetEnabled(!bypassed && hasGain);
    freqBox.SetEnabled(!bypassed);
    qBox.SetEnabled(!bypassed);
    fam.Ctl().UDEqQ[index].SetEnabled(!bypassed);
}

// The band's rows as its controls hold them (editor/band_views.h), set in one request and shown.
SendResult SendEqBandOf(const EditorFamily& fam, int16_t index) {
    ChannelId ch = kAllChannels[0];
    int16_t row = 0;
    if (!PageBand(fam, index, ch, row)) return NothingSent();
    SendResult r = SetBandValues(fam, kEqBandFrame, ch, row, BandControlValues(fam, kEqBandFrame, ch, row));
    ShowEqBandOf(fam, index);
    return r;
}

void ShowEqBandControlsOf(const EditorFamily& fam, int16_t index) {
    ChannelId ch = kAllChannels[0];
    int16_t row = 0;
    if (PageBand(fam, index, ch, row)) ShowBandControls(fam, kEqBandFrame, ch, row);
}

SendResult SendEqBandEditedOf(const EditorFamily& fam, int16_t index, std::span<const BandEdit> edits) {
    ChannelId ch = kAllChannels[0];
    int16_t row = 0;
    if (!PageBand(fam, index, ch, row)) return NothingSent();
    BandValues v = BandControlValues(fam, kEqBandFrame, ch, row);
    for (const BandEdit& e : edits) v[e.row->at] = e.value;
    SendResult r = SetBandValues(fam, kEqBandFrame, ch, row, v);
    ShowEqBandControlsOf(fam, index);
    return r;
}

}  // namespace

void ShowEqBand(const EditorFamily& fam, int16_t index) { OnEditor(fam, ShowEqBandOf, index); }

SendResult SendEqBand(Shared& s, SlotId slot, int16_t index) { return OnEditor(s, slot, SendEqBandOf, index); }

void ShowEqBandControls(Shared& s, SlotId slot, int16_t index) { OnEditor(s, slot, ShowEqBandControlsOf, index); }

SendResult SendEqBandEdited(Shared& s, SlotId slot, int16_t index, std::span<const BandEdit> edits) {
    return OnEditor(s, slot, SendEqBandEditedOf, index, edits);
}

}  // namespace sonvela
