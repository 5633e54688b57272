#include "commands/output_senders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "commands/family.h"

namespace sonvela {
namespace {

constexpr int16_t kFilters = 6;

}  // namespace

int16_t XoverFilter(const FamilyLayout& L, ChannelId ch, int16_t k) {
    return static_cast<int16_t>(std::clamp(2 * (ch.Number() - L.firstOutput) + k, 0, kFilters - 1));
}

int32_t XoverPos(const FamilyLayout& L, ChannelId ch, int16_t k) { return Family::Entry(L.xoverOfs, XoverFilter(L, ch, k)); }

double XoverHz(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || std::isnan(v)) return kMinXoverHz;
    return XoverHzOf(v);
}

double XoverHzOf(double hz) { return std::floor(std::clamp(hz, kMinXoverHz, kMaxXoverHz)); }

int32_t XoverHzValue(double hz) { return std::isnan(hz) ? static_cast<int32_t>(kMinXoverHz) : static_cast<int32_t>(XoverHzOf(hz)); }

std::string XoverHzText(double hz) { return std::to_string(static_cast<int32_t>(hz)); }

uint8_t XoverSlopeCode(int32_t item, uint8_t stored) {
    const int32_t i = std::clamp(item, 0, kLastSlopeItem);
    if (i == kLastSlopeItem && stored > kLastSlopeItem && stored <= kLastSlopeCode) return stored;
    return static_cast<uint8_t>(i);
}

uint8_t SpeakerDriveByte(int32_t l0, int32_t l1, int32_t l2) {
    const auto field = [](int32_t v) { return std::clamp(v, 0, kDriveFieldMax); };
    return static_cast<uint8_t>(16 * field(l2) + 4 * field(l1) + field(l0));
}

int32_t SpeakerDriveChoice(uint8_t b, int16_t o) {
    return std::min<int32_t>((b >> (2 * std::clamp<int16_t>(o, 0, 2))) & kDriveFieldMax, kLastDriveChoice);
}

}  // namespace sonvela
