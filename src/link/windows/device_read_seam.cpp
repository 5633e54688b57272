#include "link/windows/device_read.h"

namespace sonvela {

// Not built yet: the reading routines replace this body.
bool ReadDeviceData(Shared& /*s*/, int16_t /*slot*/, const std::function<void()>& /*step*/) { return true; }

}  // namespace sonvela
