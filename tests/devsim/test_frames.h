#pragma once
// Request frames as the program builds them, for the simulator's tests.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace sonvela::devsim::test {

// 13-byte command frame: 0x8D 0x1F id code p1..p8 0xF7.
inline std::vector<uint8_t> Cmd(uint8_t code, std::array<uint8_t, 8> p = {}, uint8_t id = 0) {
    // Frames are sized once and filled in place: growing a short vector by insert draws a false
    // out-of-bounds warning from the optimiser.
    std::vector<uint8_t> f(13);
    f[0] = 0x8D, f[1] = 0x1F, f[2] = id, f[3] = code;
    std::copy(p.begin(), p.end(), f.begin() + 4);
    f[12] = 0xF7;
    return f;
}

// Block write frame: n + 8 bytes, address high and low, n, the data, 0xF7.
inline std::vector<uint8_t> Block(uint8_t code, unsigned addr, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f(data.size() + 8);
    f[0] = static_cast<uint8_t>(data.size() + 8 + 128), f[1] = 0x1F, f[2] = 0x00, f[3] = code;
    f[4] = static_cast<uint8_t>(addr >> 8), f[5] = static_cast<uint8_t>(addr & 0xFF);
    f[6] = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.begin() + 7);
    f.back() = 0xF7;
    return f;
}

}  // namespace sonvela::devsim::test
