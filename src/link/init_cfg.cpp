#include "link/init_cfg.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace sonvela {
namespace {

constexpr int16_t kFirstComPort = 1;
constexpr int16_t kLastComPort = 64;

}  // namespace

std::string InitCfgPath(const Shared& s) { return (std::filesystem::path(s.AppFolder) / "init.cfg").string(); }

void ReadInitCfg(Shared& s) {
    if (s.InitCfgUnsaved == kTrue) return;
    const std::string path = InitCfgPath(s);
    std::array<uint8_t, kInitCfgSize> raw{};
    std::size_t got = 0;
    if (std::ifstream in{path, std::ios::binary}) {
        in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        got = static_cast<std::size_t>(in.gcount());
    } else {
        std::ofstream create{path, std::ios::binary | std::ios::app};  // a failure leaves the zeros
    }
    FromBytes(std::span<const uint8_t>(raw.data(), got), s.InitCfg);
    s.InitCfg.ComPort = std::clamp(s.InitCfg.ComPort, kFirstComPort, kLastComPort);
}

bool WriteInitCfg(Shared& s) {
    const auto bytes = ToBytes(s.InitCfg);
    std::ofstream out{InitCfgPath(s), std::ios::binary | std::ios::trunc};
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    const bool written = static_cast<bool>(out);
    s.InitCfgUnsaved = written ? kFalse : kTrue;
    return written;
}

}  // namespace sonvela
