// The simulator over real loopback sockets and a real pseudo-terminal.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "devsim.h"
#include "test_frames.h"

// Talks to a Simulator the way a client program would, over real sockets and terminals, and
// compares the reply bytes with the simulator's own record of requests. Peer is the client end,
// TcpSim joins a simulator to a listener on a port the kernel picks, and DevsimProcess starts the
// executable and reads its output through a Peer. Changes of failure mode take effect before the
// setter returns, so tests send the next request straight away. To show that a reply is missing,
// several tests send an answered ping and check that its reply comes first.
extern char** environ;

namespace sonvela::devsim {
namespace {

using test::Block;
using test::Cmd;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 5000;  // generous: CI machines are loaded

// A file descriptor the test owns, read and written with time-outs.
class Peer {
public:
    Peer() = default;
    // Takes over the descriptor and closes it in the destructor. A value of -1 makes an empty
    // Peer, for which ok() is false.
    explicit Peer(int fd) : fd_(fd) {}
    ~Peer() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Declaring the move operations removes the copy ones, so a descriptor has one owner; the
    // source is left at -1 and its destructor closes nothing.
    Peer(Peer&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Peer& operator=(Peer&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = o.fd_;
            eof_ = o.eof_;
            o.fd_ = -1;
        }
        return *this;
    }

    // Success means the kernel has completed the connection, which can be before the simulator
    // accepts it. Tests that need the accept to have happened exchange a request first.
    static Peer ConnectTcp(const std::string& addr, uint16_t port, int* err = nullptr) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        ::inet_pton(AF_INET, addr.c_str(), &sa.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            // Saved before close(), which may overwrite errno.
            if (err) *err = errno;
            ::close(fd);
            return Peer();
        }
        return Peer(fd);
    }

    static Peer OpenPty(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Raw mode on this side too, so that frames pass through byte for byte and are not echoed.
        if (fd >= 0) {
            termios tio{};
            ::tcgetattr(fd, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        return Peer(fd);
    }

    bool ok() const { return fd_ >= 0; }

    // The assertion returns from Send only; the calling test runs on and fails at its later
    // checks.
    void Send(const Bytes& b) const { ASSERT_EQ(::write(fd_, b.data(), b.size()), static_cast<ssize_t>(b.size())); }

    // Up to n bytes, fewer when the time-out passes or the peer closes.
    Bytes Read(std::size_t n, int timeoutMs = kTimeoutMs) {
        Bytes out;
        // One deadline for the whole read, so bytes trickling in do not extend it.
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < n) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            uint8_t buf[512];
            // Asks for no more than is still missing, which leaves the following reply in the
            // kernel for the next Read.
            const ssize_t got = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
            // An error counts as the end as well: a connection closed with unread input may show
            // up as a reset instead of an orderly close.
            if (got <= 0) {
                eof_ = true;
                break;
            }
            out.insert(out.end(), buf, buf + got);
        }
        return out;
    }

    // True when the other side closes within the time-out.
    bool WaitEof(int timeoutMs = kTimeoutMs) {
        // Bytes still arriving before the close are read and thrown away.
        Read(1 << 16, timeoutMs);
        return eof_;
    }

    Bytes Exchange(const Bytes& req, std::size_t replyLen) {
        Send(req);
        return Read(replyLen);
    }

private:
    int fd_ = -1;
    bool eof_ = false;
};

// Code 58 is answered with 13 bytes carrying the same code in the fourth, which makes it a handy
// marker between other replies.
Bytes Ping() { return Cmd(58, {}); }

struct TcpSim {
    Simulator sim;
    // Port 0 keeps tests that run side by side from colliding. EXPECT is used because ASSERT
    // returns from its function, which a constructor does not allow.
    explicit TcpSim(int type, const std::string& addr = "127.0.0.1") : sim(type) {
        EXPECT_TRUE(sim.ListenTcp(addr, 0));
    }
    Peer Connect() { return Peer::ConnectTcp("127.0.0.1", sim.Port()); }
};

TEST(SimulatorTcp, RoundTripAppliesAndRecordsTheRequest) {
    TcpSim s(0);
    Peer p = s.Connect();
    ASSERT_TRUE(p.ok());
    const Bytes gain = Cmd(1, {2, 0, 0, 0, 0, 0, 0, 120});
    const Bytes r = p.Exchange(gain, 13);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[3], 1);
    // Looks into the device itself, so the request is shown to be applied and not merely
    // acknowledged.
    EXPECT_EQ(s.sim.WithDevice([](Device& d) { return d.WorkMem()[161]; }), 120);

