#include "commands/dynamics.h"

#include <array>
#include <string>

#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr std::array<int32_t, 3> kNgMax = {7, 13, 29};
constexpr std::array<int32_t, 6> kCmpMax = {151, 31, 101, 30, 30, 25};

bool IsInput(int16_t ch) { return ch == 0 || ch == 1; }
bool IsOutput(int16_t ch) { return ch >= 2 && ch <= 4; }

// Threshold of the compressor and the limiter: byte b = 151 - v, shown as b / 5 - 18 dBV.
std::string ThresholdText(const Shared& s, int32_t v) { return NumberText(s, (151 - v) / 5.0 - 18); }

// The bypass switch of a dynamics block: the channel's bit of the dynamics-bypass byte and DynFlag
// follow the check box; a bypassed block's frame is disabled.
void ShowDynBypass(Shared& s, int16_t ch, ui::CheckBox& box, ui::Frame& block) {
    auto& byte = CurImageStd(s).Dsp[DynBypassByteStd];
    byte &= BitClear[static_cast<std::size_t>(ch)];
    const uint8_t flag = TickedBit(box.Value());
    if (flag != 0) byte = static_cast<uint8_t>(byte + BitMask[static_cast<std::size_t>(ch)]);
    block.SetEnabled(flag == 0);
    box.SetForeColor(StateColour(flag != 0));
    CurDevRec(s).DynFlag[static_cast<std::size_t>(ch)] = flag;
}

void SendCompressorFrame(Shared& s, int16_t ch) {
    const auto& dsp = CurImageStd(s).Dsp;
    const auto c = static_cast<std::size_t>(CmpOfsStd[static_cast<std::size_t>(ch)]);
    SendCommand(s, s.CurDevice, CmdSetDynamics, static_cast<uint8_t>(ch),
                static_cast<uint8_t>(CurDevRec(s).DynFlag[static_cast<std::size_t>(ch)]), dsp[c], dsp[c + 1],
                dsp[c + 2], dsp[c + 3], dsp[c + 4], dsp[c + 5]);
}

void SendLimiterFrame(Shared& s, int16_t ch) {
    const auto& dsp = CurImageStd(s).Dsp;
    const auto l = static_cast<std::size_t>(LimOfsStd[static_cast<std::size_t>(ch)]);
    SendCommand(s, s.CurDevice, CmdSetDynamics, static_cast<uint8_t>(ch),
                static_cast<uint8_t>(CurDevRec(s).DynFlag[static_cast<std::size_t>(ch)]), 0, 0, 0, dsp[l],
                dsp[l + 1], dsp[l + 2]);
}

void SendCompressorOnOffStd(Shared& s) {
    const int16_t ch = CurChannelOf(s);
    if (!IsInput(ch)) return;
    FrmNorvik& f = CurEditorStd(s);
    ShowDynBypass(s, ch, f.CheckCmp, f.FrameCmp);
    SendCompressorFrame(s, ch);
}

void SendLimiterBypassStd(Shared& s) {
    const int16_t ch = CurChannelOf(s);
    if (!IsOutput(ch)) return;
    FrmNorvik& f = CurEditorStd(s);
    ShowDynBypass(s, ch, f.CheckLimByp, f.FrameLim);
    SendLimiterFrame(s, ch);
}

void SendLimiterStd(Shared& s) {
    const int16_t ch = CurChannelOf(s);
    if (!IsOutput(ch)) return;
    FrmNorvik& f = CurEditorStd(s);
    auto& dsp = CurImageStd(s).Dsp;
    const auto base = static_cast<std::size_t>(LimOfsStd[static_cast<std::size_t>(ch)]);
    struct Param {
        int16_t index;  // control index of the slider, text box and knob
        int32_t n;      // slider Max
    };
    constexpr std::array<Param, 3> kParams = {{{1, 151}, {4, 50}, {5, 41}}};
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const Param p = kParams[i];
        const int32_t v = f.SliderLim[p.index].Value();
        const uint8_t b = SliderByte(p.n, v);
        std::string text;
        if (i == 0) {
            text = ThresholdText(s, v);
        } else if (i == 1) {
            text = std::string(TableAt(LimReleaseList, b));
        } else {
            text = std::string(TableAt(LimAttackList, b));
        }
        ShowText(f.LimText[p.index], text);
        dsp[base + i] = b;
        f.LimSl[p.index].SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, v, p.n));
    }
    SendLimiterFrame(s, ch);
}

}  // namespace

