#include "transport/tcp_link.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

#include "transport/line_wait.h"

namespace sonvela::transport {
namespace {

constexpr int32_t kMaxConnections = 1024;
constexpr int kWriteTimeoutMs = 3000;
// Bounds the discarding of stale input, in case a peer never stops sending.
constexpr int kMaxDiscardRounds = 16;

// Strict dotted-quad parse; names are never looked up, so no address string can make us wait on DNS.
std::optional<in_addr> ParseIpv4(const std::string& text) {
  in_addr addr{};
  if (::inet_pton(AF_INET, text.c_str(), &addr) != 1) return std::nullopt;
  return addr;
}

bool ValidPort(int32_t port) { return port >= 1 && port <= 65535; }

// Starts a non-blocking connect of a new socket, kept in `fd` (-1 when none could be made).
// Connected: at once; Pending: to be waited for (AwaitConnects); Failed: refused outright.
enum class Dial { Connected, Pending, Failed };
Dial StartConnect(const in_addr& addr, int32_t port, int& fd) {
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Dial::Failed;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr = addr;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) return Dial::Connected;
  return errno == EINPROGRESS ? Dial::Pending : Dial::Failed;
}

// Waits for the pending connects (indexes into `fds`) together until `wait` is up; each one that
// comes up is marked in `answered`. What is still pending when the time is up stays unmarked.
template <typename Fds>
void AwaitConnects(Fds&& fds, std::vector<size_t> pending, std::vector<bool>& answered, LineWait& wait) {
  std::vector<pollfd> pfds;
  while (!pending.empty()) {
    const int32_t slice = wait.NextSliceMs();
    pfds.clear();
    for (size_t i : pending) pfds.push_back({fds[i], POLLOUT, 0});
    const int ready = ::poll(pfds.data(), pfds.size(), slice);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    std::vector<size_t> still;
    for (size_t k = 0; k < pending.size(); ++k) {
      if (pfds[k].revents == 0) {
        still.push_back(pending[k]);
        continue;
      }
      int err = 0;
      socklen_t len = sizeof err;
      answered[pending[k]] = ::getsockopt(pfds[k].fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    pending.swap(still);
    if (pending.empty() || slice == 0) break;  // all answered, or the last look is over
    wait.BetweenSlices();
  }
}

// Closes the scan's trial sockets on every way out.
class ScanFds {
public:
  explicit ScanFds(size_t n) : fds_(n, -1) {}
  ~ScanFds() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  ScanFds(const ScanFds&) = delete;
  ScanFds& operator=(const ScanFds&) = delete;
  int& operator[](size_t i) { return fds_[i]; }

private:
  std::vector<int> fds_;
};

}  // namespace

std::vector<std::string> DefaultLocalAddresses() {
  std::vector<std::string> result;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
        (flags & QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
        result.push_back(ip.toString().toStdString());
    }
  }
  if (result.empty()) result.push_back("127.0.0.1");
  return result;
}

TcpLink::TcpLink(WaitSetting& wait, const TcpSetting& tcp)
    : localAddresses_(tcp.localAddresses), alive_(std::make_shared<char>(0)), wait_(wait) {
  // Callers only ever pass the device port, so standing in for every port is the same thing.
  if (tcp.devicePort != kDevicePort) portOverride_ = tcp.devicePort;
}

TcpLink::~TcpLink() = default;

TcpConnection::~TcpConnection() { Close(); }

int TcpConnection::Connect(const std::string& address, int32_t port, int32_t timeoutMs) {
  Close();
  const auto addr = ParseIpv4(address);
  if (!addr || !ValidPort(port)) return kBadArgument;

  // The same non-blocking connect as a scan's, for one address: the thread only waits in poll.
  int fd = -1;
  std::vector<bool> up(1, false);
  switch (StartConnect(*addr, port, fd)) {
    case Dial::Connected: up[0] = true; break;
    case Dial::Pending: {
      LineWait wait(wait_, now_, std::max<int32_t>(timeoutMs, 1));
      AwaitConnects(&fd, {0}, up, wait);
      break;
    }
    case Dial::Failed: break;
  }
  if (!up[0]) {
    if (fd >= 0) ::close(fd);
    return kOpenFailed;
  }
  // Frames are small request/reply pairs: send each at once.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Blocking, so that the reply is waited for and read in one call; every other call says
  // MSG_DONTWAIT. O_NONBLOCK is the only status flag the socket was given.
  ::fcntl(fd, F_SETFL, 0);
  fd_ = fd;
  receiveTimeoutMs_ = 0;  // the socket's default: no time-out
  return kTransportOk;
}

int TcpConnection::EnsureOpen(const LineSettings& /*line*/) { return kTransportOk; }

int TcpConnection::DropStaleInput() {
  if (fd_ < 0) return kNotOpen;
  uint8_t sink[512];
  for (int round = 0; round < kMaxDiscardRounds; ++round) {
    const ssize_t got = ::recv(fd_, sink, sizeof sink, MSG_DONTWAIT);
    if (got > 0) continue;
    if (got == 0) return kLinkLost;  // the peer closed the connection
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kTransportOk;
    if (errno != EINTR) return kLinkLost;
  }
  return kTransportOk;
}

int TcpConnection::Send(std::span<const uint8_t> frame) {
  if (fd_ < 0) return kNotOpen;
  LineWait wait(wait_, now_, kWriteTimeoutMs);
  size_t done = 0;
  while (done < frame.size()) {
    const ssize_t put = ::send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      done += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{fd_, POLLOUT, 0};
      const int32_t slice = wait.NextSliceMs();
      const int ready = ::poll(&pfd, 1, slice);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (ready == 0 && slice == 0)) return kWriteFailed;
      if (ready == 0) wait.BetweenSlices();
      continue;
    }
    return kWriteFailed;
  }
  return kTransportOk;
}

