#include "editor/device_wide_view.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "commands/device_wide.h"
#include "commands/sender_support.h"
#include "editor/binding.h"
#include "editor/binding_layout.h"
#include "editor/ctl_device_wide.h"
#include "editor/editor_form.h"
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

struct DeviceExtra;
// One device-wide row bound to its controls. A plain setting's pieces carry their places in each
// window family, made right after the row each place follows; a bespoke one's are laid out and
// wired by the windows' own rows, and its show reaches them through its pieces.
using DeviceBinding = Binding<DeviceParam, DeviceControl, DeviceExtra>;

// What a setting needs beyond its pieces.
struct DeviceExtra {
    // Whether the window shows the row; nullptr for every window.
    bool (*shown)(const EditorFamily& fam) = nullptr;
    // The model's held value v on the row's controls; nullptr: the plain show of its kind, over the
    // pieces placed on the window.
    void (*show)(const EditorFamily& fam, const DeviceBinding& b, int16_t v) = nullptr;
    // BitBoxes: the bit of the byte that box `fired` (element `index`) stands for.
    uint8_t (*bit)(const EditorFamily& fam, const DeviceBinding& b, const ui::Control& fired, int16_t index) = nullptr;
    // The setter where the row's own (SetDeviceParam) is not the one.
    SendResult (*set)(const EditorFamily& fam, ParamValue v) = nullptr;
};

// Writes a box's value. A greyed box stands for ticked and is left so.
void Tick(ui::CheckBox& box, int16_t on) {
    if (TickedBit(box.Value()) == SwitchOf(on)) return;
    box.SetValue(on);
}

// Piece k of binding b on the family's window.
template <class T>
T& PieceOf(const EditorFamily& fam, const DeviceBinding& b, size_t k, int16_t i = 0) {
    return PieceOn<T>(*fam.Window(), b.pieces[k], i);
}

// Pieces: the button, its on and off pictures, the panel.
void ShowStandby(const EditorFamily& fam, const DeviceBinding& b, int16_t standby) {
    const bool on = standby == 1;
    auto& button = PieceOf<ui::Image>(fam, b, 0);
    button.SetPicture(PieceOf<ui::Image>(fam, b, on ? 1 : 2).Picture());
    button.SetChecked(on);
    // The frames the standby panel covers.
    for (const char* frame : {"FrameBtnPage", "FrameInLink", "FrameOutLink", "FrameBtnIcon"}) {
        const bool back = fam.OutputLinks() || std::string_view(frame) != "FrameOutLink";
        fam.Window()->Get<ui::Frame>(frame).SetVisible(!on && back);
    }
    auto& panel = PieceOf<ui::Frame>(fam, b, 3);
    panel.SetVisible(on);
    if (on) panel.ZOrder(0);
}

// Pieces: the input link box, the output link boxes and their captions, the input link's caption.
// On the standard models the input link box is bit 0; on the 860R it stays out of sight.
void ShowChannelLinks(const EditorFamily& fam, const DeviceBinding& b, int16_t) {
    const auto show = [&](size_t box, size_t caption, int16_t i, bool linked) {
        Tick(PieceOf<ui::CheckBox>(fam, b, box, i), linked);
        PieceOf<ui::Label>(fam, b, caption, i).SetForeColor(StateColour(linked));
    };
    if (fam.L.inputsLinkBit) show(0, 3, 0, InputsLinked(fam));
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        const int16_t k = ch.Number();
        if (k >= fam.L.linkFirst && k <= fam.L.linkLast) show(1, 2, k, ChannelLinked(fam, ch));
    }
}

// Pieces: both mirroring boxes, then the line output box, which follows the standby while it is
// mirrored.
void ShowMirroring(const EditorFamily& fam, const DeviceBinding& b, int16_t on) {
    const bool mirrored = on != 0;
    for (size_t k : {0, 1}) {
        auto& box = PieceOf<ui::CheckBox>(fam, b, k);
        box.SetValue(mirrored);
        box.SetForeColor(StateColour(mirrored));
    }
    PieceOf<ui::CheckBox>(fam, b, 2).SetEnabled(!mirrored);
}

// Pieces: the input trigger boxes on the standby panel and in the trigger frame.
void ShowInputTrigger(const EditorFamily& fam, const DeviceBinding& b, int16_t bits) {
    const bool enabled = (bits & kInputTriggerBit) != 0;
    for (size_t k : {0, 1}) PieceOf<ui::CheckBox>(fam, b, k).SetForeColor(StateColour(enabled));
}

bool HasTriggerFrame(const EditorFamily& fam) { return fam.L.inputTrigger || TypeOf(fam.S(), fam.Slot()).TriggerSettings; }
bool HasInputTrigger(const EditorFamily& fam) { return fam.L.inputTrigger; }

