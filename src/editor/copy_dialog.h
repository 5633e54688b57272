#pragma once
// The channel copy dialog: copies one input or output channel of `slot` onto another
// (CopyOutputs chooses the kind).

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

inline constexpr int16_t kCopyInputChannels = 0;
inline constexpr int16_t kCopyOutputChannels = 1;

// Shows the dialog for the input (kCopyInputChannels) or output (kCopyOutputChannels) channels of
// `slot` modally; returns once it has closed. tab: the page the slot's editor shows.
void ShowFrmCopyOut(ui::Runtime& rt, Shared& s, SlotId slot, int16_t CopyOutputs, int16_t tab);

}  // namespace sonvela
