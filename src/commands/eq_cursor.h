#pragma once
// The EQ cursor switch of the current channel, for every device type.

#include <cstdint>

namespace sonvela {

struct Shared;

// Flips EqCursor of CurChannel of `slot` (0 becomes 1, anything else 0), then shows it.
void ToggleEqCursorAll(Shared& s, int16_t slot);

}  // namespace sonvela
