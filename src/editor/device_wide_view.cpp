#include "editor/device_wide_view.h"

#include <algorithm>
#include <array>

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

// How a setting's controls give its value: an option per value, a box for a switch, a button that
// switches the setting over, a box per bit of the setting's byte.
enum class DeviceControl : uint8_t { Options, Box, Switch, BitBoxes };

// One device-wide row bound to its controls.
struct DeviceBinding {
    const DeviceParam* row;
    DeviceControl kind;
    // Whether the window shows the row; nullptr for every window.
    bool (*shown)(const EditorFamily& fam);
    // The model's held value v on the row's controls.
    void (*show)(const EditorFamily& fam, int16_t v);
    // BitBoxes: the bit of the byte that box `fired` (element `index`) stands for.
    uint8_t (*bit)(const EditorFamily& fam, const ui::Control& fired, int16_t index);
    // The setter where the row's own (SetDeviceParam) is not the one.
    SendResult (*set)(const EditorFamily& fam, ParamValue v);
};

// Writes a box's value. A greyed box stands for ticked and is left so.
void Tick(ui::CheckBox& box, int16_t on) {
    if (TickedBit(box.Value()) == SwitchOf(on)) return;
    box.SetValue(on);
}

void ShowLedMode(const EditorFamily& fam, int16_t mode) {
    auto& options = fam.Ctl().OptionMeterMode;
    options[mode].SetValue(true);
    for (int16_t i = 0; i <= kLastLedMode; ++i) options[i].SetForeColor(kEdOff);
    options[mode].SetForeColor(kEdOn);
}

void ShowSleepMode(const EditorFamily& fam, int16_t on) {
    ui::CheckBox& box = fam.Ctl().CheckSleepMode;
    Tick(box, on);
    box.SetForeColor(StateColour(on != 0));
}

void ShowStandby(const EditorFamily& fam, int16_t standby) {
    const bool on = standby == 1;
    const EditorControls& c = fam.Ctl();
    c.ImageStandBy.SetPicture((on ? c.ImgStandbyOn : c.ImgStandbyOff).Picture());
    c.ImageStandBy.SetChecked(on);
    // The frames the standby panel covers.
    for (ui::Frame* frame : {&c.FrameBtnPage, &c.FrameInLink, &c.FrameOutLink, &c.FrameBtnIcon}) {
        const bool back = fam.OutputLinks() || frame != &c.FrameOutLink;
        frame->SetVisible(!on && back);
    }
    ui::Frame& panel = c.FrameStandByON;
    panel.SetVisible(on);
    if (on) panel.ZOrder(0);
}

