#include "commands/polarity_mute.h"

#include <array>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Bit k = flag of channel k of the family; rebuilt whole, so stray bits never survive.
uint8_t ChannelBits(const Family& fam, const std::array<int16_t, kChannels>& flags) {
    uint8_t bits = 0;
    for (size_t k = 0; k < static_cast<size_t>(fam.L.channels); ++k) {
        if (flags[k] != 0) bits = static_cast<uint8_t>(bits | BitMask[k]);
    }
    return bits;
}

SendResult SendPolarityOf(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    DevRec& d = SlotDevRec(s, slot);
    ui::CheckBox& box = fam.Ctl().Check2[ch];
    int16_t& flag = d.Polarity.at(static_cast<size_t>(ch));
    flag = TickedBit(box.Value());
    box.SetForeColor(StateColour(flag != 0));
    fam.At(fam.L.polarityByte) = ChannelBits(fam, d.Polarity);
    return SendCommand(s, slot, req::SetPolarity(static_cast<uint8_t>(ch), static_cast<uint8_t>(flag)));
}

SendResult SendMuteOf(const Family& fam, int16_t ch) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    DevRec& d = SlotDevRec(s, slot);
    const int16_t flag = d.Mute.at(static_cast<size_t>(ch));
    const ui::Image& picture = flag != 0 ? fam.Ctl().ImgMuteON : fam.Ctl().ImgMuteOFF;
    fam.Ctl().ImgMute[ch].SetPicture(picture.Picture());
    fam.At(fam.L.muteByte) = ChannelBits(fam, d.Mute);
    return SendCommand(s, slot, req::SetMute(static_cast<uint8_t>(ch), flag != 0 ? 1 : 0));
}

}  // namespace

SendResult SendPolarity(Shared& s, int16_t slot, int16_t ch) { return Dispatch(s, slot, SendPolarity860R, SendPolarityStd, ch); }

SendResult SendPolarityStd(Shared& s, int16_t slot, int16_t ch) { return OnStd(s, slot, SendPolarityOf, ch); }

SendResult SendPolarity860R(Shared& s, int16_t slot, int16_t ch) { return On860R(s, slot, SendPolarityOf, ch); }

SendResult SendMute(Shared& s, int16_t slot, int16_t ch) { return Dispatch(s, slot, SendMute860R, SendMuteStd, ch); }

SendResult SendMuteStd(Shared& s, int16_t slot, int16_t ch) { return OnStd(s, slot, SendMuteOf, ch); }

SendResult SendMute860R(Shared& s, int16_t slot, int16_t ch) { return On860R(s, slot, SendMuteOf, ch); }

}  // namespace sonvela
