#pragma once
// The EQ cursor switch of the current channel, for every device type.

namespace sonvela {

struct Shared;

// Flips EqCursor of CurChannel of CurDevice (0 becomes 1, anything else 0), then shows it.
void ToggleEqCursorAll(Shared& s);

}  // namespace sonvela
