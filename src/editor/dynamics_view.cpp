#include "editor/dynamics_view.h"

#include <array>
#include <string>

#include "commands/dynamics.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "editor/edit.h"
#include "editor/value_control.h"

namespace sonvela {
namespace {

// The control of each dynamics row on the page (the rows: commands/params_dynamics.h). A value row
// is a column of its value family (thumb, hidden slider, box); the noise gate's thumb is repainted
// as it is shown.
struct DynColumn {
    const ChannelParam* row;
    const ValueFamily* family;
    int16_t index;
    bool repaint;
};
const std::array<DynColumn, 12> kDynColumns = {{
    {&kNgThresholdParam, &kNoiseGateFamily, 0, true},
    {&kNgReleaseParam, &kNoiseGateFamily, 1, true},
    {&kNgAttackParam, &kNoiseGateFamily, 2, true},
    {&kCmpThresholdParam, &kCompressorFamily, 0, false},
    {&kCmpRatioParam, &kCompressorFamily, 1, false},
    {&kCmpKneeParam, &kCompressorFamily, 2, false},
    {&kCmpReleaseParam, &kCompressorFamily, 3, false},
    {&kCmpAttackParam, &kCompressorFamily, 4, false},
    {&kCmpMakeUpParam, &kCompressorFamily, 5, false},
    {&kLimThresholdParam, &kLimiterFamily, 1, false},
    {&kLimReleaseParam, &kLimiterFamily, 4, false},
    {&kLimAttackParam, &kLimiterFamily, 5, false},
}};

// A block's switch: its box, and the block's frame it disables. A `whole` block goes to the device
// whole at every edit of a value (its frame carries them all); the noise gate's switch look goes
// with each of its edits.
struct DynSwitch {
    const ParamBlock* block;
    ui::CheckBox& (*box)(const EditorControls& c);
    ui::Frame& (*frame)(const EditorControls& c);
    bool whole;
};
const std::array<DynSwitch, 3> kDynSwitches = {{
    {&kNoiseGateBlock, [](const EditorControls& c) -> ui::CheckBox& { return c.CheckNGByp; },
     [](const EditorControls& c) -> ui::Frame& { return c.FrameNG; }, true},
    {&kCompressorBlock, [](const EditorControls& c) -> ui::CheckBox& { return c.CheckCmp; },
     [](const EditorControls& c) -> ui::Frame& { return c.FrameCmp; }, false},
    {&kLimiterBlock, [](const EditorControls& c) -> ui::CheckBox& { return c.CheckLimByp; },
     [](const EditorControls& c) -> ui::Frame& { return c.FrameLim; }, true},
}};

const DynSwitch& SwitchOf(const ParamBlock& b) {
    for (const DynSwitch& w : kDynSwitches) {
        if (w.block == &b) return w;
    }
    throw std::out_of_range(b.name);
}

// Each value column of block b, in the block's order.
template <class Each>
void EachColumn(const ParamBlock& b, Each each) {
    for (const ChannelParam* p : b.rows) {
        for (const DynColumn& c : kDynColumns) {
            if (c.row == p) each(c);
        }
    }
}

// A bypassed block's frame is disabled; the switch's caption is orange while bypassed.
void ShowSwitch(const EditorFamily& fam, const ParamBlock& b, ChannelId ch) {
    const DynSwitch& w = SwitchOf(b);
    const bool bypassed = HeldValueOf(fam, *b.rows[0], ch) != 0;
    w.frame(fam.Ctl()).SetEnabled(!bypassed);
    w.box(fam.Ctl()).SetForeColor(StateColour(bypassed));
}

// A column's text and thumb from its row's scale.
void ShowColumn(const EditorFamily& fam, const DynColumn& c, ChannelId ch) {
    const ByteScale& scale = *c.row->scale;
    const auto b = static_cast<uint8_t>(HeldValueOf(fam, *c.row, ch));
    const ValuePieces pieces = c.family->pieces(*c.family, fam.Ctl(), c.index);
    ShowText(pieces.box, scale.text(fam.S(), b));
    pieces.thumb.SetTop(KnobTop(kDynThumbTop, kDynThumbTravel, scale.step(b), scale.last + 1));
    if (c.repaint) pieces.thumb.Refresh();
}

// Column `index` of a value family, nullptr where it has none.
const DynColumn* ColumnAt(const ValueFamily& family, int16_t index) {
    for (const DynColumn& c : kDynColumns) {
        if (c.family == &family && c.index == index) return &c;
    }
    return nullptr;
}

void ShowNoiseGateOf(const EditorFamily& fam, ChannelId ch, int16_t k) {
    if (!HasParam(fam, kNgBypassParam, ch)) return;
    ShowSwitch(fam, kNoiseGateBlock, ch);
    if (const DynColumn* c = ColumnAt(kNoiseGateFamily, k)) ShowColumn(fam, *c, ch);
}

void ShowCompressorBypassOf(const EditorFamily& fam, ChannelId ch) {
    if (HasParam(fam, kCmpBypassParam, ch)) ShowSwitch(fam, kCompressorBlock, ch);
}

void ShowCompressorOf(const EditorFamily& fam, ChannelId ch, int16_t k) {
    const DynColumn* c = ColumnAt(kCompressorFamily, k);
    if (c != nullptr && HasParam(fam, *c->row, ch)) ShowColumn(fam, *c, ch);
}

void ShowLimiterBypassOf(const EditorFamily& fam, ChannelId ch) {
    if (HasParam(fam, kLimBypassParam, ch)) ShowSwitch(fam, kLimiterBlock, ch);
}

void ShowLimiterOf(const EditorFamily& fam, ChannelId ch) {
    if (HasParam(fam, kLimBypassParam, ch)) EachColumn(kLimiterBlock, [&](const DynColumn& c) { ShowColumn(fam, c, ch); });
}

// The block row p belongs to; nullptr for a row of no dynamics block.
const ParamBlock* BlockOf(const ChannelParam& p) {
    for (const DynSwitch& w : kDynSwitches) {
        for (const ChannelParam* r : w.block->rows) {
            if (r == &p) return w.block;
        }
    }
    return nullptr;
}

// What an edit of block b shows: the limiter its columns, the noise gate its switch look and the
// column edited (the first for its switch), the compressor the switch look or the column edited.
// Without a row the noise gate shows its switch look alone.
void ShowEdited(const EditorFamily& fam, const ParamBlock& b, const ChannelParam* row, ChannelId ch) {
    const bool onSwitch = row == b.rows[0];
    const DynColumn* column = nullptr;
    for (const DynColumn& c : kDynColumns) {
        if (row != nullptr && c.row == (onSwitch ? b.rows[1] : row)) column = &c;
    }
    if (&b == &kLimiterBlock) {
        if (onSwitch) ShowSwitch(fam, b, ch);
        else ShowLimiterOf(fam, ch);
        return;
    }
    if (&b == &kNoiseGateBlock || onSwitch) ShowSwitch(fam, b, ch);
    if (column != nullptr && (&b == &kNoiseGateBlock || !onSwitch)) ShowColumn(fam, *column, ch);
}

void PutDynamicsControlsOf(const EditorFamily& fam, const ParamBlock* b, ChannelId ch) {
    if (!HasParam(fam, *b->rows[0], ch)) return;
    SwitchOf(*b).box(fam.Ctl()).SetValue(static_cast<int16_t>(HeldValueOf(fam, *b->rows[0], ch)));
    EachColumn(*b, [&](const DynColumn& c) {
        const auto held = static_cast<uint8_t>(HeldValueOf(fam, *c.row, ch));
        c.family->pieces(*c.family, fam.Ctl(), c.index).slider.SetValue(c.row->scale->step(held));
    });
}

}  // namespace

// The shows draw on the family's window; nothing without one.
void ShowNoiseGate(const EditorFamily& fam, ChannelId ch, int16_t k) {
    if (fam.Window() != nullptr) ShowNoiseGateOf(fam, ch, k);
}
void ShowCompressorBypass(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() != nullptr) ShowCompressorBypassOf(fam, ch);
}
void ShowCompressor(const EditorFamily& fam, ChannelId ch, int16_t k) {
    if (fam.Window() != nullptr) ShowCompressorOf(fam, ch, k);
}
void ShowLimiterBypass(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() != nullptr) ShowLimiterBypassOf(fam, ch);
}
void ShowLimiter(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() != nullptr) ShowLimiterOf(fam, ch);
}
void PutDynamicsControls(const EditorFamily& fam, const ParamBlock& b, ChannelId ch) {
    if (fam.Window() != nullptr) PutDynamicsControlsOf(fam, &b, ch);
}

