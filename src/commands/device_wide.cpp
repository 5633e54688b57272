#include "commands/device_wide.h"

#include <algorithm>

#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {

void SendTriggerSettings(Shared& s) {
    if (Is860R(s)) {
        SendTriggerSettings860R(s);
        return;
    }
    FrmNorvik& f = CurEditorStd(s);
    auto& img = CurImageStd(s);
    uint8_t& lineOut = img.Dsp[TriggerByteStd];
    lineOut = TickedBit(f.CheckLineOut.Value());
    f.CheckLineOut.SetForeColor(StateColour(lineOut != 0));
    if (s.DevType[static_cast<size_t>(s.CurDevice)] != 0) return;
    // A lost first reply has closed the editor's link: the second write is not attempted.
    if (SendCommand(s, s.CurDevice, CmdSetTrigger, 0, 0, 0, 0, 0, img.Data[47], lineOut, img.Data[21])) return;
    SendCommand(s, s.CurDevice, CmdWriteMemByte, 0, 21, 0, 0, img.Data[21]);
}

void SendLedMode(Shared& s, int16_t index) { Dispatch(s, SendLedMode860R, SendLedModeStd, index); }

void SendLedModeStd(Shared& s, int16_t index) {
    FrmNorvik& f = CurEditorStd(s);
    const int16_t mode = std::clamp<int16_t>(index, 0, 2);
    for (int16_t i = 0; i < 3; ++i) f.OptionMeterMode[i].SetForeColor(kEdOff);
    f.OptionMeterMode[mode].SetForeColor(kEdOn);
    CurDevRec(s).LedMode = mode;
    SendCommand(s, s.CurDevice, CmdSetLedMode, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(mode));
}

void SendSleepMode(Shared& s) {
    if (Is860R(s)) {
        SendSleepMode860R(s);
        return;
    }
    FrmNorvik& f = CurEditorStd(s);
    int16_t& on = CurDevRec(s).SleepOn;
    on = TickedBit(f.CheckSleepMode.Value());
    f.CheckSleepMode.SetForeColor(StateColour(on != 0));
    SendCommand(s, s.CurDevice, CmdSetSleepMode, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(on));
}

void SendStandby(Shared& s) {
    if (Is860R(s)) {
        SendStandby860R(s);
        return;
    }
    FrmNorvik& f = CurEditorStd(s);
    const int16_t standby = CurDevRec(s).Standby;
    const bool on = standby == 1;
    f.ImageStandBy.SetPicture(on ? f.ImgStandbyOn.Picture() : f.ImgStandbyOff.Picture());
    f.FrameBtnPage.SetVisible(!on);
    f.FrameInLink.SetVisible(!on);
    f.FrameOutLink.SetVisible(!on && s.DevType[static_cast<size_t>(s.CurDevice)] != 2);
    f.FrameBtnIcon.SetVisible(!on);
    f.FrameStandByON.SetVisible(on);
    if (on) f.FrameStandByON.ZOrder(0);
    SendCommand(s, s.CurDevice, CmdSetStandby, static_cast<uint8_t>(standby));
}

void SendChannelLinks(Shared& s) {
    if (Is860R(s)) {
        SendChannelLinks860R(s);
        return;
    }
    FrmNorvik& f = CurEditorStd(s);
    const auto slot = static_cast<size_t>(s.CurDevice);
    s.InputsLinked[slot] = TickedBit(f.CheckLinkIn.Value());
    f.LblLinkIn.SetForeColor(StateColour(s.InputsLinked[slot] != 0));
    uint8_t bits = static_cast<uint8_t>(s.InputsLinked[slot]);
    for (int16_t k = 2; k <= 4; ++k) {
        uint8_t& link = s.ChanLink[slot][static_cast<size_t>(k)];
        link = TickedBit(f.CheckLinkOut[k].Value());
        f.LblLinkOut[k].SetForeColor(StateColour(link != 0));
        if (link != 0) bits = static_cast<uint8_t>(bits | BitMask[static_cast<size_t>(k)]);
    }
    uint8_t& stored = CurImageStd(s).Dsp[LinkByteStd];
    stored = bits;
    SendCommand(s, s.CurDevice, CmdSetChannelLinks, 0, 0, 0, 0, 0, 0, 0, stored);
}

}  // namespace sonvela
