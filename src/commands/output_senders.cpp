#include "commands/output_senders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

#include "commands/band_params.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "link/requests.h"
#include "link/transaction.h"

namespace sonvela {
namespace {

constexpr int16_t kFilters = 6;
constexpr uint8_t kDriveBits = 0x3F;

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

namespace {

BandValues XoverValues(double hz, uint8_t slope) {
    BandValues v{};
    v[kXoverFreqParam.at] = XoverHzValue(hz);
    v[kXoverSlopeParam.at] = slope;
    return v;
}

}  // namespace

SendResult SetXover(Shared& s, SlotId slot, ChannelId ch, int16_t k, double hz, uint8_t slope) {
    return SetBandValues(FamilyOf(s, slot), kXoverFrame, ch, k, XoverValues(hz, slope));
}

// The whole byte goes out in the drive row's frame, to its place.
SendResult SetSpeakerDrive(Shared& s, SlotId slot, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    const ChannelParam& row = kSpeakerDriveParam;
    if (fam.L.*row.place.byte == kNoByte) return NothingSent();
    uint8_t& stored = fam.At(fam.L.*row.place.byte);
    const auto held = static_cast<uint8_t>(b & kDriveBits);
    return SendThenStore(s, slot, req::DeviceValue(row.code, std::span(&held, 1)), [&] { stored = held; });
}

}  // namespace sonvela
