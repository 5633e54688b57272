#pragma once
// The editor's side of each parameter, for both families: its show, which puts the slot's model on
// the editor's controls and sends nothing, and its operation, which takes the edit the control that
// fired made, sets through the command layer and shows what the model then holds. RenderModelChange is where a ModelChange
// told by lower code reaches the shows.
//
// The strip's rows (commands/params.h) have one table of their bindings (editor/binding.h),
// StripBindings(): each row's control by its kind and pieces, and one show, one reading and one
// send per kind.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "commands/gain.h"
#include "commands/params.h"
#include "editor/binding.h"
#include "editor/edit.h"
#include "editor/editor_controls.h"
#include "editor/value_control.h"
#include "link/transaction.h"
#include "shell/editor_constants.h"
#include "shell/model_change.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// The kinds of a strip row's control, each with one show, one reading and one send
// (editor/param_views.cpp); the pieces a kind reads, in its binding's order:
//   Fader       thumb (Image), keyboard slider (Slider), value box (TextBox), per channel, on the
//               row's ByteScale; its value family (typed entry, handlers, link) is made from the
//               binding and its row (editor/value_rows.cpp)
//   CheckBox    a box per channel, ticked while on, its caption coloured by the state
//   Toggle      a picture per channel that acts as a button, and the on and off pictures it takes
//               (single controls); a click asks for the state the model does not hold
//   UpDowns     whole milliseconds, fine steps (UpDown) and their text (TextBox), per channel
//   OutputLists a list per output of a value the device takes for every output in one byte; a
//               send carries what every list holds
enum class StripKind : uint8_t { Fader, CheckBox, Toggle, UpDowns, OutputLists };

// What a fader needs beyond its pieces: its track and what its value reads.
struct FaderTrack {
    double trackTop = 0, travel = 0;  // twips: the thumb's top runs trackTop .. trackTop + travel
    const char* unit = "";            // read after the value ("dB")
    uint8_t resetTo = 0;              // the byte a double click on the thumb gives
};

using StripBinding = Binding<ChannelParam, StripKind, FaderTrack>;

// Each strip row's binding, in the rows' order (kStripParams), every row once.
std::span<const StripBinding> StripBindings();

// Strip row p's binding; throws std::out_of_range for a row without one.
const StripBinding& StripBindingOf(const ChannelParam& p);

// True where some channel of layout L has strip row p: a window of that family has its controls.
bool WindowHasRow(const FamilyLayout& L, const ChannelParam& p);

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
