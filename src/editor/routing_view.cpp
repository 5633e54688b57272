#include "editor/routing_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

#include "commands/input_source.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "editor/binding.h"
#include "editor/editor_controls.h"
#include "editor/edit.h"
#include "editor/param_views.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;
using P = PieceIndex;

// The kinds of a routing block's controls, each with one show, one refresh, one reading and one
// send; the pieces a kind reads, in its binding's order (cell k of the channel's line):
//   Choice     the output's list (single, on its page), its left and right input lines per output
//              (element o on the delay page, o + diagramFrom in the block diagram)
//   Cell       the page's box, spinner, level text and line of cell k, then the cell's lines on the
//              delay page and in the block diagram
//   MixerCell  an input's on picture, level slider, level text and block diagram line of each
//              cell, then the on and off pictures (single controls)
enum class RoutingKind : uint8_t { Choice, Cell, MixerCell };

// What a kind needs beyond its pieces: where a line both the delay page and the block diagram draw
// has its second element.
struct RoutingLines {
    int16_t diagramFrom = 0;
};

using RoutingBinding = Binding<ParamBlock, RoutingKind, RoutingLines>;

// Each routing block's binding: an output's (a family has one of the first two), then the mixer.
// The windows' own rows lay the pieces out.
const std::array<RoutingBinding, 3> kRoutingBindings = {{
    {&kRoutingChoiceBlock, RoutingKind::Choice,
     {{{"ComboRout", K::ComboBox, P::Single}, {"LineRoutL", K::Line, P::Output}, {"LineRoutR", K::Line, P::Output}}},
     {3}},
    {&kRoutingCellBlock, RoutingKind::Cell,
     {{{"CheckRoutOut", K::CheckBox, P::Cell}, {"UpDownRoutOut", K::UpDown, P::Cell}, {"TextRoutOut", K::TextBox, P::Cell},
       {"LineRoutOut", K::Line, P::Cell}, {"LineRoutDly", K::Line, P::OutputCell}, {"LineRoutRout", K::Line, P::OutputCell}}}},
    {&kInputMixerBlock, RoutingKind::MixerCell,
     {{{"ImgCheckRoutIn", K::Image, P::ChannelCell}, {"SliderRoutIn", K::Slider, P::ChannelCell},
       {"TextRoutIn", K::TextBox, P::ChannelCell}, {"Line4", K::Line, P::ChannelCell}, {"ImgRoutOn", K::Image, P::Single},
       {"ImgRoutOff", K::Image, P::Single}}}},
}};

// Piece i of binding b for cell k of channel ch on the family's window.
template <class T>
T& Piece_(const EditorFamily& fam, const RoutingBinding& b, size_t i, ChannelId ch, int16_t k) {
    const Piece& p = b.pieces[i];
    return PieceOn<T>(fam.Ctl().Window, p, PieceIndexOf(fam.L, p, ch, k));
}

// ---- The shows, one per kind: cell k's model byte v on its controls; nothing sent.

// The source's lines on both of the output's strips; a byte that names no choice leaves them.
void ChoiceLines(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, uint8_t v) {
    if (v > kLastRoutingItem) return;
    const std::array<bool, 2> shown = {v != 1, v != 0};  // the left input's lines, the right's
    const int16_t o = PieceIndexOf(fam.L, b.pieces[1], ch, 0);
    for (const int16_t e : {o, static_cast<int16_t>(o + b.extra.diagramFrom)}) {
        for (size_t i = 0; i < shown.size(); ++i) fam.Ctl().Window.Array<ui::Line>(b.pieces[1 + i].name)[e].SetVisible(shown[i]);
    }
}
void ShowChoice(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, uint8_t v) {
    Piece_<ui::ComboBox>(fam, b, 0, ch, 0).SetListIndex(std::min<int32_t>(v, kLastRoutingItem));
    ChoiceLines(fam, b, ch, v);
}