uint8_t LinkBit(const EditorFamily& fam, const DeviceBinding& b, const ui::Control& fired, int16_t index) {
    if (&fired == &PieceOf<ui::CheckBox>(fam, b, 0)) return 1;
    return index >= fam.L.linkFirst && index <= fam.L.linkLast ? BitMask[static_cast<size_t>(index)] : 0;
}
uint8_t InputTriggerBit(const EditorFamily&, const DeviceBinding&, const ui::Control&, int16_t) { return kInputTriggerBit; }

// The line output goes out with the trigger frame where the type sends one, else it is kept.
SendResult SetLineOut(const EditorFamily& fam, ParamValue v) {
    return SetTriggerSettings(fam.S(), fam.Slot(), static_cast<uint8_t>(SwitchOf(v)));
}
SendResult SetMirroring(const EditorFamily& fam, ParamValue v) {
    return SetTriggerSettings(fam.S(), fam.Slot(), static_cast<uint8_t>(DeviceValue(fam, kLineOutParam)),
                              static_cast<uint8_t>(SwitchOf(v)));
}

constexpr ui::PropSetting kBold{"FontBold", true};
constexpr BoundPage kLevel = BoundPage::Level;

// LED mode: one option per mode, in the "Front-Panel Leds Mode" frame.
constexpr PiecePlace kLedModeStd[] = {
    {kLevel, "Frame15", -1, 120, 270, 2000, 255, 0, 0, {{"Caption", "L/R only Inputs"}, kBold}, {"Frame15"}},
    {kLevel, "Frame15", -1, 120, 570, 2000, 255, 0, 0, {{"Caption", "L/R only Outputs"}, kBold}, {"Frame15"}},
    {kLevel, "Frame15", -1, 120, 870, 2000, 255, 0, 0, {{"Caption", "L/R  In and Out"}, kBold}, {"Frame15"}},
};
constexpr PiecePlace kLedMode860R[] = {
    {kLevel, "Frame15", -1, 120, 240, 1980, 240, 0, 0, {{"Caption", "Only In 1 L/R"}}, {"Frame15"}},
    {kLevel, "Frame15", -1, 120, 480, 1980, 240, 0, 0, {{"Caption", "Only In 2 L/R"}}, {"Frame15"}},
    {kLevel, "Frame15", -1, 120, 720, 1980, 240, 0, 0, {{"Caption", "Only Out L/R "}}, {"Frame15"}},
};

// Sleep mode: a box in the "Sleep Mode" frame.
constexpr PiecePlace kSleepModeStd{kLevel, "Frame14", -1, 120, 270, 2000, 255, 0, 0, {{"Caption", "Sleep Mode Enabled"}, kBold}, {"Frame14"}};
constexpr PiecePlace kSleepMode860R{kLevel, "Frame14", -1, 120, 240, 1980, 255, 0, 0, {{"Caption", "Sleep Mode Enabled"}}, {"Frame14"}};

// The line output: a box in the trigger frame, sent with the frame where the type sends one.
constexpr PiecePlace kLineOutStd{kLevel, "FrameTriggerSetting", -1, 960, 270, 1140, 255, 0, 0, {{"Caption", "Enable"}, kBold}, {"LblLineOut"}};
constexpr PiecePlace kLineOut860R{kLevel, "FrameTriggerSetting", -1, 1260, 870, 840, 255, 0, 0, {{"Caption", "Enable"}}, {"LabelTrig", 2}};

using K = ui::ControlKind;
using P = PieceIndex;

// The option of LED mode v, placed on both windows.
constexpr Piece LedModeOption(int16_t v) {
    const auto i = static_cast<size_t>(v);
    return {"OptionMeterMode", K::OptionButton, P::Fixed, {&kLedModeStd[i], &kLedMode860R[i]}, v};
}

const std::array<DeviceBinding, 7> kDeviceWide = {{
    {&kLedModeParam, DeviceControl::Options, {LedModeOption(0), LedModeOption(1), LedModeOption(2)}},
    {&kSleepModeParam, DeviceControl::Box, {{{"CheckSleepMode", K::CheckBox, P::Single, {&kSleepModeStd, &kSleepMode860R}}}}},
    {&kStandbyParam,
     DeviceControl::Switch,
     {{{"ImageStandBy", K::Image, P::Single}, {"ImgStandbyOn", K::Image, P::Single}, {"ImgStandbyOff", K::Image, P::Single},
       {"FrameStandByON", K::Frame, P::Single}}},
     {.show = ShowStandby}},
    {&kChannelLinksParam,
     DeviceControl::BitBoxes,
     {{{"CheckLinkIn", K::CheckBox, P::Single}, {"CheckLinkOut", K::CheckBox}, {"LblLinkOut", K::Label}, {"LblLinkIn", K::Label, P::Single}}},
     {.show = ShowChannelLinks, .bit = LinkBit}},
    {&kLineOutParam,
     DeviceControl::Box,
     {{{"CheckLineOut", K::CheckBox, P::Single, {&kLineOutStd, &kLineOut860R}}}},
     {.shown = HasTriggerFrame, .set = SetLineOut}},
    {&kStbyMirrorParam,
     DeviceControl::Box,
     {{{"Check4", K::CheckBox, P::Fixed, {}, 0}, {"Check4", K::CheckBox, P::Fixed, {}, 1}, {"CheckLineOut", K::CheckBox, P::Single}}},
     {.shown = HasInputTrigger, .show = ShowMirroring, .set = SetMirroring}},
    {&kTriggerBitsParam,
     DeviceControl::BitBoxes,
     {{{"Check1", K::CheckBox, P::Single}, {"Check3", K::CheckBox, P::Single}}},
     {.shown = HasInputTrigger, .show = ShowInputTrigger, .bit = InputTriggerBit}},
}};

