#pragma once
// What a control's handler does with what it holds, for tests that set controls as a refresh does
// (their handlers do not run) and then let one of them fire: the edit built from the control, sent
// through the window's own family.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "commands/band_params.h"
#include "commands/device_wide.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/device_wide_view.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/output_senders_view.h"
#include "shell/tables.h"

namespace sonvela::testing_support {

// Device-wide row p takes v as its control gives it.
inline SendResult SendDevice(const EditorForm& f, const DeviceParam& p, ParamValue v) {
    return SendDeviceEdit(WindowFamily(f), {&p, v});
}
// The edit `fired` (element `index`) holds for row p, sent.
inline SendResult SendFromControl(const EditorForm& f, const DeviceParam& p, const ui::Control& fired, int16_t index = 0) {
    const EditorFamily fam = WindowFamily(f);
    return SendDeviceEdit(fam, DeviceEditOf(fam, p, fired, index));
}
// The link byte as every link box of the window stands: bit 0 the input pair box, bit k box k.
inline SendResult SendLinkBoxes(const EditorForm& f) {
    const EditorFamily fam = WindowFamily(f);
    int32_t byte = fam.L.inputsLinkBit && TickedBit(f.Ctl().CheckLinkIn.Value()) != 0 ? 1 : 0;
    for (int16_t k = fam.L.linkFirst; k <= fam.L.linkLast; ++k) {
        if (TickedBit(f.Ctl().CheckLinkOut[k].Value()) != 0) byte |= BitMask[static_cast<size_t>(k)];
    }
    return SendDevice(f, kChannelLinksParam, byte);
}

// EQ band `index` with `edits` in place, as a handler sends it: refused without the window,
// nothing for an index off the page.
inline SendResult SendBand(const EditorForm& f, int16_t index, std::span<const BandEdit> edits) {
    const EditorFamily fam = WindowFamily(f);
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    const std::optional<BandRef> b = PageBandOf(fam, index);
    return b ? SendEqBandEdits(fam, *b, edits) : NothingSent();
}
// EQ band `index` with what its frequency box, Q up-down and gain slider hold (a box that holds
// no number leaves the model's frequency).
inline SendResult SendBandAsShown(const EditorForm& f, int16_t index) {
    const EditorFamily fam = WindowFamily(f);
    std::vector<BandEdit> edits;
    if (const std::optional<BandRef> b = PageBandOf(fam, index)) {
        for (const BandParam* p : {&kBandFreqParam, &kBandQParam, &kBandGainParam}) {
            if (const std::optional<ParamValue> v = BandControlValue(fam, *p, b->ch, b->row)) edits.push_back({p, *v});
        }
    }
    return SendBand(f, index, edits);
}
// Crossover filter k as its frequency box and slope list hold it.
inline SendResult SendXoverAsShown(const EditorForm& f, int16_t k) {
    const EditorFamily fam = WindowFamily(f);
    return SendXover(fam, k, XoverControlEdits(fam, k));
}
// The channel's EQ bypass as its box stands.
inline SendResult SendEqBypassAsTicked(const EditorForm& f) {
    return SendEqBypass(WindowFamily(f), TickedBit(f.Ctl().CheckEqByp.Value()));
}
inline SendResult Flatten(const EditorForm& f) { return FlattenEq(WindowFamily(f)); }
// The 860R's input trigger switched on or off as one of its boxes gives it: bit 2 of the trigger bits.
inline SendResult SendInputTrigger(const EditorForm& f, bool on) {
    const EditorFamily fam = WindowFamily(f);
    const int32_t bits = DeviceValue(fam, kTriggerBitsParam);
    return SendDevice(f, kTriggerBitsParam, on ? (bits | kInputTriggerBit) : (bits & ~kInputTriggerBit));
}

}  // namespace sonvela::testing_support