int TcpConnection::SetReceiveTimeout(int32_t timeoutMs) {
  if (timeoutMs == receiveTimeoutMs_) return kTransportOk;
  const timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return kLinkLost;
  receiveTimeoutMs_ = timeoutMs;
  return kTransportOk;
}

int TcpConnection::Read(std::span<uint8_t> buf, int32_t timeoutMs) {
  if (fd_ < 0) return kNotOpen;
  const size_t need = buf.size();
  if (need == 0) return kTransportOk;
  scratch_.resize(need);
  LineWait wait(wait_, now_, timeoutMs);
  size_t have = 0;
  while (have < need) {
    // One blocking receive per slice normally takes the whole reply; the socket's own time-out bounds
    // it. Once the wait is used up, one last receive without waiting still takes what has arrived: a
    // process stopped for longer than the wait while the reply came in has its reply, not a time-out.
    const int32_t slice = wait.NextSliceMs();
    const bool lastLook = slice == 0;
    int flags = MSG_WAITALL;
    if (lastLook)
      flags = MSG_DONTWAIT;  // a zero time-out on the socket would mean waiting for ever
    else if (const int rc = SetReceiveTimeout(slice); rc != kTransportOk)
      return rc;
    // Exactly what is missing: whatever follows the reply is stale input for the next request.
    const ssize_t got = ::recv(fd_, scratch_.data() + have, need - have, flags);
    if (got > 0) {
      have += static_cast<size_t>(got);
    } else if (got == 0) {
      return kLinkLost;  // closed by the peer
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return kLinkLost;
    }
    // Only judged after the look that does not wait; an interrupted or timed-out slice looks again.
    if (have < need && lastLook) return kTimedOut;
    if (have < need) wait.BetweenSlices();
  }
  std::copy(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(need), buf.begin());
  return kTransportOk;
}

bool TcpConnection::IsOpen() const {
  if (fd_ < 0) return false;
  // Without a read the peer's close shows only here; ask the system.
  pollfd pfd{fd_, POLLRDHUP, 0};
  if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) return false;
  return true;
}

void TcpConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  receiveTimeoutMs_ = 0;
}

void TcpConnection::SetClock(WaitClock now) { now_ = std::move(now); }