void SendNoiseGate(Shared& s, int16_t k) { Dispatch(s, SendNoiseGate860R, SendNoiseGateStd, k); }

void SendNoiseGateStd(Shared& s, int16_t k) {
    const int16_t ch = CurChannelOf(s);
    if (!IsInput(ch)) return;
    FrmNorvik& f = CurEditorStd(s);
    auto& dsp = CurImageStd(s).Dsp;
    const auto base = static_cast<std::size_t>(InBaseStd[static_cast<std::size_t>(ch)]);

    const uint8_t bypass = TickedBit(f.CheckNGByp.Value());
    dsp[base] = bypass;
    f.CheckNGByp.SetForeColor(StateColour(bypass != 0));
    f.FrameNG.SetEnabled(bypass == 0);

    if (k >= 0 && k <= 2) {
        const int32_t v = f.SliderNG[k].Value();
        const int32_t n = kNgMax[static_cast<std::size_t>(k)];
        std::string text;
        if (k == 0) {
            text = NumberText(s, 5 * (7 - v) - 90);
        } else if (k == 1) {
            text = std::string(TableAt(NgReleaseList, n - v));
        } else {
            text = std::string(TableAt(NgAttackList, n - v));
        }
        ShowText(f.NGText[k], text);
        f.NGSl[k].SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, v, n));
        f.NGSl[k].Refresh();
    }

    for (std::size_t i = 0; i < 3; ++i) {
        dsp[base + 1 + i] = SliderByte(kNgMax[i], f.SliderNG[static_cast<int16_t>(i)].Value());
    }
    SendCommand(s, s.CurDevice, CmdSetNoiseGate, static_cast<uint8_t>(ch), 0, 0, 0, dsp[base], dsp[base + 1],
                dsp[base + 2], dsp[base + 3]);
}

void SendCompressorOnOff(Shared& s) { Dispatch(s, SendCompressorOnOff860R, SendCompressorOnOffStd); }

void SendCompressor(Shared& s, int16_t k) { Dispatch(s, SendCompressor860R, SendCompressorStd, k); }

void SendCompressorStd(Shared& s, int16_t k) {
    const int16_t ch = CurChannelOf(s);
    if (!IsInput(ch)) return;
    if (k >= 0 && k <= 5) {
        FrmNorvik& f = CurEditorStd(s);
        const int32_t v = f.SliderCmp[k].Value();
        const int32_t n = kCmpMax[static_cast<std::size_t>(k)];
        const uint8_t b = SliderByte(n, v);
        std::string text;
        switch (k) {
        case 0: text = ThresholdText(s, v); break;
        case 1: text = NumberText(s, b + 2) + ":1"; break;
        case 2: text = NumberText(s, b); break;
        case 3: text = NumberText(s, TableAt(CmpReleaseList, b)); break;
        case 4: text = NumberText(s, TableAt(CmpAttackList, b)); break;
        default: text = NumberText(s, b / 2.0); break;
        }
        ShowText(f.CmpText[k], text);
        CurImageStd(s).Dsp[static_cast<std::size_t>(CmpOfsStd[static_cast<std::size_t>(ch)] + k)] = b;
        f.CmpSl[k].SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, v, n));
    }
    SendCompressorFrame(s, ch);
}

void SendLimiterBypass(Shared& s) { Dispatch(s, SendLimiterBypass860R, SendLimiterBypassStd); }

void SendLimiter(Shared& s) { Dispatch(s, SendLimiter860R, SendLimiterStd); }

}  // namespace sonvela