void CellLines(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, int16_t k, uint8_t v) {
    Piece_<ui::Line>(fam, b, 4, ch, k).SetVisible(RoutingCellOn(v));
    Piece_<ui::Line>(fam, b, 5, ch, k).SetVisible(RoutingCellOn(v));
}
void ShowCell(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, int16_t k, uint8_t v) {
    const bool on = RoutingCellOn(v);
    Piece_<ui::UpDown>(fam, b, 1, ch, k).SetValue(RoutingCellCode(v));
    // A greyed box counts as ticked and stays as it is.
    ui::CheckBox& box = Piece_<ui::CheckBox>(fam, b, 0, ch, k);
    if ((TickedBit(box.Value()) != 0) != on) box.SetValue(on ? 1 : 0);
    ShowText(Piece_<ui::TextBox>(fam, b, 2, ch, k), RoutingCellText(RoutingCellCode(v)));
    Piece_<ui::Line>(fam, b, 3, ch, k).SetVisible(on);
    CellLines(fam, b, ch, k, v);
}

// The mixer's line is hidden while the noise generator is on.
void ShowMixerCell(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, int16_t k, uint8_t v) {
    const bool on = RoutingCellOn(v);
    const int32_t code = RoutingCellCode(v);
    ui::Image& button = Piece_<ui::Image>(fam, b, 0, ch, k);
    button.SetPicture(Piece_<ui::Image>(fam, b, on ? 4 : 5, ch, k).Picture());
    button.SetChecked(on);
    Piece_<ui::Line>(fam, b, 3, ch, k).SetVisible(on && !NoiseGenerator(fam).on);
    Piece_<ui::Slider>(fam, b, 1, ch, k).SetValue(kRoutingCellLevels - code);
    ShowText(Piece_<ui::TextBox>(fam, b, 2, ch, k), RoutingCellText(code));
}

void ShowOn(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, int16_t k, uint8_t v) {
    switch (b.kind) {
    case RoutingKind::Choice: ShowChoice(fam, b, ch, v); return;
    case RoutingKind::Cell: ShowCell(fam, b, ch, k, v); return;
    case RoutingKind::MixerCell: ShowMixerCell(fam, b, ch, k, v); return;
    }
}

// What a refresh shows of every channel: an output's lines (its page's controls show with the
// page), a mixer cell whole.
void RefreshOn(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, int16_t k, uint8_t v) {
    switch (b.kind) {
    case RoutingKind::Choice: ChoiceLines(fam, b, ch, v); return;
    case RoutingKind::Cell: CellLines(fam, b, ch, k, v); return;
    case RoutingKind::MixerCell: ShowMixerCell(fam, b, ch, k, v); return;
    }
}

// ---- What cell k's controls hold after their event, one reading per kind; `model` is the byte
// the model holds.
ParamValue Given(const EditorFamily& fam, const RoutingBinding& b, ChannelId ch, int16_t k, uint8_t model) {
    switch (b.kind) {
    case RoutingKind::Choice:
        return std::clamp<ParamValue>(Piece_<ui::ComboBox>(fam, b, 0, ch, k).ListIndex(), 0, kLastRoutingItem);
    case RoutingKind::Cell:
        return RoutingCellByte(TickedBit(Piece_<ui::CheckBox>(fam, b, 0, ch, k).Value()) != 0,
                               Piece_<ui::UpDown>(fam, b, 1, ch, k).Value());
    // The on bit as the model holds it (the picture's click switches it), the level from the slider.
    case RoutingKind::MixerCell:
        return RoutingCellByte(RoutingCellOn(model), kRoutingCellLevels - Piece_<ui::Slider>(fam, b, 1, ch, k).Value());
    }
    return model;
}

const RoutingBinding& BindingOf(const ParamBlock& block) {
    return *std::find_if(kRoutingBindings.begin(), kRoutingBindings.end(), [&](const RoutingBinding& b) { return b.row == &block; });
}

uint8_t ValueAt(const EditorFamily& fam, const ParamBlock& b, ChannelId ch, int16_t k) {
    return static_cast<uint8_t>(HeldValueOf(fam, *b.rows[static_cast<size_t>(k)], ch));
}
int16_t RowCount(const ParamBlock& b) { return static_cast<int16_t>(b.rows.size()); }

