/*
 * Converts device images and stored programs to raw bytes and back. Each pair of functions lists
 * the same fields in the same order, so the two lists must change together or saved bytes would
 * land in the wrong field.
 */
#include "shell/image.h"

#include <algorithm>

namespace sonvela {
namespace {

// Copies the fields of a record into one contiguous byte array, in order.
template <std::size_t N, typename... Fields>
std::array<uint8_t, N> Pack(const Fields&... fields) {
    std::array<uint8_t, N> out{};
    // The copies are not checked against N, so N must be at least the sum of the field sizes.
    auto it = out.begin();
    ((it = std::copy(fields.begin(), fields.end(), it)), ...);
    return out;
}

// Fills the fields in order from `bytes` until it runs out.
template <typename... Fields>
std::size_t Unpack(std::span<const uint8_t> bytes, Fields&... fields) {
    std::size_t pos = 0;
    auto take = [&](auto& field) {
        // Short input fills a field partly and leaves the rest of the record as it was: 400 bytes
        // into an ImageStdRec set all 353 of Dsp and 47 of Data.
        const std::size_t n = std::min(field.size(), bytes.size() - pos);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), n, field.begin());
        pos += n;
    };
    (take(fields), ...);
    // Never more than the fields hold; surplus input is ignored.
    return pos;
}

}  // namespace

std::array<uint8_t, kImageStdSize> ToBytes(const ImageStdRec& rec) {
    return Pack<kImageStdSize>(rec.Dsp, rec.Data, rec.UiState);
}
std::array<uint8_t, kImage860RSize> ToBytes(const Image860RRec& rec) {
    return Pack<kImage860RSize>(rec.Dsp, rec.Data, rec.UiState);
}
std::array<uint8_t, kDspStdSize> ToBytes(const ProgRecStd& rec) { return rec.Dsp; }
std::array<uint8_t, kDsp860RSize> ToBytes(const ProgRec860R& rec) { return rec.Dsp; }

std::size_t FromBytes(std::span<const uint8_t> bytes, ImageStdRec& rec) {
    return Unpack(bytes, rec.Dsp, rec.Data, rec.UiState);
}
std::size_t FromBytes(std::span<const uint8_t> bytes, Image860RRec& rec) {
    return Unpack(bytes, rec.Dsp, rec.Data, rec.UiState);
}
std::size_t FromBytes(std::span<const uint8_t> bytes, ProgRecStd& rec) { return Unpack(bytes, rec.Dsp); }
std::size_t FromBytes(std::span<const uint8_t> bytes, ProgRec860R& rec) { return Unpack(bytes, rec.Dsp); }

}  // namespace sonvela
