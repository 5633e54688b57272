/*
 * Lays out both kinds of request frame byte by byte, each led by its whole length plus 128.
 */
#include "link/frames.h"

#include "link/commands.h"

namespace sonvela {

CommandBytes CommandFrame(uint8_t code, const CommandParams& p, uint8_t id) {
    CommandBytes f{};
    // 13 + 128 = 141, the 0x8D that opens a command frame.
    f[0] = CommandFrameLen + 128;
    f[1] = FrameMark;
    f[2] = id;
    f[3] = code;
    for (size_t i = 0; i < p.size(); ++i) f[4 + i] = p[i];
    f[12] = FrameEnd;
    return f;
}

std::vector<uint8_t> BlockFrame(uint8_t code, uint8_t addrHigh, uint8_t addrLow, uint8_t n,
                                std::span<const uint8_t> data) {
    // Checked before the copy below, which would otherwise read past the end of data.
    if (n > MaxBlockLen || data.size() < n) return {};
    std::vector<uint8_t> f;
    f.reserve(n + 8u);
    f.push_back(static_cast<uint8_t>(n + 8 + 128));
    f.push_back(FrameMark);
    f.push_back(0);
    f.push_back(code);
    f.push_back(addrHigh);
    f.push_back(addrLow);
    f.push_back(n);
    f.insert(f.end(), data.begin(), data.begin() + n);
    f.push_back(FrameEnd);
    return f;
}

} // namespace sonvela
