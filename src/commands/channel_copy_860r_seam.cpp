#include "commands/channel_copy.h"

namespace sonvela {

// Filled with the 860R refresh.
void CopyInputChannel860R(Shared&, int16_t, int16_t) {}
void CopyOutputChannel860R(Shared&, int16_t, int16_t) {}

}  // namespace sonvela
