#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "transport/device_link.h"
#include "transport/line_wait.h"
#include "transport/tcp_setting.h"
#include "transport/transport_result.h"

namespace sonvela::transport {

// The PC's IPv4 addresses: those of every interface that is up, loopback excluded, in the order the
// system lists them; {"127.0.0.1"} when there are none (no network).
std::vector<std::string> DefaultLocalAddresses();

// One numbered connection of a TcpLink, a plain socket of its own: no Qt notifier or buffer can read,
// keep or close anything behind an exchange's back. It connects without blocking, as a scan does,
// waiting only in poll; once up the socket blocks, so that an exchange whose reply comes within a
// slice of the wait (its link's WaitSetting) costs three system calls: a non-blocking read that finds
// no stale input, the send, and one blocking read of the whole reply. Every wait runs the setting's
// while-waiting work between its slices.
class TcpConnection final : public DeviceLink {
public:
  // `wait` must outlive the connection.
  explicit TcpConnection(WaitSetting& wait) : wait_(wait) {}
  ~TcpConnection() override;
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Closes what the connection held, then connects to `address` (a dotted IPv4 string) on `port`
  // within `timeoutMs`. 0 = connected.
  int Connect(const std::string& address, int32_t port, int32_t timeoutMs);

  int EnsureOpen(const LineSettings& line) override;
  int DropStaleInput() override;
  int Send(std::span<const uint8_t> frame) override;
  int Read(std::span<uint8_t> buf, int32_t timeoutMs) override;
  // False once the peer has closed or reset the connection, even while no event loop ran.
  bool IsOpen() const override;
  void Close() override;

  // The clock the connect's, the write's and the reply's waits are measured by: the setting's unless
  // replaced (tests stand in for a stop of the process or for a silent device's time-outs with it).
  void SetClock(WaitClock now);

private:
  // SO_RCVTIMEO, set only when it changes (most exchanges wait as long as the one before).
  int SetReceiveTimeout(int32_t timeoutMs);

  int fd_ = -1;
  int32_t receiveTimeoutMs_ = 0;  // what the socket has; 0 = none
  // The reply is gathered here, so that a failed read leaves the caller's buffer untouched.
  std::vector<uint8_t> scratch_;
  WaitSetting& wait_;
  WaitClock now_;
};

// A set of numbered TCP connections to devices. Addresses are dotted IPv4 strings; names are never
// looked up. Requests and replies go through each connection's DeviceLink (Connection). Connect,
// scan, send and receive wait on the calling thread in slices, running only the program's
// while-waiting work between them (the WaitSetting it is given). Needs a QCoreApplication in the
// process.
class TcpLink {
public:
  // Takes `tcp` as it is now, and waits as `wait` says (it must outlive the link).
  TcpLink(WaitSetting& wait, const TcpSetting& tcp);
  ~TcpLink();
  TcpLink(const TcpLink&) = delete;
  TcpLink& operator=(const TcpLink&) = delete;

  // Makes connections 0..connections-1 available (all closed). 0 = ready.
  int TcpInit(int32_t connections);

  // Tries every address in parallel on `port`, waiting at most `timeoutMs` for all of them, closes the
  // trial connections and returns. ScanResponse is then raised once through the poster (on the UI loop,
  // after TcpScan has returned) with the addresses that accepted, in the order given; when none did (also
  // before TcpInit, or for an invalid port), its element 0 is "".
  void TcpScan(const std::vector<std::string>& addresses, int32_t port, int32_t timeoutMs);
  std::function<void(const std::vector<std::string>&)> ScanResponse;

  // Opens connection `index` (closing what it held). `timeoutMs` bounds the connect. 0 = connected.
  int TcpConnect(int32_t index, const std::string& address, int32_t port, int32_t timeoutMs);
  int TcpDisconnect(int32_t index);
  // False once the peer has closed or reset the connection, even while no event loop ran.
  bool TcpIsConnected(int32_t index) const;
  // Connection `index` as a device line, or null before TcpInit or for an index outside the connections.
  // It stays valid until the next TcpInit or the link's end.
  DeviceLink* Connection(int32_t index);
  // Element 0 is the host address; "127.0.0.1" there means the PC has no network.
  std::vector<std::string> TcpLocalAddresses() const;

  void SetLocalAddressProvider(std::function<std::vector<std::string>()> provider);
  // Used in place of the port passed to TcpConnect and TcpScan.
  void SetPortOverride(std::optional<int32_t> port);
  // How ScanResponse reaches the UI loop. Default: queued to the QCoreApplication's event loop
  // (raised directly when there is no application object).
  void SetPoster(std::function<void(std::function<void()>)> post);
  // Makes the next TcpInit calls fail, as a broken network stack would.
  void SetInitFailure(bool fail);
  // The clock of the scan and of every connection, those to come included (TcpConnection::SetClock).
  void SetClock(WaitClock now);

private:
  // Null with `rc` set when `index` cannot be used.
  TcpConnection* At(int32_t index, int& rc) const;
  int32_t EffectivePort(int32_t port) const;

  bool initialised_ = false;
  bool initFailure_ = false;
  std::vector<std::unique_ptr<TcpConnection>> connections_;
  std::function<std::vector<std::string>()> localAddresses_;
  std::optional<int32_t> portOverride_;
  std::function<void(std::function<void()>)> post_;
  // Lets a queued ScanResponse notice that its link has gone in the meantime.
  std::shared_ptr<char> alive_;
  WaitSetting& wait_;
  WaitClock now_;
};

}  // namespace sonvela::transport
