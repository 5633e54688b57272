#pragma once
// Request frames of the device protocol. There is no checksum: a frame is its header, the command
// code, its parameter bytes and the end mark.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sonvela {

inline constexpr uint8_t FrameMark = 0x1F;
inline constexpr uint8_t FrameEnd = 0xF7;
inline constexpr int16_t CommandFrameLen = 13;

using CommandParams = std::array<uint8_t, 8>;  // p1..p8
using CommandBytes = std::array<uint8_t, CommandFrameLen>;

// 0x8D 0x1F id code p1..p8 0xF7. Byte 2 is 0 in every frame except the USB probe's.
CommandBytes CommandFrame(uint8_t code, const CommandParams& p, uint8_t id = 0);

// n + 8 bytes: n + 136, 0x1F, 0, code, address high, address low, n, data[0..n-1], 0xF7.
// Empty when n exceeds MaxBlockLen or the data hold fewer than n bytes.
std::vector<uint8_t> BlockFrame(uint8_t code, uint8_t addrHigh, uint8_t addrLow, uint8_t n,
                                std::span<const uint8_t> data);

} // namespace sonvela
