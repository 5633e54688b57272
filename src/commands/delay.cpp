#include "commands/delay.h"

#include <exception>
#include <string>

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {

std::string DelayText(const Shared& s, int32_t w, int32_t f, bool metres) {
    const int64_t thousandths = (10000 * static_cast<int64_t>(w) + 208 * static_cast<int64_t>(f)) / 10;
    // 0.34 m per ms: thousandths of a ms times 34 are hundred-thousandths of a metre.
    return metres ? ScaledText(s, thousandths * 34, 5) : ScaledText(s, thousandths, 3);
}

namespace {

void ShowDelay(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const bool metres = SlotDevRec(s, slot).DelayInMetres == 1;
    ShowText(fam.Ctl().Text2[ch],
             DelayText(s, fam.Ctl().UpDown2[ch].Value(), fam.Ctl().UpDown1[ch].Value(), metres));
}

SendResult SendDelayOf(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    ShowDelay(fam, ch);
    const auto whole = PackLongBE(fam.Ctl().UpDown2[ch].Value());
    fam.At(o) = whole[2];
    fam.At(o + 1) = whole[3];
    fam.At(o + 2) = static_cast<uint8_t>(fam.Ctl().UpDown1[ch].Value());
    return SendCommand(s, slot, req::SetDelay(static_cast<uint8_t>(ch), {fam.At(o), fam.At(o + 1), fam.At(o + 2)}));
}

void ShowDelayUnitOf(const Family& fam, int16_t index) {
    // DelayUnit has two entries: anything but 0 is metres.
    const int16_t unit = index == 0 ? 0 : 1;
    SlotDevRec(fam.S(), fam.Slot()).DelayInMetres = unit;
    fam.Data()[18] = static_cast<uint8_t>(unit);
    auto& option = fam.Ctl().Option1;
    option[0].SetForeColor(StateColour(unit == 0));
    option[1].SetForeColor(StateColour(unit == 1));
    const std::string caption = "Delay [" + std::string(DelayUnit[static_cast<size_t>(unit)]) + " ]";
    auto& frames = fam.Ctl().FrameDly;
    for (int16_t i = 0; i < fam.L.channels; ++i) {
        ShowDelay(fam, i);
        frames[i].SetCaption(caption);
        frames[i].Refresh();
    }
}

}  // namespace

SendResult SendDelay(Shared& s, int16_t slot, int16_t ch) { return Dispatch(s, slot, SendDelay860R, SendDelayStd, ch); }

SendResult SendDelayStd(Shared& s, int16_t slot, int16_t ch) {
    // A failing step ends the delay silently; what was done before stays done and nothing is sent.
    try {
        return OnStd(s, slot, SendDelayOf, ch);
    } catch (const std::exception&) {
        return NothingSent();
    }
}

// The 860R delay runs without a trap: its controls keep every value in range.
SendResult SendDelay860R(Shared& s, int16_t slot, int16_t ch) { return On860R(s, slot, SendDelayOf, ch); }

void ShowDelayUnit(Shared& s, int16_t slot, int16_t index) { Dispatch(s, slot, ShowDelayUnit860R, ShowDelayUnitStd, index); }

void ShowDelayUnitStd(Shared& s, int16_t slot, int16_t index) { OnStd(s, slot, ShowDelayUnitOf, index); }

void ShowDelayUnit860R(Shared& s, int16_t slot, int16_t index) { On860R(s, slot, ShowDelayUnitOf, index); }

}  // namespace sonvela