WindowKind KindOf(const FamilyLayout& L) { return &L == &kFamily860R ? WindowKind::R860 : WindowKind::Std; }

// Where piece p is laid out on a window of kind `kind`; nullptr where that window lays it out itself.
const PiecePlace* PlaceOn(const Piece& p, WindowKind kind) { return p.name != nullptr ? p.places[static_cast<size_t>(kind)] : nullptr; }

// The plain show of a box or a set of options: each box ticked as the switch is, the option of the
// value chosen; the captions lit where the setting is on (the chosen option's alone).
void ShowPlain(const EditorFamily& fam, const DeviceBinding& b, int16_t v) {
    const WindowKind kind = KindOf(fam.L);
    for (const Piece& p : b.pieces) {
        if (PlaceOn(p, kind) == nullptr) continue;
        if (b.kind == DeviceControl::Options) {
            auto& option = PieceOn<ui::OptionButton>(*fam.Window(), p, 0);
            if (p.element == v) option.SetValue(true);
            option.SetForeColor(p.element == v ? kEdOn : kEdOff);
        } else {
            auto& box = PieceOn<ui::CheckBox>(*fam.Window(), p, 0);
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
    return fam.Window() != nullptr && (b.extra.shown == nullptr || b.extra.shown(fam));
}

void Show(const EditorFamily& fam, const DeviceBinding& b) {
    if (!Shows(fam, b)) return;
    const int16_t v = DeviceValue(fam, *b.row);
    if (b.extra.show != nullptr) {
        b.extra.show(fam, b, v);
    } else {
        ShowPlain(fam, b, v);
    }
}

SendResult Set(const EditorFamily& fam, const DeviceBinding& b, ParamValue v) {
    const SendResult r = b.extra.set != nullptr ? b.extra.set(fam, v) : SetDeviceParam(fam, *b.row, v);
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
        const uint8_t bit = b->extra.bit(fam, *b, fired, index);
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
    const WindowKind kind = KindOf(L);
    size_t from = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const DeviceBinding& b : kDeviceWide) {
            for (const Piece& p : b.pieces) {
                const PiecePlace* at = PlaceOn(p, kind);
                if (at == nullptr || at->after.name == nullptr || std::string_view(at->after.name) != rows[i].name ||
                    at->after.index != rows[i].index) {
                    continue;
                }
                w.AddControls(rows.subspan(from, i + 1 - from));
                from = i + 1;
                AddPiece(w, p, *at, 0);
            }
        }
    }
    w.AddControls(rows.subspan(from));
}

void WireDeviceWide(EditorForm& f) {
    const WindowKind kind = KindOf(f.Layout());
    for (const DeviceBinding& b : kDeviceWide) {
        const DeviceParam& p = *b.row;
        const char* wired = nullptr;  // the array wired last: a set's options follow each other
        for (const Piece& piece : b.pieces) {
            if (PlaceOn(piece, kind) == nullptr) continue;
            const bool array = piece.index != PieceIndex::Single;
            if (array && wired != nullptr && std::string_view(wired) == piece.name) continue;
            if (array) wired = piece.name;
            if (piece.kind == K::OptionButton) {
                auto& options = f.Array<ui::OptionButton>(piece.name);
                options.OnClick = [&f, &p, &options](int16_t i) { DeviceControlClicked(f, p, options[i], i); };
            } else if (array) {
                auto& boxes = f.Array<ui::CheckBox>(piece.name);
                boxes.OnClick = [&f, &p, &boxes](int16_t i) { DeviceControlClicked(f, p, boxes[i], i); };
            } else {
                auto& box = f.Get<ui::CheckBox>(piece.name);
                box.OnClick = [&f, &p, &box] { DeviceControlClicked(f, p, box); };
            }
        }
    }
}

}  // namespace sonvela
