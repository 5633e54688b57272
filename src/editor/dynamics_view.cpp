#include "editor/dynamics_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/dynamics.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "editor/binding.h"
#include "editor/edit.h"
#include "editor/value_control.h"
#include "shell/editor_constants.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;
using P = PieceIndex;

// The kinds of a dynamics row's control, each with one show, one reading and one putting; the
// pieces a kind reads, in its binding's order:
//   Column  thumb (Image), hidden keyboard slider (Slider), value box (TextBox): the element of
//           each array that stands for the row on whatever channel the page shows
//   Switch  the block's bypass box (CheckBox), ticked while bypassed, its caption coloured by the
//           state; its row is the block's switch
enum class DynKind : uint8_t { Column, Switch };

// What an edit of a block's row shows, besides sending it.
enum class EditShows : uint8_t {
    Edited,      // the switch look or the column edited
    WithSwitch,  // the switch look at every edit, and the column edited (the first for the switch)
    Columns,     // the switch look for the switch, else every column of the block
};

// What a kind needs beyond its pieces.
struct DynExtra {
    // Column: its thumb's track (twips) and whether the thumb is repainted as it is shown.
    double trackTop = kDynThumbTop, travel = kDynThumbTravel;
    bool repaint = false;
    // Switch: the frame of its block (its form name), disabled while bypassed; whether the device
    // takes the block whole at every edit of a value (the frame carries them all), and what an edit
    // shows.
    const char* frame = nullptr;
    bool whole = false;
    EditShows shows = EditShows::Edited;
};

using DynBinding = Binding<ChannelParam, DynKind, DynExtra>;

// A column's thumb, slider and box: element e of each array.
constexpr std::array<Piece, kMaxPieces> Column(const char* thumb, const char* slider, const char* box, int16_t e) {
    return {{{thumb, K::Image, P::Fixed, {}, e}, {slider, K::Slider, P::Fixed, {}, e}, {box, K::TextBox, P::Fixed, {}, e}}};
}

// The page's bindings (the rows: commands/params_dynamics.h), each block's switch then its
// columns in the block's order. The controls are laid out by each window's own rows.
constexpr std::array<DynBinding, 15> kDynBindings = {{
    {&kNgBypassParam, DynKind::Switch, {{{"CheckNGByp", K::CheckBox, P::Single}}},
     {.frame = "FrameNG", .whole = true, .shows = EditShows::WithSwitch}},
    {&kNgThresholdParam, DynKind::Column, Column("NGSl", "SliderNG", "NGText", 0), {.repaint = true}},
    {&kNgReleaseParam, DynKind::Column, Column("NGSl", "SliderNG", "NGText", 1), {.repaint = true}},
    {&kNgAttackParam, DynKind::Column, Column("NGSl", "SliderNG", "NGText", 2), {.repaint = true}},
    {&kCmpBypassParam, DynKind::Switch, {{{"CheckCmp", K::CheckBox, P::Single}}}, {.frame = "FrameCmp"}},
    {&kCmpThresholdParam, DynKind::Column, Column("CmpSl", "SliderCmp", "CmpText", 0)},
    {&kCmpRatioParam, DynKind::Column, Column("CmpSl", "SliderCmp", "CmpText", 1)},
    {&kCmpKneeParam, DynKind::Column, Column("CmpSl", "SliderCmp", "CmpText", 2)},
    {&kCmpReleaseParam, DynKind::Column, Column("CmpSl", "SliderCmp", "CmpText", 3)},
    {&kCmpAttackParam, DynKind::Column, Column("CmpSl", "SliderCmp", "CmpText", 4)},
    {&kCmpMakeUpParam, DynKind::Column, Column("CmpSl", "SliderCmp", "CmpText", 5)},
    {&kLimBypassParam, DynKind::Switch, {{{"CheckLimByp", K::CheckBox, P::Single}}},
     {.frame = "FrameLim", .whole = true, .shows = EditShows::Columns}},
    {&kLimThresholdParam, DynKind::Column, Column("LimSl", "SliderLim", "LimText", 1)},
    {&kLimReleaseParam, DynKind::Column, Column("LimSl", "SliderLim", "LimText", 4)},
    {&kLimAttackParam, DynKind::Column, Column("LimSl", "SliderLim", "LimText", 5)},
}};

