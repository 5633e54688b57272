#pragma once
// The editor window of an 860R slot, as the device list opens it.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

struct Shared;
namespace ui {
class Form;
}

// The slot's 860R editor window (created, not loaded, on first use); nullptr while no 860R
// editor windows are registered in `s` (see editor_860r/editors_860r.h).
ui::Form* EditForm860R(Shared& s, SlotId slot);

}  // namespace sonvela
