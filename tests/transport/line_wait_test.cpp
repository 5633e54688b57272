// The waits of both lines for a device, on a clock the test moves: between the slices of a wait the
// while-waiting work of the setting the line was made with runs, the time-out is measured on the line's clock (so a silent
// device costs no real seconds here), and a reply that comes during the wait is read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"
#include "transport/line_wait.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela::transport {
namespace {

using testing::Bytes;
using testing::Frame;
using testing::Pty;
using testing::UniqueFd;
using testing::WriteAll;

constexpr int64_t kStepMs = 1000;  // the test clock moves this far per slice that found nothing

// A serial line on a pseudo-terminal or a TCP connection on loopback, with its device end.
struct Line {
  std::string name;
  std::unique_ptr<DeviceLink> link;
  int deviceFd = -1;
};

class LineWaitTest : public ::testing::Test {
protected:
  void SetUp() override {
    wait_.sliceMs = 1;
    wait_.whileWaiting = [this] {
      ++passes_;
      virtualMs_ += kStepMs;
      if (onPass_) onPass_(passes_);
    };
  }

  // Both lines, each with the test's clock.
  std::vector<Line> Lines() {
    std::vector<Line> lines;
    auto serial = std::make_unique<SerialLink>(wait_);
    serial->SetPortResolver([this](int) -> std::optional<std::string> { return pty_.path(); });
    EXPECT_EQ(serial->SerialOpen("COM1", 57600), 0);
    serial->SetClock([this] { return Now(); });
    lines.push_back({"serial", std::move(serial), pty_.master()});

    auto tcp = std::make_unique<TcpConnection>(wait_);
    EXPECT_EQ(tcp->Connect("127.0.0.1", server_.port(), 2000), 0);
    device_ = server_.Accept();
    tcp->SetClock([this] { return Now(); });
    lines.push_back({"tcp", std::move(tcp), device_.get()});
    return lines;
  }

  std::chrono::steady_clock::time_point Now() const { return epoch_ + std::chrono::milliseconds(virtualMs_); }
  void Restart() {
    passes_ = 0;
    virtualMs_ = 0;
    onPass_ = {};
  }

