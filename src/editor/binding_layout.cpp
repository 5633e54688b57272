/*
 * Makes window controls from the places written in the strip bindings. AddBoundPieces picks the
 * pieces placed on one page and works out each one's element; AddPiece turns that into a single
 * control row.
 */
#include "editor/binding_layout.h"

#include "commands/params.h"
#include "editor/editor_look.h"
#include "editor/param_views.h"

namespace sonvela {

void AddPiece(ui::Form& w, const Piece& p, const PiecePlace& at, int16_t i) {
    const int16_t element = p.index == PieceIndex::Single ? int16_t{-1} : p.index == PieceIndex::Fixed ? p.element : i;
    const ui::ContainerRef in{at.in, at.in == nullptr ? int16_t{-1} : at.inIndex.value_or(i)};
    // The offset follows i even for a Fixed piece, whose element stays its own: with left 10, dx
    // 50 and i 2 it sits at 110.
    const ui::ControlRow row{p.kind, p.name, element, in, at.left + at.dx * i, at.top + at.dy * i, at.width, at.height, at.props};
    w.AddControls(std::span<const ui::ControlRow>(&row, 1));
}

void AddBoundPieces(ui::Form& w, WindowKind kind, const FamilyLayout& L, BoundPage page) {
    const auto placed = [&](const Piece& p) -> const PiecePlace* {
        // Unused entries of a binding's pieces array have a null name and are passed over here.
        const PiecePlace* at = p.name != nullptr ? p.places[static_cast<size_t>(kind)] : nullptr;
        return at != nullptr && at->page == page ? at : nullptr;
    };
    // Single pieces get index 0, so their place is left, top unshifted.
    for (const StripBinding& b : StripBindings()) {
        for (const Piece& p : b.pieces) {
            if (const PiecePlace* at = placed(p); at != nullptr && p.index == PieceIndex::Single) AddPiece(w, p, *at, 0);
        }
        for (const ChannelId ch : ChannelsOf(L)) {
            if (!HasParam(L, *b.row, ch)) continue;
            for (const Piece& p : b.pieces) {
                const PiecePlace* at = placed(p);
                if (at == nullptr || p.index == PieceIndex::Single) continue;
                AddPiece(w, p, *at, PieceIndexOf(L, p, ch));
            }
        }
    }
}

}  // namespace sonvela
