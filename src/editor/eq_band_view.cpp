/*
 * Turns a control index into a band, then shows or sends that band through the one set of
 * bindings, kEqBandFrame.
 */
#include "editor/eq_band_view.h"

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"

namespace sonvela {

std::optional<BandRef> PageBandOf(const EditorFamily& fam, int16_t index) {
    // CurChannel is read from the window's controls, so the window must be checked first.
    if (fam.Window() == nullptr) return std::nullopt;
    return EqBandOfIndex(fam.L, fam.Ctl().CurChannel, index);
}

void ShowEqBand(const EditorFamily& fam, const BandRef& b) { ShowBandControls(fam, kEqBandFrame, b.ch, b.row); }

SendResult SendEqBandEdits(const EditorFamily& fam, const BandRef& b, std::span<const BandEdit> edits) {
    return SendBandEdits(fam, kEqBandFrame, b.ch, b.row, edits);
}

}  // namespace sonvela