// On the standard models the input link box is bit 0; on the 860R it stays out of sight.
void ShowChannelLinks(const EditorFamily& fam, int16_t) {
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

void ShowLineOut(const EditorFamily& fam, int16_t on) {
    ui::CheckBox& lineOut = fam.Ctl().CheckLineOut;
    Tick(lineOut, on);
    lineOut.SetForeColor(StateColour(on != 0));
}

// Both mirroring boxes; the line output follows the standby while it is mirrored.
void ShowMirroring(const EditorFamily& fam, int16_t on) {
    const bool mirrored = on != 0;
    auto& boxes = fam.Ctl860R().StandbyMirrorChecks;
    for (int16_t i : {0, 1}) {
        boxes[i].SetValue(mirrored);
        boxes[i].SetForeColor(StateColour(mirrored));
    }
    fam.Ctl().CheckLineOut.SetEnabled(!mirrored);
}

void ShowInputTrigger(const EditorFamily& fam, int16_t bits) {
    const bool enabled = (bits & kInputTriggerBit) != 0;
    fam.Ctl860R().CoverInputTriggerCheck.SetForeColor(StateColour(enabled));
    fam.Ctl860R().InputTriggerCheck.SetForeColor(StateColour(enabled));
}

bool HasTriggerFrame(const EditorFamily& fam) { return fam.L.inputTrigger || TypeOf(fam.S(), fam.Slot()).TriggerSettings; }
bool HasInputTrigger(const EditorFamily& fam) { return fam.L.inputTrigger; }

uint8_t LinkBit(const EditorFamily& fam, const ui::Control& fired, int16_t index) {
    if (&fired == &fam.Ctl().CheckLinkIn) return 1;
    return index >= fam.L.linkFirst && index <= fam.L.linkLast ? BitMask[static_cast<size_t>(index)] : 0;
}
uint8_t InputTriggerBit(const EditorFamily&, const ui::Control&, int16_t) { return kInputTriggerBit; }

// The line output goes out with the trigger frame where the type sends one, else it is kept.
SendResult SetLineOut(const EditorFamily& fam, ParamValue v) {
    return SetTriggerSettings(fam.S(), fam.Slot(), static_cast<uint8_t>(SwitchOf(v)));
}
SendResult SetMirroring(const EditorFamily& fam, ParamValue v) {
    return SetTriggerSettings(fam.S(), fam.Slot(), static_cast<uint8_t>(DeviceValue(fam, kLineOutParam)),
                              static_cast<uint8_t>(SwitchOf(v)));
}

const std::array<DeviceBinding, 7> kDeviceWide = {{
    {&kLedModeParam, DeviceControl::Options, nullptr, ShowLedMode, nullptr, nullptr},
    {&kSleepModeParam, DeviceControl::Box, nullptr, ShowSleepMode, nullptr, nullptr},
    {&kStandbyParam, DeviceControl::Switch, nullptr, ShowStandby, nullptr, nullptr},
    {&kChannelLinksParam, DeviceControl::BitBoxes, nullptr, ShowChannelLinks, LinkBit, nullptr},
    {&kLineOutParam, DeviceControl::Box, HasTriggerFrame, ShowLineOut, nullptr, SetLineOut},
    {&kStbyMirrorParam, DeviceControl::Box, HasInputTrigger, ShowMirroring, nullptr, SetMirroring},
    {&kTriggerBitsParam, DeviceControl::BitBoxes, HasInputTrigger, ShowInputTrigger, InputTriggerBit, nullptr},
}};

const DeviceBinding* BindingOf(const DeviceParam& p) {
    const auto* b = std::find_if(kDeviceWide.begin(), kDeviceWide.end(), [&](const DeviceBinding& d) { return d.row == &p; });
    return b != kDeviceWide.end() ? b : nullptr;
}

bool Shows(const EditorFamily& fam, const DeviceBinding& b) {
    return fam.Window() != nullptr && (b.shown == nullptr || b.shown(fam));
}

void Show(const EditorFamily& fam, const DeviceBinding& b) {
    if (Shows(fam, b)) b.show(fam, DeviceValue(fam, *b.row));
}

SendResult Set(const EditorFamily& fam, const DeviceBinding& b, ParamValue v) {
    const SendResult r = b.set != nullptr ? b.set(fam, v) : SetDeviceParam(fam, *b.row, v);
    Show(fam, b);
    return r;
}

SendResult Resend(const EditorFamily& fam, const DeviceParam* p) {
    const DeviceBinding* b = BindingOf(*p);
    if (b == nullptr || !Shows(fam, *b)) return NothingSent();
    return Set(fam, *b, DeviceValue(fam, *p));
}

}  // namespace

bool ShowsDeviceRow(const EditorFamily& fam, const DeviceParam& p) {
    const DeviceBinding* b = BindingOf(p);
    return b != nullptr && Shows(fam, *b);
}

void ShowDeviceRow(const EditorFamily& fam, const DeviceParam& p) {
    if (const DeviceBinding* b = BindingOf(p)) Show(fam, *b);
}

void ShowDeviceWide(const EditorFamily& fam) {
    for (const DeviceBinding& b : kDeviceWide) Show(fam, b);
}

DeviceEdit DeviceEditOf(const EditorFamily& fam, const DeviceParam& p, const ui::Control& fired, int16_t index) {
    const DeviceBinding* b = BindingOf(p);
    const int16_t model = DeviceValue(fam, p);
    if (b == nullptr) return {&p, model};
    const auto* box = dynamic_cast<const ui::CheckBox*>(&fired);
    const bool ticked = box != nullptr && TickedBit(box->Value()) != 0;
    switch (b->kind) {
    case DeviceControl::Options: return {&p, index};
    case DeviceControl::Box: return {&p, ticked ? 1 : 0};
    case DeviceControl::Switch: return {&p, model == 1 ? 0 : 1};
    case DeviceControl::BitBoxes: {
        const uint8_t bit = b->bit(fam, fired, index);
        return {&p, ticked ? (model | bit) : (model & ~bit)};
    }
    }
    return {&p, model};
}

SendResult SendDeviceEdit(const EditorFamily& fam, const DeviceEdit& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    const DeviceBinding* b = BindingOf(*e.row);
    if (b == nullptr || !Shows(fam, *b)) return NothingSent();
    return Set(fam, *b, e.value);
}

SendResult ResendDeviceRow(const EditorFamily& fam, const DeviceParam& p) { return OnEditor(fam, Resend, &p); }

}  // namespace sonvela
