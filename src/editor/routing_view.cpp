#include "editor/routing_view.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "commands/input_source.h"
#include "commands/params_dynamics.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "editor/editor_controls.h"
#include "editor/edit.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// A routing row's controls, by the row's channel ch and place k in its block: `show` puts the
// model's value v on them and on the block diagram; `refresh` is what a refresh shows of it for
// every channel (an output's diagram lines: its boxes belong to the page; a mixer cell whole);
// `read` is the value the controls hold, `model` the model's.
struct RoutingControl {
    const ParamBlock* block;
    void (*show)(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t v);
    void (*refresh)(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t v);
    ParamValue (*read)(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t model);
};

int16_t MixerIndex(ChannelId ch, int16_t k) { return static_cast<int16_t>(kRoutingCells * ch.Number() + k); }

// The routing choice: the source's lines on the output's two strips; a byte that names no choice
// leaves them as they are.
void ChoiceLines(const EditorFamily& fam, ChannelId ch, int16_t, uint8_t v) {
    if (v > kLastRoutingItem) return;
    const EditorControlsStd& f = fam.CtlStd();
    const int16_t o = fam.OutputIndex(ch);
    const bool left = v != 1;
    const bool right = v != 0;
    f.LineRoutL[o].SetVisible(left);
    f.LineRoutR[o].SetVisible(right);
    f.LineRoutL[static_cast<int16_t>(o + 3)].SetVisible(left);
    f.LineRoutR[static_cast<int16_t>(o + 3)].SetVisible(right);
}
void ShowChoice(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t v) {
    fam.CtlStd().ComboRout.SetListIndex(std::min<int32_t>(v, kLastRoutingItem));
    ChoiceLines(fam, ch, k, v);
}
ParamValue ReadChoice(const EditorFamily& fam, ChannelId, int16_t, uint8_t) {
    return std::clamp<ParamValue>(fam.CtlStd().ComboRout.ListIndex(), 0, kLastRoutingItem);
}

// A routing cell: its lines on the delay and routing strips of the block diagram.
void CellLines(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t v) {
    const auto line = static_cast<int16_t>(kRoutingCells * fam.OutputIndex(ch) + k);
    fam.Ctl860R().LineRoutDly[line].SetVisible(RoutingCellOn(v));
    fam.Ctl860R().LineRoutRout[line].SetVisible(RoutingCellOn(v));
}
void ShowCell(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t v) {
    const EditorControls860R& f = fam.Ctl860R();
    const bool on = RoutingCellOn(v);
    f.UpDownRoutOut[k].SetValue(RoutingCellCode(v));
    // A greyed box counts as ticked and stays as it is.
    if ((TickedBit(f.CheckRoutOut[k].Value()) != 0) != on) f.CheckRoutOut[k].SetValue(on ? 1 : 0);
    ShowText(f.TextRoutOut[k], RoutingCellText(RoutingCellCode(v)));
    f.LineRoutOut[k].SetVisible(on);
    CellLines(fam, ch, k, v);
}
ParamValue ReadCell(const EditorFamily& fam, ChannelId, int16_t k, uint8_t) {
    const EditorControls860R& f = fam.Ctl860R();
    return RoutingCellByte(TickedBit(f.CheckRoutOut[k].Value()) != 0, f.UpDownRoutOut[k].Value());
}

// A mixer cell: its picture, level slider and text, and its line in the block diagram (hidden
// while the noise generator is on).
void ShowMixerCell(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t v) {
    const EditorControls860R& f = fam.Ctl860R();
    const int16_t idx = MixerIndex(ch, k);
    const int32_t code = RoutingCellCode(v);
    f.ImgCheckRoutIn[idx].SetPicture(RoutingCellOn(v) ? f.ImgRoutOn.Picture() : f.ImgRoutOff.Picture());
    f.ImgCheckRoutIn[idx].SetChecked(RoutingCellOn(v));
    f.MixerLines[idx].SetVisible(RoutingCellOn(v) && !NoiseGenerator(fam).on);
    f.SliderRoutIn[idx].SetValue(kRoutingCellLevels - code);
    ShowText(f.TextRoutIn[idx], RoutingCellText(code));
}
// The on bit as the model holds it, the level from the slider.
ParamValue ReadMixerCell(const EditorFamily& fam, ChannelId ch, int16_t k, uint8_t model) {
    return RoutingCellByte(RoutingCellOn(model), kRoutingCellLevels - fam.Ctl860R().SliderRoutIn[MixerIndex(ch, k)].Value());
}

