#include "commands/device_wide.h"

#include <algorithm>
#include <utility>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Writes a box's value with its click handler held off; the caller's guard stays as it was. A
// greyed box stands for ticked and is left so.
void TickQuietly(Shared& s, ui::CheckBox& box, int16_t on) {
    if (TickedBit(box.Value()) == SwitchOf(on)) return;
    const FlagGuard<bool> quiet(s.UiUpdating, true);
    box.SetValue(on);
}

// The trigger settings as the device keeps them: CmdSetTrigger (standby mirroring, line output,
// trigger bits), then the trigger bits into device address 21. A failed first send ends it: the
// second write is not attempted.
std::array<Request, 2> TriggerPair(const Family& fam) {
    const auto data = fam.Data();
    return {req::SetTrigger(data[kStbyMirrorAddr], fam.At(fam.L.triggerByte), data[kTriggerBitsAddr]),
            req::WriteMemByte(kTriggerBitsAddr, data[kTriggerBitsAddr])};
}

void ShowLedModeOf(const Family& fam) {
    const int16_t mode = LedModeOf(fam.Dev().LedMode);
    auto& options = fam.Ctl().OptionMeterMode;
    if (!options[mode].Value()) {
        const FlagGuard<bool> quiet(fam.S().UiUpdating, true);
        options[mode].SetValue(true);
    }
    for (int16_t i = 0; i <= kLastLedMode; ++i) options[i].SetForeColor(kEdOff);
    options[mode].SetForeColor(kEdOn);
}

void ShowSleepModeOf(const Family& fam) {
    ui::CheckBox& box = fam.Ctl().CheckSleepMode;
    const int16_t on = fam.Dev().SleepOn;
    TickQuietly(fam.S(), box, on);
    box.SetForeColor(StateColour(on != 0));
}

void ShowStandbyOf(const Family& fam) {
    const bool on = fam.Dev().Standby == 1;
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
}

// On the standard models the input link box is bit 0; on the 860R it stays out of sight.
void ShowChannelLinksOf(const Family& fam) {
    Shared& s = fam.S();
    const auto slot = static_cast<size_t>(fam.Slot());
    if (fam.L.inputsLinkBit) {
        TickQuietly(s, fam.Ctl().CheckLinkIn, s.Slots[slot].InputsLinked);
        fam.CtlStd().LblLinkIn.SetForeColor(StateColour(s.Slots[slot].InputsLinked));
    }
    for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k) {
        const bool link = s.Slots[slot].ChanLink[static_cast<size_t>(k)];
        TickQuietly(s, fam.Ctl().CheckLinkOut[k], link);
        fam.Ctl().LblLinkOut[k].SetForeColor(StateColour(link));
    }
}

void ShowTriggerSettingsOf(const Family& fam) {
    Shared& s = fam.S();
    ui::CheckBox& lineOut = fam.Ctl().CheckLineOut;
    const uint8_t on = fam.At(fam.L.triggerByte);
    TickQuietly(s, lineOut, on);
    lineOut.SetForeColor(StateColour(on != 0));
    if (&fam.L != &kFamily860R) return;
    auto& mirrorBoxes = fam.Ctl860R().Check4;
    {
        // Holds off the boxes' click handlers; a caller's own guard stays as it was.
        const FlagGuard<bool> quiet(s.UiUpdating, true);
        const bool mirroring = s.Slots[static_cast<size_t>(fam.Slot())].StbyMirroring;
        mirrorBoxes[0].SetValue(mirroring);
        mirrorBoxes[1].SetValue(mirroring);
    }
    const bool mirrored = fam.Data()[kStbyMirrorAddr] != 0;
    mirrorBoxes[0].SetForeColor(StateColour(mirrored));
    mirrorBoxes[1].SetForeColor(StateColour(mirrored));
    lineOut.SetEnabled(!mirrored);
}

void ShowInputTriggerOf(const Family& fam) {
    const bool enabled = fam.S().Slots[static_cast<size_t>(fam.Slot())].TrigEnable;
    fam.Ctl860R().Check1.SetForeColor(StateColour(enabled));
    fam.Ctl860R().Check3.SetForeColor(StateColour(enabled));
}

}  // namespace

int16_t LedModeOf(int32_t index) { return static_cast<int16_t>(std::clamp<int32_t>(index, 0, kLastLedMode)); }

int16_t SwitchOf(int32_t value) { return value > 0 ? 1 : 0; }

uint8_t ChannelLinkByte(const FamilyLayout& L, int16_t inputsLinked, uint8_t members) {
    uint8_t bits = L.inputsLinkBit && inputsLinked != 0 ? 1 : 0;
    for (int16_t k = L.linkFirst; k <= L.linkLast; ++k) {
        const uint8_t bit = BitMask[static_cast<size_t>(k)];
        if ((members & bit) != 0) bits = static_cast<uint8_t>(bits | bit);
    }
    return bits;
}

SendResult SetLedMode(Shared& s, int16_t slot, int16_t mode) {
    int16_t& stored = SlotDevRec(s, slot).LedMode;
    return SendThenStore(s, slot, [&] { stored = LedModeOf(mode); },
                         [&] { return req::SetLedMode(static_cast<uint8_t>(stored)); });
}

void ShowLedMode(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowLedModeOf); }

namespace {

SendResult SendLedModeOf(const Family& fam, int16_t index) {
    const SendResult r = SetLedMode(fam.S(), fam.Slot(), index);
    ShowLedModeOf(fam);
    return r;
}

}  // namespace

SendResult SendLedMode(Shared& s, int16_t slot, int16_t index) { return OnEditor(FamilyOf(s, slot), SendLedModeOf, index); }

