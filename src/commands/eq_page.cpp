#include "commands/eq_page.h"

#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
#include "link/transaction.h"
#include "shell/tables.h"
#include "ui/types.h"

namespace sonvela {
namespace {

constexpr int16_t kFirstOutputIndex = 12;
constexpr int16_t kLastIndex = 16;
constexpr uint32_t kBandBypassedBack = 0xFF;  // red

// Control indexes of the page of channel ch: 0..11 for an input, 12..16 for an output.
int16_t FirstIndex(const Family& fam, int16_t ch) { return fam.IsInput(ch) ? 0 : kFirstOutputIndex; }
int16_t LastIndex(const Family& fam, int16_t ch) {
    return static_cast<int16_t>(FirstIndex(fam, ch) + fam.L.eqBandLast[static_cast<size_t>(ch)]);
}

// The channel of the page shown; false when it is none of the family's.
bool PageChannel(const Family& fam, int16_t& ch) {
    ch = CurChannelOf(fam.S());
    return fam.IsChannel(ch);
}

void ShowEqCursorOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    // The cursor switch also serves a slot whose window was never opened: then only the image.
    if (fam.Window() != nullptr) {
        fam.Ctl().LblShowCursor.SetForeColor(StateColour(CurDevRec(fam.S()).EqCursor[static_cast<size_t>(ch)] != 0));
    }
    ShowEqBandLabels(fam.S());
}

void ShowEqBandLabelsOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    const DevRec& dev = CurDevRec(fam.S());
    const int16_t cursor = dev.EqCursor[static_cast<size_t>(ch)];
    if (fam.Window() != nullptr) {
        auto& markers = fam.Ctl().Label5;
        const bool shown = cursor != 0 && dev.ChanEqBypass[static_cast<size_t>(ch)] == 0;
        const int16_t first = FirstIndex(fam, ch);
        const int16_t last = LastIndex(fam, ch);
        for (int16_t k = last; k >= first; --k) {
            markers[k].SetVisible(shown);
            if (shown) markers[k].ZOrder(0);
        }
        for (int16_t k = 0; k <= kLastIndex; ++k) {
            if (k < first || k > last) markers[k].SetVisible(false);
        }
    }
    fam.UiState()[30 + static_cast<size_t>(ch)] = static_cast<uint8_t>(cursor);
}

void RecalcEqCurvesOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    const auto c = static_cast<size_t>(ch);
    const auto base = fam.L.eqBandBase[c];
    // A bypassed EQ leaves the bands out of the channel's sum: its first band redraws that.
    const int16_t last = CurDevRec(fam.S()).ChanEqBypass[c] == 0 ? fam.L.eqBandLast[c] : 0;
    for (int16_t k = 0; k <= last; ++k) UpdateBandResp(fam.S(), static_cast<int16_t>(base + k));
}

SendResult FlattenEqOf(const Family& fam) {
    Shared& s = fam.S();
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return NothingSent();
    auto& sliders = fam.Ctl().Slider2;
    auto& knobs = fam.Ctl().ImgEQGain;
    const ui::Picture& normal = fam.Ctl().Image12[0].Picture();
    const int16_t first = FirstIndex(fam, ch);
    for (int16_t i = first; i <= LastIndex(fam, ch); ++i) {
        sliders[i].SetValue(31);
        knobs[i].SetPicture(normal);
        if (SendResult r = SendEqBand(s, i); r.Failed()) return r;
        UpdateBandResp(s, static_cast<int16_t>(fam.L.eqBandBase[static_cast<size_t>(ch)] + (i - first)));
    }
    return NothingSent();
}

SendResult SendEqBypassOf(const Family& fam) {
    Shared& s = fam.S();
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return NothingSent();
    const auto c = static_cast<size_t>(ch);
    uint8_t& bits = fam.At(fam.L.eqBypassByte);
    bits &= BitClear[c];
    const uint8_t bypass = TickedBit(fam.Ctl().CheckEqByp.Value());
    CurDevRec(s).ChanEqBypass[c] = bypass;
    if (bypass != 0) bits = static_cast<uint8_t>(bits + BitMask[c]);
    ShowEqChannelBypass(s);
    return SendCommand(s, s.CurDevice, req::SetEqBypass(static_cast<uint8_t>(ch), bypass));
}

void ShowEqChannelBypassOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    const bool bypassed = CurDevRec(fam.S()).ChanEqBypass[static_cast<size_t>(ch)] == 1;
    fam.Ctl().FrameEq[fam.IsInput(ch) ? 0 : 1].SetEnabled(!bypassed);
    fam.Ctl().LblFlatEQ.SetEnabled(!bypassed);
    fam.Ctl().BtnFlatEQ.SetEnabled(!bypassed);
    ShowEqBandLabels(fam.S());
    fam.Ctl().CheckEqByp.SetForeColor(StateColour(bypassed));
}

void ToggleEqBandBypassOf(const Family& fam, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(fam.S(), index, band)) return;
    double& bypass = CurDevRec(fam.S()).EqBandBypass[static_cast<size_t>(band)];
    bypass = bypass == 0 ? 1.0 : 0.0;
    ShowEqBandsBypass(fam.S(), index);
}

void ShowEqBandsBypassOf(const Family& fam, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(fam.S(), index, band)) return;
    ui::Label& byp = fam.Ctl().LblEQsByp[index];
    byp.SetBackColor(CurDevRec(fam.S()).EqBandBypass[static_cast<size_t>(band)] == 0 ? ui::kButtonFace
                                                                                     : kBandBypassedBack);
    byp.Refresh();
}

void ShowEqCursorStd(Shared& s) { ShowEqCursorOf(StdFamilyFound(s)); }
void ShowEqBandLabelsStd(Shared& s) { ShowEqBandLabelsOf(StdFamilyFound(s)); }
void RecalcEqCurvesStd(Shared& s) { RecalcEqCurvesOf(StdFamilyFound(s)); }
SendResult FlattenEqStd(Shared& s) { return FlattenEqOf(StdFamily(s)); }
SendResult SendEqBypassStd(Shared& s) { return SendEqBypassOf(StdFamily(s)); }
void ShowEqChannelBypassStd(Shared& s) { ShowEqChannelBypassOf(StdFamily(s)); }

}  // namespace

void ToggleEqCursor(Shared& s) { ToggleEqCursorAll(s); }

void ShowEqCursor(Shared& s) { Dispatch(s, ShowEqCursor860R, ShowEqCursorStd); }
void ShowEqCursor860R(Shared& s) { ShowEqCursorOf(Family860R(s)); }

void ShowEqBandLabels(Shared& s) { Dispatch(s, ShowEqBandLabels860R, ShowEqBandLabelsStd); }
void ShowEqBandLabels860R(Shared& s) { ShowEqBandLabelsOf(Family860R(s)); }

void RecalcEqCurves(Shared& s) { Dispatch(s, RecalcEqCurves860R, RecalcEqCurvesStd); }
void RecalcEqCurves860R(Shared& s) { RecalcEqCurvesOf(Family860R(s)); }

SendResult FlattenEq(Shared& s) { return Dispatch(s, FlattenEq860R, FlattenEqStd); }
SendResult FlattenEq860R(Shared& s) { return On860R(s, FlattenEqOf); }

void ToggleEqBandBypass(Shared& s, int16_t index) {
    Dispatch(s, ToggleEqBandBypass860R, ToggleEqBandBypassStd, index);
}
void ToggleEqBandBypassStd(Shared& s, int16_t index) { ToggleEqBandBypassOf(StdFamily(s), index); }
void ToggleEqBandBypass860R(Shared& s, int16_t index) { On860R(s, ToggleEqBandBypassOf, index); }

void ShowEqBandsBypass(Shared& s, int16_t index) {
    Dispatch(s, ShowEqBandsBypass860R, ShowEqBandsBypassStd, index);
}
void ShowEqBandsBypassStd(Shared& s, int16_t index) { ShowEqBandsBypassOf(StdFamily(s), index); }
void ShowEqBandsBypass860R(Shared& s, int16_t index) { On860R(s, ShowEqBandsBypassOf, index); }

SendResult SendEqBypass(Shared& s) { return Dispatch(s, SendEqBypass860R, SendEqBypassStd); }
SendResult SendEqBypass860R(Shared& s) { return On860R(s, SendEqBypassOf); }

void ShowEqChannelBypass(Shared& s) { Dispatch(s, ShowEqChannelBypass860R, ShowEqChannelBypassStd); }
void ShowEqChannelBypass860R(Shared& s) { On860R(s, ShowEqChannelBypassOf); }

}  // namespace sonvela