    const Bytes hello = Cmd(0, {0, 0, 0, 0, 0, 0, 0, 1});
    // Byte 8 of this reply holds the type the simulator was built with, 0 here; other tests use it
    // to tell simulators apart.
    EXPECT_EQ(p.Exchange(hello, 13)[8], 0);
    EXPECT_EQ(s.sim.Requests(), (std::vector<Bytes>{gain, hello}));
    s.sim.ClearRequests();
    EXPECT_TRUE(s.sim.Requests().empty());
}

TEST(SimulatorTcp, BlockWriteThenReadBackAndMeters) {
    TcpSim s(3);
    Peer p = s.Connect();
    Bytes data(32);
    // Gives 0, 3, 6 up to 93, all different, so a shifted or swapped byte would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 3);
    ASSERT_EQ(p.Exchange(Block(92, 0x0140, data), 13).size(), 13u);
    // The address 0x0140 goes high byte first, then the length 32. The reply is 4 bytes of header,
    // the 32 data bytes and one closing byte, 37 in all.
    const Bytes back = p.Exchange(Cmd(93, {0x01, 0x40, 32}), 37);
    ASSERT_EQ(back.size(), 37u);
    EXPECT_EQ(Bytes(back.begin() + 4, back.begin() + 36), data);
    EXPECT_EQ(p.Exchange(Cmd(57, {}), 42).size(), 42u);
}

TEST(SimulatorTcp, NewConnectionReplacesTheOldOne) {
    TcpSim s(1);
    Peer a = s.Connect();
    ASSERT_EQ(a.Exchange(Ping(), 13).size(), 13u);
    Peer b = s.Connect();
    // The answer proves that the second connection has been accepted, and accepting it is what
    // closes the first.
    ASSERT_EQ(b.Exchange(Cmd(0x7F, {}), 13)[11], 0x1F);
    EXPECT_TRUE(a.WaitEof());
    EXPECT_EQ(s.sim.ConnectionsAccepted(), 2);
}

TEST(SimulatorTcp, SimulatorsOnSeveralLoopbackAddressesShareOnePort) {
    Simulator first(3);
    ASSERT_TRUE(first.ListenTcp("127.0.0.2", 0));
    Simulator second(0);
    ASSERT_TRUE(second.ListenTcp("127.0.0.3", first.Port()));
    Peer a = Peer::ConnectTcp("127.0.0.2", first.Port());
    Peer b = Peer::ConnectTcp("127.0.0.3", first.Port());
    EXPECT_EQ(a.Exchange(Cmd(0, {}), 13)[8], 3);
    EXPECT_EQ(b.Exchange(Cmd(0, {}), 13)[8], 0);
    int err = 0;
    EXPECT_FALSE(Peer::ConnectTcp("127.0.0.4", first.Port(), &err).ok());
    EXPECT_EQ(err, ECONNREFUSED);
}

// A request that got no reply is followed by an answered ping: the next bytes
// to arrive must be the ping's reply, so nothing was sent for the first one.
void ExpectNothingBeforeNextReply(Simulator& sim, Peer& p, std::size_t expectedPrefix = 0) {
    // The earlier request must have been processed by now, or it would be answered under the new
    // setting; callers therefore wait for it with WaitForRequests first. expectedPrefix is the
    // number of bytes that request is still allowed to have produced.
    sim.SetFailure(Failure::None);
    p.Send(Ping());
    const Bytes r = p.Read(expectedPrefix + 13);
    ASSERT_EQ(r.size(), expectedPrefix + 13);
    EXPECT_EQ(r[expectedPrefix + 3], 58);
}

