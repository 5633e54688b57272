#include "commands/dynamics.h"

#include <array>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr std::array<int32_t, 3> kNgMax = {7, 13, 29};
constexpr std::array<int32_t, 6> kCmpMax = {151, 31, 101, 30, 30, 25};

// Threshold of the compressor and the limiter: byte b = 151 - v, shown as b / 5 - 18 dBV.
std::string ThresholdText(const Shared& s, int32_t v) { return NumberText(s, (151 - v) / 5.0 - 18); }

// The bypass switch of a dynamics block: the channel's bit of the dynamics-bypass byte and DynFlag
// follow the check box; a bypassed block's frame is disabled.
void ShowDynBypass(const Family& fam, int16_t ch, ui::CheckBox& box, ui::Frame& block) {
    uint8_t& byte = fam.At(fam.L.dynBypassByte);
    byte &= BitClear[static_cast<std::size_t>(ch)];
    const uint8_t flag = TickedBit(box.Value());
    if (flag != 0) byte = static_cast<uint8_t>(byte + BitMask[static_cast<std::size_t>(ch)]);
    block.SetEnabled(flag == 0);
    box.SetForeColor(StateColour(flag != 0));
    SlotDevRec(fam.S(), fam.Slot()).DynFlag[static_cast<std::size_t>(ch)] = flag;
}

uint8_t DynFlagOf(Shared& s, int16_t slot, int16_t ch) {
    return static_cast<uint8_t>(SlotDevRec(s, slot).DynFlag[static_cast<std::size_t>(ch)]);
}

SendResult SendCompressorFrame(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int32_t c = Family::Entry(fam.L.cmpOfs, ch);
    const std::array<uint8_t, 6> bytes = {fam.At(c),     fam.At(c + 1), fam.At(c + 2),
                                          fam.At(c + 3), fam.At(c + 4), fam.At(c + 5)};
    return SendCommand(s, slot, req::SetDynamics(static_cast<uint8_t>(ch), DynFlagOf(s, slot, ch), bytes));
}

SendResult SendLimiterFrame(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int32_t l = Family::Entry(fam.L.limOfs, ch);
    return SendCommand(s, slot,
                       req::SetLimiter(static_cast<uint8_t>(ch), DynFlagOf(s, slot, ch), {fam.At(l), fam.At(l + 1), fam.At(l + 2)}));
}

SendResult SendCompressorOnOffOf(const Family& fam) {
    const int16_t ch = SlotChannel(fam.S(), fam.Slot());
    if (!fam.IsInput(ch)) return NothingSent();
    ShowDynBypass(fam, ch, fam.Ctl().CheckCmp, fam.Ctl().FrameCmp);
    return SendCompressorFrame(fam, ch);
}

SendResult SendLimiterBypassOf(const Family& fam) {
    const int16_t ch = SlotChannel(fam.S(), fam.Slot());
    if (!fam.IsOutput(ch)) return NothingSent();
    ShowDynBypass(fam, ch, fam.Ctl().CheckLimByp, fam.Ctl().FrameLim);
    return SendLimiterFrame(fam, ch);
}

SendResult SendLimiterOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int16_t ch = SlotChannel(s, slot);
    if (!fam.IsOutput(ch)) return NothingSent();
    auto& sliders = fam.Ctl().SliderLim;
    auto& texts = fam.Ctl().LimText;
    auto& knobs = fam.Ctl().LimSl;
    const int32_t base = Family::Entry(fam.L.limOfs, ch);
    struct Param {
        int16_t index;  // control index of the slider, text box and knob
        int32_t n;      // slider Max
    };
    constexpr std::array<Param, 3> kParams = {{{1, 151}, {4, 50}, {5, 41}}};
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const Param p = kParams[i];
        const int32_t v = sliders[p.index].Value();
        const uint8_t b = SliderByte(p.n, v);
        std::string text;
        if (i == 0) {
            text = ThresholdText(s, v);
        } else if (i == 1) {
            text = std::string(TableAt(LimReleaseList, b));
        } else {
            text = std::string(TableAt(LimAttackList, b));
        }
        ShowText(texts[p.index], text);
        fam.At(base + static_cast<int32_t>(i)) = b;
        knobs[p.index].SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, v, p.n));
    }
    return SendLimiterFrame(fam, ch);
}

