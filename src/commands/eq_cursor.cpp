/*
 * Flips the marker switch of the channel the slot has current, then shows it; a slot or channel
 * outside its array changes nothing and shows nothing.
 */
#include "commands/eq_cursor.h"

#include "commands/eq_page.h"
#include "shell/state.h"

namespace sonvela {

void ToggleEqCursorAll(Shared& s, int16_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= kSlots) return;
    const auto at = static_cast<size_t>(slot);
    const int16_t ch = s.CurChannel[at];
    auto& cursor = s.DevData[at].EqCursor;
    if (ch < 0 || static_cast<size_t>(ch) >= cursor.size()) return;
    int16_t& on = cursor[static_cast<size_t>(ch)];
    on = on == 0 ? 1 : 0;
    ShowEqCursor(s, slot);
}

}  // namespace sonvela
