// The bare side of the link benchmarks: one request and its reply over a plain blocking POSIX TCP
// socket (connect, write, one receive that waits for the whole reply), with none of the program's
// code on the way. What a read of the program costs beyond this is ours.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace sonvela::bench {

// A 13-byte request frame as the device expects it: length + 128, 0x1F, 0, code, p1..p8, 0xF7.
inline std::vector<uint8_t> RequestFrame(uint8_t code, std::initializer_list<uint8_t> params = {}) {
  std::vector<uint8_t> f{0x8D, 0x1F, 0x00, code, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7};
  size_t i = 4;
  for (const uint8_t p : params) {
    if (i < 12) f[i++] = p;
  }
  return f;
}

class BareSocket {
 public:
  BareSocket() = default;
  BareSocket(const BareSocket&) = delete;
  BareSocket& operator=(const BareSocket&) = delete;
  ~BareSocket() { Close(); }

  bool Connect(const char* address, uint16_t port) {
    Close();
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (::inet_pton(AF_INET, address, &sa.sin_addr) != 1) return false;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
      Close();
      return false;
    }
    // A request goes out as soon as it is written, as the program's does.
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    timeoutMs_ = -1;
  }

  // Writes the request and reads exactly reply.size() bytes; false on an error or a time-out.
  bool Exchange(std::span<const uint8_t> request, std::span<uint8_t> reply, int timeoutMs) {
    size_t sent = 0;
    while (sent < request.size()) {
      const ssize_t n = ::write(fd_, request.data() + sent, request.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    // The socket's own time-out bounds each receive; set again only when it changes.
    if (timeoutMs != timeoutMs_) {
      const timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
      if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return false;
      timeoutMs_ = timeoutMs;
    }
    size_t got = 0;
    while (got < reply.size()) {
      const ssize_t n = ::recv(fd_, reply.data() + got, reply.size() - got, MSG_WAITALL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_ = -1;
  int timeoutMs_ = -1;  // the socket's receive time-out; -1: none set
};

}  // namespace sonvela::bench
