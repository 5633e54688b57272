/*
 * Turns raw reply bytes into plain value structs and touches no shared state. The hello, probe and
 * name decoders check the length first and give an empty result for a short reply; the others read
 * through ByteAt, where missing bytes count as 0.
 */
#include "link/replies.h"

#include <algorithm>

#include "link/device_text.h"
#include "link/frames.h"

namespace sonvela {
namespace {

constexpr std::size_t kHelloTypeAt = 8;
constexpr std::size_t kProbeTypeAt = 8;
constexpr std::size_t kProbeMarkAt = 11;
constexpr std::size_t kNameBytes = 16;
constexpr uint8_t kEmptyProgram = 0xFF;

uint8_t ByteAt(std::span<const uint8_t> reply, std::size_t at) { return at < reply.size() ? reply[at] : 0; }

bool Bit(uint8_t byte, std::size_t n) { return ((byte >> n) & 1) != 0; }

}  // namespace

HelloReply DecodeHello(std::span<const uint8_t> reply) {
    HelloReply h;
    if (reply.size() <= kHelloTypeAt) return h;
    h.TypeByte = reply[kHelloTypeAt];
    // An unknown code stays readable in TypeByte while Type remains unset.
    if (IsDeviceType(h.TypeByte)) h.Type = h.TypeByte;
    return h;
}

ProbeReply DecodeProbe(std::span<const uint8_t> reply) {
    // Twelve bytes are the least accepted, which also covers the read of byte 8 below.
    if (reply.size() <= kProbeMarkAt || reply[kProbeMarkAt] != FrameMark) return {};
    return {true, reply[kProbeTypeAt]};
}

std::vector<uint8_t> DecodeBlock(std::span<const uint8_t> reply, std::size_t n) {
    std::vector<uint8_t> out(n, 0);
    for (std::size_t k = 0; k < n; ++k) out[k] = ByteAt(reply, kReplyDataAt + k);
    return out;
}

std::string DecodeName(std::span<const uint8_t> reply) {
    if (reply.size() < kReplyDataAt + kNameBytes) return "";
    return NameText(reply.subspan(kReplyDataAt, kNameBytes));
}

// A reply too short to hold byte 4 reads as 0 and so counts as not empty.
RecallReply DecodeRecall(std::span<const uint8_t> reply) { return {ByteAt(reply, kReplyDataAt) == kEmptyProgram}; }

MeterReply DecodeMeters(std::span<const uint8_t> reply, const MeterReplyLayout& l) {
    MeterReply m;
    // Bounds the channel index for the fixed arrays and keeps a negative count from becoming a
    // huge size_t.
    const auto n = static_cast<std::size_t>(std::clamp<int16_t>(l.channels, 0, static_cast<int16_t>(kChannels)));
    // Levels lie point by point: with n = 4, channel 2 at point 1 is 4 * 1 + 2 = 6 bytes after
    // kMeterLevelsAt.
    for (std::size_t p = 0; p < kMeterPoints; ++p)
        for (std::size_t ch = 0; ch < n; ++ch) m.Level[ch][p] = ByteAt(reply, kMeterLevelsAt + n * p + ch);
    for (std::size_t ch = 0; ch < n; ++ch) {
        const std::size_t at = l.wordsAt + 2 * ch;
        const auto word = static_cast<uint16_t>(ByteAt(reply, at) << 8 | ByteAt(reply, at + 1));
        // The word is unsigned, so 0x8000 is cut to 32767.
        m.Reduction[ch] = std::min(word, kFullScaleReduction);
    }
    const uint8_t status = ByteAt(reply, l.statusAt);
    const uint8_t dynamics = ByteAt(reply, l.dynamicsAt);
    for (std::size_t ch = 0; ch < n; ++ch) {
        m.Overload[ch] = Bit(status, ch);
        m.Dynamics[ch] = Bit(dynamics, ch);
    }
    m.Sleeping = (status & l.sleepMask) != 0;
    m.Standby = (ByteAt(reply, l.standbyAt) & l.standbyMask) != 0;
    if (l.frontPanel) {
        const uint8_t panel = ByteAt(reply, l.dynamicsAt + 1);
        for (std::size_t i = 0; i < m.Panel.size(); ++i) m.Panel[i] = Bit(panel, i);
    }
    return m;
}

MeterReply IdleMeters() {
    MeterReply m;
    m.Reduction.fill(kFullScaleReduction);
    return m;
}

}  // namespace sonvela
