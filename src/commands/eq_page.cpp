#include "commands/eq_page.h"

#include "commands/eq_band.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"
#include "ui/types.h"

namespace sonvela {
namespace {

constexpr int16_t kFirstOutputIndex = 12;
constexpr int16_t kLastIndex = 16;
constexpr uint32_t kBandBypassedBack = 0xFF;  // red

bool IsInputChannel(int16_t ch) { return ch == 0 || ch == 1; }
bool IsOutputChannel(int16_t ch) { return ch >= 2 && ch <= 4; }

// Control indexes of the page of channel ch: 0..11 for an input, 12..16 for an output.
int16_t FirstIndex(int16_t ch) { return IsInputChannel(ch) ? 0 : kFirstOutputIndex; }
int16_t LastIndex(int16_t ch) { return IsInputChannel(ch) ? kFirstOutputIndex - 1 : kLastIndex; }

// The channel of the page shown; false when it is none of the five.
bool PageChannel(const Shared& s, int16_t& ch) {
    ch = CurChannelOf(s);
    return IsInputChannel(ch) || IsOutputChannel(ch);
}

void ShowEqCursorStd(Shared& s) {
    int16_t ch = 0;
    if (!PageChannel(s, ch)) return;
    // The cursor switch also serves a slot whose window was never opened: then only the image.
    if (FrmNorvik* f = FindEditorStd(s)) {
        f->LblShowCursor.SetForeColor(StateColour(CurDevRec(s).EqCursor[static_cast<size_t>(ch)] != 0));
    }
    ShowEqBandLabels(s);
}

void ShowEqBandLabelsStd(Shared& s) {
    int16_t ch = 0;
    if (!PageChannel(s, ch)) return;
    const DevRec& dev = CurDevRec(s);
    const int16_t cursor = dev.EqCursor[static_cast<size_t>(ch)];
    if (FrmNorvik* f = FindEditorStd(s)) {
        const bool shown = cursor != 0 && dev.ChanEqBypass[static_cast<size_t>(ch)] == 0;
        const int16_t first = FirstIndex(ch);
        const int16_t last = LastIndex(ch);
        for (int16_t k = last; k >= first; --k) {
            f->Label5[k].SetVisible(shown);
            if (shown) f->Label5[k].ZOrder(0);
        }
        for (int16_t k = 0; k <= kLastIndex; ++k) {
            if (k < first || k > last) f->Label5[k].SetVisible(false);
        }
    }
    CurImageStd(s).UiState[30 + static_cast<size_t>(ch)] = static_cast<uint8_t>(cursor);
}

void RecalcEqCurvesStd(Shared& s) {
    int16_t ch = 0;
    if (!PageChannel(s, ch)) return;
    const auto c = static_cast<size_t>(ch);
    const auto base = EqBandBaseStd[c];
    // A bypassed EQ leaves the bands out of the channel's sum: its first band redraws that.
    const int16_t last = CurDevRec(s).ChanEqBypass[c] == 0 ? EqBandLastStd[c] : 0;
    for (int16_t k = 0; k <= last; ++k) UpdateBandResp(s, static_cast<int16_t>(base + k));
}

void FlattenEqStd(Shared& s) {
    int16_t ch = 0;
    if (!PageChannel(s, ch)) return;
    FrmNorvik& f = CurEditorStd(s);
    const int16_t first = FirstIndex(ch);
    for (int16_t i = first; i <= LastIndex(ch); ++i) {
        f.Slider2[i].SetValue(31);
        f.ImgEQGain[i].SetPicture(f.Image12[0].Picture());
        SendEqBand(s, i);
        if (ExchangeLost(s)) return;  // the editor is closing
        UpdateBandResp(s, static_cast<int16_t>(EqBandBaseStd[static_cast<size_t>(ch)] + (i - first)));
    }
}

void SendEqBypassStd(Shared& s) {
    int16_t ch = 0;
    if (!PageChannel(s, ch)) return;
    const auto c = static_cast<size_t>(ch);
    uint8_t& bits = CurImageStd(s).Dsp[EqBypassByteStd];
    bits &= BitClear[c];
    const uint8_t bypass = TickedBit(CurEditorStd(s).CheckEqByp.Value());
    CurDevRec(s).ChanEqBypass[c] = bypass;
    if (bypass != 0) bits = static_cast<uint8_t>(bits + BitMask[c]);
    ShowEqChannelBypass(s);
    SendCommand(s, s.CurDevice, CmdSetEqBypass, static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0, bypass);
}

void ShowEqChannelBypassStd(Shared& s) {
    int16_t ch = 0;
    if (!PageChannel(s, ch)) return;
    FrmNorvik& f = CurEditorStd(s);
    const bool bypassed = CurDevRec(s).ChanEqBypass[static_cast<size_t>(ch)] == 1;
    f.FrameEq[IsInputChannel(ch) ? 0 : 1].SetEnabled(!bypassed);
    f.LblFlatEQ.SetEnabled(!bypassed);
    f.BtnFlatEQ.SetEnabled(!bypassed);
    ShowEqBandLabels(s);
    f.CheckEqByp.SetForeColor(StateColour(bypassed));
}

}  // namespace

void ToggleEqCursor(Shared& s) { ToggleEqCursorAll(s); }

void ShowEqCursor(Shared& s) { Dispatch(s, ShowEqCursor860R, ShowEqCursorStd); }

void ShowEqBandLabels(Shared& s) { Dispatch(s, ShowEqBandLabels860R, ShowEqBandLabelsStd); }

void RecalcEqCurves(Shared& s) { Dispatch(s, RecalcEqCurves860R, RecalcEqCurvesStd); }

void FlattenEq(Shared& s) { Dispatch(s, FlattenEq860R, FlattenEqStd); }

void ToggleEqBandBypass(Shared& s, int16_t index) {
    Dispatch(s, ToggleEqBandBypass860R, ToggleEqBandBypassStd, index);
}

void ToggleEqBandBypassStd(Shared& s, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(s, index, band)) return;
    double& bypass = CurDevRec(s).EqBandBypass[static_cast<size_t>(band)];
    bypass = bypass == 0 ? 1.0 : 0.0;
    ShowEqBandsBypass(s, index);
}

void ShowEqBandsBypass(Shared& s, int16_t index) {
    Dispatch(s, ShowEqBandsBypass860R, ShowEqBandsBypassStd, index);
}

void ShowEqBandsBypassStd(Shared& s, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(s, index, band)) return;
    ui::Label& byp = CurEditorStd(s).LblEQsByp[index];
    byp.SetBackColor(CurDevRec(s).EqBandBypass[static_cast<size_t>(band)] == 0 ? ui::kButtonFace : kBandBypassedBack);
    byp.Refresh();
}

void SendEqBypass(Shared& s) { Dispatch(s, SendEqBypass860R, SendEqBypassStd); }

void ShowEqChannelBypass(Shared& s) { Dispatch(s, ShowEqChannelBypass860R, ShowEqChannelBypassStd); }

}  // namespace sonvela
