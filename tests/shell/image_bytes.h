#pragma once
// A whole image record as a preset file holds it: the working memory, the device data and the
// editor state, in that order, nothing before or after.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sonvela::testing_support {

template <class Rec>
std::vector<uint8_t> RecordBytes(const Rec& rec) {
    std::vector<uint8_t> out(rec.Dsp.begin(), rec.Dsp.end());
    out.insert(out.end(), rec.Data.begin(), rec.Data.end());
    out.insert(out.end(), rec.UiState.begin(), rec.UiState.end());
    return out;
}

// The record from the front of `bytes`, which holds at least a whole one.
template <class Rec>
void PutRecord(std::span<const uint8_t> bytes, Rec& rec) {
    auto from = bytes.begin();
    for (std::span<uint8_t> field : {std::span<uint8_t>(rec.Dsp), std::span<uint8_t>(rec.Data), std::span<uint8_t>(rec.UiState)}) {
        std::copy_n(from, field.size(), field.begin());
        from += static_cast<std::ptrdiff_t>(field.size());
    }
}

}  // namespace sonvela::testing_support
