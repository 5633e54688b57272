#pragma once
// The editor's side of the outputs, for both families: the crossover filters (the routing's is
// editor/routing_view.h, the speaker drive's, a strip row's, editor/param_views.h). The shows put
// the slot's model on the editor and send nothing; the operations take the edits the filter's
// controls hold, set through the band rows (editor/band_views.h) and show.

#include <cstdint>
#include <span>
#include <vector>

#include "editor/edit.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// What filter k's frequency box and slope list hold, as edits of their rows: read by their own
// handlers, a slope's click sending the frequency it checked with it. A box with no number gives none.
std::vector<BandEdit> XoverControlEdits(const EditorFamily& fam, int16_t k);
// Filter k of the output the page shows with `edits` in place, set and shown. Refused without the window.
SendResult SendXover(const EditorFamily& fam, int16_t k, std::span<const BandEdit> edits);

}  // namespace sonvela
