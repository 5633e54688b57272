#include "commands/senders_860r.h"

namespace sonvela {

// Filled by the 860R command layer.
void ApplyImageToEditor860R(Shared&) {}

}  // namespace sonvela
