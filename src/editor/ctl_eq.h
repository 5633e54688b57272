#pragma once
// EQ band handlers of an editor's channel page (the gain thumb and box aside): the frequency and Q
// boxes, the Q up-down, "Byp", the type caption with its filter-type menu, the channel's EQ bypass,
// "EQ Flat" and "Cursor". Rows are the control indexes 0..11 (input page) and 12..16 (output page);
// the band of a row comes from the family of the window's slot. One body serves both editor windows.

#include <cstdint>
#include <span>

#include "editor/eq_band_view.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorForm;

inline constexpr const char* kEqFlatText = "               Are you sure ? ";
inline constexpr const char* kEqFlatTitle = "EQ Flat";
// Where the filter-type menu opens: its top, and the left of row 0 and row 12 with their spacing.
inline constexpr double kFilterMenuTop = 3400;
inline constexpr double kFilterMenuInputLeft = 2600, kFilterMenuInputStep = 660;
inline constexpr double kFilterMenuOutputLeft = 3200, kFilterMenuOutputStep = 780;

// Sends band b with `edits` in place (SendEqBandEdits), repeats it on the linked channels and
// redraws its curve; the first failed send ends it and is returned.
SendResult SendBandRow(const EditorFamily& fam, const BandRef& b, std::span<const BandEdit> edits);

// Hooks the handlers to window f.
void WireEqHandlers(EditorForm& f);

}  // namespace sonvela
