#pragma once
// How a parameter's row is bound to the controls of both editor windows, one shape for every kind
// of row: {row, control kind, pieces}. A kind has one show, one reading and one send, so each of
// them is one loop over a table of bindings. The pieces are the controls by the names the forms
// give them, looked up on the window at hand: a row's controls need no member in a header. Where a
// piece sits is the window family's: a piece with a place there is made by one loop in that window
// (AddBoundPieces, editor/binding_layout.h), or right after the row its place follows
// (AddRowsWithDeviceWide, editor/device_wide_view.h); one without is laid out by the window's own rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "shell/device_types.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

// The editor windows' families, in the order a piece lists its places.
enum class WindowKind : uint8_t { Std, R860 };
inline constexpr std::size_t kWindowKinds = 2;

// The page of a window a piece is made on, in the order the window builds its pages.
enum class BoundPage : uint8_t { Delay, Level };

// Which element of a piece array stands for a row's channel: the channel's number, the output's
// place among the outputs (one control per output), or none (a single control). Fixed: the piece is
// one element of an array whatever the channel (Piece::element), such as one option of a set or a
// column of a page that shows one channel at a time. A line of four cells per channel (a routing
// block) names a cell k: by k alone (the page's line), by 4 * output place + k, or by
// 4 * channel + k. A band's row: the band's control index on the EQ page (an input's bands from 0,
// an output's from kFirstOutputBandIndex), or the band's row on its channel (a crossover's k).
enum class PieceIndex : uint8_t {
    Channel, Output, Single, Fixed,
    Cell, OutputCell, ChannelCell,
    PageBand, BandRow,
};

// The row of a window's own rows a piece is made right after (element `index` of an array).
struct PieceAfter {
    const char* name = nullptr;
    int16_t index = -1;
};

// Where element i of a piece sits in one window family: in element i of container `in` (or element
// element *inIndex of it, when given), at left + dx * i, top + dy * i.
struct PiecePlace {
    BoundPage page;
    const char* in;
    std::optional<int16_t> inIndex = std::nullopt;
    double left = 0, top = 0, width = 0, height = 0;
    double dx = 0, dy = 0;
    // A place is written at namespace scope, as a form table is, so the list lives as long as it.
    std::initializer_list<ui::PropSetting> props = {};
    // Set (a device-wide piece, AddRowsWithDeviceWide): the piece is made right after that row, so
    // that the order controls are made in, which assistive technology reads them in, keeps it
    // beside its caption.
    PieceAfter after = {};
};

// One control of a binding: its form name, its kind, which element stands for a channel, and its
// place in each window family (nullptr: that window lays it out itself).
struct Piece {
    const char* name = nullptr;
    ui::ControlKind kind = ui::ControlKind::Label;
    PieceIndex index = PieceIndex::Channel;
    std::array<const PiecePlace*, kWindowKinds> places = {};
    int16_t element = 0;  // PieceIndex::Fixed: the element of the array this piece is
};

inline constexpr std::size_t kMaxPieces = 6;

// A row bound to its controls: `Kind` names the kind of control (one show, reading and send each),
// `Extra` what that kind needs beyond its pieces (a fader's track), in the order the kind reads its
// pieces.
template <class Row, class Kind, class Extra>
struct Binding {
    const Row* row;
    Kind kind;
    std::array<Piece, kMaxPieces> pieces;
    Extra extra = {};
};

// The element of piece p that stands for channel ch (and, for a piece of cells or bands, its cell or
// band row k) on a window of layout L; PieceOn ignores it for a single control or a fixed element.
int16_t PieceIndexOf(const FamilyLayout& L, const Piece& p, ChannelId ch, int16_t k = 0);

// Piece p's element for index i (ignored for a single control or a fixed element) on window w.
// Throws std::out_of_range for a control or element the window lacks.
template <class T>
T& PieceOn(const ui::Form& w, const Piece& p, int16_t i) {
    if (p.index == PieceIndex::Single) return w.Get<T>(p.name);
    return w.Array<T>(p.name)[p.index == PieceIndex::Fixed ? p.element : i];
}

}  // namespace sonvela
