#include "commands/gain.h"

#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {

namespace {
constexpr int32_t kGainSteps = 145;
}

void SendGain(Shared& s, int16_t ch) { Dispatch(s, SendGain860R, SendGainStd, ch); }

void SendGainStd(Shared& s, int16_t ch) {
    FrmNorvik& f = CurEditorStd(s);
    const int32_t v = f.Slider1[ch].Value();
    const uint8_t b = SliderByte(kGainSteps, v);
    ShowText(f.GainText[ch], NumberText(s, b / 2.0 - 60));
    uint8_t& stored = CurImageStd(s).Dsp[static_cast<size_t>(GainOfsStd.at(static_cast<size_t>(ch)))];
    stored = SliderByte(kGainSteps, f.Slider1[ch].Value());
    f.GainSl[ch].SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kGainSteps));
    SendCommand(s, s.CurDevice, CmdSetGain, static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0, stored);
}

}  // namespace sonvela
