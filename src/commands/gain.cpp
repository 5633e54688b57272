#include "commands/gain.h"

#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/transaction.h"

namespace sonvela {

namespace {

SendResult SendGainOf(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int32_t v = fam.Ctl().Slider1[ch].Value();
    const uint8_t b = SliderByte(kGainSteps + 1, v);
    ShowText(fam.Ctl().GainText[ch], NumberText(s, b / 2.0 - 60));
    uint8_t& stored = fam.At(fam.L.gainOfs, ch);
    stored = b;
    fam.Ctl().GainSl[ch].SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kGainSteps + 1));
    return SendCommand(s, fam.Slot(), req::SetGain(static_cast<uint8_t>(ch), stored));
}

}  // namespace

SendResult SendGain(Shared& s, int16_t slot, int16_t ch) { return Dispatch(s, slot, SendGain860R, SendGainStd, ch); }

SendResult SendGainStd(Shared& s, int16_t slot, int16_t ch) { return OnStd(s, slot, SendGainOf, ch); }

SendResult SendGain860R(Shared& s, int16_t slot, int16_t ch) { return On860R(s, slot, SendGainOf, ch); }

}  // namespace sonvela
