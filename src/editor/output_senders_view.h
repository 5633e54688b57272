#pragma once
// The editor's side of the outputs, for both families: the crossover filters (the routing's is
// editor/routing_view.h, the speaker drive's, a strip row's, editor/param_views.h). The shows put
// the slot's model on the editor and send nothing; the operations read the controls, set through
// commands/output_senders.h and show.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// Filter k of output CurChannel from the editor: TextHpLpF(k) (cut to whole Hz within 20..20000),
// ComboHpLpS(k); set and shown. Nothing without an editor.
SendResult SendXover(Shared& s, SlotId slot, int16_t k);

}  // namespace sonvela