// The output's routing block of the family, nullptr for an input.
const ParamBlock* OutputBlock(const EditorFamily& fam, ChannelId ch) {
    for (const ParamBlock* b : kOutputRoutingBlocks) {
        if (HasParam(fam, *b->rows[0], ch)) return b;
    }
    return nullptr;
}

// Row `row`'s binding and its place k in its block; nullptr for a row of no routing block.
const RoutingBinding* BindingOfRow(const ChannelParam& row, int16_t& k) {
    for (const RoutingBinding& b : kRoutingBindings) {
        for (k = 0; k < RowCount(*b.row); ++k) {
            if (b.row->rows[static_cast<size_t>(k)] == &row) return &b;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<ChannelEdit> OutputRoutingEdit(const EditorFamily& fam, ChannelId ch, int16_t k) {
    if (fam.Window() == nullptr) return std::nullopt;
    const ParamBlock* b = OutputBlock(fam, ch);
    if (b == nullptr || k < 0 || k >= RowCount(*b)) return std::nullopt;
    return ChannelEdit{b->rows[static_cast<size_t>(k)], ch, Given(fam, BindingOf(*b), ch, k, ValueAt(fam, *b, ch, k))};
}

std::optional<ChannelEdit> MixerCellEdit(const EditorFamily& fam, int16_t idx, bool toggle) {
    const std::optional<ChannelId> ch = ChannelId::Of(idx / kRoutingCells);
    const auto k = static_cast<int16_t>(idx % kRoutingCells);
    if (fam.Window() == nullptr || idx < 0 || idx >= kMixerCells || !ch || !HasParam(fam, *kInputMixerBlock.rows[0], *ch))
        return std::nullopt;
    const ParamValue held = Given(fam, BindingOf(kInputMixerBlock), *ch, k, ValueAt(fam, kInputMixerBlock, *ch, k));
    return ChannelEdit{kInputMixerBlock.rows[static_cast<size_t>(k)], *ch, toggle ? held ^ kRoutingCellOn : held};
}

SendResult SendRouting(const EditorFamily& fam, const std::optional<ChannelEdit>& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    int16_t k = 0;
    const RoutingBinding* b = e ? BindingOfRow(*e->row, k) : nullptr;
    if (b == nullptr || !HasParam(fam, *e->row, e->ch)) return NothingSent();
    const SendResult r = SetParam(fam, *e->row, e->ch, e->value);
    ShowOn(fam, *b, e->ch, k, ValueAt(fam, *b->row, e->ch, k));
    return r;
}

void ShowRouting(const EditorFamily& fam, const ParamBlock& block, ChannelId ch) {
    if (fam.Window() == nullptr || !HasParam(fam, *block.rows[0], ch)) return;
    const RoutingBinding& b = BindingOf(block);
    for (int16_t k = 0; k < RowCount(block); ++k) ShowOn(fam, b, ch, k, ValueAt(fam, block, ch, k));
}

void ShowPageRouting(const EditorFamily& fam, ChannelId ch) {
    if (const ParamBlock* b = OutputBlock(fam, ch)) ShowRouting(fam, *b, ch);
}

void ShowRoutingDiagram(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    for (const RoutingBinding& b : kRoutingBindings) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            if (!HasParam(fam, *b.row->rows[0], ch)) continue;
            for (int16_t k = 0; k < RowCount(*b.row); ++k) RefreshOn(fam, b, ch, k, ValueAt(fam, *b.row, ch, k));
        }
    }
}

void ShowMixerLines(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const RoutingBinding& b = BindingOf(kInputMixerBlock);
    const bool generator = NoiseGenerator(fam).on;
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        if (!HasParam(fam, *kInputMixerBlock.rows[0], ch)) continue;
        for (int16_t k = 0; k < kRoutingCells; ++k) {
            const bool on = RoutingCellOn(ValueAt(fam, kInputMixerBlock, ch, k));
            Piece_<ui::Line>(fam, b, 3, ch, k).SetVisible(!generator && on);
        }
    }
}

}  // namespace sonvela
