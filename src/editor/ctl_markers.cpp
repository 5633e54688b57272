#include "editor/ctl_markers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/ctl_eq.h"
#include "editor/edit.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "editor/eq_band_view.h"
#include "editor/graph_view.h"
#include "editor/value_control.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr double kUnitsPerDb = kEqMarkerUnitsPerDb;
constexpr double kMaxGain = EqGainDb(kEqGainLast);
// Added before a whole part is taken, so that a gain such as 2.4 - 0.1 stays 2.3.
constexpr double kStepSlack = 1e-7;
constexpr int16_t kEqRows = kFirstOutputBandIndex + kOutputBands;  // input page rows, then output page rows

// Gain of a marker at top y before it is cut to 0.1 dB steps, within -15..+15 dB.
double MarkerGainRaw(const GraphScale& g, double top) {
    return std::clamp((g.MidY - (top - g.DbSpan)) / kUnitsPerDb - 0.1, -kMaxGain, kMaxGain);
}

}  // namespace

std::string MarkerReadout(const Shared& s, double freq, double gain) {
    return "Freq=" + NumberText(s, freq) + "Hz; Gain=" + NumberText(s, gain) + "dB";
}

double MarkerGain(const GraphScale& g, double top) { return std::floor(MarkerGainRaw(g, top) * 10 + kStepSlack) / 10; }

namespace {

void ShowReadout(EditorForm& f, double freq, double gain) {
    f.Ctl().LblFreqGain.SetCaption(MarkerReadout(f.S(), freq, gain));
    f.Ctl().LblFreqGain.Refresh();
}

// A drag the device did not take: the band's controls, marker and curve as the model holds it.
void TakeBackDrag(EditorForm& f, const BandRef& b) {
    const EditorFamily fam = WindowFamily(f);
    ShowEqBand(fam, b);
    RedrawBandResp(fam, EqBandNumber(fam.L, b));
}

void BandMarkers_MouseDown(EditorForm& f, int16_t row, int16_t button, int16_t /*shift*/, double /*x*/, double y) {
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (!b) return;
    // The knobs at rest are those of the page on view.
    const ui::Picture& rest = f.Ctl().ThumbPictures[0].Picture();
    for (int16_t r = 0; r < kEqRows; ++r) {
        if (PageBandOf(fam, r)) f.Ctl().ImgEQGain[r].SetPicture(rest);
    }
    BeginDrag(f, button, y);
    f.Ctl().LblFreqGain.SetVisible(true);
    const BandValues v = BandValuesAt(fam, kEqBandFrame, b->ch, b->row);
    ShowReadout(f, kBandFreqParam.unit(v), kBandGainParam.unit(v));
}

void BandMarkers_MouseMove(EditorForm& f, int16_t row, int16_t button, int16_t /*shift*/, double x, double y) {
    Shared& s = f.S();
    ui::Label& marker = f.Ctl().BandMarkers[row];
    if (!f.Drag().Dragging) return;
    // Without the button that took hold of the marker, or without the mouse, its release was lost:
    // the drag is over, nothing is sent and the band shows the model again.
    const bool moved = f.Drag().MarkerMoved;
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (!DragGoesOn(f, marker, button)) {
        f.Ctl().LblFreqGain.SetVisible(false);
        if (moved && b) TakeBackDrag(f, *b);
        return;
    }
    if (!b) return;
    f.Drag().MarkerMoved = true;
    // The marker stands on the scale of its own window's graph.
    const GraphScale& g = f.Ctl().Scale;
    const double span = g.DbSpan;
    // The centre comes under the mouse; the passes and the notch have no gain, so only their
    // frequency moves.
    double left = marker.Left() + x - span;
    double top = marker.Top();
    if (FilterHasGain(BandValueOf(fam, kBandTypeParam, b->ch, b->row))) top += y - span;
    if (left < -span) left = -span;
    if (top < -span) top = -span;
    if (left > g.Width - span) left = g.Width - span;
    if (top > g.Height - span) top = g.Height - span;
    const double raw = MarkerGainRaw(g, top);
    marker.SetLeft(left);
    marker.SetTop(g.MidY - (raw + 0.1) * kUnitsPerDb + span);  // back where the gain was limited
    const double gain = MarkerGain(g, top);
    ShowText(f.Ctl().TxtEqGain[row], NumberText(s, gain));
    f.Ctl().EqGainSliders[row].SetValue(EqGainStep(EqGainByteOfDb(gain)));
    const double freq = std::floor(kEqMinHz * std::pow(10.0, (left + span) / g.MarkerFreqScale));
    ShowText(f.Ctl().TxtEqFreq[row], NumberText(s, freq));
    // The readout and the curve follow the marker; the model takes the band at the release, when
    // the device took it.
    f.Drag().MarkerHz = freq;
    f.Drag().MarkerDb = gain;
    ShowReadout(f, freq, gain);
    RedrawBandPreview(fam, EqBandNumber(fam.L, *b), freq, gain);
}

void BandMarkers_MouseUp(EditorForm& f, int16_t row, int16_t /*button*/, int16_t /*shift*/, double /*x*/, double /*y*/) {
    const bool moved = f.Drag().MarkerMoved;
    const double hz = f.Drag().MarkerHz, db = f.Drag().MarkerDb;
    CancelDrag(f);
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (moved && b) {
        // The band goes out where the marker stands; its Q and type stay the model's.
        const BandEdit edits[] = {{&kBandFreqParam, kBandFreqParam.typed(fam, b->ch, b->row, hz)},
                                  {&kBandGainParam, EqGainByteOfDb(db)}};
        const SendResult r = SendBandRow(fam, *b, edits);
        if (r.Failed()) TakeBackDrag(f, *b);
        if (ExchangeEnded(f, r)) return;
    }
    f.Ctl().LblFreqGain.SetVisible(false);
}

void WireMarkerHandlersOf(EditorForm& f) {
    f.Ctl().BandMarkers.OnMouseDown = [&f](int16_t r, int16_t b, int16_t sh, double x, double y) { BandMarkers_MouseDown(f, r, b, sh, x, y); };
    f.Ctl().BandMarkers.OnMouseMove = [&f](int16_t r, int16_t b, int16_t sh, double x, double y) { BandMarkers_MouseMove(f, r, b, sh, x, y); };
    f.Ctl().BandMarkers.OnMouseUp = [&f](int16_t r, int16_t b, int16_t sh, double x, double y) { BandMarkers_MouseUp(f, r, b, sh, x, y); };
}

}  // namespace

void WireMarkerHandlers(EditorForm& f) { WireMarkerHandlersOf(f); }

}  // namespace sonvela