TEST(SimulatorFailures, SilentRecordsButNeverAnswers) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.SetFailure(Failure::Silent);
    p.Send(Cmd(1, {0, 0, 0, 0, 0, 0, 0, 9}));
    ASSERT_TRUE(s.sim.WaitForRequests(1, kTimeoutMs));
    // The request carried 9, so finding 120 shows that the device did not get it.
    EXPECT_EQ(s.sim.WithDevice([](Device& d) { return d.WorkMem()[4]; }), 120);  // not applied
    ExpectNothingBeforeNextReply(s.sim, p);
}

TEST(SimulatorFailures, DelayHoldsTheReplyBack) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.SetFailure(Failure::Delay, 300);
    // Taken before sending, so the measured time cannot come out shorter than the delay.
    const auto start = Clock::now();
    p.Send(Ping());
    ASSERT_TRUE(s.sim.WaitForRequests(1, kTimeoutMs));
    const Bytes r = p.Read(13);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(s.sim.WaitForReplies(1, kTimeoutMs));
    // A late reply keeps its place: it arrives before the reply to the next request.
    p.Send(Cmd(0, {}));
    p.Send(Ping());
    // Both requests are still delayed by 300 ms. Two replies of 13 bytes make 26, and the code of
    // the second stands at 13 + 3 = 16.
    const Bytes two = p.Read(26);
    ASSERT_EQ(two.size(), 26u);
    EXPECT_EQ(two[3], 0);
    EXPECT_EQ(two[16], 58);
}

// On a clock of its own a delayed reply leaves when the simulator is told the clock has reached its
// due time, and not before.
TEST(SimulatorFailures, DelayOnItsOwnClockLeavesWhenReleasedAtItsDueTime) {
    const auto epoch = Clock::now();
    // Atomic because the serving thread reads it through the clock while the test sets it. It is
    // declared before the simulator, as epoch is, so both outlive the lambda that refers to them.
    std::atomic<int> ms{0};
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.SetClock([&] { return epoch + std::chrono::milliseconds(ms.load()); });
    s.sim.SetFailure(Failure::Delay, 3000);
    EXPECT_FALSE(s.sim.NextReplyDue().has_value());
    p.Send(Ping());
    ASSERT_TRUE(s.sim.WaitForRequests(1, kTimeoutMs));
    // Safe to compare right after the wait, since a request is recorded and its reply queued under
    // one hold of the lock.
    EXPECT_EQ(s.sim.NextReplyDue(), epoch + std::chrono::milliseconds(3000));
    ms = 2999;
    s.sim.ReleaseDueReplies();
    // Zero is conclusive without a pause: the release returns after the serving thread has made a
    // pass at 2999, one millisecond short. At 3000 the reply goes, since a due time equal to the
    // clock counts as reached.
    EXPECT_EQ(s.sim.RepliesSent(), 0u);
    ms = 3000;
    s.sim.ReleaseDueReplies();
    EXPECT_EQ(s.sim.RepliesSent(), 1u);  // sent before the release returned
    EXPECT_FALSE(s.sim.NextReplyDue().has_value());
    const Bytes r = p.Read(13);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[3], 58);
}

TEST(SimulatorFailures, ShortReplySendsOnlyPartOfTheReply) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.SetFailure(Failure::ShortReply);
    p.Send(Cmd(95, {0, 0, 32}));
    ASSERT_TRUE(s.sim.WaitForRequests(1, kTimeoutMs));
    // The full reply would be 37 bytes; half of it, rounded down, is 18. The ping's 13 must follow
    // directly, 31 bytes in all.
    ExpectNothingBeforeNextReply(s.sim, p, 18);
}