// The binding of row p; nullptr for a row of no dynamics block.
const DynBinding* BindingOf(const ChannelParam& p) {
    for (const DynBinding& b : kDynBindings) {
        if (b.row == &p) return &b;
    }
    return nullptr;
}

// The block row p belongs to; nullptr for a row of no dynamics block.
const ParamBlock* BlockOf(const ChannelParam& p) {
    for (const ParamBlock* b : kDynamicsBlocks) {
        if (std::find(b->rows.begin(), b->rows.end(), &p) != b->rows.end()) return b;
    }
    return nullptr;
}

// Block b's switch.
const DynBinding& SwitchOf(const ParamBlock& b) { return *BindingOf(*b.rows[0]); }

// The column of block b whose pieces' element is `element`, nullptr where it has none.
const DynBinding* ColumnAt(const ParamBlock& b, int16_t element) {
    for (const ChannelParam* p : b.rows) {
        const DynBinding* c = BindingOf(*p);
        if (c->kind == DynKind::Column && c->pieces[0].element == element) return c;
    }
    return nullptr;
}

// The block whose columns a value family's handlers drive (editor/value_rows.cpp).
const ParamBlock* BlockOf(const ValueFamily& v) {
    if (&v == &kNoiseGateFamily) return &kNoiseGateBlock;
    if (&v == &kCompressorFamily) return &kCompressorBlock;
    if (&v == &kLimiterFamily) return &kLimiterBlock;
    return nullptr;
}

// Piece k of binding b on the family's window; the page shows one channel at a time.
template <class T>
T& Piece_(const EditorFamily& fam, const DynBinding& b, size_t k) {
    return PieceOn<T>(fam.Ctl().Window, b.pieces[k], 0);
}

// ---- The shows, one per kind: channel ch's model value on its control; nothing sent.

// A bypassed block's frame is disabled; the switch's caption is orange while bypassed.
void ShowSwitch(const EditorFamily& fam, const DynBinding& w, ChannelId ch) {
    const bool bypassed = HeldValueOf(fam, *w.row, ch) != 0;
    fam.Ctl().Window.Get<ui::Frame>(w.extra.frame).SetEnabled(!bypassed);
    Piece_<ui::CheckBox>(fam, w, 0).SetForeColor(StateColour(bypassed));
}

// A column's text and thumb from its row's scale.
void ShowColumn(const EditorFamily& fam, const DynBinding& c, ChannelId ch) {
    const ByteScale& scale = *c.row->scale;
    const auto b = static_cast<uint8_t>(HeldValueOf(fam, *c.row, ch));
    ShowText(Piece_<ui::TextBox>(fam, c, 2), scale.text(fam.S(), b));
    ui::Image& thumb = Piece_<ui::Image>(fam, c, 0);
    thumb.SetTop(KnobTop(c.extra.trackTop, c.extra.travel, scale.step(b), scale.last + 1));
    if (c.extra.repaint) thumb.Refresh();
}

void ShowOn(const EditorFamily& fam, const DynBinding& b, ChannelId ch) {
    switch (b.kind) {
    case DynKind::Column: ShowColumn(fam, b, ch); return;
    case DynKind::Switch: ShowSwitch(fam, b, ch); return;
    }
}

// ---- What the row's control holds after its event, one reading per kind (the page shows the
// edit's channel).
ParamValue Given(const EditorFamily& fam, const DynBinding& b) {
    switch (b.kind) {
    case DynKind::Column: return b.row->scale->byteOfStep(Piece_<ui::Slider>(fam, b, 1).Value());
    case DynKind::Switch: return TickedBit(Piece_<ui::CheckBox>(fam, b, 0).Value());  // any state but clear is on
    }
    return 0;
}

// ---- The putting, one per kind: the control that takes the value takes channel ch's, raising
// nothing (a column's text and thumb are its show's).
void Put(const EditorFamily& fam, const DynBinding& b, ChannelId ch) {
    const ParamValue held = HeldValueOf(fam, *b.row, ch);
    switch (b.kind) {
    case DynKind::Column: Piece_<ui::Slider>(fam, b, 1).SetValue(b.row->scale->step(static_cast<uint8_t>(held))); return;
    case DynKind::Switch: Piece_<ui::CheckBox>(fam, b, 0).SetValue(static_cast<int16_t>(held)); return;
    }
}

