#pragma once
// The editor's side of the band rows (commands/band_params.h), both families. Each frame has one
// table of bindings (editor/binding.h), BandBindings(f): each row's controls by their form names
// and the kind that shows and reads them, one show and one reading per kind. A band is addressed as
// the rows address it (channel and row); which element of a piece stands for it is the piece's
// PieceIndex (an EQ band's control index on the page, a crossover filter's k). A band's send is
// the frame's one request of all its values, built from its rows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "commands/band_params.h"
#include "editor/binding.h"
#include "editor/edit.h"
#include "link/transaction.h"

namespace sonvela {

class EditorFamily;

// The kinds of a band row's control, each with one show and one reading (editor/band_views.cpp);
// the pieces a kind reads, in its binding's order:
//   Caption  a label with the row's text (the filter type's name); read from the model alone
//   Switch   a label that acts as a toggle: coloured, ticked and on a red ground while set; read
//            from the model alone (a click asks for the state the model does not hold)
//   TextBox  a box with the row's text, read back through the row's ofText
//   UpDown   an up-down on the row's value and the box with its text, the up-down read
//   Slider   thumb (Image), slider (Slider) and value box (TextBox) on the row's ByteScale, the
//            slider read
//   List     a list whose item is the value (a higher one shows as the extra's last), read
//            through the row's typed
//   Marker   the band's marker on the graph, at its frequency and gain on the scale the graph was
//            last drawn with; read by its own drag
enum class BandKind : uint8_t { Caption, Switch, TextBox, UpDown, Slider, List, Marker };

// What a band control needs beyond its pieces.
struct BandExtra {
    // Whether the control takes input, from the band's values; nullptr leaves it as it is.
    bool (*enabled)(const BandValues& v) = nullptr;
    double trackTop = 0, travel = 0;  // a slider's thumb: its top runs trackTop .. trackTop + travel
    ParamValue last = 0;              // a list's last item
};

using BandBinding = Binding<BandParam, BandKind, BandExtra>;

// Frame f's bindings, in the order its controls are shown.
std::span<const BandBinding> BandBindings(const BandFrame& f);

// Whether filter type `type` has a gain: the bell and the shelves; the passes and the notch have none.
bool FilterHasGain(ParamValue type);

// Puts the model's values of band `row` of channel ch (the channel the page shows) on their
// controls, in the bindings' order. Nothing for a band the channel lacks; sends nothing.
void ShowBandControls(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row);
// The value row p's control of band `row` of channel ch holds, as the row takes it: read by the
// control's own handler. nullopt where it holds none (a frequency box with no number) or the row
// has no control that holds a value (an EQ band's filter type and on/off state).
std::optional<ParamValue> BandControlValue(const EditorFamily& fam, const BandParam& p, ChannelId ch, int16_t row);
// Band `row` of channel ch with `edits` in place of the model's values, set in the frame's one
// request (the model takes it only when the device took it), then every control of the band shown
// from the model: after a failed send they show the device's values again. Refused without the
// window; nothing for a band the channel lacks.
SendResult SendBandEdits(const EditorFamily& fam, const BandFrame& f, ChannelId ch, int16_t row,
                         std::span<const BandEdit> edits);

}  // namespace sonvela