TEST(SimulatorFailures, WrongProbeByteSpoilsOnlyTheProbe) {
    TcpSim s(3);
    Peer p = s.Connect();
    s.sim.SetFailure(Failure::WrongProbeByte);
    const Bytes probe = p.Exchange(Cmd(0x77, {}), 13);
    ASSERT_EQ(probe.size(), 13u);
    // An unspoiled probe reply has 0x1F here. Byte 8 still gives the type, and the reply to code
    // 34 below, which is no probe, is unchanged.
    EXPECT_EQ(probe[11], 0x1E);
    EXPECT_EQ(probe[8], 3);
    EXPECT_EQ(p.Exchange(Cmd(34, {}), 13)[4], 1);
}

TEST(SimulatorFailures, DropConnectionClosesOnTheNextRequest) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.SetFailure(Failure::DropConnection);
    p.Send(Ping());
    EXPECT_TRUE(p.WaitEof());
    // No wait is needed: the request is recorded before the connection is closed, and the close
    // has been seen.
    EXPECT_EQ(s.sim.Requests().size(), 1u);
    s.sim.SetFailure(Failure::None);
    Peer again = s.Connect();
    EXPECT_EQ(again.Exchange(Ping(), 13).size(), 13u);
}

TEST(SimulatorFailures, RefuseConnectionsUntilSwitchedOff) {
    TcpSim s(0);
    Peer kept = s.Connect();
    ASSERT_EQ(kept.Exchange(Ping(), 13).size(), 13u);
    s.sim.SetFailure(Failure::RefuseConnections);
    int err = 0;
    // The listener is already closed when SetFailure returns, so this connect cannot slip in
    // before the change.
    EXPECT_FALSE(Peer::ConnectTcp("127.0.0.1", s.sim.Port(), &err).ok());
    EXPECT_EQ(err, ECONNREFUSED);
    EXPECT_EQ(kept.Exchange(Ping(), 13).size(), 13u);  // the open connection is still served
    s.sim.SetFailure(Failure::None);
    Peer p = s.Connect();
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
}

TEST(SimulatorFailures, FallsSilentAfterTheGivenNumberOfRequests) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.FallSilentAfter(2);
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
    EXPECT_EQ(p.Exchange(Cmd(1, {0, 0, 0, 0, 0, 0, 0, 9}), 13).size(), 13u);
    p.Send(Cmd(1, {1, 0, 0, 0, 0, 0, 0, 9}));
    // Requests left unanswered are recorded too, so the silent one is the third.
    ASSERT_TRUE(s.sim.WaitForRequests(3, kTimeoutMs));
    EXPECT_EQ(s.sim.WithDevice([](Device& d) { return d.WorkMem()[84]; }), 120);  // not applied
    p.Send(Ping());
    ASSERT_TRUE(s.sim.WaitForRequests(4, kTimeoutMs));
    EXPECT_TRUE(p.Read(1, 200).empty());  // still silent
    s.sim.FallSilentAfter(std::nullopt);
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);

    // Counting starts afresh with each call; the connection may be dropped instead.
    s.sim.FallSilentAfter(1, Failure::DropConnection);
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
    p.Send(Ping());
    EXPECT_TRUE(p.WaitEof());
    // Two answered, two met with silence, one after the reset, then one answered and one dropped:
    // seven.
    EXPECT_EQ(s.sim.Requests().size(), 7u);
}

// Counting one code only: requests of other codes pass uncounted until the last counted one has
// been answered; the next request of any code is the first to fail.
TEST(SimulatorFailures, FallsSilentAfterTheGivenNumberOfRequestsOfOneCode) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.FallSilentAfter(2, Failure::DropConnection, uint8_t{0});
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
    EXPECT_EQ(p.Exchange(Cmd(0, {}), 13).size(), 13u);
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
    EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
    EXPECT_EQ(p.Exchange(Cmd(0, {}), 13).size(), 13u);
    // The count goes 2, 1, 0 with the two requests of code 0, while the three pings between and
    // before them leave it alone. At zero a ping fails as well.
    p.Send(Ping());
    EXPECT_TRUE(p.WaitEof());
    EXPECT_EQ(s.sim.Requests().size(), 6u);
}

