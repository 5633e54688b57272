#include "commands/senders_860r.h"

namespace sonvela {

// Filled by the 860R command layer.
void SendDigitalInput860R(Shared&, int16_t) {}
void SendNoiseGenerator860R(Shared&) {}
void ApplyImageToEditor860R(Shared&) {}

}  // namespace sonvela
