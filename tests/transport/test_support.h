#pragma once

// Helpers shared by the transport tests: a pseudo-terminal pair standing in for a USB serial device and
// a loopback listener standing in for a networked one. The test drives the "device" end directly.

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sonvela::transport::testing {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

inline int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~UniqueFd() { Reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};

// Reads up to n bytes, waiting at most timeoutMs for all of them; returns what arrived.
inline Bytes ReadUpTo(int fd, size_t n, int timeoutMs) {
  Bytes out;
  const auto start = Clock::now();
  while (out.size() < n) {
    const int left = timeoutMs - static_cast<int>(MsSince(start));
    if (left <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, left) <= 0) break;
    uint8_t chunk[512];
    const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, n - out.size()));
    if (got <= 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  return out;
}

inline bool WriteAll(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put < 0 && errno == ENOTSOCK) {
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
      continue;
    }
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// Writes `bytes` to fd after `delay`, from another thread, while the test thread is blocked in a read.
inline std::jthread WriteLater(int fd, Bytes bytes, std::chrono::milliseconds delay) {
  return std::jthread([fd, bytes = std::move(bytes), delay] {
    std::this_thread::sleep_for(delay);
    WriteAll(fd, bytes);
  });
}

// A 13-byte frame whose bytes 3 and 11 tell frames apart.
inline Bytes Frame(uint8_t code, uint8_t tag) {
  return {0x8D, 0x1F, 0x00, code, 0, 0, 0, 0, 0, 0, 0, tag, 0xF7};
}

// Pseudo-terminal pair; the slave path is what the serial link opens, the master is the device end.
// Connections that fill the accept queue of a listener with a backlog of 0, so that it drops the
// next connection requests: they neither succeed nor fail.
inline std::vector<UniqueFd> FillAcceptQueue(const std::string& ip, uint16_t port) {
  std::vector<UniqueFd> fillers;
  for (int i = 0; i < 3; ++i) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    ::inet_pton(AF_INET, ip.c_str(), &sa.sin_addr);
    ::connect(fd.get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    fillers.push_back(std::move(fd));
  }
  return fillers;
}

class Pty {
public:
  Pty() {
    master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master_.valid() || ::grantpt(master_.get()) != 0 || ::unlockpt(master_.get()) != 0) return;
    char name[128];
    if (::ptsname_r(master_.get(), name, sizeof name) == 0) path_ = name;
  }
  bool ok() const { return master_.valid() && !path_.empty(); }
  int master() const { return master_.get(); }
  const std::string& path() const { return path_; }
  void CloseMaster() { master_.Reset(); }

private:
  UniqueFd master_;
  std::string path_;
};

// A listening socket on a loopback address.
class Listener {
public:
  explicit Listener(const std::string& ip, uint16_t port = 0, int backlog = 8) {
    fd_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd_.valid()) return;
    const int one = 1;
    ::setsockopt(fd_.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.c_str(), &sa.sin_addr) != 1 ||
        ::bind(fd_.get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd_.get(), backlog) != 0) {
      fd_.Reset();
      return;
    }
    socklen_t len = sizeof sa;
    ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
  }
  bool ok() const { return fd_.valid(); }
  uint16_t port() const { return port_; }
  void Close() { fd_.Reset(); }
  // The next connection from the backlog, or an invalid fd after timeoutMs.
  UniqueFd Accept(int timeoutMs = 5000) {
    pollfd pfd{fd_.get(), POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0) return UniqueFd();
    return UniqueFd(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  }

private:
  UniqueFd fd_;
  uint16_t port_ = 0;
};

// Waits (bounded) until everything written on a connected socket has been acknowledged, i.e. sits in
// the peer's receive queue.
inline bool WaitDelivered(int fd, int timeoutMs = 5000) {
  const auto start = Clock::now();
  for (;;) {
    int unacked = 0;
    if (::ioctl(fd, SIOCOUTQ, &unacked) != 0) return false;
    if (unacked == 0) return true;
    if (MsSince(start) > timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace sonvela::transport::testing
