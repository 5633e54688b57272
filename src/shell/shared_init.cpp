/*
 * Sets the starting contents of Shared: device types and version texts in one step, the default
 * program memory in the other.
 */
#include "shell/shared_init.h"

#include <algorithm>

#include "shell/factory_images.h"

namespace sonvela {

void ApplyStartupState(Shared& s) {
    for (auto& dev : s.Slots) dev.DevType = 0;
    s.DemoDspVersion = kDemoDspVersion;
    s.DemoFwVersion = kDemoFwVersion;
    s.SwVersion = SONVELA_VERSION;
}

void ApplyMainLoadState(Shared& s) {
    // The copy below runs for def's whole length, which must fit in Dsp.
    const auto& def = DefaultImageStd();
    for (auto& dev : s.Slots)
        for (std::size_t p = 0; p < kProgStates; ++p)  // programs 0..63; entry 64 stays empty
            std::copy(def.begin(), def.end(), dev.ProgImageStd[p].Dsp.begin());
}

}  // namespace sonvela
