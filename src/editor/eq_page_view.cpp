/*
 * Runs the EQ part of the channel page: band markers, bypass and flattening. Each operation first
 * takes the window's current channel through PageChannel, and the channel gives the range of
 * control indexes to work on. Sends are followed by shows that read the device image, and the
 * cursor flag is stored after the markers are shown.
 */
#include "editor/eq_page_view.h"

#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/graph_view.h"
#include "link/transaction.h"
#include "shell/tables.h"
#include "ui/types.h"

namespace sonvela {
namespace {

// The last index over both pages: 12 + 5 - 1 = 16.
constexpr int16_t kLastIndex = kFirstOutputBandIndex + kOutputBands - 1;

// Control indexes of the page of channel ch: 0..11 for an input, 12..16 for an output.
int16_t FirstIndex(const EditorFamily& fam, ChannelId ch) { return fam.IsInput(ch) ? 0 : kFirstOutputBandIndex; }
int16_t LastIndex(const EditorFamily& fam, ChannelId ch) {
    // eqBandLast is an offset from the first band, not a count: with 4, an output page ends at 12
    // + 4 = 16.
    return static_cast<int16_t>(FirstIndex(fam, ch) + fam.L.eqBandLast[ch.Index()]);
}

// The channel of the page shown; false when it is none of the family's.
bool PageChannel(const EditorFamily& fam, ChannelId& ch) {
    // Without a window ch keeps the caller's value, and an unknown channel is still written to it,
    // so ch may be used only after true.
    if (fam.Window() == nullptr) return false;
    ch = fam.Ctl().CurChannel;
    return fam.IsChannel(ch);
}

void ShowEqBandLabelsOf(const EditorFamily& fam) {
    ChannelId ch = kAllChannels[0];
    if (!PageChannel(fam, ch)) return;
    const DevRec& dev = fam.Dev();
    auto& markers = fam.Ctl().BandMarkers;
    const bool shown = dev.EqCursor[ch.Index()] != 0 && ChanEqBypass(fam.L, fam.Dsp(), ch) == 0;
    const int16_t first = FirstIndex(fam, ch);
    const int16_t last = LastIndex(fam, ch);
    // Each ZOrder(0) puts a marker in front of those before it, hence the downward walk. The index
    // must be signed: on an input page it ends at -1.
    for (int16_t k = last; k >= first; --k) {
        markers[k].SetVisible(shown);
        if (shown) markers[k].ZOrder(0);
    }
    for (int16_t k = 0; k <= kLastIndex; ++k) {
        // Besides the other page's markers, this hides those past the end of a channel with fewer
        // bands.
        if (k < first || k > last) markers[k].SetVisible(false);
    }
}

void ShowEqCursorOf(const EditorFamily& fam) {
    ChannelId ch = kAllChannels[0];
    if (!PageChannel(fam, ch)) return;
    const bool on = SlotDevRec(fam.S(), fam.Slot()).EqCursor[ch.Index()] != 0;
    fam.Ctl().LblShowCursor.SetForeColor(StateColour(on));
    // The switch is the caption on the 860R, the picture above it on the standard editor.
    fam.Ctl().LblShowCursor.SetChecked(on);
    if (const EditorControlsStd* std = fam.Ctl().StdIfAny()) std->ImgBtnCursor.SetChecked(on);
    ShowEqBandLabelsOf(fam);
}

}  // namespace

SendResult FlattenEq(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    ChannelId ch = kAllChannels[0];
    if (!PageChannel(fam, ch)) return NothingSent();
    auto& knobs = fam.Ctl().ImgEQGain;
    const ui::Picture& normal = fam.Ctl().ThumbPictures[0].Picture();
    const int16_t first = FirstIndex(fam, ch);
    // Gain is the only edit, so frequency, Q and type are not among the values changed.
    const BandEdit flat[] = {{&kBandGainParam, kEqZeroDbByte}};
    for (int16_t i = first; i <= LastIndex(fam, ch); ++i) {
        knobs[i].SetPicture(normal);
        const std::optional<BandRef> b = PageBandOf(fam, i);
        if (!b) continue;
        // Bands already sent stay flat after a failure, and the later ones are not attempted.
        if (SendResult r = SendEqBandEdits(fam, *b, flat); r.Failed()) return r;
        RedrawBandResp(fam, EqBandNumber(fam.L, *b));
    }
    return NothingSent();
}

SendResult SendEqBypass(const EditorFamily& fam, ParamValue on) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    ChannelId ch = kAllChannels[0];
    if (!PageChannel(fam, ch)) return NothingSent();
    SendResult r = SetEqBypass(fam.S(), fam.Slot(), ch, static_cast<int16_t>(TickedBit(static_cast<int16_t>(on))));
    // Shown whatever the outcome, and from the image, so the controls follow the stored bypass and
    // not the click.
    ShowEqChannelBypass(fam);
    return r;
}

void ShowEqChannelBypass(const EditorFamily& fam) {
    ChannelId ch = kAllChannels[0];
    if (!PageChannel(fam, ch)) return;
    const bool bypassed = ChanEqBypass(fam.L, fam.Dsp(), ch) == 1;
    // Frame 0 holds the input bands and frame 1 the output bands.
    fam.Ctl().FrameEq[fam.IsInput(ch) ? 0 : 1].SetEnabled(!bypassed);
    fam.Ctl().LblFlatEQ.SetEnabled(!bypassed);
    fam.Ctl().BtnFlatEQ.SetEnabled(!bypassed);
    // The markers depend on the bypass as well as on the cursor flag, so they are shown again
    // here.
    ShowEqBandLabelsOf(fam);
    StoreEqCursor(fam.S(), fam.Slot(), ch);
    fam.Ctl().CheckEqByp.SetForeColor(StateColour(bypassed));
}

// The shows of the markers keep the cursor flag in the image, with or without an editor.
void ShowEqCursor(const EditorFamily& fam) {
    OnEditor(fam, ShowEqCursorOf);
    StoreEqCursor(fam.S(), fam.Slot(), PageChannel(fam));
}
// ShowEqBandLabelsOf leaves the stored flag alone, so each caller sees to the store: this one,
// ShowEqCursor and ShowEqChannelBypass.
void ShowEqBandLabels(const EditorFamily& fam) {
    OnEditor(fam, ShowEqBandLabelsOf);
    StoreEqCursor(fam.S(), fam.Slot(), PageChannel(fam));
}

}  // namespace sonvela
