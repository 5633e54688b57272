#include "commands/device_wide.h"

#include <algorithm>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr size_t kTriggerBitsAddr = 21;
constexpr size_t kStbyMirrorAddr = 47;
constexpr uint8_t kInputTriggerBit = 4;

// The trigger settings as the device keeps them: CmdSetTrigger (standby mirroring, line output,
// trigger bits), then the trigger bits into device address 21. A failed first send ends it: the
// second write is not attempted.
SendResult SendTriggerPair(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const auto data = fam.Data();
    SendResult r = SendCommand(
        s, slot, req::SetTrigger(data[kStbyMirrorAddr], fam.At(fam.L.triggerByte), data[kTriggerBitsAddr]));
    if (r.Failed()) return r;
    return SendCommand(s, slot, req::WriteMemByte(kTriggerBitsAddr, data[kTriggerBitsAddr]));
}

// Line output from CheckLineOut into the trigger byte, shown in its colour.
uint8_t TakeLineOut(const Family& fam) {
    ui::CheckBox& box = fam.Ctl().CheckLineOut;
    uint8_t& lineOut = fam.At(fam.L.triggerByte);
    lineOut = TickedBit(box.Value());
    box.SetForeColor(StateColour(lineOut != 0));
    return lineOut;
}

SendResult SendLedModeOf(const Family& fam, int16_t index) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int16_t mode = std::clamp<int16_t>(index, 0, 2);
    auto& options = fam.Ctl().OptionMeterMode;
    for (int16_t i = 0; i < 3; ++i) options[i].SetForeColor(kEdOff);
    options[mode].SetForeColor(kEdOn);
    SlotDevRec(s, slot).LedMode = mode;
    return SendCommand(s, slot, req::SetLedMode(static_cast<uint8_t>(mode)));
}

SendResult SendSleepModeOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    ui::CheckBox& box = fam.Ctl().CheckSleepMode;
    int16_t& on = SlotDevRec(s, slot).SleepOn;
    on = TickedBit(box.Value());
    box.SetForeColor(StateColour(on != 0));
    return SendCommand(s, slot, req::SetSleepMode(static_cast<uint8_t>(on)));
}

SendResult SendStandbyOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const int16_t standby = SlotDevRec(s, slot).Standby;
    const bool on = standby == 1;
    const EditorControls& c = fam.Ctl();
    c.ImageStandBy.SetPicture((on ? c.ImgStandbyOn : c.ImgStandbyOff).Picture());
    // The frames the standby panel covers.
    for (ui::Frame* frame : {&c.FrameBtnPage, &c.FrameInLink, &c.FrameOutLink, &c.FrameBtnIcon}) {
        const bool back = fam.OutputLinks() || frame != &c.FrameOutLink;
        frame->SetVisible(!on && back);
    }
    ui::Frame& panel = fam.Ctl().FrameStandByON;
    panel.SetVisible(on);
    if (on) panel.ZOrder(0);
    return SendCommand(s, slot, req::SetStandby(static_cast<uint8_t>(standby)));
}

// The link boxes into ChanLink and the link byte; on the standard models the input link box is
// bit 0, on the 860R it is only kept in InputsLinked.
SendResult SendChannelLinksOf(const Family& fam) {
    Shared& s = fam.S();
    const auto slot = static_cast<size_t>(fam.Slot());
    s.InputsLinked[slot] = TickedBit(fam.Ctl().CheckLinkIn.Value());
    uint8_t bits = 0;
    if (fam.L.inputsLinkBit) {
        fam.CtlStd().LblLinkIn.SetForeColor(StateColour(s.InputsLinked[slot] != 0));
        bits = static_cast<uint8_t>(s.InputsLinked[slot]);
    }
    auto& boxes = fam.Ctl().CheckLinkOut;
    auto& labels = fam.Ctl().LblLinkOut;
    for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k) {
        uint8_t& link = s.ChanLink[slot][static_cast<size_t>(k)];
        link = TickedBit(boxes[k].Value());
        labels[k].SetForeColor(StateColour(link != 0));
        if (link != 0) bits = static_cast<uint8_t>(bits | BitMask[static_cast<size_t>(k)]);
    }
    uint8_t& stored = fam.At(fam.L.linkByte);
    stored = bits;
    return SendCommand(s, fam.Slot(), req::SetChannelLinks(stored));
}

