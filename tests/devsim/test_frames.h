#pragma once
// Request frames as the program builds them, for the simulator's tests.

#include <array>
#include <cstdint>
#include <vector>

namespace sonvela::devsim::test {

// 13-byte command frame: 0x8D 0x1F id code p1..p8 0xF7.
inline std::vector<uint8_t> Cmd(uint8_t code, std::array<uint8_t, 8> p = {}, uint8_t id = 0) {
    std::vector<uint8_t> f = {0x8D, 0x1F, id, code};
    f.insert(f.end(), p.begin(), p.end());
    f.push_back(0xF7);
    return f;
}

// Block write frame: n + 8 bytes, address high and low, n, the data, 0xF7.
inline std::vector<uint8_t> Block(uint8_t code, unsigned addr, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f = {static_cast<uint8_t>(data.size() + 8 + 128), 0x1F, 0x00, code,
                              static_cast<uint8_t>(addr >> 8), static_cast<uint8_t>(addr & 0xFF),
                              static_cast<uint8_t>(data.size())};
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(0xF7);
    return f;
}

}  // namespace sonvela::devsim::test