SendResult SendNoiseGateOf(const Family& fam, int16_t k) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int16_t ch = SlotChannel(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    const int32_t base = Family::Entry(fam.L.inBase, ch);
    auto& sliders = fam.Ctl().SliderNG;
    ui::CheckBox& bypassBox = fam.Ctl().CheckNGByp;

    const uint8_t bypass = TickedBit(bypassBox.Value());
    fam.At(base) = bypass;
    bypassBox.SetForeColor(StateColour(bypass != 0));
    fam.Ctl().FrameNG.SetEnabled(bypass == 0);

    if (k >= 0 && k <= 2) {
        const int32_t v = sliders[k].Value();
        const int32_t n = kNgMax[static_cast<std::size_t>(k)];
        std::string text;
        if (k == 0) {
            text = NumberText(s, 5 * (7 - v) - 90);
        } else if (k == 1) {
            text = std::string(TableAt(NgReleaseList, n - v));
        } else {
            text = std::string(TableAt(NgAttackList, n - v));
        }
        ShowText(fam.Ctl().NGText[k], text);
        ui::Image& knob = fam.Ctl().NGSl[k];
        knob.SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, v, n));
        knob.Refresh();
    }

    for (int32_t i = 0; i < 3; ++i) {
        fam.At(base + 1 + i) = SliderByte(kNgMax[static_cast<std::size_t>(i)], sliders[static_cast<int16_t>(i)].Value());
    }
    const std::array<uint8_t, 4> bytes = {fam.At(base), fam.At(base + 1), fam.At(base + 2), fam.At(base + 3)};
    return SendCommand(s, slot, req::SetNoiseGate(static_cast<uint8_t>(ch), bytes));
}

SendResult SendCompressorOf(const Family& fam, int16_t k) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int16_t ch = SlotChannel(s, slot);
    if (!fam.IsInput(ch)) return NothingSent();
    if (k >= 0 && k <= 5) {
        const int32_t v = fam.Ctl().SliderCmp[k].Value();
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
        ShowText(fam.Ctl().CmpText[k], text);
        fam.At(fam.L.cmpOfs, ch, k) = b;
        fam.Ctl().CmpSl[k].SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, v, n));
    }
    return SendCompressorFrame(fam, ch);
}

}  // namespace

SendResult SendNoiseGate(Shared& s, int16_t slot, int16_t k) { return Dispatch(s, slot, SendNoiseGate860R, SendNoiseGateStd, k); }
SendResult SendNoiseGateStd(Shared& s, int16_t slot, int16_t k) { return OnStd(s, slot, SendNoiseGateOf, k); }
SendResult SendNoiseGate860R(Shared& s, int16_t slot, int16_t k) { return On860R(s, slot, SendNoiseGateOf, k); }

SendResult SendCompressorOnOff(Shared& s, int16_t slot) { return Dispatch(s, slot, SendCompressorOnOff860R, SendCompressorOnOffStd); }
SendResult SendCompressorOnOffStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendCompressorOnOffOf); }
SendResult SendCompressorOnOff860R(Shared& s, int16_t slot) { return On860R(s, slot, SendCompressorOnOffOf); }

SendResult SendCompressor(Shared& s, int16_t slot, int16_t k) { return Dispatch(s, slot, SendCompressor860R, SendCompressorStd, k); }
SendResult SendCompressorStd(Shared& s, int16_t slot, int16_t k) { return OnStd(s, slot, SendCompressorOf, k); }
SendResult SendCompressor860R(Shared& s, int16_t slot, int16_t k) { return On860R(s, slot, SendCompressorOf, k); }

SendResult SendLimiterBypass(Shared& s, int16_t slot) { return Dispatch(s, slot, SendLimiterBypass860R, SendLimiterBypassStd); }
SendResult SendLimiterBypassStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendLimiterBypassOf); }
SendResult SendLimiterBypass860R(Shared& s, int16_t slot) { return On860R(s, slot, SendLimiterBypassOf); }

SendResult SendLimiter(Shared& s, int16_t slot) { return Dispatch(s, slot, SendLimiter860R, SendLimiterStd); }
SendResult SendLimiterStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendLimiterOf); }
SendResult SendLimiter860R(Shared& s, int16_t slot) { return On860R(s, slot, SendLimiterOf); }

}  // namespace sonvela
