#pragma once
// What the program reads from a device's replies, decoded in one place. Each request is asked with
// the decode of its reply (link/asks.h), so no caller counts reply bytes. Reply data start at byte
// 4; a byte past the end of a short reply reads as 0, and a value a device may send out of range is
// brought into range here.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

// Where the data of every reply begin.
inline constexpr std::size_t kReplyDataAt = 4;

// A reply nothing is read from: the device took the request.
struct Ack {};

// The hello's answer: byte 8, the device's type code. Type only when the code names a known type.
struct HelloReply {
    uint8_t TypeByte = 0;
    std::optional<int16_t> Type;
};
HelloReply DecodeHello(std::span<const uint8_t> reply);

// The identification probe's answer: a device of these families puts the frame mark in byte 11, its
// own type code in byte 8.
struct ProbeReply {
    bool Answered = false;
    uint8_t TypeByte = 0;
};
ProbeReply DecodeProbe(std::span<const uint8_t> reply);

// The `n` data bytes of a block read (bytes 4 .. 3 + n).
std::vector<uint8_t> DecodeBlock(std::span<const uint8_t> reply, std::size_t n);

// The device name, 16 characters from device memory 0 as the device holds them (blanks kept); empty
// for a reply too short to hold it.
std::string DecodeName(std::span<const uint8_t> reply);

// A program recall's answer: 0xFF in byte 4 says the program is empty.
struct RecallReply {
    bool Empty = false;
};
RecallReply DecodeRecall(std::span<const uint8_t> reply);

// The meters, by the reply layout of the device's family. Level[ch][point] is the level byte of
// channel ch at meter point m; Reduction the gain-reduction word, at most kFullScaleReduction.
inline constexpr uint16_t kFullScaleReduction = 32767;
struct MeterReply {
    std::array<std::array<uint8_t, kMeterPoints>, kChannels> Level{};
    std::array<uint16_t, kChannels> Reduction{};
    std::array<bool, kChannels> Overload{};  // the status bits
    std::array<bool, kChannels> Dynamics{};  // the channel's limiter or compressor works
    std::array<bool, 6> Panel{};             // the front-panel LED bits, where the family has them
    bool Sleeping = false;
    bool Standby = false;
};
MeterReply DecodeMeters(std::span<const uint8_t> reply, const MeterReplyLayout& layout);
// What a slot without a connected link shows: silence, no flags, no gain reduction.
MeterReply IdleMeters();

}  // namespace sonvela
