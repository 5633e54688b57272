#include "commands/polarity_mute.h"

#include <array>

#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Bit k = flag of channel k (0..4); rebuilt whole, so stray bits never survive.
uint8_t ChannelBits(const std::array<int16_t, kChannels>& flags) {
    uint8_t bits = 0;
    for (size_t k = 0; k < 5; ++k) {
        if (flags[k] != 0) bits = static_cast<uint8_t>(bits | BitMask[k]);
    }
    return bits;
}

}  // namespace

void SendPolarity(Shared& s, int16_t ch) { Dispatch(s, SendPolarity860R, SendPolarityStd, ch); }

void SendPolarityStd(Shared& s, int16_t ch) {
    FrmNorvik& f = CurEditorStd(s);
    DevRec& d = CurDevRec(s);
    int16_t& flag = d.Polarity.at(static_cast<size_t>(ch));
    flag = TickedBit(f.Check2[ch].Value());
    f.Check2[ch].SetForeColor(StateColour(flag != 0));
    uint8_t& bits = CurImageStd(s).Dsp[PolarityByteStd];
    bits = ChannelBits(d.Polarity);
    SendCommand(s, s.CurDevice, CmdSetPolarity, static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0,
                static_cast<uint8_t>(flag));
}

void SendMute(Shared& s, int16_t ch) { Dispatch(s, SendMute860R, SendMuteStd, ch); }

void SendMuteStd(Shared& s, int16_t ch) {
    FrmNorvik& f = CurEditorStd(s);
    DevRec& d = CurDevRec(s);
    const int16_t flag = d.Mute.at(static_cast<size_t>(ch));
    f.ImgMute[ch].SetPicture(flag != 0 ? f.ImgMuteON.Picture() : f.ImgMuteOFF.Picture());
    CurImageStd(s).Dsp[MuteByteStd] = ChannelBits(d.Mute);
    SendCommand(s, s.CurDevice, CmdSetMute, static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0,
                static_cast<uint8_t>(flag != 0 ? 1 : 0));
}

}  // namespace sonvela
