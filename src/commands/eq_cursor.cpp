#include "commands/eq_cursor.h"

#include "commands/eq_page.h"
#include "shell/state.h"

namespace sonvela {

void ToggleEqCursorAll(Shared& s) {
    if (s.CurDevice < 0 || static_cast<size_t>(s.CurDevice) >= kSlots) return;
    const auto slot = static_cast<size_t>(s.CurDevice);
    const int16_t ch = s.CurChannel[slot];
    auto& cursor = s.DevData[slot].EqCursor;
    if (ch < 0 || static_cast<size_t>(ch) >= cursor.size()) return;
    int16_t& on = cursor[static_cast<size_t>(ch)];
    on = on == 0 ? 1 : 0;
    ShowEqCursor(s);
}

}  // namespace sonvela