// Failing from one code on: however many other requests come first, they are served; the first
// request of that code fails, and so does every later one.
TEST(SimulatorFailures, FailsFromTheFirstRequestOfOneCode) {
    TcpSim s(0);
    Peer p = s.Connect();
    s.sim.FailFrom(0, Failure::DropConnection);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Exchange(Ping(), 13).size(), 13u);
    p.Send(Cmd(0, {}));
    EXPECT_TRUE(p.WaitEof());
    ASSERT_TRUE(s.sim.WaitForRequests(4, kTimeoutMs));
    EXPECT_EQ(s.sim.Requests().back(), Cmd(0, {}));

    // A later connection meets the same loss; FallSilentAfter(nullopt) ends it.
    Peer again = s.Connect();
    // A ping, which was answered on the first connection, so the failing no longer depends on the
    // code.
    again.Send(Ping());
    EXPECT_TRUE(again.WaitEof());
    s.sim.FallSilentAfter(std::nullopt);
    Peer back = s.Connect();
    EXPECT_EQ(back.Exchange(Ping(), 13).size(), 13u);
}

TEST(SimulatorTcp, GarbageBeforeAFrameIsSkipped) {
    TcpSim s(0);
    Peer p = s.Connect();
    // The 0x8D in the middle is a false start: it is the byte frames begin with, but 0x1F does not
    // follow. The splitter has to find the real frame behind it, and nothing of the garbage may be
    // recorded.
    p.Send({0x00, 0x13, 0x8D, 0x00, 0xF7});
    const Bytes r = p.Exchange(Ping(), 13);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[3], 58);
    EXPECT_EQ(s.sim.Requests(), std::vector<Bytes>{Ping()});
}

TEST(SimulatorPty, RoundTripsOverThePseudoTerminal) {
    Simulator sim(1);
    const std::string path = sim.OpenPty();
    ASSERT_FALSE(path.empty());
    {
        Peer p = Peer::OpenPty(path);
        ASSERT_TRUE(p.ok());
        const Bytes probe = p.Exchange(Cmd(0x7F, {}), 13);
        ASSERT_EQ(probe.size(), 13u);
        EXPECT_EQ(probe[8], 1);
        EXPECT_EQ(probe[11], 0x1F);
        Bytes data(32, 0x5A);
        ASSERT_EQ(p.Exchange(Block(94, 2000, data), 13).size(), 13u);
        // 2000 is split into 7 and 208, since 7 * 256 + 208 = 2000; the block written at that
        // address is read back.
        const Bytes back = p.Exchange(Cmd(95, {2000 >> 8, 2000 & 0xFF, 32}), 37);
        ASSERT_EQ(back.size(), 37u);
        EXPECT_EQ(Bytes(back.begin() + 4, back.begin() + 36), data);
    }
    // The port is closed and opened again, as the program does after a failure.
    Peer again = Peer::OpenPty(path);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.Exchange(Cmd(57, {}), 33).size(), 33u);
    sim.SetFailure(Failure::Silent);
    again.Send(Cmd(0, {}));
    // Probe, block write, block read, code 57 and the silent request make five; closing the port
    // did not reset the record.
    ASSERT_TRUE(sim.WaitForRequests(5, kTimeoutMs));
    ExpectNothingBeforeNextReply(sim, again);
}

// --- the executable ---------------------------------------------------------------

