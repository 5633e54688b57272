#include "editor_860r/ctl_mixer_860r.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "commands/input_source.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "editor/ctl_inputs.h"
#include "editor/edit.h"
#include "editor/input_source_view.h"
#include "editor/routing_view.h"
#include "editor/value_control.h"
#include "editor_860r/editor_860r_window.h"
#include "shell/snap.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// A routing cell's box or spinner changed by the user.
void RoutingCellChanged(Editor860RWindow& f, int16_t i) {
    const EditorFamily fam = WindowFamily(f);
    Handled(SendRouting(fam, OutputRoutingEdit(fam, f.CurChannel, i)));
}

// Mixer cell idx as its slider and the model leave it, switched where `toggle` says.
SendResult SendMixerCell(Editor860RWindow& f, int16_t idx, bool toggle) {
    const EditorFamily fam = WindowFamily(f);
    return SendRouting(fam, MixerCellEdit(fam, idx, toggle));
}

// A typed cell level: read by the locale's rules, held to -30..0 and snapped to the nearest whole
// dB (a tie to the lower one). False when the text is no finite number.
bool TypedCellLevel(const Shared& s, std::string_view text, int32_t& level) {
    double x = 0;
    if (!ReadTypedNumber(s, text, '\0', x)) return false;
    level = static_cast<int32_t>(RoundM30To0By1(std::clamp(x, -static_cast<double>(kRoutingCellLevels), 0.0)));
    return true;
}

// A key in a cell's level box: the value-box filter; true for Enter on a readable level.
bool CellLevelEntered(Editor860RWindow& f, const ui::TextBox& box, int16_t& keyAscii, int32_t& level) {
    if (FilterKey(f, kValueBoxKeys, keyAscii) != KeyAction::Apply) return false;
    if (TypedCellLevel(f.S(), box.Text(), level)) return true;
    RefuseText(f, kValueBoxKeys, keyAscii);  // the cell stays as it was
    return false;
}

}  // namespace

void ImgCheckRoutIn_Click(Editor860RWindow& f, int16_t idx) { Handled(SendMixerCell(f, idx, true)); }

void SliderRoutIn_Change(Editor860RWindow& f, int16_t idx) { Handled(SendMixerCell(f, idx, false)); }

void TextRoutIn_MouseDown(Editor860RWindow& f, int16_t /*idx*/, int16_t button, double y) { BeginDrag(f, button, y); }

void TextRoutIn_MouseMove(Editor860RWindow& f, int16_t idx, int16_t button, double y) {
    if (!DragGoesOn(f, f.TextRoutIn[idx], button)) return;
    ui::Slider& slider = f.SliderRoutIn[idx];
    const int32_t step = slider.Value();
    DragState& drag = f.Drag();
    const double d = drag.DragY0 - y;
    // The distance does not count: any upward move is one step louder, any downward one softer.
    const int32_t next = d > 0 ? step - 1 : d < 0 ? step + 1 : step;
    drag.DragY0 = static_cast<float>(y);
    if (next == step || next < 0 || next > kRoutingCellLevels) return;
    slider.SetValue(next);
    ExchangeEnded(f, SendMixerCell(f, idx, false));  // a failed send ends the drag
}

void TextRoutIn_MouseUp(Editor860RWindow& f) { CancelDrag(f); }

void TextRoutIn_KeyPress(Editor860RWindow& f, int16_t idx, int16_t& keyAscii) {
    int32_t level = 0;
    if (!CellLevelEntered(f, f.TextRoutIn[idx], keyAscii, level)) return;
    f.SliderRoutIn[idx].SetValue(-level);
    Handled(SendMixerCell(f, idx, false));
}

void CheckRoutOut_Click(Editor860RWindow& f, int16_t i) { RoutingCellChanged(f, i); }

void UpDownRoutOut_Change(Editor860RWindow& f, int16_t i) { RoutingCellChanged(f, i); }

void TextRoutOut_KeyPress(Editor860RWindow& f, int16_t i, int16_t& keyAscii) {
    int32_t level = 0;
    if (!CellLevelEntered(f, f.TextRoutOut[i], keyAscii, level)) return;
    f.UpDownRoutOut[i].SetValue(level + kRoutingCellLevels);
    RoutingCellChanged(f, i);
}

void CheckNoiseGenEn_Click(Editor860RWindow& f) {
    const EditorFamily fam = WindowFamily(f);
    NoiseSettings noise = NoiseGenerator(fam);
    noise.on = TickedBit(f.CheckNoiseGenEn.Value()) != 0;
    Handled(SendNoiseGenerator(fam, noise));
}

void WireMixerHandlers(Editor860RWindow& f) {
    WireInputHandlers(f);
    f.ImgCheckRoutIn.OnClick = [&f](int16_t i) { ImgCheckRoutIn_Click(f, i); };
    for (int16_t i : f.ImgCheckRoutIn.Indexes()) {
        f.ImgCheckRoutIn[i].SetActsAsButton(true);
        f.ImgCheckRoutIn[i].SetPressKind(ui::Image::Press::Toggle);
    }
    f.SliderRoutIn.OnChange = [&f](int16_t i) { SliderRoutIn_Change(f, i); };
    f.TextRoutIn.OnMouseDown = [&f](int16_t i, int16_t button, int16_t, double, double y) {
        TextRoutIn_MouseDown(f, i, button, y);
    };
    f.TextRoutIn.OnMouseMove = [&f](int16_t i, int16_t button, int16_t, double, double y) {
        TextRoutIn_MouseMove(f, i, button, y);
    };
    f.TextRoutIn.OnMouseUp = [&f](int16_t, int16_t, int16_t, double, double) { TextRoutIn_MouseUp(f); };
    f.TextRoutIn.OnKeyPress = [&f](int16_t i, int16_t& key) { TextRoutIn_KeyPress(f, i, key); };
    f.CheckRoutOut.OnClick = [&f](int16_t i) { CheckRoutOut_Click(f, i); };
    f.UpDownRoutOut.OnChange = [&f](int16_t i) { UpDownRoutOut_Change(f, i); };
    for (int16_t i : f.UpDownRoutOut.Indexes()) {
        f.UpDownRoutOut[i].SetReading(BoxReading(f.S(), [](int32_t code) { return RoutingCellText(code); }, " dB"));
    }
    f.TextRoutOut.OnKeyPress = [&f](int16_t i, int16_t& key) { TextRoutOut_KeyPress(f, i, key); };
    f.CheckNoiseGenEn.OnClick = [&f] { CheckNoiseGenEn_Click(f); };
}

}  // namespace sonvela
