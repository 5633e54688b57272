#include "commands/eq_band.h"

namespace sonvela {

// The 860R EQ bodies come with the 860R command layer.
void SendEqBand860R(Shared& /*s*/, int16_t /*index*/) {}

}  // namespace sonvela
