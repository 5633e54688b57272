#include "commands/delay.h"

#include <exception>
#include <string>

#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/commands.h"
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

void ShowDelay(Shared& s, FrmNorvik& f, int16_t ch) {
    const bool metres = CurDevRec(s).DelayInMetres == 1;
    ShowText(f.Text2[ch], DelayText(s, f.UpDown2[ch].Value(), f.UpDown1[ch].Value(), metres));
}

}  // namespace

void SendDelay(Shared& s, int16_t ch) { Dispatch(s, SendDelay860R, SendDelayStd, ch); }

void SendDelayStd(Shared& s, int16_t ch) {
    // A failing step ends the delay silently; what was done before stays done.
    try {
        FrmNorvik& f = CurEditorStd(s);
        auto& dsp = CurImageStd(s).Dsp;
        const auto o = static_cast<size_t>(DelayOfsStd.at(static_cast<size_t>(ch)));
        ShowDelay(s, f, ch);
        PutLongBE(s, f.UpDown2[ch].Value(), 0);
        dsp[o] = s.BeBytes[2];
        dsp[o + 1] = s.BeBytes[3];
        dsp[o + 2] = static_cast<uint8_t>(f.UpDown1[ch].Value());
        SendCommand(s, s.CurDevice, CmdSetDelay, static_cast<uint8_t>(ch), 0, 0, 0, 0, dsp[o], dsp[o + 1],
                    dsp[o + 2]);
    } catch (const std::exception&) {
    }
}

void ShowDelayUnit(Shared& s, int16_t index) { Dispatch(s, ShowDelayUnit860R, ShowDelayUnitStd, index); }

void ShowDelayUnitStd(Shared& s, int16_t index) {
    FrmNorvik& f = CurEditorStd(s);
    // DelayUnit has two entries: anything but 0 is metres.
    const int16_t unit = index == 0 ? 0 : 1;
    CurDevRec(s).DelayInMetres = unit;
    CurImageStd(s).Data[18] = static_cast<uint8_t>(unit);
    f.Option1[0].SetForeColor(StateColour(unit == 0));
    f.Option1[1].SetForeColor(StateColour(unit == 1));
    const std::string caption = "Delay [" + std::string(DelayUnit[static_cast<size_t>(unit)]) + " ]";
    for (int16_t i = 0; i < 5; ++i) {
        ShowDelay(s, f, i);
        f.FrameDly[i].SetCaption(caption);
        f.FrameDly[i].Refresh();
    }
}

}  // namespace sonvela