class DevsimProcess {
public:
    explicit DevsimProcess(std::vector<std::string> args) {
        int out[2];
        // Both ends close on exec, while the copy that adddup2 puts on standard output does not.
        // The child thus holds the pipe through its standard output alone.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        args.insert(args.begin(), SONVELA_DEVSIM_EXE);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so the program name has to be inserted
        // before this loop and args left alone until the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, SONVELA_DEVSIM_EXE, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        // The parent's write end is closed by now. Were it open, the pipe would not report its end
        // when the child exits, and Line would sit out its time-out.
        out_ = Peer(out[0]);
    }
    ~DevsimProcess() {
        // Cleans up when a test stops before Terminate, which sets pid_ to -1. waitpid collects
        // the child so that it does not linger as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The first line it prints.
    std::string Line() {
        std::string line;
        while (true) {
            // Reads single bytes so that nothing of the following line is consumed: a second call
            // returns the next line. At the end of output or after a time-out it returns what it
            // has, possibly nothing.
            const Bytes b = out_.Read(1);
            if (b.empty() || b[0] == '\n') return line;
            line.push_back(static_cast<char>(b[0]));
        }
    }
    // Stops it as a user would and returns its exit status.
    int Terminate() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // A child killed by the signal gives -1, so a result of 0 shows that it caught SIGTERM and
        // exited by itself. A child that had already exited keeps its own status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    Peer out_;
};

TEST(DevsimExecutable, ServesTcpUntilTerminated) {
    DevsimProcess proc({"--type", "3", "--tcp", "127.0.0.1:0"});
    const std::string line = proc.Line();
    const std::string prefix = "listening 127.0.0.1:";
    // rfind with position 0 tests the start of the string only. What follows the prefix is the
    // port, chosen by the kernel because 0 was asked for.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const auto port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
    Peer p = Peer::ConnectTcp("127.0.0.1", port);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.Exchange(Cmd(0, {0, 0, 0, 0, 0, 0, 0, 1}), 13)[8], 3);
    EXPECT_EQ(proc.Terminate(), 0);
}

TEST(DevsimExecutable, ServesAPseudoTerminal) {
    DevsimProcess proc({"--type", "2", "--pty"});
    const std::string path = proc.Line();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;
    Peer p = Peer::OpenPty(path);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.Exchange(Cmd(0x7F, {}), 13)[8], 2);
    EXPECT_EQ(proc.Terminate(), 0);
}

TEST(DevsimExecutable, NameAndLogOfEachRequest) {
    DevsimProcess proc({"--type", "1", "--tcp", "127.0.0.1:0", "--name", "Stage left", "--log"});
    const std::string line = proc.Line();
    const std::string prefix = "listening 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    Peer p = Peer::ConnectTcp("127.0.0.1", static_cast<uint16_t>(std::stoi(line.substr(prefix.size()))));
    ASSERT_TRUE(p.ok());
    // Sixteen characters with 4 bytes before and 1 after give 21. "Stage left" has ten characters,
    // so six spaces fill it up.
    const Bytes name = p.Exchange(Cmd(95, {0, 0, 16}), 21);
    ASSERT_EQ(name.size(), 21u);
    EXPECT_EQ(std::string(name.begin() + 4, name.begin() + 20), "Stage left      ");
    // A request is 13 bytes: three fixed ones, the code (95 is 0x5F), eight payload bytes filled
    // up with zeros, and F7. The 0x10 is the length 16 asked for above.
    EXPECT_EQ(proc.Line(), "rx 8D 1F 00 5F 00 00 10 00 00 00 00 00 F7");
    p.Send(Cmd(0xAB, {0xC0, 0xDE}));  // printed before any reply is read
    EXPECT_EQ(proc.Line(), "rx 8D 1F 00 AB C0 DE 00 00 00 00 00 00 F7");
    EXPECT_EQ(proc.Terminate(), 0);
}

TEST(DevsimExecutable, RejectsBadArguments) {
    // In turn: a type beyond 3, no transport, a port above 65535, both transports at once, and an
    // option without its value.
    for (const auto& args : {std::vector<std::string>{"--type", "4", "--pty"},
                             std::vector<std::string>{"--type", "0"},
                             std::vector<std::string>{"--type", "0", "--tcp", "127.0.0.1:70000"},
                             std::vector<std::string>{"--type", "0", "--tcp", "127.0.0.1:1", "--pty"},
                             std::vector<std::string>{"--type", "0", "--pty", "--name"}}) {
        DevsimProcess proc(args);
        // An empty line here comes from the end of the output, when the child is already exiting,
        // so the SIGTERM that follows does not alter its status of 2.
        EXPECT_EQ(proc.Line(), "");
        EXPECT_EQ(proc.Terminate(), 2);
    }
}

}  // namespace
}  // namespace sonvela::devsim
