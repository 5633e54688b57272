#include "transport/tcp_link.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>

#include <netinet/tcp.h>
#include <memory>

#include "test_support.h"

namespace sonvela::transport {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::FillAcceptQueue;
using testing::Frame;
using testing::Listener;
using testing::MsSince;
using testing::ReadUpTo;
using testing::UniqueFd;
using testing::WaitDelivered;
using testing::WriteAll;
using testing::WriteLater;
using Clock = testing::Clock;

constexpr int32_t kConnections = 33;

// Waits (bounded) for a condition that depends on the peer's kernel catching up.
template <typename Pred>
bool Eventually(Pred pred, int timeoutMs = 5000) {
  const auto start = Clock::now();
  while (!pred()) {
    if (MsSince(start) > timeoutMs) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A request on connection `index` as an exchange sends it: stale input dropped, then the frame.
// The first non-zero result, or kBadIndex when the link has no such connection.
int SendOn(TcpLink& link, int32_t index, const Bytes& frame) {
  DeviceLink* line = link.Connection(index);
  if (!line) return kBadIndex;
  if (const int rc = line->DropStaleInput(); rc != kTransportOk) return rc;
  return line->Send(frame);
}

// The reply on connection `index`, or kBadIndex when the link has no such connection.
int ReadOn(TcpLink& link, int32_t index, Bytes& buf, int32_t timeoutMs) {
  DeviceLink* line = link.Connection(index);
  return line ? line->Read(buf, timeoutMs) : kBadIndex;
}


class TcpLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    ASSERT_EQ(link_.TcpInit(kConnections), 0);
    link_.SetPortOverride(server_.port());
  }

  // Connects `index` to the loopback server and returns the server's end.
  UniqueFd Connect(int32_t index) {
    EXPECT_EQ(link_.TcpConnect(index, "127.0.0.1", kDevicePort, 2000), 0);
    EXPECT_TRUE(link_.TcpIsConnected(index));
    return server_.Accept();
  }

  void SendAndExpect(int32_t index, const Bytes& request, int deviceFd) {
    ASSERT_EQ(SendOn(link_, index, request), 0);
    EXPECT_EQ(ReadUpTo(deviceFd, request.size(), 5000), request);
  }

  // The device answers `reply`; it is received whole and nothing follows it.
  void AnswerAndExpectOnly(int32_t index, const Bytes& reply, int deviceFd) {
    ASSERT_TRUE(WriteAll(deviceFd, reply));
    Bytes got(reply.size(), 0);
    ASSERT_EQ(ReadOn(link_, index, got, 5000), 0);
    EXPECT_EQ(got, reply);
    Bytes extra(1, 0);
    EXPECT_NE(ReadOn(link_, index, extra, 100), 0);
  }

  Listener server_{"127.0.0.1"};
  WaitSetting wait_;
  TcpLink link_{wait_, TcpSetting{}};
};

TEST(TcpLinkInit, NothingWorksBeforeASuccessfulInit) {
  WaitSetting wait;
  TcpLink link{wait, TcpSetting{}};
  Bytes buf(13, 0);
  const auto expectUnusable = [&] {
    EXPECT_NE(link.TcpConnect(0, "127.0.0.1", kDevicePort, 200), 0);
    EXPECT_NE(SendOn(link, 0, Frame(0, 0)), 0);
    EXPECT_NE(ReadOn(link, 0, buf, 10), 0);
    EXPECT_NE(link.TcpDisconnect(0), 0);
    EXPECT_FALSE(link.TcpIsConnected(0));
  };
  expectUnusable();

  for (int32_t bad : {0, -1, INT32_MIN, INT32_MAX}) EXPECT_NE(link.TcpInit(bad), 0) << bad;
  expectUnusable();

  link.SetInitFailure(true);
  EXPECT_NE(link.TcpInit(kConnections), 0);
  expectUnusable();

  link.SetInitFailure(false);
  EXPECT_EQ(link.TcpInit(kConnections), 0);
  EXPECT_EQ(link.TcpDisconnect(kConnections - 1), 0);
}

TEST_F(TcpLinkTest, IndexesOutsideTheConnectionsAreRefused) {
  Bytes buf(13, 0);
  for (int32_t index : {-1, kConnections, kConnections + 1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_NE(link_.TcpConnect(index, "127.0.0.1", kDevicePort, 200), 0);
    EXPECT_NE(SendOn(link_, index, Frame(0, 0)), 0);
    EXPECT_NE(ReadOn(link_, index, buf, 10), 0);
    EXPECT_NE(link_.TcpDisconnect(index), 0);
    EXPECT_FALSE(link_.TcpIsConnected(index));
  }
  // An index that was never connected is valid but not up.
  EXPECT_NE(SendOn(link_, 5, Frame(0, 0)), 0);
  EXPECT_NE(ReadOn(link_, 5, buf, 10), 0);
  EXPECT_FALSE(link_.TcpIsConnected(5));
}

TEST_F(TcpLinkTest, ConnectFailsForBadAddressesPortsAndClosedPorts) {
  for (const char* address : {"", "localhost", "127.0.0.256", "127.0.0", "127.0.0.1.1", "::1", " 127.0.0.1"}) {
    SCOPED_TRACE(address);
    EXPECT_NE(link_.TcpConnect(0, address, kDevicePort, 200), 0);
    EXPECT_FALSE(link_.TcpIsConnected(0));
  }
  for (int32_t port : {0, -1, 65536}) {
    link_.SetPortOverride(port);
    EXPECT_NE(link_.TcpConnect(0, "127.0.0.1", kDevicePort, 200), 0) << port;
  }
  link_.SetPortOverride(server_.port());
  server_.Close();
  EXPECT_NE(link_.TcpConnect(0, "127.0.0.1", kDevicePort, 2000), 0);
  EXPECT_FALSE(link_.TcpIsConnected(0));
}

// A connect that is refused or never answered fails, without running the event loop, and leaves
// no socket behind; the index connects again afterwards.
TEST_F(TcpLinkTest, FailedConnectsLeaveNoSocketAndRunNoEvents) {
  const auto openFds = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  Listener full("127.0.0.7", 0, 0);
  ASSERT_TRUE(full.ok());
  const auto fillers = FillAcceptQueue("127.0.0.7", full.port());
  Listener closed("127.0.0.8");
  ASSERT_TRUE(closed.ok());
  const uint16_t closedPort = closed.port();
  closed.Close();

  bool timerFired = false;
  QTimer::singleShot(0, [&] { timerFired = true; });
  const auto before = openFds();
  const struct {
    const char* address;
    uint16_t port;
  } cases[] = {{"127.0.0.7", full.port()}, {"127.0.0.8", closedPort}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    link_.SetPortOverride(c.port);
    EXPECT_NE(link_.TcpConnect(3, c.address, kDevicePort, 200), 0);
    EXPECT_FALSE(link_.TcpIsConnected(3));
    EXPECT_EQ(openFds(), before);
  }
  EXPECT_FALSE(timerFired);

  link_.SetPortOverride(server_.port());
  UniqueFd device = Connect(3);
  ASSERT_TRUE(device.valid());
  SendAndExpect(3, Frame(2, 0), device.get());
  QCoreApplication::processEvents();
  EXPECT_TRUE(timerFired);
}

// A connect that is never answered gives up when its time-out, in milliseconds, is over. The wait is
// real (the kernel's): the time-outs are short, and the bound is far above them and far below what
// the same numbers would take as seconds.
TEST_F(TcpLinkTest, AConnectThatIsNeverAnsweredEndsAtItsTimeOut) {
  Listener full("127.0.0.7", 0, 0);
  ASSERT_TRUE(full.ok());
  const auto fillers = FillAcceptQueue("127.0.0.7", full.port());
  link_.SetPortOverride(full.port());
  for (int32_t timeoutMs : {1, 20}) {
    SCOPED_TRACE(timeoutMs);
    const auto start = Clock::now();
    EXPECT_NE(link_.TcpConnect(3, "127.0.0.7", kDevicePort, timeoutMs), 0);
    ASSERT_LT(MsSince(start), timeoutMs + 500);
    EXPECT_FALSE(link_.TcpIsConnected(3));
  }
}

TEST_F(TcpLinkTest, ReplyArrivingDuringTheWaitIsReadWithoutRunningTheEventLoop) {
  UniqueFd device = Connect(32);
  ASSERT_TRUE(device.valid());
  bool timerFired = false;
  QTimer::singleShot(0, [&] { timerFired = true; });

  SendAndExpect(32, Frame(1, 0x78), device.get());
  const Bytes reply = Frame(1, 0x1F);
  Bytes got(13, 0);
  {
    auto writer = WriteLater(device.get(), reply, 100ms);
    EXPECT_EQ(ReadOn(link_, 32, got, 10000), 0);
  }
  EXPECT_EQ(got, reply);
  EXPECT_FALSE(timerFired) << "the receive ran the event loop";
  QCoreApplication::processEvents();
  EXPECT_TRUE(timerFired);
}

TEST_F(TcpLinkTest, MissingOrShortReplyTimesOutAndIsDiscardedBeforeTheNextRequest) {
  UniqueFd device = Connect(0);
  ASSERT_TRUE(device.valid());
  for (size_t partial : {size_t{0}, size_t{1}, size_t{5}, size_t{12}}) {
    SCOPED_TRACE("partial reply of " + std::to_string(partial) + " bytes");
    SendAndExpect(0, Frame(2, 1), device.get());
    Bytes stray = Frame(2, 0xAA);
    stray.resize(partial);
    ASSERT_TRUE(WriteAll(device.get(), stray));

    Bytes got(13, 0xEE);
    const auto start = Clock::now();
    EXPECT_NE(ReadOn(link_, 0, got, 200), 0);
    EXPECT_GE(MsSince(start), 180);
    EXPECT_EQ(got, Bytes(13, 0xEE));
    EXPECT_TRUE(link_.TcpIsConnected(0));

    SendAndExpect(0, Frame(3, 2), device.get());
    const Bytes reply = Frame(3, 0x55);
    ASSERT_TRUE(WriteAll(device.get(), reply));
    ASSERT_EQ(ReadOn(link_, 0, got, 5000), 0);
    EXPECT_EQ(got, reply);
  }
}

TEST_F(TcpLinkTest, LateReplyIsNotTakenForTheNextOne) {
  UniqueFd device = Connect(3);
  ASSERT_TRUE(device.valid());
  // The late reply waits in the system; an event loop running meanwhile must neither take nor keep it.
  for (bool loopRan : {false, true}) {
    SCOPED_TRACE(loopRan ? "event loop ran" : "no event loop");
    SendAndExpect(3, Frame(4, 1), device.get());
    Bytes got(13, 0);
    EXPECT_NE(ReadOn(link_, 3, got, 100), 0);

    ASSERT_TRUE(WriteAll(device.get(), Frame(4, 0x11)));
    ASSERT_TRUE(WaitDelivered(device.get()));
    if (loopRan) QCoreApplication::processEvents();

    SendAndExpect(3, Frame(5, 2), device.get());
    AnswerAndExpectOnly(3, Frame(5, 0x22), device.get());
  }
}

// Whatever waits unread before a request goes, however much of it there is, and nothing is waited
// for: the device end stays silent until it has read the request.
TEST_F(TcpLinkTest, StaleInputIsDroppedBeforeTheRequestHoweverLong) {
  UniqueFd device = Connect(6);
  ASSERT_TRUE(device.valid());
  for (size_t stale : {size_t{0}, size_t{1}, size_t{13}, size_t{3000}}) {
    SCOPED_TRACE(std::to_string(stale) + " stale bytes");
    Bytes junk(stale);
    for (size_t i = 0; i < stale; ++i) junk[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_TRUE(WriteAll(device.get(), junk));
    ASSERT_TRUE(WaitDelivered(device.get()));

    SendAndExpect(6, Frame(9, static_cast<uint8_t>(stale)), device.get());
    AnswerAndExpectOnly(6, Frame(9, 0x5A), device.get());
  }
}

TEST_F(TcpLinkTest, ReplySplitOverSeveralSegmentsIsAssembled) {
  UniqueFd device = Connect(7);
  ASSERT_TRUE(device.valid());
  const int one = 1;
  ::setsockopt(device.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  Bytes reply(37);
  for (size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<uint8_t>(0xF0 - i);
  SendAndExpect(7, Frame(93, 32), device.get());
  Bytes got(37, 0);
  {
    std::jthread writer([&] {
      size_t at = 0;
      for (size_t piece : {1, 4, 20, 12}) {
        std::this_thread::sleep_for(20ms);
        WriteAll(device.get(), Bytes(reply.begin() + static_cast<std::ptrdiff_t>(at),
                                     reply.begin() + static_cast<std::ptrdiff_t>(at + piece)));
        at += piece;
      }
    });
    EXPECT_EQ(ReadOn(link_, 7, got, 10000), 0);
  }
  EXPECT_EQ(got, reply);
}

// Each connection is a device line of its own; the numbered operations are that line's calls.
TEST_F(TcpLinkTest, EachConnectionIsADeviceLine) {
  TcpLink fresh{wait_, TcpSetting{}};
  EXPECT_EQ(fresh.Connection(0), nullptr);
  for (int32_t index : {-1, kConnections}) EXPECT_EQ(link_.Connection(index), nullptr) << index;

  DeviceLink* line = link_.Connection(8);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line, link_.Connection(9));
  Bytes got(13, 0xEE);
  // A connection that is down is not opened by the exchange; its read fails.
  EXPECT_EQ(line->EnsureOpen({"COM1", 57600}), 0);
  EXPECT_FALSE(line->IsOpen());
  EXPECT_NE(line->Send(Frame(1, 1)), 0);
  EXPECT_NE(line->Read(got, 10), 0);
  EXPECT_EQ(got, Bytes(13, 0xEE));

  UniqueFd device = Connect(8);
  ASSERT_TRUE(device.valid());
  EXPECT_EQ(line, link_.Connection(8));
  EXPECT_TRUE(line->IsOpen());
  EXPECT_EQ(line->DropStaleInput(), 0);
  ASSERT_EQ(line->Send(Frame(10, 3)), 0);
  EXPECT_EQ(ReadUpTo(device.get(), 13, 5000), Frame(10, 3));
  // Connecting let go of Qt's socket without closing the connection: the device end reads no end of
  // stream.
  uint8_t probe = 0;
  EXPECT_LT(::recv(device.get(), &probe, 1, MSG_DONTWAIT), 0);
  ASSERT_TRUE(WriteAll(device.get(), Frame(10, 4)));
  ASSERT_EQ(line->Read(got, 5000), 0);
  EXPECT_EQ(got, Frame(10, 4));

  line->Close();
  EXPECT_FALSE(link_.TcpIsConnected(8));
  EXPECT_TRUE(ReadUpTo(device.get(), 1, 5000).empty());  // end of stream
}

// The program stands still (stopped, swapped out) past the reply's time-out: what arrived by then is
// the reply, and only a reply still short after a look that does not wait is a time-out. The
// connection's clock stands in for the stop: its readings, from the one that sets the deadline on,
// are `readings` ms after the start; the last one repeats, and `duringStop` runs before the first
// reading past the time-out.
TEST_F(TcpLinkTest, ReplyThatArrivedWhileTheProgramStoodStillIsTakenAfterTheDeadline) {
  constexpr int32_t kTimeoutMs = 400;
  constexpr int64_t kStopEnd = 3'600'000;
  const Bytes reply = Frame(12, 0x1F);
  const Bytes firstHalf(reply.begin(), reply.begin() + 6);
  const Bytes secondHalf(reply.begin() + 6, reply.end());
  const struct Case {
    const char* what;
    std::vector<int64_t> readings;
    Bytes before;      // in the socket before the read starts
    Bytes duringStop;  // arrives while the program stands still
    bool answered;
  } cases[] = {
      {"whole reply in, stop before the first look", {0, kStopEnd}, reply, {}, true},
      {"half in, the rest came during the stop", {0, kTimeoutMs - 1, kStopEnd}, firstHalf, secondHalf, true},
      {"half in, nothing more came", {0, kTimeoutMs - 1, kStopEnd}, firstHalf, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TcpConnection line(wait_);
    ASSERT_EQ(line.Connect("127.0.0.1", server_.port(), 2000), 0);
    UniqueFd device = server_.Accept();
    ASSERT_TRUE(device.valid());
    const auto start = Clock::now();
    size_t reading = 0;
    bool stopped = false;
    line.SetClock([&] {
      const int64_t ms = c.readings[std::min(reading++, c.readings.size() - 1)];
      if (ms > kTimeoutMs && !stopped) {
        stopped = true;
        if (!c.duringStop.empty()) {
          EXPECT_TRUE(WriteAll(device.get(), c.duringStop));
          EXPECT_TRUE(WaitDelivered(device.get()));
        }
      }
      return start + std::chrono::milliseconds(ms);
    });
    ASSERT_TRUE(WriteAll(device.get(), c.before));
    ASSERT_TRUE(WaitDelivered(device.get()));

    Bytes got(13, 0xEE);
    const int rc = line.Read(got, kTimeoutMs);
    EXPECT_TRUE(stopped);
    if (c.answered) {
      EXPECT_EQ(rc, kTransportOk);
      EXPECT_EQ(got, reply);
    } else {
      EXPECT_EQ(rc, kTimedOut);
      EXPECT_EQ(got, Bytes(13, 0xEE));
    }
  }
}

TEST_F(TcpLinkTest, DroppedConnectionIsSeenAndReceiveFailsAtOnce) {
  UniqueFd device = Connect(1);
  ASSERT_TRUE(device.valid());
  device.Reset();
  EXPECT_TRUE(Eventually([&] { return !link_.TcpIsConnected(1); }));

  Bytes got(13, 0);
  const auto start = Clock::now();
  EXPECT_NE(ReadOn(link_, 1, got, 60000), 0);
  EXPECT_LT(MsSince(start), 30000);
  EXPECT_NE(SendOn(link_, 1, Frame(0, 0)), 0);
  EXPECT_NE(ReadOn(link_, 1, got, 60000), 0);

  // The index can be connected again.
  UniqueFd again = Connect(1);
  ASSERT_TRUE(again.valid());
  SendAndExpect(1, Frame(6, 0), again.get());
}

TEST_F(TcpLinkTest, ConnectionDroppedDuringTheWaitEndsTheReceive) {
  UniqueFd device = Connect(2);
  ASSERT_TRUE(device.valid());
  SendAndExpect(2, Frame(7, 0), device.get());
  std::jthread dropper([&] {
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(WriteAll(device.get(), Bytes{0x8D, 0x1F}));
    ::shutdown(device.get(), SHUT_RDWR);
  });
  Bytes got(13, 0);
  const auto start = Clock::now();
  EXPECT_NE(ReadOn(link_, 2, got, 60000), 0);
  EXPECT_LT(MsSince(start), 30000);
  EXPECT_EQ(got, Bytes(13, 0));
  EXPECT_FALSE(link_.TcpIsConnected(2));
}

TEST_F(TcpLinkTest, DisconnectClosesTheConnection) {
  UniqueFd device = Connect(4);
  ASSERT_TRUE(device.valid());
  EXPECT_EQ(link_.TcpDisconnect(4), 0);
  EXPECT_FALSE(link_.TcpIsConnected(4));
  EXPECT_TRUE(ReadUpTo(device.get(), 1, 5000).empty());  // end of stream, not a time-out
  EXPECT_EQ(link_.TcpDisconnect(4), 0);

  // Reconnecting an index that is up replaces the old connection.
  UniqueFd first = Connect(5);
  UniqueFd second = Connect(5);
  ASSERT_TRUE(second.valid());
  EXPECT_TRUE(ReadUpTo(first.get(), 1, 5000).empty());
  SendAndExpect(5, Frame(8, 0), second.get());
}

TEST_F(TcpLinkTest, LocalAddressesComeFromTheProviderAndNeverEmpty) {
  const auto system = link_.TcpLocalAddresses();
  ASSERT_FALSE(system.empty());
  EXPECT_FALSE(system[0].empty());

  link_.SetLocalAddressProvider([] { return std::vector<std::string>{"10.1.2.3", "127.0.0.1"}; });
  EXPECT_EQ(link_.TcpLocalAddresses(), (std::vector<std::string>{"10.1.2.3", "127.0.0.1"}));
  link_.SetLocalAddressProvider([] { return std::vector<std::string>{}; });
  EXPECT_EQ(link_.TcpLocalAddresses(), std::vector<std::string>{"127.0.0.1"});
}

// A link reaches the port and reports the host addresses of the setting it was made with, as they
// were then; a link made with the default setting keeps the real ones.
TEST_F(TcpLinkTest, ALinkTakesThePortAndTheHostAddressesOfItsSetting) {
  TcpSetting setting;
  setting.devicePort = server_.port();
  setting.localAddresses = [] { return std::vector<std::string>{"10.9.8.7"}; };
  TcpLink link{wait_, setting};
  setting = TcpSetting{};

  ASSERT_EQ(link.TcpInit(kConnections), 0);
  EXPECT_EQ(link.TcpConnect(0, "127.0.0.1", kDevicePort, 2000), 0);
  EXPECT_TRUE(server_.Accept().valid());
  EXPECT_EQ(link.TcpLocalAddresses(), std::vector<std::string>{"10.9.8.7"});

  TcpLink defaults{wait_, setting};
  ASSERT_EQ(defaults.TcpInit(kConnections), 0);
  EXPECT_NE(defaults.TcpLocalAddresses(), std::vector<std::string>{"10.9.8.7"});
}

// Scans run against listeners on some loopback addresses sharing one port.
class TcpScanTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (int attempt = 0; attempt < 20 && listeners_.empty(); ++attempt) {
      auto first = std::make_unique<Listener>("127.0.0.2");
      auto second = std::make_unique<Listener>("127.0.0.4", first->port());
      if (first->ok() && second->ok()) {
        listeners_.push_back(std::move(first));
        listeners_.push_back(std::move(second));
      }
    }
    ASSERT_EQ(listeners_.size(), 2u);
    port_ = listeners_[0]->port();
    ASSERT_EQ(link_.TcpInit(kConnections), 0);
    link_.SetPortOverride(port_);
    link_.SetPoster([this](std::function<void()> fn) { posted_.push_back(std::move(fn)); });
    link_.ScanResponse = [this](const std::vector<std::string>& found) { responses_.push_back(found); };
  }

  // Runs the posted events as the UI loop would.
  void RunPosted() {
    auto pending = std::move(posted_);
    posted_.clear();
    for (auto& fn : pending) fn();
  }

  std::vector<std::unique_ptr<Listener>> listeners_;
  uint16_t port_ = 0;
  WaitSetting wait_;
  TcpLink link_{wait_, TcpSetting{}};
  std::vector<std::function<void()>> posted_;
  std::vector<std::vector<std::string>> responses_;
};

TEST_F(TcpScanTest, ReportsTheListeningAddressesInTheOrderGivenOnceThroughThePoster) {
  using List = std::vector<std::string>;
  const struct {
    List addresses;
    List expected;
  } cases[] = {
      {{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}, {"127.0.0.2", "127.0.0.4"}},
      {{"127.0.0.6", "127.0.0.4", "127.0.0.3", "127.0.0.2"}, {"127.0.0.4", "127.0.0.2"}},
      {{"127.0.0.4"}, {"127.0.0.4"}},
      {{"127.0.0.3", "127.0.0.5"}, {""}},
      {{"not an address", "127.0.0.300", "", "127.0.0.2"}, {"127.0.0.2"}},
      {{}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.addresses));
    responses_.clear();
    link_.TcpScan(c.addresses, kDevicePort, 2000);
    EXPECT_TRUE(responses_.empty()) << "raised before TcpScan returned";
    ASSERT_EQ(posted_.size(), 1u);
    RunPosted();
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_EQ(responses_[0], c.expected);
  }
}

TEST_F(TcpScanTest, AnAddressThatNeverAnswersDoesNotStarveTheOthers) {
  // A listener whose accept queue is full drops new connection requests: they neither succeed nor fail.
  Listener full("127.0.0.5", port_, 0);
  ASSERT_TRUE(full.ok());
  const auto fillers = FillAcceptQueue("127.0.0.5", port_);
  link_.TcpScan({"127.0.0.5", "127.0.0.2", "127.0.0.5", "127.0.0.4"}, kDevicePort, 300);
  RunPosted();
  ASSERT_EQ(responses_.size(), 1u);
  EXPECT_EQ(responses_[0], (std::vector<std::string>{"127.0.0.2", "127.0.0.4"}));
}

// A scan of an address that never answers ends when its time-out, in milliseconds, is over; the
// bound is far above it and far below the same number taken as seconds.
TEST_F(TcpScanTest, AnAddressThatNeverAnswersIsGivenUpAtTheTimeOut) {
  Listener full("127.0.0.5", port_, 0);
  ASSERT_TRUE(full.ok());
  const auto fillers = FillAcceptQueue("127.0.0.5", port_);
  const auto start = Clock::now();
  link_.TcpScan({"127.0.0.5"}, kDevicePort, 2);
  EXPECT_LT(MsSince(start), 500);
  RunPosted();
  ASSERT_EQ(responses_.size(), 1u);
  EXPECT_EQ(responses_[0], (std::vector<std::string>{""}));
}

TEST_F(TcpScanTest, ClosesItsTrialConnections) {
  link_.TcpScan({"127.0.0.2", "127.0.0.4"}, kDevicePort, 2000);
  for (auto& listener : listeners_) {
    UniqueFd trial = listener->Accept();
    ASSERT_TRUE(trial.valid());
    EXPECT_TRUE(ReadUpTo(trial.get(), 1, 5000).empty());  // end of stream
  }
  RunPosted();
}

TEST_F(TcpScanTest, WithoutInitNothingAnswers) {
  TcpLink fresh{wait_, TcpSetting{}};
  std::vector<std::function<void()>> posted;
  std::vector<std::vector<std::string>> responses;
  fresh.SetPortOverride(port_);
  fresh.SetPoster([&](std::function<void()> fn) { posted.push_back(std::move(fn)); });
  fresh.ScanResponse = [&](const std::vector<std::string>& found) { responses.push_back(found); };
  fresh.TcpScan({"127.0.0.2"}, kDevicePort, 300);
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_EQ(responses, (std::vector<std::vector<std::string>>{{""}}));
}

TEST_F(TcpScanTest, DefaultPosterRaisesOnTheApplicationLoopAndNotForAGoneLink) {
  std::vector<std::vector<std::string>> responses;
  {
    TcpLink link{wait_, TcpSetting{}};
    ASSERT_EQ(link.TcpInit(kConnections), 0);
    link.SetPortOverride(port_);
    link.ScanResponse = [&](const std::vector<std::string>& found) { responses.push_back(found); };
    link.TcpScan({"127.0.0.3", "127.0.0.4"}, kDevicePort, 2000);
    EXPECT_TRUE(responses.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(responses, (std::vector<std::vector<std::string>>{{"127.0.0.4"}}));

    link.TcpScan({"127.0.0.2"}, kDevicePort, 2000);
  }  // the link goes before its event is handled
  QCoreApplication::processEvents();
  EXPECT_EQ(responses.size(), 1u);
}

TEST_F(TcpScanTest, HandlerMayDestroyTheLink) {
  auto link = std::make_unique<TcpLink>(wait_, TcpSetting{});
  ASSERT_EQ(link->TcpInit(kConnections), 0);
  link->SetPortOverride(port_);
  std::vector<std::function<void()>> posted;
  link->SetPoster([&](std::function<void()> fn) { posted.push_back(std::move(fn)); });
  std::vector<std::string> seen;
  link->ScanResponse = [&](const std::vector<std::string>& found) {
    link.reset();
    seen = found;
  };
  link->TcpScan({"127.0.0.2"}, kDevicePort, 2000);
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_EQ(seen, std::vector<std::string>{"127.0.0.2"});
  EXPECT_FALSE(link);
}

}  // namespace
}  // namespace sonvela::transport
