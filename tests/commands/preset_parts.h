#pragma once
// What a preset load takes into a slot's image: the working memory and the editor state of its
// family's image, one after the other.

#include <cstdint>
#include <vector>

#include "shell/state.h"

namespace sonvela::testing_support {

inline std::vector<uint8_t> PresetParts(const DeviceSlot& d) {
    const auto take = [](const auto& img) {
        std::vector<uint8_t> b(img.Dsp.begin(), img.Dsp.end());
        b.insert(b.end(), img.UiState.begin(), img.UiState.end());
        return b;
    };
    return d.DevType == 3 ? take(d.ParamImage860R) : take(d.ParamImageStd);
}

}  // namespace sonvela::testing_support
