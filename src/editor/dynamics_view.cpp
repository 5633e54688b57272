#include "editor/dynamics_view.h"

#include <array>
#include <string>

#include "commands/dynamics.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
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

// A block's switch: its box, and the block's frame it disables.
struct DynSwitch {
    const ParamBlock* block;
    ui::CheckBox& (*box)(const EditorControls& c);
    ui::Frame& (*frame)(const EditorControls& c);
};
const std::array<DynSwitch, 3> kDynSwitches = {{
    {&kNoiseGateBlock, [](const EditorControls& c) -> ui::CheckBox& { return c.CheckNGByp; },
     [](const EditorControls& c) -> ui::Frame& { return c.FrameNG; }},
    {&kCompressorBlock, [](const EditorControls& c) -> ui::CheckBox& { return c.CheckCmp; },
     [](const EditorControls& c) -> ui::Frame& { return c.FrameCmp; }},
    {&kLimiterBlock, [](const EditorControls& c) -> ui::CheckBox& { return c.CheckLimByp; },
     [](const EditorControls& c) -> ui::Frame& { return c.FrameLim; }},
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
    const ValuePieces pieces = c.family->pieces(fam.Ctl(), c.index);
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

// The byte a column's hidden slider stands for.
ParamValue SliderByte(const EditorFamily& fam, const DynColumn& c) {
    return c.row->scale->byteOfStep(c.family->pieces(fam.Ctl(), c.index).slider.Value());
}

// Block b of the page's channel as its controls hold it: every value column's slider, and the
// switch's box where `withSwitch` (else the model's switch).
BlockValues BlockOfControls(const EditorFamily& fam, const ParamBlock& b, ChannelId ch, bool withSwitch) {
    BlockValues values = BlockValuesAt(fam, b, ch);
    if (withSwitch) values[0] = TickedBit(SwitchOf(b).box(fam.Ctl()).Value());
    for (size_t i = 1; i < b.rows.size(); ++i) {
        EachColumn(b, [&](const DynColumn& c) {
            if (c.row == b.rows[i]) values[i] = SliderByte(fam, c);
        });
    }
    return values;
}

SendResult SendNoiseGateOf(const EditorFamily& fam, int16_t k) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    if (!HasParam(fam, kNgBypassParam, ch)) return NothingSent();
    SendResult r = SetParamBlock(fam, kNoiseGateBlock, ch, BlockOfControls(fam, kNoiseGateBlock, ch, true));
    ShowNoiseGateOf(fam, ch, k);
    return r;
}

SendResult SendCompressorOnOffOf(const EditorFamily& fam) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    if (!HasParam(fam, kCmpBypassParam, ch)) return NothingSent();
    SendResult r = SetParam(fam, kCmpBypassParam, ch, TickedBit(fam.Ctl().CheckCmp.Value()));
    ShowCompressorBypassOf(fam, ch);
    return r;
}

SendResult SendCompressorOf(const EditorFamily& fam, int16_t k) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    if (!HasParam(fam, kCmpBypassParam, ch)) return NothingSent();
    const DynColumn* c = ColumnAt(kCompressorFamily, k);
    // Without a column the block goes as it stands.
    SendResult r = c != nullptr ? SetParam(fam, *c->row, ch, SliderByte(fam, *c))
                                : SetParamBlock(fam, kCompressorBlock, ch, BlockValuesAt(fam, kCompressorBlock, ch));
    ShowCompressorOf(fam, ch, k);
    return r;
}

SendResult SendLimiterBypassOf(const EditorFamily& fam) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    if (!HasParam(fam, kLimBypassParam, ch)) return NothingSent();
    SendResult r = SetParam(fam, kLimBypassParam, ch, TickedBit(fam.Ctl().CheckLimByp.Value()));
    ShowLimiterBypassOf(fam, ch);
    return r;
}

SendResult SendLimiterOf(const EditorFamily& fam) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    if (!HasParam(fam, kLimBypassParam, ch)) return NothingSent();
    SendResult r = SetParamBlock(fam, kLimiterBlock, ch, BlockOfControls(fam, kLimiterBlock, ch, false));
    ShowLimiterOf(fam, ch);
    return r;
}

void PutDynamicsControlsOf(const EditorFamily& fam, const ParamBlock* b, ChannelId ch) {
    if (!HasParam(fam, *b->rows[0], ch)) return;
    SwitchOf(*b).box(fam.Ctl()).SetValue(static_cast<int16_t>(HeldValueOf(fam, *b->rows[0], ch)));
    EachColumn(*b, [&](const DynColumn& c) {
        const auto held = static_cast<uint8_t>(HeldValueOf(fam, *c.row, ch));
        c.family->pieces(fam.Ctl(), c.index).slider.SetValue(c.row->scale->step(held));
    });
}

}  // namespace

void ShowNoiseGate(const EditorFamily& fam, ChannelId ch, int16_t k) { OnEditor(fam, ShowNoiseGateOf, ch, k); }
void ShowCompressorBypass(const EditorFamily& fam, ChannelId ch) { OnEditor(fam, ShowCompressorBypassOf, ch); }
void ShowCompressor(const EditorFamily& fam, ChannelId ch, int16_t k) { OnEditor(fam, ShowCompressorOf, ch, k); }
void ShowLimiterBypass(const EditorFamily& fam, ChannelId ch) { OnEditor(fam, ShowLimiterBypassOf, ch); }
void ShowLimiter(const EditorFamily& fam, ChannelId ch) { OnEditor(fam, ShowLimiterOf, ch); }
void PutDynamicsControls(const EditorFamily& fam, const ParamBlock& b, ChannelId ch) { OnEditor(fam, PutDynamicsControlsOf, &b, ch); }

const ChannelParam* DynamicsRowOf(const ValueFamily& family, int16_t index) {
    const DynColumn* c = ColumnAt(family, index);
    return c != nullptr ? c->row : nullptr;
}

SendResult SendNoiseGate(Shared& s, SlotId slot, int16_t k) { return OnEditor(s, slot, SendNoiseGateOf, k); }
SendResult SendCompressorOnOff(Shared& s, SlotId slot) { return OnEditor(s, slot, SendCompressorOnOffOf); }
SendResult SendCompressor(Shared& s, SlotId slot, int16_t k) { return OnEditor(s, slot, SendCompressorOf, k); }
SendResult SendLimiterBypass(Shared& s, SlotId slot) { return OnEditor(s, slot, SendLimiterBypassOf); }
SendResult SendLimiter(Shared& s, SlotId slot) { return OnEditor(s, slot, SendLimiterOf); }

}  // namespace sonvela
