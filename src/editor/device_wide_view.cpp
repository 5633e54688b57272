#include "editor/device_wide_view.h"

#include "commands/device_wide.h"
#include "commands/sender_support.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

// Writes a box's value. A greyed box stands for ticked and is left so.
void Tick(ui::CheckBox& box, int16_t on) {
    if (TickedBit(box.Value()) == SwitchOf(on)) return;
    box.SetValue(on);
}

void ShowLedModeOf(const EditorFamily& fam) {
    const int16_t mode = DeviceValue(fam, kLedModeParam);
    auto& options = fam.Ctl().OptionMeterMode;
    options[mode].SetValue(true);
    for (int16_t i = 0; i <= kLastLedMode; ++i) options[i].SetForeColor(kEdOff);
    options[mode].SetForeColor(kEdOn);
}

void ShowSleepModeOf(const EditorFamily& fam) {
    ui::CheckBox& box = fam.Ctl().CheckSleepMode;
    const int16_t on = DeviceValue(fam, kSleepModeParam);
    Tick(box, on);
    box.SetForeColor(StateColour(on != 0));
}

void ShowStandbyOf(const EditorFamily& fam) {
    const bool on = DeviceValue(fam, kStandbyParam) == 1;
    const EditorControls& c = fam.Ctl();
    c.ImageStandBy.SetPicture((on ? c.ImgStandbyOn : c.ImgStandbyOff).Picture());
    c.ImageStandBy.SetChecked(on);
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
void ShowChannelLinksOf(const EditorFamily& fam) {
    if (fam.L.inputsLinkBit) {
        const bool linked = InputsLinked(fam);
        Tick(fam.Ctl().CheckLinkIn, linked);
        fam.CtlStd().LblLinkIn.SetForeColor(StateColour(linked));
    }
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        const int16_t k = ch.Number();
        if (k < fam.L.linkFirst || k > fam.L.linkLast) continue;
        const bool link = ChannelLinked(fam, ch);
        Tick(fam.Ctl().CheckLinkOut[k], link);
        fam.Ctl().LblLinkOut[k].SetForeColor(StateColour(link));
    }
}

void ShowTriggerSettingsOf(const EditorFamily& fam) {
    ui::CheckBox& lineOut = fam.Ctl().CheckLineOut;
    const auto on = static_cast<uint8_t>(DeviceValue(fam, kLineOutParam));
    Tick(lineOut, on);
    lineOut.SetForeColor(StateColour(on != 0));
    if (!fam.L.inputTrigger) return;
    auto& mirrorBoxes = fam.Ctl860R().StandbyMirrorChecks;
    const bool mirrored = DeviceValue(fam, kStbyMirrorParam) != 0;
    mirrorBoxes[0].SetValue(mirrored);
    mirrorBoxes[1].SetValue(mirrored);
    mirrorBoxes[0].SetForeColor(StateColour(mirrored));
    mirrorBoxes[1].SetForeColor(StateColour(mirrored));
    lineOut.SetEnabled(!mirrored);
}

void ShowInputTriggerOf(const EditorFamily& fam) {
    const bool enabled = InputTriggerOn(fam);
    fam.Ctl860R().CoverInputTriggerCheck.SetForeColor(StateColour(enabled));
    fam.Ctl860R().InputTriggerCheck.SetForeColor(StateColour(enabled));
}

SendResult SendLedModeOf(const EditorFamily& fam, int16_t index) {
    const SendResult r = SetLedMode(fam.S(), fam.Slot(), index);
    ShowLedModeOf(fam);
    return r;
}

SendResult SendSleepModeOf(const EditorFamily& fam) {
    const SendResult r = SetSleepMode(fam.S(), fam.Slot(), TickedBit(fam.Ctl().CheckSleepMode.Value()));
    ShowSleepModeOf(fam);
    return r;
}

SendResult SendStandbyOf(const EditorFamily& fam, int16_t standby) {
    const SendResult r = SetStandby(fam.S(), fam.Slot(), standby);
    ShowStandbyOf(fam);
    return r;
}

SendResult SendChannelLinksOf(const EditorFamily& fam) {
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

SendResult SendTriggerSettingsOf(const EditorFamily& fam) {
    const SendResult r = SetTriggerSettings(fam.S(), fam.Slot(), TickedBit(fam.Ctl().CheckLineOut.Value()));
    ShowTriggerSettingsOf(fam);
    return r;
}

SendResult SendStandbyMirroringOf(const EditorFamily& fam, int16_t on) {
    const SendResult r =
        SetTriggerSettings(fam.S(), fam.Slot(), TickedBit(fam.Ctl().CheckLineOut.Value()), TickedBit(on));
    ShowTriggerSettingsOf(fam);
    return r;
}

SendResult SendInputTriggerOf(const EditorFamily& fam, bool enabled) {
    const SendResult r = SetInputTrigger(fam.S(), fam.Slot(), enabled);
    ShowInputTriggerOf(fam);
    return r;
}

}  // namespace

void ShowLedMode(Shared& s, SlotId slot) { OnEditor(s, slot, ShowLedModeOf); }

SendResult SendLedMode(Shared& s, SlotId slot, int16_t index) { return OnEditor(s, slot, SendLedModeOf, index); }

void ShowSleepMode(Shared& s, SlotId slot) { OnEditor(s, slot, ShowSleepModeOf); }

SendResult SendSleepMode(Shared& s, SlotId slot) { return OnEditor(s, slot, SendSleepModeOf); }

void ShowStandby(Shared& s, SlotId slot) { OnEditor(s, slot, ShowStandbyOf); }

SendResult SendStandby(Shared& s, SlotId slot, int16_t standby) { return OnEditor(s, slot, SendStandbyOf, standby); }

void ShowChannelLinks(Shared& s, SlotId slot) { OnEditor(s, slot, ShowChannelLinksOf); }

SendResult SendChannelLinks(Shared& s, SlotId slot) { return OnEditor(s, slot, SendChannelLinksOf); }

void ShowTriggerSettings(Shared& s, SlotId slot) { OnEditor(s, slot, ShowTriggerSettingsOf); }

SendResult SendTriggerSettings(Shared& s, SlotId slot) { return OnEditor(s, slot, SendTriggerSettingsOf); }

SendResult SendStandbyMirroring(Shared& s, SlotId slot, int16_t on) {
    if (!LayoutOf(s, slot).inputTrigger) return NothingSent();
    return OnEditor(s, slot, SendStandbyMirroringOf, on);
}

SendResult SendInputTrigger(Shared& s, SlotId slot, bool enabled) {
    if (!LayoutOf(s, slot).inputTrigger) return NothingSent();
    return OnEditor(s, slot, SendInputTriggerOf, enabled);
}

}  // namespace sonvela
