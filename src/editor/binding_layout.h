#pragma once
// Makes the controls of the bindings (editor/binding.h) whose pieces have a place in a window
// family: one loop for both windows, run by each window's rows as it builds the page.

#include "editor/binding.h"
#include "shell/device_types.h"
#include "ui/ui.h"

namespace sonvela {

// Piece p made on window w at place `at`: element i of it (none for a single control, its own for a
// fixed one), at the place's left + dx * i, top + dy * i.
void AddPiece(ui::Form& w, const Piece& p, const PiecePlace& at, int16_t i);

// Every strip binding's pieces placed on `page` of window kind `kind`: its single controls once,
// then for each channel of layout L that has the row its pieces in turn (a piece per output: the
// output's element). The bindings' order, then the channels', is their tab order.
void AddBoundPieces(ui::Form& w, WindowKind kind, const FamilyLayout& L, BoundPage page);

}  // namespace sonvela
