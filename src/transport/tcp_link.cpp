#include "transport/tcp_link.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

TcpSetting& ProgramTcpSetting() {
  static TcpSetting setting;
  return setting;
}

TcpLink::TcpLink() : localAddresses_(ProgramTcpSetting().localAddresses), alive_(std::make_shared<char>(0)) {
  // Callers only ever pass the device port, so standing in for every port is the same thing.
  if (ProgramTcpSetting().devicePort != kDevicePort) portOverride_ = ProgramTcpSetting().devicePort;
}

TcpLink::~TcpLink() = default;

int TcpLink::TcpInit(int32_t connections) {
  sockets_.clear();
  initialised_ = false;
  if (initFailure_ || connections < 1 || connections > kMaxConnections) return kNotInitialised;
  sockets_.resize(static_cast<size_t>(connections));
  initialised_ = true;
  return kTransportOk;
}

QTcpSocket* TcpLink::Socket(int32_t index) const {
  if (!initialised_ || index < 0 || static_cast<size_t>(index) >= sockets_.size()) return nullptr;
  return sockets_[static_cast<size_t>(index)].get();
}

int32_t TcpLink::EffectivePort(int32_t port) const { return portOverride_.value_or(port); }

int TcpLink::TcpConnect(int32_t index, const std::string& address, int32_t port, int32_t timeoutMs) {
  if (!initialised_) return kNotInitialised;
  if (index < 0 || static_cast<size_t>(index) >= sockets_.size()) return kBadIndex;
  sockets_[static_cast<size_t>(index)].reset();  // aborts whatever the index held
  const auto addr = ParseIpv4(address);
  port = EffectivePort(port);
  if (!addr || !ValidPort(port)) return kBadArgument;

  auto socket = std::make_unique<QTcpSocket>();
  // Devices sit on the local network; an application-wide proxy must never be used for them.
  socket->setProxy(QNetworkProxy::NoProxy);
  socket->connectToHost(QHostAddress(ntohl(addr->s_addr)), static_cast<quint16>(port));
  if (!socket->waitForConnected(std::max<int32_t>(timeoutMs, 1))) return kOpenFailed;
  // Frames are small request/reply pairs: send each at once.
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  sockets_[static_cast<size_t>(index)] = std::move(socket);
  return kTransportOk;
}

int TcpLink::TcpSend(int32_t index, std::span<const uint8_t> frame) {
  if (!initialised_) return kNotInitialised;
  if (index < 0 || static_cast<size_t>(index) >= sockets_.size()) return kBadIndex;
  QTcpSocket* socket = Socket(index);
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return kNotOpen;

  // Drop what Qt has buffered, then pull in and drop what the system still holds.
  socket->readAll();
  for (int round = 0; round < kMaxDiscardRounds && socket->state() == QAbstractSocket::ConnectedState &&
                      socket->waitForReadyRead(0);
       ++round)
    socket->readAll();
  if (socket->state() != QAbstractSocket::ConnectedState) return kLinkLost;

  if (frame.empty()) return kTransportOk;
  const auto size = static_cast<qint64>(frame.size());
  if (socket->write(reinterpret_cast<const char*>(frame.data()), size) != size) return kWriteFailed;
  QDeadlineTimer deadline(kWriteTimeoutMs);
  while (socket->bytesToWrite() > 0) {
    if (!socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return kWriteFailed;
  }
  return kTransportOk;
}

int TcpLink::TcpReceive(int32_t index, std::span<uint8_t> buf, int32_t timeoutMs) {
  if (!initialised_) return kNotInitialised;
  if (index < 0 || static_cast<size_t>(index) >= sockets_.size()) return kBadIndex;
  QTcpSocket* socket = Socket(index);
  if (!socket) return kNotOpen;

  const auto need = static_cast<qint64>(buf.size());
  QDeadlineTimer deadline(std::max<int32_t>(timeoutMs, 0));
  while (socket->bytesAvailable() < need) {
    if (socket->state() != QAbstractSocket::ConnectedState) return kLinkLost;
    if (socket->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) continue;
    if (socket->state() != QAbstractSocket::ConnectedState) return kLinkLost;
    if (deadline.hasExpired()) return kTimedOut;
  }
  if (need == 0) return kTransportOk;
  if (socket->read(reinterpret_cast<char*>(buf.data()), need) != need) return kLinkLost;
  return kTransportOk;
}

int TcpLink::TcpDisconnect(int32_t index) {
  if (!initialised_) return kNotInitialised;
  if (index < 0 || static_cast<size_t>(index) >= sockets_.size()) return kBadIndex;
  sockets_[static_cast<size_t>(index)].reset();
  return kTransportOk;
}

bool TcpLink::TcpIsConnected(int32_t index) const {
  const QTcpSocket* socket = Socket(index);
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return false;
  // Without an event loop Qt learns of a closed peer only when it next reads; ask the system instead.
  pollfd pfd{static_cast<int>(socket->socketDescriptor()), POLLRDHUP, 0};
  if (pfd.fd < 0) return false;
  if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) return false;
  return true;
}

void TcpLink::TcpScan(const std::vector<std::string>& addresses, int32_t port, int32_t timeoutMs, bool /*flag*/) {
  std::vector<bool> answered(addresses.size(), false);
  port = EffectivePort(port);
  if (initialised_ && ValidPort(port)) {
    ScanFds fds(addresses.size());
    std::vector<size_t> pending;
    for (size_t i = 0; i < addresses.size(); ++i) {
      const auto addr = ParseIpv4(addresses[i]);
      if (!addr) continue;
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) continue;
      fds[i] = fd;
      sockaddr_in sa{};
      sa.sin_family = AF_INET;
      sa.sin_port = htons(static_cast<uint16_t>(port));
      sa.sin_addr = *addr;
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0)
        answered[i] = true;
      else if (errno == EINPROGRESS)
        pending.push_back(i);
    }

    // All connects run at once; wait for them together against one deadline.
    QDeadlineTimer deadline(std::max<int32_t>(timeoutMs, 0));
    while (!pending.empty()) {
      std::vector<pollfd> pfds;
      for (size_t i : pending) pfds.push_back({fds[i], POLLOUT, 0});
      const int ready = ::poll(pfds.data(), pfds.size(), static_cast<int>(deadline.remainingTime()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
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
      if (deadline.hasExpired()) break;
    }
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
