#include "commands/delay.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {

int32_t DelayWholeMax(const Shared& s, int16_t slot, int16_t ch) {
    const DeviceType& type = TypeOf(s, slot);
    return ch < type.Family.firstOutput ? type.DelayInMs : type.DelayOutMs;
}

DelaySteps TypedDelaySteps(double x, bool metres, int32_t wholeMax) {
    x = std::max(x, 0.0);
    if (metres) x = std::min(x, (wholeMax + 0.998) * kMetresPerMs) / kMetresPerMs;
    x = std::min(x, wholeMax + 0.9981);
    const double a = std::floor(x);
    const double steps = std::nearbyint((x - a) / kDelayFineStepMs);
    return {std::clamp(static_cast<int32_t>(a), 0, wholeMax), std::clamp(static_cast<int32_t>(steps), 0, kDelayFineSteps)};
}

std::string DelayText(const Shared& s, int32_t w, int32_t f, bool metres) {
    const int64_t thousandths = (10000 * static_cast<int64_t>(w) + kDelayFineStepE4 * static_cast<int64_t>(f)) / 10;
    // Thousandths of a ms times the hundredths of a metre per ms are hundred-thousandths of a metre.
    return metres ? ScaledText(s, thousandths * kCentimetresPerMs, 5) : ScaledText(s, thousandths, 3);
}

void StoreDelay(Shared& s, int16_t slot, int16_t ch, int32_t w, int32_t f) {
    const Family fam = FamilyOf(s, slot);
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    const auto bytes = DelayBytes(std::min(w, DelayWholeMax(s, slot, ch)), f);
    for (int32_t i = 0; i < 3; ++i) fam.At(o + i) = bytes[static_cast<size_t>(i)];
}

SendResult SetDelay(Shared& s, int16_t slot, int16_t ch, int32_t w, int32_t f) {
    const Family fam = FamilyOf(s, slot);
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    return SendThenStore(s, slot, [&] { StoreDelay(s, slot, ch, w, f); },
                         [&] { return req::SetDelay(static_cast<uint8_t>(ch), {fam.At(o), fam.At(o + 1), fam.At(o + 2)}); });
}

namespace {

// Text2(ch) from the stored delay in the stored unit.
void ShowDelayText(const Family& fam, int16_t ch) {
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    ShowText(fam.Ctl().Text2[ch],
             DelayText(fam.S(), DelayWhole(fam.At(o), fam.At(o + 1)), fam.At(o + 2), fam.Dev().DelayInMetres == 1));
}

}  // namespace

void ShowDelay(const Family& fam, int16_t ch) {
    if (fam.Window() == nullptr) return;
    Shared& s = fam.S();
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    {
        const FlagGuard<bool> quiet(s.UiUpdating, true);
        fam.Ctl().UpDown2[ch].SetValue(DelayWhole(fam.At(o), fam.At(o + 1)));
        fam.Ctl().UpDown1[ch].SetValue(fam.At(o + 2));
    }
    ShowDelayText(fam, ch);
}

namespace {

SendResult SendDelayOf(const Family& fam, int16_t ch) {
    const SendResult r =
        SetDelay(fam.S(), fam.Slot(), ch, fam.Ctl().UpDown2[ch].Value(), fam.Ctl().UpDown1[ch].Value());
    ShowDelay(fam, ch);
    return r;
}

}  // namespace

SendResult SendDelay(Shared& s, int16_t slot, int16_t ch) {
    // A failing step ends the delay silently; what was done before stays done and nothing is sent.
    try {
        return OnEditor(FamilyOf(s, slot), SendDelayOf, ch);
    } catch (const std::exception&) {
        return NothingSent();
    }
}

void SetDelayUnit(Shared& s, int16_t slot, int16_t index) {
    // DelayUnit has two entries: anything but 0 is metres.
    const int16_t unit = index == 0 ? 0 : 1;
    const Family fam = FamilyOf(s, slot);
    fam.Dev().DelayInMetres = unit;
    fam.Data()[18] = static_cast<uint8_t>(unit);
}

void ShowDelayUnit(const Family& fam) {
    if (fam.Window() == nullptr) return;
    const int16_t unit = fam.Dev().DelayInMetres == 1 ? 1 : 0;
    auto& option = fam.Ctl().Option1;
    {
        const FlagGuard<bool> quiet(fam.S().UiUpdating, true);
        option[unit].SetValue(true);
    }
    option[0].SetForeColor(StateColour(unit == 0));
    option[1].SetForeColor(StateColour(unit == 1));
    const std::string caption = "Delay [" + std::string(DelayUnit[static_cast<size_t>(unit)]) + " ]";
    auto& frames = fam.Ctl().FrameDly;
    for (int16_t i = 0; i < fam.L.channels; ++i) {
        // The unit rewrites what each channel's up-downs hold (a refresh has put the image there).
        ShowText(fam.Ctl().Text2[i], DelayText(fam.S(), fam.Ctl().UpDown2[i].Value(), fam.Ctl().UpDown1[i].Value(), unit == 1));
        frames[i].SetCaption(caption);
        frames[i].Refresh();
    }
}

void ShowDelayUnit(Shared& s, int16_t slot, int16_t index) {
    const Family fam = FamilyOf(s, slot);
    if (fam.Window() == nullptr) return;
    SetDelayUnit(s, slot, index);
    ShowDelayUnit(fam);
}

}  // namespace sonvela