// Each column of block b, in the block's order.
template <class Each>
void EachColumn(const ParamBlock& b, Each each) {
    for (const ChannelParam* p : b.rows) {
        const DynBinding& c = *BindingOf(*p);
        if (c.kind == DynKind::Column) each(c);
    }
}

void ShowNoiseGateOf(const EditorFamily& fam, ChannelId ch, int16_t k) {
    if (!HasParam(fam, kNgBypassParam, ch)) return;
    ShowSwitch(fam, SwitchOf(kNoiseGateBlock), ch);
    if (const DynBinding* c = ColumnAt(kNoiseGateBlock, k)) ShowColumn(fam, *c, ch);
}

void ShowCompressorBypassOf(const EditorFamily& fam, ChannelId ch) {
    if (HasParam(fam, kCmpBypassParam, ch)) ShowSwitch(fam, SwitchOf(kCompressorBlock), ch);
}

void ShowCompressorOf(const EditorFamily& fam, ChannelId ch, int16_t k) {
    const DynBinding* c = ColumnAt(kCompressorBlock, k);
    if (c != nullptr && HasParam(fam, *c->row, ch)) ShowColumn(fam, *c, ch);
}

void ShowLimiterBypassOf(const EditorFamily& fam, ChannelId ch) {
    if (HasParam(fam, kLimBypassParam, ch)) ShowSwitch(fam, SwitchOf(kLimiterBlock), ch);
}

void ShowLimiterOf(const EditorFamily& fam, ChannelId ch) {
    if (HasParam(fam, kLimBypassParam, ch)) EachColumn(kLimiterBlock, [&](const DynBinding& c) { ShowColumn(fam, c, ch); });
}

// What an edit of `row` of block b shows, as the block's switch says (EditShows). Without a row
// (a block sent whole) nothing is edited: the noise gate shows its switch look alone, the limiter
// its columns.
void ShowEdited(const EditorFamily& fam, const ParamBlock& b, const ChannelParam* row, ChannelId ch) {
    const DynBinding& sw = SwitchOf(b);
    const bool onSwitch = row == b.rows[0];
    switch (sw.extra.shows) {
    case EditShows::Columns:
        if (onSwitch) ShowSwitch(fam, sw, ch);
        else EachColumn(b, [&](const DynBinding& c) { ShowColumn(fam, c, ch); });
        return;
    case EditShows::WithSwitch:
        ShowSwitch(fam, sw, ch);
        if (row != nullptr) ShowColumn(fam, *BindingOf(onSwitch ? *b.rows[1] : *row), ch);
        return;
    case EditShows::Edited:
        if (row != nullptr) ShowOn(fam, *BindingOf(*row), ch);
        return;
    }
}

void PutDynamicsControlsOf(const EditorFamily& fam, const ParamBlock& b, ChannelId ch) {
    if (!HasParam(fam, *b.rows[0], ch)) return;
    for (const ChannelParam* p : b.rows) Put(fam, *BindingOf(*p), ch);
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
    if (fam.Window() != nullptr) PutDynamicsControlsOf(fam, b, ch);
}

const ChannelParam* DynamicsRowOf(const ValueFamily& family, int16_t index) {
    const ParamBlock* b = BlockOf(family);
    const DynBinding* c = b != nullptr ? ColumnAt(*b, index) : nullptr;
    return c != nullptr ? c->row : nullptr;
}

ChannelEdit DynamicsEditOf(const EditorFamily& fam, const ChannelParam& row, ChannelId ch) {
    // Without the window or the block on the channel there is nothing to read: SendDynamics sends none.
    const ParamBlock* b = BlockOf(row);
    if (fam.Window() == nullptr || b == nullptr || !HasParam(fam, *b->rows[0], ch)) return {&row, ch, 0};
    return {&row, ch, Given(fam, *BindingOf(row))};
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
    if (!SwitchOf(*b).extra.whole) {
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