const std::array<RoutingControl, 3> kRoutingControls = {{
    {&kRoutingChoiceBlock, ShowChoice, ChoiceLines, ReadChoice},
    {&kRoutingCellBlock, ShowCell, CellLines, ReadCell},
    {&kInputMixerBlock, ShowMixerCell, ShowMixerCell, ReadMixerCell},
}};

const RoutingControl& ControlOf(const ParamBlock& b) {
    return *std::find_if(kRoutingControls.begin(), kRoutingControls.end(), [&](const RoutingControl& c) { return c.block == &b; });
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

// Row e.row's control and its place k in its block; nullptr for a row of no routing block.
const RoutingControl* ControlOfRow(const ChannelParam& row, int16_t& k) {
    for (const RoutingControl& c : kRoutingControls) {
        for (k = 0; k < RowCount(*c.block); ++k) {
            if (c.block->rows[static_cast<size_t>(k)] == &row) return &c;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<ChannelEdit> OutputRoutingEdit(const EditorFamily& fam, ChannelId ch, int16_t k) {
    if (fam.Window() == nullptr) return std::nullopt;
    const ParamBlock* b = OutputBlock(fam, ch);
    if (b == nullptr || k < 0 || k >= RowCount(*b)) return std::nullopt;
    return ChannelEdit{b->rows[static_cast<size_t>(k)], ch, ControlOf(*b).read(fam, ch, k, ValueAt(fam, *b, ch, k))};
}

std::optional<ChannelEdit> MixerCellEdit(const EditorFamily& fam, int16_t idx, bool toggle) {
    const std::optional<ChannelId> ch = ChannelId::Of(idx / kRoutingCells);
    const auto k = static_cast<int16_t>(idx % kRoutingCells);
    if (fam.Window() == nullptr || idx < 0 || idx >= kMixerCells || !ch || !HasParam(fam, *kInputMixerBlock.rows[0], *ch))
        return std::nullopt;
    const ParamValue held = ReadMixerCell(fam, *ch, k, ValueAt(fam, kInputMixerBlock, *ch, k));
    return ChannelEdit{kInputMixerBlock.rows[static_cast<size_t>(k)], *ch, toggle ? held ^ kRoutingCellOn : held};
}

SendResult SendRouting(const EditorFamily& fam, const std::optional<ChannelEdit>& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    int16_t k = 0;
    const RoutingControl* c = e ? ControlOfRow(*e->row, k) : nullptr;
    if (c == nullptr || !HasParam(fam, *e->row, e->ch)) return NothingSent();
    const SendResult r = SetParam(fam, *e->row, e->ch, e->value);
    c->show(fam, e->ch, k, ValueAt(fam, *c->block, e->ch, k));
    return r;
}

void ShowRouting(const EditorFamily& fam, const ParamBlock& b, ChannelId ch) {
    if (fam.Window() == nullptr || !HasParam(fam, *b.rows[0], ch)) return;
    for (int16_t k = 0; k < RowCount(b); ++k) ControlOf(b).show(fam, ch, k, ValueAt(fam, b, ch, k));
}

void ShowPageRouting(const EditorFamily& fam, ChannelId ch) {
    if (const ParamBlock* b = OutputBlock(fam, ch)) ShowRouting(fam, *b, ch);
}

void ShowRoutingDiagram(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    for (const RoutingControl& c : kRoutingControls) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            if (!HasParam(fam, *c.block->rows[0], ch)) continue;
            for (int16_t k = 0; k < RowCount(*c.block); ++k) c.refresh(fam, ch, k, ValueAt(fam, *c.block, ch, k));
        }
    }
}

void ShowMixerLines(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const bool generator = NoiseGenerator(fam).on;
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        if (!HasParam(fam, *kInputMixerBlock.rows[0], ch)) continue;
        for (int16_t k = 0; k < kRoutingCells; ++k) {
            const bool on = RoutingCellOn(ValueAt(fam, kInputMixerBlock, ch, k));
            fam.Ctl860R().MixerLines[MixerIndex(ch, k)].SetVisible(!generator && on);
        }
    }
}

}  // namespace sonvela