void TcpLink::SetClock(WaitClock now) {
  now_ = std::move(now);
  for (auto& c : connections_) c->SetClock(now_);
}

int TcpLink::TcpInit(int32_t connections) {
  connections_.clear();
  initialised_ = false;
  if (initFailure_ || connections < 1 || connections > kMaxConnections) return kNotInitialised;
  connections_.resize(static_cast<size_t>(connections));
  for (auto& c : connections_) {
    c = std::make_unique<TcpConnection>(wait_);
    c->SetClock(now_);
  }
  initialised_ = true;
  return kTransportOk;
}

TcpConnection* TcpLink::At(int32_t index, int& rc) const {
  rc = kTransportOk;
  if (!initialised_) rc = kNotInitialised;
  else if (index < 0 || static_cast<size_t>(index) >= connections_.size()) rc = kBadIndex;
  return rc == kTransportOk ? connections_[static_cast<size_t>(index)].get() : nullptr;
}

DeviceLink* TcpLink::Connection(int32_t index) {
  int rc = kTransportOk;
  return At(index, rc);
}

int32_t TcpLink::EffectivePort(int32_t port) const { return portOverride_.value_or(port); }

int TcpLink::TcpConnect(int32_t index, const std::string& address, int32_t port, int32_t timeoutMs) {
  int rc = kTransportOk;
  TcpConnection* c = At(index, rc);
  return c ? c->Connect(address, EffectivePort(port), timeoutMs) : rc;
}

int TcpLink::TcpDisconnect(int32_t index) {
  int rc = kTransportOk;
  TcpConnection* c = At(index, rc);
  if (c) c->Close();
  return rc;
}

bool TcpLink::TcpIsConnected(int32_t index) const {
  int rc = kTransportOk;
  const TcpConnection* c = At(index, rc);
  return c && c->IsOpen();
}

void TcpLink::TcpScan(const std::vector<std::string>& addresses, int32_t port, int32_t timeoutMs) {
  std::vector<bool> answered(addresses.size(), false);
  port = EffectivePort(port);
  if (initialised_ && ValidPort(port)) {
    ScanFds fds(addresses.size());
    std::vector<size_t> pending;
    for (size_t i = 0; i < addresses.size(); ++i) {
      const auto addr = ParseIpv4(addresses[i]);
      if (!addr) continue;
      const Dial dial = StartConnect(*addr, port, fds[i]);
      if (dial == Dial::Connected)
        answered[i] = true;
      else if (dial == Dial::Pending)
        pending.push_back(i);
    }
    // All connects run at once; they are waited for together.
    LineWait wait(wait_, now_, timeoutMs);
    AwaitConnects(fds, std::move(pending), answered, wait);
  }  // the trial connections close here

  std::vector<std::string> result;
  for (size_t i = 0; i < addresses.size(); ++i)
    if (answered[i]) result.push_back(addresses[i]);
  if (result.empty()) result.push_back("");

  std::weak_ptr<char> alive = alive_;
  std::function<void()> raise = [this, alive, result = std::move(result)] {
    if (alive.expired()) return;  // the link went away before the loop got here
    // A copy: the handler may well destroy this link (its window closes).
    auto handler = ScanResponse;
    if (handler) handler(result);
  };
  if (post_)
    post_(std::move(raise));
  else if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(raise), Qt::QueuedConnection);
  else
    raise();
}

std::vector<std::string> TcpLink::TcpLocalAddresses() const {
  auto addresses = localAddresses_ ? localAddresses_() : DefaultLocalAddresses();
  // Callers read element 0 unconditionally.
  if (addresses.empty()) addresses.push_back("127.0.0.1");
  return addresses;
}

void TcpLink::SetLocalAddressProvider(std::function<std::vector<std::string>()> provider) {
  localAddresses_ = std::move(provider);
}

void TcpLink::SetPortOverride(std::optional<int32_t> port) { portOverride_ = port; }

void TcpLink::SetPoster(std::function<void(std::function<void()>)> post) { post_ = std::move(post); }

void TcpLink::SetInitFailure(bool fail) { initFailure_ = fail; }

}  // namespace sonvela::transport