SendResult SetSleepMode(Shared& s, int16_t slot, int16_t on) {
    int16_t& stored = SlotDevRec(s, slot).SleepOn;
    return SendThenStore(s, slot, [&] { stored = SwitchOf(on); },
                         [&] { return req::SetSleepMode(static_cast<uint8_t>(stored)); });
}

void ShowSleepMode(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowSleepModeOf); }

namespace {

SendResult SendSleepModeOf(const Family& fam) {
    const SendResult r = SetSleepMode(fam.S(), fam.Slot(), TickedBit(fam.Ctl().CheckSleepMode.Value()));
    ShowSleepModeOf(fam);
    return r;
}

}  // namespace

SendResult SendSleepMode(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), SendSleepModeOf); }

SendResult SetStandby(Shared& s, int16_t slot, int16_t standby) {
    int16_t& stored = SlotDevRec(s, slot).Standby;
    return SendThenStore(s, slot, [&] { stored = standby; },
                         [&] { return req::SetStandby(static_cast<uint8_t>(stored)); });
}

void ShowStandby(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowStandbyOf); }

SendResult SendStandby(Shared& s, int16_t slot) {
    if (FamilyOf(s, slot).Window() == nullptr) return NothingSent();
    ShowStandby(s, slot);
    return SetStandby(s, slot, SlotDevRec(s, slot).Standby);
}

SendResult SetChannelLinks(Shared& s, int16_t slot, int16_t inputsLinked, uint8_t members) {
    const Family fam = FamilyOf(s, slot);
    const auto at = static_cast<size_t>(slot);
    uint8_t& stored = fam.At(fam.L.linkByte);
    const auto store = [&] {
        s.Slots[at].InputsLinked = SwitchOf(inputsLinked);
        for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k)
            s.Slots[at].ChanLink[static_cast<size_t>(k)] = (members & BitMask[static_cast<size_t>(k)]) != 0;
        stored = ChannelLinkByte(fam.L, s.Slots[at].InputsLinked, members);
    };
    return SendThenStore(s, slot, store, [&] { return req::SetChannelLinks(stored); });
}

void DecodeChannelLinks(Shared& s, int16_t slot) {
    const Family fam = FamilyOf(s, slot);
    const auto at = static_cast<size_t>(slot);
    uint8_t& stored = fam.At(fam.L.linkByte);
    s.Slots[at].InputsLinked = fam.L.inputsLinkBit && (stored & 1) != 0;
    for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k)
        s.Slots[at].ChanLink[static_cast<size_t>(k)] = (stored & BitMask[static_cast<size_t>(k)]) != 0;
    stored = ChannelLinkByte(fam.L, s.Slots[at].InputsLinked, stored);
}

void ShowChannelLinks(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowChannelLinksOf); }

namespace {

SendResult SendChannelLinksOf(const Family& fam) {
    const EditorControls& c = fam.Ctl();
    // The boxes as the link byte's bits; the input pair box apart.
    uint8_t members = 0;
    for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k) {
        if (TickedBit(c.CheckLinkOut[k].Value()) != 0) members = static_cast<uint8_t>(members | BitMask[static_cast<size_t>(k)]);
    }
    const SendResult r = SetChannelLinks(fam.S(), fam.Slot(), TickedBit(c.CheckLinkIn.Value()), members);
    ShowChannelLinksOf(fam);
    return r;
}

}  // namespace

SendResult SendChannelLinks(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), SendChannelLinksOf); }

SendResult SetTriggerSettings(Shared& s, int16_t slot, uint8_t lineOut) {
    const Family fam = FamilyOf(s, slot);
    const bool is860R = &fam.L == &kFamily860R;
    const auto store = [&] {
        fam.At(fam.L.triggerByte) = lineOut != 0 ? 1 : 0;
        if (is860R) fam.Data()[kStbyMirrorAddr] = s.Slots[static_cast<size_t>(slot)].StbyMirroring ? 1 : 0;
    };
    if (!is860R && !TypeOf(s, slot).TriggerSettings) {
        // Nothing to send: the model keeps the box's state.
        store();
        return NothingSent();
    }
    return SendThenStore(s, slot, store, [&] { return TriggerPair(fam); });
}

void ShowTriggerSettings(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowTriggerSettingsOf); }

namespace {

SendResult SendTriggerSettingsOf(const Family& fam) {
    const SendResult r =
        SetTriggerSettings(fam.S(), fam.Slot(), static_cast<uint8_t>(TickedBit(fam.Ctl().CheckLineOut.Value())));
    ShowTriggerSettingsOf(fam);
    return r;
}

}  // namespace

SendResult SendTriggerSettings(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), SendTriggerSettingsOf); }

SendResult SetInputTrigger(Shared& s, int16_t slot, bool enabled) {
    if (!Is860R(s, slot)) return NothingSent();
    const Family fam = Family860R(s, slot);
    const auto store = [&] {
        s.Slots[static_cast<size_t>(slot)].TrigEnable = enabled;
        uint8_t& bits = fam.Data()[kTriggerBitsAddr];
        bits = static_cast<uint8_t>((bits & ~kInputTriggerBit) | (enabled ? kInputTriggerBit : 0));
    };
    return SendThenStore(s, slot, store, [&] { return TriggerPair(fam); });
}

void ShowInputTrigger(Shared& s, int16_t slot) {
    if (Is860R(s, slot)) On860R(s, slot, ShowInputTriggerOf);
}

SendResult SendInputTrigger(Shared& s, int16_t slot) {
    if (!Is860R(s, slot) || Family860R(s, slot).Window() == nullptr) return NothingSent();
    SendResult r = SetInputTrigger(s, slot, s.Slots[static_cast<size_t>(slot)].TrigEnable);
    ShowInputTrigger(s, slot);
    return r;
}

}  // namespace sonvela
