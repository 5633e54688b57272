#pragma once
// The editor's operations as a test drives them from the slot's window: each call builds the edit
// the named control makes as it stands (the slot's window found as the registry holds it, as a
// person's event would reach it) and hands it to the operation. A test sets a control from code
// (raising nothing), then fires it here; without the slot's window of its device's family nothing is
// sent (Refused), as an event on a window of the other family reaches no device.

#include <cstdint>
#include <optional>

#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/sender_support.h"
#include "editor/delay_view.h"
#include "editor/dynamics_view.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/family_editors.h"
#include "editor/input_source_view.h"
#include "editor/param_views.h"
#include "editor/routing_view.h"
#include "editor/value_control.h"
#include "shell/model_change.h"

namespace sonvela {

namespace testing_support {

// The slot's window as its device's family holds it, as WindowFamily reads it; a family without
// its window when there is none.
inline EditorFamily FiredFamily(Shared& s, SlotId slot) {
    const FamilyEditors* editors = EditorsOf(s, slot);
    const EditorForm* f = editors != nullptr ? editors->FoundEditor(slot) : nullptr;
    return f != nullptr ? WindowFamily(*f) : EditorFamily(FamilyOf(s, slot), nullptr);
}

inline SendResult Refused() { return SendResult{ExchangeOutcome::Refused, {}}; }

// A dynamics block fired on the page's channel from control k: column k of `family`, or the switch
// box where the family has none. A block the device takes whole (the noise gate, the limiter) goes
// as all its controls hold it (its switch the box's where `withBox`, else the model's); a compressor
// row alone.
inline SendResult FireDynamics(Shared& s, SlotId slot, const ParamBlock& b, const ValueFamily& family,
                               std::optional<int16_t> k, bool whole, bool withBox = true) {
    const EditorFamily fam = FiredFamily(s, slot);
    if (fam.Window() == nullptr) return Refused();
    const ChannelId ch = fam.Ctl().CurChannel;
    const ChannelParam* row = k ? DynamicsRowOf(family, *k) : nullptr;
    if (whole) {
        if (!HasParam(fam, *b.rows[0], ch)) return SendDynamicsBlock(fam, b, ch, {}, row);
        BlockValues values = BlockValuesAt(fam, b, ch);
        for (size_t r = withBox ? 0 : 1; r < b.rows.size(); ++r) values[r] = DynamicsEditOf(fam, *b.rows[r], ch).value;
        return SendDynamicsBlock(fam, b, ch, values, row);
    }
    return SendDynamics(fam, DynamicsEditOf(fam, row != nullptr ? *row : *b.rows[0], ch));
}

}  // namespace testing_support

// ---- The strip: channel ch's control of row p as it stands, or value v.
inline SendResult SendStripParam(Shared& s, SlotId slot, const ChannelParam& p, ChannelId ch) {
    const EditorFamily fam = testing_support::FiredFamily(s, slot);
    return SendStrip(fam, StripEditOf(fam, p, ch));
}
inline SendResult SendStripValue(Shared& s, SlotId slot, const ChannelParam& p, ChannelId ch, ParamValue v) {
    return SendStrip(testing_support::FiredFamily(s, slot), ChannelEdit{&p, ch, v});
}
// A model change drawn as lower code tells it.
inline void RenderModelChange(Shared& s, SlotId slot, const ModelChange& change) { TellEditor(s, slot, change); }

// ---- The dynamics of the page's channel.
inline SendResult SendNoiseGate(Shared& s, SlotId slot, int16_t k) {
    return testing_support::FireDynamics(s, slot, kNoiseGateBlock, kNoiseGateFamily, k, true);
}
inline SendResult SendCompressorOnOff(Shared& s, SlotId slot) {
    return testing_support::FireDynamics(s, slot, kCompressorBlock, kCompressorFamily, std::nullopt, false);
}
inline SendResult SendCompressor(Shared& s, SlotId slot, int16_t k) {
    return testing_support::FireDynamics(s, slot, kCompressorBlock, kCompressorFamily, k, false);
}
inline SendResult SendLimiterBypass(Shared& s, SlotId slot) {
    return testing_support::FireDynamics(s, slot, kLimiterBlock, kLimiterFamily, std::nullopt, false);
}
inline SendResult SendLimiter(Shared& s, SlotId slot) {
    return testing_support::FireDynamics(s, slot, kLimiterBlock, kLimiterFamily, int16_t{1}, true, false);
}

// ---- Routing: the page's output control k, mixer cell idx.
inline SendResult SendOutputRouting(Shared& s, SlotId slot, int16_t k) {
    const EditorFamily fam = testing_support::FiredFamily(s, slot);
    if (fam.Window() == nullptr) return testing_support::Refused();
    return SendRouting(fam, OutputRoutingEdit(fam, fam.Ctl().CurChannel, k));
}
inline SendResult SendInputRouting(Shared& s, SlotId slot, int16_t idx) {
    const EditorFamily fam = testing_support::FiredFamily(s, slot);
    return SendRouting(fam, MixerCellEdit(fam, idx, false));
}
inline SendResult ToggleMixerCell(Shared& s, SlotId slot, int16_t idx) {
    const EditorFamily fam = testing_support::FiredFamily(s, slot);
    return SendRouting(fam, MixerCellEdit(fam, idx, true));
}

// ---- Input choices, the noise generator as its controls hold it, the delay unit.
inline SendResult SendInputSource(Shared& s, SlotId slot, int16_t index) {
    return SendInputSource(testing_support::FiredFamily(s, slot), index);
}
inline SendResult SendAnalogInput(Shared& s, SlotId slot, int16_t index) {
    return SendAnalogInput(testing_support::FiredFamily(s, slot), index);
}
inline SendResult SendDigitalInput(Shared& s, SlotId slot, int16_t index) {
    return SendDigitalInput(testing_support::FiredFamily(s, slot), index);
}
inline SendResult SendNoiseGenerator(Shared& s, SlotId slot) {
    const EditorFamily fam = testing_support::FiredFamily(s, slot);
    if (fam.Window() == nullptr) return testing_support::Refused();
    const EditorControls& c = fam.Ctl();
    NoiseSettings noise;
    if (const EditorControls860R* r = c.Only860RIfAny()) noise.on = TickedBit(r->CheckNoiseGenEn.Value()) != 0;
    noise.type = c.OptionNoiseLev[0].Value() ? 0 : 1;
    noise.level = NoiseLevelByte(c.SliderNoiseLev.Value());
    return SendNoiseGenerator(fam, noise);
}
inline void ShowDelayUnit(Shared& s, SlotId slot, int16_t index) { ChooseDelayUnit(testing_support::FiredFamily(s, slot), index); }

}  // namespace sonvela
