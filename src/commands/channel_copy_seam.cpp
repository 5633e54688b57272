#include "commands/channel_copy.h"

namespace sonvela {

// Not built yet.
void CopyInputChannel(Shared&, int16_t, int16_t) {}
void CopyOutputChannel(Shared&, int16_t, int16_t) {}

}  // namespace sonvela
