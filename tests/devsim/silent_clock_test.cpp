// The wait clock of silent-device tests, with two simulators over loopback: it jumps for the silent
// one and never while a request to the answering one is still on its way in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "devsim.h"
#include "silent_clock.h"
#include "test_frames.h"
#include "transport/line_wait.h"

namespace sonvela::devsim {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kTimeoutMs = 5000;

int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    return fd;
}

void Send(int fd, const Bytes& b) { ASSERT_EQ(::write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size())); }

// Milliseconds the clock stands ahead of the real one.
int64_t Ahead(const SilentClock& clock) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - std::chrono::steady_clock::now()).count();
}

// One slice of a program's wait that found nothing.
void EmptySlice(transport::WaitSetting& wait) { wait.whileWaiting(); }

TEST(SilentClock, JumpsForTheSilentDeviceButNotWhileARequestToAnAnsweringOneIsOnItsWayIn) {
    Simulator silent(0), answering(0);
    ASSERT_TRUE(silent.ListenTcp("127.0.0.1", 0));
    ASSERT_TRUE(answering.ListenTcp("127.0.0.1", 0));
    const int toSilent = Connect(silent.Port());
    const int toAnswering = Connect(answering.Port());
    silent.SetFailure(Failure::Silent);
    transport::WaitSetting wait;
    const SilentClock clock(wait, std::vector<Simulator*>{&silent, &answering});

    // The silent device was asked last: a slice moves the clock on a whole jump.
    Send(toSilent, test::Cmd(58, {}));
    ASSERT_TRUE(silent.WaitForRequests(1, kTimeoutMs));
    EmptySlice(wait);
    EXPECT_GE(Ahead(clock), SilentClock::kJumpMs);

    // A request to the answering device has begun to arrive and is not recorded yet: the silent
    // device is still the one asked last, yet the program now waits on the other.
    const int64_t before = Ahead(clock);
    const Bytes ping = test::Cmd(58, {});
    Send(toAnswering, Bytes(ping.begin(), ping.begin() + 5));
    for (int i = 0; i < 5; ++i) EmptySlice(wait);
    EXPECT_LT(Ahead(clock), before + SilentClock::kJumpMs);

    // The rest arrives; the answering device is asked last and replies: the clock stays.
    Send(toAnswering, Bytes(ping.begin() + 5, ping.end()));
    ASSERT_TRUE(answering.WaitForReplies(1, kTimeoutMs));
    EmptySlice(wait);
    EXPECT_LT(Ahead(clock), before + SilentClock::kJumpMs);

    ::close(toSilent);
    ::close(toAnswering);
}

}  // namespace
}  // namespace sonvela::devsim
