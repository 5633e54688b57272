#pragma once
// Maps "COM<n>" of a serial link to one device path, such as a simulator's pseudo-terminal.

#include <optional>
#include <string>

#include "transport/serial_link.h"

namespace sonvela::test {

inline void MapComPort(transport::SerialLink& link, int n, const std::string& path) {
    link.SetPortResolver([n, path](int asked) -> std::optional<std::string> {
        if (asked == n) return path;
        return std::nullopt;
    });
}

}  // namespace sonvela::test
