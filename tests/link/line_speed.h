#pragma once
// Line speed of a pseudo-terminal as the program set it (B0 when it cannot be read).

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace sonvela {

inline speed_t LineSpeed(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return B0;
    termios t{};
    const speed_t speed = ::tcgetattr(fd, &t) == 0 ? ::cfgetospeed(&t) : B0;
    ::close(fd);
    return speed;
}

}  // namespace sonvela
