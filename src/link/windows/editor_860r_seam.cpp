#include "link/windows/editor_860r.h"

namespace sonvela {

// Filled by the 860R editor.
ui::Form* EditForm860R(Shared& /*s*/, int16_t /*slot*/) { return nullptr; }

}  // namespace sonvela
