#pragma once
// The channel copy dialog: copies one input or output channel of CurDevice onto another
// (CopyOutputs chooses the kind).

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

// Shows the dialog modally; returns once it has closed.
void ShowFrmCopyOut(ui::Runtime& rt, Shared& s);

}  // namespace sonvela