const ChannelParam* DynamicsRowOf(const ValueFamily& family, int16_t index) {
    const DynColumn* c = ColumnAt(family, index);
    return c != nullptr ? c->row : nullptr;
}

void ShowDynamicsRow(const EditorFamily& fam, const ChannelParam& row, ChannelId ch) {
    const ParamBlock* b = BlockOf(row);
    if (fam.Window() == nullptr || b == nullptr || !HasParam(fam, *b->rows[0], ch)) return;
    ShowEdited(fam, *b, &row, ch);
}

SendResult SendDynamicsBlock(const EditorFamily& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values,
                             const ChannelParam* row) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    if (!HasParam(fam, *b.rows[0], ch)) return NothingSent();
    const SendResult r = SetParamBlock(fam, b, ch, values);
    ShowEdited(fam, b, row, ch);
    return r;
}

SendResult SendDynamics(const EditorFamily& fam, const ChannelEdit& e) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    const ParamBlock* b = BlockOf(*e.row);
    if (b == nullptr || !HasParam(fam, *b->rows[0], e.ch)) return NothingSent();
    if (!SwitchOf(*b).whole) {
        const SendResult r = SetParam(fam, *e.row, e.ch, e.value);
        ShowEdited(fam, *b, e.row, e.ch);
        return r;
    }
    // The device takes the block whole: the edited row's value among the model's.
    BlockValues values = BlockValuesAt(fam, *b, e.ch);
    for (size_t i = 0; i < b->rows.size(); ++i) {
        if (b->rows[i] == e.row) values[i] = e.value;
    }
    return SendDynamicsBlock(fam, *b, e.ch, values, e.row);
}

}  // namespace sonvela
