#include "editor/device_wide_view.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "commands/device_wide.h"
#include "commands/sender_support.h"
#include "editor/ctl_device_wide.h"
#include "editor/editor_controls.h"
#include "editor/editor_form.h"
#include "editor/editor_family.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;

// How a setting's controls give its value: an option per value, a box for a switch, a button that
// switches the setting over, a box per bit of the setting's byte.
enum class DeviceControl : uint8_t { Options, Box, Switch, BitBoxes };

// Where a setting's controls sit on the window of one family: their rows, added right after the row
// `after` (element `afterIndex` of an array) among that window's rows, so that the order they are
// made in, which assistive technology reads them in, stays beside their captions.
struct DevicePlace {
    const FamilyLayout* family;
    const char* after;
    int16_t afterIndex;
    std::span<const ui::ControlRow> rows;
};

// One device-wide row bound to its controls.
struct DeviceBinding {
    const DeviceParam* row;
    DeviceControl kind;
    // Whether the window shows the row; nullptr for every window.
    bool (*shown)(const EditorFamily& fam);
    // The model's held value v on the row's controls; nullptr: the plain show of its kind, over the
    // controls its places lay out.
    void (*show)(const EditorFamily& fam, int16_t v);
    // BitBoxes: the bit of the byte that box `fired` (element `index`) stands for.
    uint8_t (*bit)(const EditorFamily& fam, const ui::Control& fired, int16_t index);
    // The setter where the row's own (SetDeviceParam) is not the one.
    SendResult (*set)(const EditorFamily& fam, ParamValue v);
    // The controls this table lays out and wires, per window family; empty where the window lays
    // its controls out and wires them by hand (the standby panel, the links, the mirroring and input trigger boxes).
    std::span<const DevicePlace> places = {};
};

