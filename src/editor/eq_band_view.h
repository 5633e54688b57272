#pragma once
// The editor's side of an EQ band, both families: its show and its operations. A handler turns the
// control index it was given into the band once (PageBandOf, on the page the window shows: its
// CurChannel); the show and the send take the band. Its controls are bound to the band's rows in
// editor/band_views.cpp.

#include <cstdint>
#include <optional>
#include <span>

#include "commands/eq_encoding.h"
#include "editor/edit.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

// The band of control index `index` on the page the window shows; nullopt without the window or
// where the index does not belong to that page.
std::optional<BandRef> PageBandOf(const EditorFamily& fam, int16_t index);

// Every control of band b as the model holds it: frequency, Q, gain and type, marker and knob, the
// row's colours and enabled states (nothing without the window). The marker stands on the scale the
// editor's graph was last drawn with.
void ShowEqBand(const EditorFamily& fam, const BandRef& b);

// Band b with `edits` in place (SendBandEdits), sent and shown.
SendResult SendEqBandEdits(const EditorFamily& fam, const BandRef& b, std::span<const BandEdit> edits);

}  // namespace sonvela
