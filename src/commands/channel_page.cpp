#include "commands/channel_page.h"

#include <algorithm>
#include <array>

#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/number_text.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr std::array<int32_t, 3> kNgMax = {7, 13, 29};
constexpr std::array<int32_t, 6> kCmpMax = {151, 31, 101, 30, 30, 25};
constexpr int32_t kLastSlopeItem = 8;
constexpr int32_t kLastRoutingItem = 2;

// The page's controls are written with the handlers held off and the senders called with them
// free, as a user's change would be.
class Page {
public:
    Page(Shared& s, int16_t ch)
        : s_(s), c_(static_cast<size_t>(ch)), f_(CurEditorStd(s)), dsp_(CurImageStd(s).Dsp),
          d_(CurDevRec(s)) {}

    void Input() {
        const auto base = static_cast<size_t>(InBaseStd[c_]);
        Writing();
        f_.CheckNGByp.SetValue(TickedBit(dsp_[base]));
        for (int16_t i = 0; i < 3; ++i) {
            const auto n = kNgMax[static_cast<size_t>(i)];
            f_.SliderNG[i].SetValue(n - dsp_[base + 1 + static_cast<size_t>(i)]);
        }
        Sending();
        for (int16_t k = 0; k < 3; ++k) {
            SendNoiseGate(s_, k);
            if (ExchangeLost(s_)) return;
        }

        const auto c = static_cast<size_t>(CmpOfsStd[c_]);
        Writing();
        f_.CheckCmp.SetValue(TickedBit(d_.DynFlag[c_]));
        for (int16_t k = 0; k < 6; ++k) f_.SliderCmp[k].SetValue(kCmpMax[static_cast<size_t>(k)] - dsp_[c + static_cast<size_t>(k)]);
        Sending();
        SendCompressorOnOff(s_);
        if (ExchangeLost(s_)) return;
        for (int16_t k = 0; k < 6; ++k) {
            SendCompressor(s_, k);
            if (ExchangeLost(s_)) return;
        }

        EqRows(0);
    }

    void Output() {
        const auto l = static_cast<size_t>(LimOfsStd[c_]);
        Writing();
        f_.CheckLimByp.SetValue(TickedBit(d_.DynFlag[c_]));
        f_.SliderLim[1].SetValue(151 - dsp_[l]);
        f_.SliderLim[4].SetValue(50 - dsp_[l + 1]);
        f_.SliderLim[5].SetValue(41 - dsp_[l + 2]);
        Sending();
        SendLimiterBypass(s_);
        if (ExchangeLost(s_)) return;
        SendLimiter(s_);
        if (ExchangeLost(s_)) return;

        for (int16_t k = 0; k < 2; ++k) {
            const auto x = static_cast<size_t>(XoverOfsStd[2 * (c_ - 2) + static_cast<size_t>(k)]);
            Writing();
            f_.TextHpLpF[k].SetText(NumberText(s_, dsp_[x] * 256 + dsp_[x + 1]));
            // Slope codes past the list (9..12) show as its last item.
            f_.ComboHpLpS[k].SetListIndex(std::min<int32_t>(dsp_[x + 2], kLastSlopeItem));
            Sending();
            SendXover(s_, k);
            if (ExchangeLost(s_)) return;
        }

        Writing();
        f_.ComboRout.SetListIndex(std::min<int32_t>(dsp_[static_cast<size_t>(OutBaseStd[c_ - 2])], kLastRoutingItem));
        Sending();
        SendOutputRoutingStd(s_);
        if (ExchangeLost(s_)) return;

        EqRows(12);
    }

private:
    void Writing() { s_.UiUpdating = kTrue; }
    void Sending() { s_.UiUpdating = kFalse; }

    // The channel's EQ bypass, its band rows from control index `first` on, then the markers.
    void EqRows(int16_t first) {
        // Set quietly: a refresh shows the bypass and leaves linked channels alone.
        Writing();
        f_.CheckEqByp.SetValue(TickedBit(d_.ChanEqBypass[c_]));
        Sending();
        ShowEqChannelBypass(s_);

        const auto base = static_cast<size_t>(EqBandBaseStd[c_]);
        const auto rows = static_cast<size_t>(EqBandLastStd[c_]) + 1;
        for (size_t r = 0; r < rows; ++r) {
            const auto q = static_cast<int16_t>(first + static_cast<int16_t>(r));
            const auto band = base + r;
            const auto o = static_cast<size_t>(EqBandOfsStd[band]);
            Writing();
            d_.EqType[band] = dsp_[o] <= 5 ? dsp_[o] : 0;
            f_.TxtEqFreq[q].SetText(NumberText(s_, dsp_[o + 1] * 256 + dsp_[o + 2]));
            f_.UDEqQ[q].SetValue(dsp_[o + 3]);
            f_.Slider2[q].SetValue(61 - dsp_[o + 4]);
            Sending();
            ShowEqBandsBypass(s_, q);
            SendEqBand(s_, q);
            if (ExchangeLost(s_)) return;
        }
        ShowEqCursor(s_);
    }

    Shared& s_;
    size_t c_;
    FrmNorvik& f_;
    std::array<uint8_t, kDspStdSize>& dsp_;
    DevRec& d_;
};

void ShowChannelPageStd(Shared& s) {
    const int16_t ch = CurChannelOf(s);
    if (ch < 0 || ch > 4) return;
    // The caller's value comes back on every way out.
    const FlagGuard<int16_t> updating(s.UiUpdating, kTrue, s.UiUpdating);
    Page page(s, ch);
    if (ch < 2) {
        page.Input();
    } else {
        page.Output();
    }
}

}  // namespace

void ShowChannelPage(Shared& s) { Dispatch(s, ShowChannelPage860R, ShowChannelPageStd); }

}  // namespace sonvela
