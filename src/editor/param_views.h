#pragma once
// The editor's side of each parameter, for both families: its show, which puts the slot's model on
// the editor's controls and sends nothing, and its operation, which takes the edit the control that
// fired made, sets through the command layer and shows what the model then holds. RenderModelChange is where a ModelChange
// told by lower code reaches the shows.
//
// The strip's rows (commands/params.h) have one table of their controls, kStripControls: each
// row's control by its kind, and one show, one reading and one send per kind.

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "commands/gain.h"
#include "commands/params.h"
#include "editor/edit.h"
#include "editor/editor_controls.h"
#include "editor/value_control.h"
#include "link/transaction.h"
#include "shell/editor_constants.h"
#include "shell/model_change.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// A fader per channel on its row's ByteScale: a thumb on its track, the keyboard slider that stands
// for it and a value box. Its value family (editor/value_rows.cpp: typed entry, handlers, send,
// show, link) is made from this entry and its row.
struct StripFader {
    CtlArray<ui::Image>& (*thumbs)(const EditorControls& c);
    CtlArray<ui::Slider>& (*sliders)(const EditorControls& c);
    CtlArray<ui::TextBox>& (*boxes)(const EditorControls& c);
    double trackTop, travel;  // twips: the thumb's top runs trackTop .. trackTop + travel
    const char* unit;         // read after the value ("dB")
    uint8_t resetTo;          // the byte a double click on the thumb gives

    // Channel ch's three pieces; throws std::out_of_range for a channel the window lacks.
    ValuePieces Pieces(const EditorControls& c, int16_t ch) const { return {thumbs(c)[ch], sliders(c)[ch], boxes(c)[ch]}; }
};
// A check box per channel: ticked while the value is on, its caption coloured by the state.
struct StripCheckBox {
    CtlArray<ui::CheckBox>& (*boxes)(const EditorControls& c);
};
// A picture per channel that acts as a button: one picture on, the other off, checked while on;
// a click asks for the state the model does not hold.
struct StripToggle {
    CtlArray<ui::Image>& (*buttons)(const EditorControls& c);
    ui::Image& (*on)(const EditorControls& c);
    ui::Image& (*off)(const EditorControls& c);
};
// The delay's up-downs per channel, whole milliseconds and fine steps, and the text of both in the
// slot's unit.
struct StripUpDowns {
    CtlArray<ui::UpDown>& (*whole)(const EditorControls& c);
    CtlArray<ui::UpDown>& (*fine)(const EditorControls& c);
    CtlArray<ui::TextBox>& (*text)(const EditorControls& c);
};
// One list per output (the first output's first) of a value the device takes for every output in
// one byte: a send carries what every list holds.
struct StripOutputLists {
    CtlArray<ui::ComboBox>& (*lists)(const EditorControls& c);
};

// A strip row's control in the editor, both windows alike.
struct StripControl {
    const ChannelParam* row;
    std::variant<StripFader, StripCheckBox, StripToggle, StripUpDowns, StripOutputLists> control;
};

// Each strip row's control, in the rows' order (kStripParams), every row once: checked as it builds.
// It is a constant in every file that reads it: the compiler makes each fader's value family from
// its entry (editor/value_rows.cpp).
inline constexpr auto kStripControls = std::to_array<StripControl>({
    {&kDelayParam, StripUpDowns{[](const EditorControls& c) -> CtlArray<ui::UpDown>& { return c.DelayAdjUpDown; },
                                [](const EditorControls& c) -> CtlArray<ui::UpDown>& { return c.DelayFineUpDown; },
                                [](const EditorControls& c) -> CtlArray<ui::TextBox>& { return c.DelayTextBoxes; }}},
    {&kGainParam, StripFader{[](const EditorControls& c) -> CtlArray<ui::Image>& { return c.GainSl; },
                             [](const EditorControls& c) -> CtlArray<ui::Slider>& { return c.GainSliders; },
                             [](const EditorControls& c) -> CtlArray<ui::TextBox>& { return c.GainText; },
                             kGainThumbTop, kGainThumbTravel, "dB", kGainZeroDbByte}},
    {&kPolarityParam, StripCheckBox{[](const EditorControls& c) -> CtlArray<ui::CheckBox>& { return c.PolarityChecks; }}},
    {&kSpeakerDriveParam, StripOutputLists{[](const EditorControls& c) -> CtlArray<ui::ComboBox>& { return c.ComboVoltage; }}},
    {&kMuteParam, StripToggle{[](const EditorControls& c) -> CtlArray<ui::Image>& { return c.ImgMute; },
                              [](const EditorControls& c) -> ui::Image& { return c.ImgMuteON; },
                              [](const EditorControls& c) -> ui::Image& { return c.ImgMuteOFF; }}},
});
// A strip row without its control would be neither shown nor sent.
constexpr bool EachStripRowHasItsControl() {
    if (kStripControls.size() != kStripParams.size()) return false;
    for (std::size_t i = 0; i < kStripParams.size(); ++i)
        if (kStripControls[i].row != kStripParams[i]) return false;
    return true;
}
static_assert(EachStripRowHasItsControl(), "every strip row has its control, in the rows' order");

// Strip row p's entry in kStripControls; throws std::out_of_range for a row the table lacks.
const StripControl& StripControlOf(const ChannelParam& p);

// Renders `change` on the window of `fam` (WindowFamily: the window the registry holds for the
// slot, which the change names). Nothing without a window.
void RenderModelChange(const EditorFamily& fam, const ModelChange& change);

// Puts every strip row of the slot's model on its editor, in the rows' order: each channel's
// control of each row the channel has. Nothing is sent; nothing while the slot's editor was never
// made.
void ShowStrip(const EditorFamily& fam);

// Puts channel ch's value of strip row p on its control. Nothing for a channel without the row,
// nor without an editor.
void ShowStripParam(const EditorFamily& fam, const ChannelParam& p, ChannelId ch);

// The edit channel ch's control of strip row p makes as it stands after its event: a fader's
// byte, a box's tick, a toggle the state the model does not hold, the up-downs' delay, the output
// lists the drive byte of what every list holds. Only for a channel of the window that has the row.
ChannelEdit StripEditOf(const EditorFamily& fam, const ChannelParam& p, ChannelId ch);
// The edit set through its row and shown from the model (output lists: every output's list). A
// channel the family lacks, or without the row, sends nothing (NothingSent); without the window
// nothing is sent (Refused).
SendResult SendStrip(const EditorFamily& fam, const ChannelEdit& e);

}  // namespace sonvela
