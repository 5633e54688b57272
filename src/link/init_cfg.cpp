/*
 * Moves the connection record between shared state and its file, with InitCfgUnsaved deciding
 * whether a read may replace what memory holds.
 */
#include "link/init_cfg.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "shell/file_io.h"

namespace sonvela {
namespace {

constexpr int16_t kFirstComPort = 1;
constexpr int16_t kLastComPort = 64;

}  // namespace

std::string InitCfgPath(const Shared& s) { return (std::filesystem::path(s.AppFolder) / "init.cfg").string(); }

void ReadInitCfg(Shared& s) {
    if (s.InitCfgUnsaved) return;
    const std::string path = InitCfgPath(s);
    std::vector<uint8_t> raw;
    if (ReadFilePrefix(path, kInitCfgSize, raw) == FileRead::NotFound) {
        // The first reader creates the file empty; a failure leaves the zeros.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // With O_EXCL the open fails if the file has appeared since the read, and there is then no
        // descriptor to close.
        if (fd >= 0) ::close(fd);
    }
    FromBytes(raw, s.InitCfg);
    // An empty file yields port 0, which becomes 1; a stored 200 becomes 64.
    s.InitCfg.ComPort = std::clamp(s.InitCfg.ComPort, kFirstComPort, kLastComPort);
}

bool WriteInitCfg(Shared& s) {
    const auto bytes = ToBytes(s.InitCfg);
    const bool written = ReplaceFile(InitCfgPath(s), bytes);
    s.InitCfgUnsaved = !written;
    return written;
}

}  // namespace sonvela