// Writes a box's value. A greyed box stands for ticked and is left so.
void Tick(ui::CheckBox& box, int16_t on) {
    if (TickedBit(box.Value()) == SwitchOf(on)) return;
    box.SetValue(on);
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

constexpr ui::PropSetting kBold{"FontBold", true};

// LED mode: one option per mode, in the "Front-Panel Leds Mode" frame.
constexpr ui::ControlRow kLedModeStd[] = {
    {K::OptionButton, "OptionMeterMode", 0, {"Frame15"}, 120, 270, 2000, 255, {{"Caption", "L/R only Inputs"}, kBold}},
    {K::OptionButton, "OptionMeterMode", 1, {"Frame15"}, 120, 570, 2000, 255, {{"Caption", "L/R only Outputs"}, kBold}},
    {K::OptionButton, "OptionMeterMode", 2, {"Frame15"}, 120, 870, 2000, 255, {{"Caption", "L/R  In and Out"}, kBold}},
};
constexpr ui::ControlRow kLedMode860R[] = {
    {K::OptionButton, "OptionMeterMode", 0, {"Frame15"}, 120, 240, 1980, 240, {{"Caption", "Only In 1 L/R"}}},
    {K::OptionButton, "OptionMeterMode", 1, {"Frame15"}, 120, 480, 1980, 240, {{"Caption", "Only In 2 L/R"}}},
    {K::OptionButton, "OptionMeterMode", 2, {"Frame15"}, 120, 720, 1980, 240, {{"Caption", "Only Out L/R "}}},
};
const DevicePlace kLedModePlaces[] = {{&kFamilyStd, "Frame15", -1, kLedModeStd}, {&kFamily860R, "Frame15", -1, kLedMode860R}};

// Sleep mode: a box in the "Sleep Mode" frame.
constexpr ui::ControlRow kSleepModeStd[] = {
    {K::CheckBox, "CheckSleepMode", -1, {"Frame14"}, 120, 270, 2000, 255, {{"Caption", "Sleep Mode Enabled"}, kBold}},
};
constexpr ui::ControlRow kSleepMode860R[] = {
    {K::CheckBox, "CheckSleepMode", -1, {"Frame14"}, 120, 240, 1980, 255, {{"Caption", "Sleep Mode Enabled"}}},
};
const DevicePlace kSleepModePlaces[] = {{&kFamilyStd, "Frame14", -1, kSleepModeStd}, {&kFamily860R, "Frame14", -1, kSleepMode860R}};

// The line output: a box in the trigger frame, sent with the frame where the type sends one.
constexpr ui::ControlRow kLineOutStd[] = {
    {K::CheckBox, "CheckLineOut", -1, {"FrameTriggerSetting"}, 960, 270, 1140, 255, {{"Caption", "Enable"}, kBold}},
};
constexpr ui::ControlRow kLineOut860R[] = {
    {K::CheckBox, "CheckLineOut", -1, {"FrameTriggerSetting"}, 1260, 870, 840, 255, {{"Caption", "Enable"}}},
};
const DevicePlace kLineOutPlaces[] = {{&kFamilyStd, "LblLineOut", -1, kLineOutStd}, {&kFamily860R, "LabelTrig", 2, kLineOut860R}};

const std::array<DeviceBinding, 7> kDeviceWide = {{
    {&kLedModeParam, DeviceControl::Options, nullptr, nullptr, nullptr, nullptr, kLedModePlaces},
    {&kSleepModeParam, DeviceControl::Box, nullptr, nullptr, nullptr, nullptr, kSleepModePlaces},
    {&kStandbyParam, DeviceControl::Switch, nullptr, ShowStandby, nullptr, nullptr},
    {&kChannelLinksParam, DeviceControl::BitBoxes, nullptr, ShowChannelLinks, LinkBit, nullptr},
    {&kLineOutParam, DeviceControl::Box, HasTriggerFrame, nullptr, nullptr, SetLineOut, kLineOutPlaces},
    {&kStbyMirrorParam, DeviceControl::Box, HasInputTrigger, ShowMirroring, nullptr, SetMirroring},
    {&kTriggerBitsParam, DeviceControl::BitBoxes, HasInputTrigger, ShowInputTrigger, InputTriggerBit, nullptr},
}};

// The rows binding b lays out on the window of family L; empty where it lays out none there.
std::span<const ui::ControlRow> RowsOn(const DeviceBinding& b, const FamilyLayout& L) {
    for (const DevicePlace& place : b.places) {
        if (place.family == &L) return place.rows;
    }
    return {};
}

// The control row r made on window w.
template <class T>
T& ControlOf(ui::Form& w, const ui::ControlRow& r) {
    return r.index < 0 ? w.Get<T>(r.name) : w.Array<T>(r.name)[r.index];
}

// The plain show of a box or a set of options: each box ticked as the switch is, the option of the
// value chosen; the captions lit where the setting is on (the chosen option's alone).
void ShowPlain(const EditorFamily& fam, const DeviceBinding& b, int16_t v) {
    ui::Form& w = *fam.Window();
    const std::span<const ui::ControlRow> rows = RowsOn(b, fam.L);
    for (const ui::ControlRow& r : rows) {
        if (b.kind == DeviceControl::Options) {
            auto& option = ControlOf<ui::OptionButton>(w, r);
            if (r.index == v) option.SetValue(true);
            option.SetForeColor(r.index == v ? kEdOn : kEdOff);
        } else {
            auto& box = ControlOf<ui::CheckBox>(w, r);
            Tick(box, v);
            box.SetForeColor(StateColour(v != 0));
        }
    }
}

const DeviceBinding* BindingOf(const DeviceParam& p) {
    const auto* b = std::find_if(kDeviceWide.begin(), kDeviceWide.end(), [&](const DeviceBinding& d) { return d.row == &p; });
    return b != kDeviceWide.end() ? b : nullptr;
}

bool Shows(const EditorFamily& fam, const DeviceBinding& b) {
    return fam.Window() != nullptr && (b.shown == nullptr || b.shown(fam));
}

void Show(const EditorFamily& fam, const DeviceBinding& b) {
    if (!Shows(fam, b)) return;
    const int16_t v = DeviceValue(fam, *b.row);
    if (b.show != nullptr) {
        b.show(fam, v);
    } else {
        ShowPlain(fam, b, v);
    }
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

void AddRowsWithDeviceWide(ui::Form& w, const FamilyLayout& L, std::span<const ui::ControlRow> rows) {
    size_t from = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const DeviceBinding& b : kDeviceWide) {
            for (const DevicePlace& place : b.places) {
                if (place.family != &L || std::string_view(place.after) != rows[i].name || place.afterIndex != rows[i].index) {
                    continue;
                }
                w.AddControls(rows.subspan(from, i + 1 - from));
                from = i + 1;
                w.AddControls(place.rows);
            }
        }
    }
    w.AddControls(rows.subspan(from));
}

void WireDeviceWide(EditorForm& f) {
    for (const DeviceBinding& b : kDeviceWide) {
        const DeviceParam& p = *b.row;
        const char* wired = nullptr;  // the array wired last: its elements' rows follow each other
        for (const ui::ControlRow& r : RowsOn(b, f.Layout())) {
            if (r.index >= 0 && wired != nullptr && std::string_view(wired) == r.name) continue;
            if (r.index >= 0) wired = r.name;
            if (r.kind == K::OptionButton) {
                auto& options = f.Array<ui::OptionButton>(r.name);
                options.OnClick = [&f, &p, &options](int16_t i) { DeviceControlClicked(f, p, options[i], i); };
            } else if (r.index >= 0) {
                auto& boxes = f.Array<ui::CheckBox>(r.name);
                boxes.OnClick = [&f, &p, &boxes](int16_t i) { DeviceControlClicked(f, p, boxes[i], i); };
            } else {
                auto& box = f.Get<ui::CheckBox>(r.name);
                box.OnClick = [&f, &p, &box] { DeviceControlClicked(f, p, box); };
            }
        }
    }
}

}  // namespace sonvela