SendResult SendTriggerSettingsOf860R(const Family& fam) {
    Shared& s = fam.S();
    const auto slot = static_cast<size_t>(fam.Slot());
    TakeLineOut(fam);
    const int16_t mirroring = s.StbyMirroring[slot];
    fam.Data()[kStbyMirrorAddr] = static_cast<uint8_t>(mirroring);
    auto& mirrorBoxes = fam.Ctl860R().Check4;
    {
        // Holds off the boxes' click handlers; a caller's own guard stays as it was.
        const int16_t before = s.UiUpdating;
        FlagGuard<int16_t> quiet(s.UiUpdating, kTrue, before);
        mirrorBoxes[0].SetValue(mirroring);
        mirrorBoxes[1].SetValue(mirroring);
    }
    const bool on = fam.Data()[kStbyMirrorAddr] != 0;
    mirrorBoxes[0].SetForeColor(StateColour(on));
    mirrorBoxes[1].SetForeColor(StateColour(on));
    fam.Ctl().CheckLineOut.SetEnabled(!on);
    return SendTriggerPair(fam);
}

SendResult SendInputTriggerOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    const bool enabled = s.TrigEnable[static_cast<size_t>(slot)] == 1;
    uint8_t& bits = fam.Data()[kTriggerBitsAddr];
    bits = static_cast<uint8_t>((bits & ~kInputTriggerBit) | (enabled ? kInputTriggerBit : 0));
    SendResult r = SendTriggerPair(fam);
    fam.Ctl860R().Check1.SetForeColor(StateColour(enabled));
    fam.Ctl860R().Check3.SetForeColor(StateColour(enabled));
    return r;
}

}  // namespace

SendResult SendTriggerSettings(Shared& s, int16_t slot) {
    if (Is860R(s, slot)) return On860R(s, slot, SendTriggerSettingsOf860R);
    const Family fam = StdFamily(s, slot);
    if (fam.Window() == nullptr) return NothingSent();
    TakeLineOut(fam);
    if (!TypeOf(s, slot).TriggerSettings) return NothingSent();
    return SendTriggerPair(fam);
}

SendResult SendTriggerSettings860R(Shared& s, int16_t slot) { return On860R(s, slot, SendTriggerSettingsOf860R); }

SendResult SendInputTrigger(Shared& s, int16_t slot) { return Is860R(s, slot) ? On860R(s, slot, SendInputTriggerOf) : NothingSent(); }

SendResult SendLedMode(Shared& s, int16_t slot, int16_t index) { return Dispatch(s, slot, SendLedMode860R, SendLedModeStd, index); }

SendResult SendLedModeStd(Shared& s, int16_t slot, int16_t index) { return OnStd(s, slot, SendLedModeOf, index); }

SendResult SendLedMode860R(Shared& s, int16_t slot, int16_t index) { return On860R(s, slot, SendLedModeOf, index); }

SendResult SendSleepMode(Shared& s, int16_t slot) { return Dispatch(s, slot, SendSleepMode860R, SendSleepModeStd); }

SendResult SendSleepModeStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendSleepModeOf); }

SendResult SendSleepMode860R(Shared& s, int16_t slot) { return On860R(s, slot, SendSleepModeOf); }

SendResult SendStandby(Shared& s, int16_t slot) { return Dispatch(s, slot, SendStandby860R, SendStandbyStd); }

SendResult SendStandbyStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendStandbyOf); }

SendResult SendStandby860R(Shared& s, int16_t slot) { return On860R(s, slot, SendStandbyOf); }

SendResult SendChannelLinks(Shared& s, int16_t slot) { return Dispatch(s, slot, SendChannelLinks860R, SendChannelLinksStd); }

SendResult SendChannelLinksStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendChannelLinksOf); }

SendResult SendChannelLinks860R(Shared& s, int16_t slot) { return On860R(s, slot, SendChannelLinksOf); }

}  // namespace sonvela
