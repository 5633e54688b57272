#pragma once
// The channel copy dialog: copies one input or output channel of `slot` onto another
// (CopyOutputs chooses the kind).

#include <cstdint>

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

// Shows the dialog for the channels of `slot` modally; returns once it has closed.
void ShowFrmCopyOut(ui::Runtime& rt, Shared& s, int16_t slot);

}  // namespace sonvela
