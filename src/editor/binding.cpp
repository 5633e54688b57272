/*
 * Turns a channel, and for cells or bands an index k, into the element of a control array that
 * stands for it, by arithmetic on the window's layout alone.
 */
#include "editor/binding.h"

#include "commands/eq_encoding.h"
#include "commands/routing.h"

namespace sonvela {

int16_t PieceIndexOf(const FamilyLayout& L, const Piece& p, ChannelId ch, int16_t k) {
    // Negative for an input channel, so Output and OutputCell pieces suit only rows that outputs
    // have.
    const auto output = static_cast<int16_t>(ch.Number() - L.firstOutput);
    switch (p.index) {
    case PieceIndex::Channel:
    case PieceIndex::Single: return ch.Number();
    case PieceIndex::Output: return output;
    case PieceIndex::Fixed: return p.element;
    case PieceIndex::Cell:
    case PieceIndex::BandRow: return k;
    case PieceIndex::OutputCell: return static_cast<int16_t>(kRoutingCells * output + k);
    case PieceIndex::ChannelCell: return static_cast<int16_t>(kRoutingCells * ch.Number() + k);
    case PieceIndex::PageBand: return static_cast<int16_t>((ch.Number() < L.firstOutput ? 0 : kFirstOutputBandIndex) + k);
    }
    return ch.Number();
}

}  // namespace sonvela