  WaitSetting wait_;
  Pty pty_;
  testing::Listener server_{"127.0.0.1"};
  UniqueFd device_;
  int passes_ = 0;
  int64_t virtualMs_ = 0;
  std::function<void(int pass)> onPass_;

private:
  const std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

TEST_F(LineWaitTest, ASilentDeviceTimesOutOnTheLinesClockWithTheWorkRunBetweenTheSlices) {
  ASSERT_TRUE(pty_.ok());
  ASSERT_TRUE(server_.ok());
  for (Line& line : Lines()) {
    SCOPED_TRACE(line.name);
    Restart();
    ASSERT_EQ(line.link->DropStaleInput(), 0);
    ASSERT_EQ(line.link->Send(Frame(1, 0x78)), 0);
    Bytes got(13, 0xEE);
    EXPECT_EQ(line.link->Read(got, 20000), kTimedOut);
    // The whole time-out on the line's clock, no slice less, no slice more.
    EXPECT_EQ(passes_, 20);
    EXPECT_EQ(virtualMs_, 20000);
    EXPECT_EQ(got, Bytes(13, 0xEE));
  }
}

TEST_F(LineWaitTest, AReplyThatComesWhileTheWorkRunsIsRead) {
  ASSERT_TRUE(pty_.ok());
  ASSERT_TRUE(server_.ok());
  for (Line& line : Lines()) {
    SCOPED_TRACE(line.name);
    Restart();
    const Bytes reply = Frame(1, 0x1F);
    const int fd = line.deviceFd;
    onPass_ = [&](int pass) {
      if (pass == 3) {
        EXPECT_TRUE(WriteAll(fd, reply));
      }
    };
    ASSERT_EQ(line.link->Send(Frame(1, 0x78)), 0);
    Bytes got(13, 0);
    EXPECT_EQ(line.link->Read(got, 20000), kTransportOk);
    EXPECT_EQ(got, reply);
    EXPECT_GE(passes_, 3);
    EXPECT_LT(passes_, 20);
  }
}

// A connect and a scan to an address that never answers: both give up at their time-out on their
// clock, the while-waiting work run between the slices.
TEST_F(LineWaitTest, AConnectAndAScanThatAreNeverAnsweredEndAtTheirTimeOutOnTheClock) {
  testing::Listener full("127.0.0.7", 0, 0);
  ASSERT_TRUE(full.ok());
  const auto fillers = testing::FillAcceptQueue("127.0.0.7", full.port());

  TcpConnection line(wait_);
  line.SetClock([this] { return Now(); });
  Restart();
  EXPECT_EQ(line.Connect("127.0.0.7", full.port(), 20000), kOpenFailed);
  EXPECT_EQ(passes_, 20);
  EXPECT_EQ(virtualMs_, 20000);

  TcpLink link(wait_, TcpSetting{});
  ASSERT_EQ(link.TcpInit(1), 0);
  link.SetClock([this] { return Now(); });
  link.SetPortOverride(full.port());
  std::vector<std::function<void()>> posted;
  link.SetPoster([&](std::function<void()> fn) { posted.push_back(std::move(fn)); });
  std::vector<std::string> found{"none yet"};
  link.ScanResponse = [&](const std::vector<std::string>& f) { found = f; };
  Restart();
  link.TcpScan({"127.0.0.7"}, kDevicePort, 20000);
  EXPECT_EQ(passes_, 20);
  EXPECT_EQ(virtualMs_, 20000);
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_EQ(found, std::vector<std::string>{""});
}

// A line waits as the setting it was made with says: on its clock when the line has none of its
// own, running its work only; another setting's work and clock never reach it.
TEST_F(LineWaitTest, ALineWaitsOnlyAsTheSettingItWasMadeWith) {
  ASSERT_TRUE(server_.ok());
  wait_.clock = [this] { return Now(); };
  int64_t otherMs = 0;
  int otherPasses = 0;
  WaitSetting other;
  other.sliceMs = 1;
  other.clock = [&] { return Now() + std::chrono::milliseconds(otherMs); };
  other.whileWaiting = [&] {
    ++otherPasses;
    otherMs += 500;
  };

  TcpConnection mine(wait_);
  ASSERT_EQ(mine.Connect("127.0.0.1", server_.port(), 2000), 0);
  const UniqueFd myDevice = server_.Accept();
  TcpConnection theirs(other);
  ASSERT_EQ(theirs.Connect("127.0.0.1", server_.port(), 2000), 0);
  const UniqueFd theirDevice = server_.Accept();

  Restart();
  Bytes got(13, 0);
  EXPECT_EQ(mine.Read(got, 20000), kTimedOut);
  EXPECT_EQ(passes_, 20);
  EXPECT_EQ(otherPasses, 0);

  Restart();
  EXPECT_EQ(theirs.Read(got, 3000), kTimedOut);
  EXPECT_EQ(otherPasses, 6);
  EXPECT_EQ(passes_, 0);
}

// The work never runs inside itself (a wait it started would block plainly), and its guard is down
// again after it, also when it throws.
TEST_F(LineWaitTest, TheWorkNeverRunsInsideItselfAndItsGuardFallsOnEveryWayOut) {
  const WaitClock lineClock;  // none of the line's own: the setting's
  onPass_ = [&](int pass) {
    if (pass == 1) {
      LineWait inner(wait_, lineClock, 1000);
      inner.BetweenSlices();
    }
    if (pass == 2) throw std::runtime_error("work failed");
  };
  LineWait outer(wait_, lineClock, 1000);
  outer.BetweenSlices();
  EXPECT_EQ(passes_, 1);
  EXPECT_FALSE(wait_.inWhileWaiting);
  EXPECT_THROW(outer.BetweenSlices(), std::runtime_error);
  EXPECT_FALSE(wait_.inWhileWaiting);
  outer.BetweenSlices();
  EXPECT_EQ(passes_, 3);
}

}  // namespace
}  // namespace sonvela::transport
