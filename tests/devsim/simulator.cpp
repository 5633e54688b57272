// Serves a Device over a TCP listener and a pseudo-terminal from one thread
// with poll(): one TCP connection at a time, replies written without ever
// blocking, delayed replies queued rather than slept on.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devsim.h"

namespace sonvela::devsim {

namespace {

using Clock = std::chrono::steady_clock;

// A partial frame left alone this long is given up (see FrameSplitter::DropStale).
constexpr auto kStaleAfter = std::chrono::milliseconds(200);
// How often a listener that could not be bound again is retried.
constexpr int kRebindRetryMs = 100;

// Takes the descriptor by reference and leaves -1 behind, which the rest of the code reads as "not
// open". A second call therefore does nothing, and cannot close a number the kernel has since
// given to something else.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool SetNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The address is in network byte order, as inet_pton leaves it, and the port in host order. Port 0
// lets the kernel choose, which is why getsockname reads the real number back. On failure the
// result is -1 and boundPort is left untouched.
int OpenListener(uint32_t addr, uint16_t port, uint16_t* boundPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // SO_REUSEADDR lets ApplyConfigLocked bind the same port again while a connection accepted on
    // it earlier is still open or in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = addr;
    sa.sin_port = htons(port);
    socklen_t len = sizeof sa;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *boundPort = ntohs(sa.sin_port);
    return fd;
}

bool IsProbe(uint8_t code) { return code == 0x77 || code == 0x7F; }

}  // namespace

Simulator::Simulator(int type) : device_(type) {}

// Destroying a std::thread that is still joinable ends the program, so the thread has to be
// stopped and joined first.
Simulator::~Simulator() { Stop(); }

// Called with mu_ held. The new thread blocks on mu_ at the top of Serve until the caller lets go
// of it, which happens in the wait of SyncWithThread.
void Simulator::EnsureThread() {
    if (running_) return;
    int fds[2];
    // Both ends are non-blocking: Wake writes while holding mu_ and must not hang on a full pipe,
    // and the drain loop in Serve ends when a read finds the pipe empty.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::perror("sonvela-devsim: pipe");
        std::abort();  // test tooling without its wake-up pipe cannot work at all
    }
    wakeRd_ = fds[0];
    wakeWr_ = fds[1];
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] { Serve(); });
}

// The serving thread sleeps in poll() for up to a second without looking at the members; a byte in
// the pipe makes poll() return at once.
void Simulator::Wake() {
    if (wakeWr_ < 0) return;
    const uint8_t b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWr_, &b, 1);  // a full pipe already wakes the thread
}

// Waits until the serving thread has applied the configuration as it stands now.
void Simulator::SyncWithThread(std::unique_lock<std::mutex>& lock) {
    // With no thread there is nobody to confirm anything, so the caller applies the settings
    // itself.
    if (!running_) {
        ApplyConfigLocked();
        return;
    }
    // Each caller takes the next number, and Serve confirms by copying syncWant_ to syncDone_. One
    // pass can release several callers: with 5 and 6 waiting, syncDone_ becomes 6 and both
    // conditions hold. The wait also gives up mu_, without which the thread could not run the
    // pass.
    const uint64_t want = ++syncWant_;
    Wake();
    cv_.wait_for(lock, std::chrono::seconds(10), [&] { return syncDone_ >= want || !running_; });
}

// Accepts a numeric IPv4 address only; a host name fails in inet_pton. The socket is opened on the
// caller's thread, so a port already in use shows up as a false result here.
bool Simulator::ListenTcp(const std::string& address, uint16_t port) {
    in_addr a{};
    if (::inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    std::unique_lock<std::mutex> lock(mu_);
    if (wantListen_) return false;  // one listener per simulator
    uint16_t bound = 0;
    const int fd = OpenListener(a.s_addr, port, &bound);
    if (fd < 0) return false;
    listenFd_ = fd;
    listenAddr_ = a.s_addr;
    // The bound port is kept, not the requested one, so a listener asked for with port 0 comes
    // back on the same number after RefuseConnections.
    port_ = bound;
    wantListen_ = true;
    EnsureThread();
    SyncWithThread(lock);
    return true;
}

uint16_t Simulator::Port() const {
    std::lock_guard<std::mutex> lock(mu_);
    return port_;
}

// A second call returns the path of the terminal already open. An empty string means failure, with
// nothing left open.
std::string Simulator::OpenPty() {
    std::unique_lock<std::mutex> lock(mu_);
    if (ptyMaster_ >= 0) return ptyPath_;
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return {};
    char name[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return {};
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    // Holding the slave open keeps the master readable (no EIO, no hang-up)
    // while the program closes and reopens its port.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The settings are read in order to switch the terminal to raw mode. Otherwise the line
    // discipline would echo bytes, translate carriage returns and hold input back until a newline,
    // all of which spoils binary frames.
    termios tio{};
    if (slave < 0 || ::tcgetattr(slave, &tio) != 0 || !SetNonBlocking(master)) {
        CloseFd(slave);
        ::close(master);
        return {};
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ptyMaster_ = master;
    ptySlaveHold_ = slave;
    ptyPath_ = name;
    ptySplit_.Clear();
    EnsureThread();
    SyncWithThread(lock);
    return ptyPath_;
}

// Can be called repeatedly, and on a simulator that was not started. The join happens without mu_,
// because Serve needs that mutex to come out of poll() and see stop_. Descriptors are closed after
// the join, when no poll() can still be using them. The recorded requests and the counters stay
// readable.
void Simulator::Stop() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (running_) {
            stop_ = true;
            Wake();
        }
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mu_);
    // Clearing running_ and notifying also releases callers still waiting in SyncWithThread.
    running_ = false;
    cv_.notify_all();
    CloseConnLocked();
    CloseFd(listenFd_);
    wantListen_ = false;
    CloseFd(ptyMaster_);
    CloseFd(ptySlaveHold_);
    CloseFd(wakeRd_);
    CloseFd(wakeWr_);
    pending_.clear();
}

std::vector<std::vector<uint8_t>> Simulator::Requests() const {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
}

void Simulator::ClearRequests() {
    std::lock_guard<std::mutex> lock(mu_);
    requests_.clear();
}

// Counts what has been recorded since the last ClearRequests, so a count already reached returns
// at once. The serving thread holds mu_ from recording a frame until it has answered, queued or
// dropped it; a caller woken here already sees that outcome, for example in NextReplyDue.
bool Simulator::WaitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

// Counts replies written in full. ClearRequests does not reset it.
std::size_t Simulator::RepliesSent() const {
    std::lock_guard<std::mutex> lock(mu_);
    return repliesSent_;
}

bool Simulator::WaitForReplies(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return repliesSent_ >= count; });
}

int Simulator::ConnectionsAccepted() const {
    std::lock_guard<std::mutex> lock(mu_);
    return accepted_;
}

// On return the serving thread works with the new setting, so the next request sent meets it.
// Replies already queued keep their due time, and a countdown from FallSilentAfter that has
// reached zero still overrides this setting.
void Simulator::SetFailure(Failure f, int delayMs) {
    std::unique_lock<std::mutex> lock(mu_);
    failure_ = f;
    delayMs_ = std::max(0, delayMs);
    SyncWithThread(lock);
}

// --- serving thread ------------------------------------------------------------

void Simulator::ApplyConfigLocked() {
    if (failure_ == Failure::RefuseConnections) {
        CloseFd(listenFd_);  // pending connections in the backlog are reset as well
    } else if (wantListen_ && listenFd_ < 0) {
        // If the port cannot be bound, listenFd_ stays -1 and the next pass of Serve tries again;
        // PollTimeoutLocked shortens the sleep for that case.
        uint16_t bound = 0;
        listenFd_ = OpenListener(listenAddr_, port_, &bound);
    }
}

// Everything tied to the connection goes with it. A partial frame left in the splitter would be
// joined to the first bytes of the next client, and queued replies have nobody to go to. Replies
// for the pseudo-terminal stay queued.
void Simulator::CloseConnLocked() {
    CloseFd(connFd_);
    tcpSplit_.Clear();
    std::erase_if(pending_, [](const Pending& p) { return p.target == Target::Tcp; });
}

void Simulator::AcceptLocked() {
    // Accepting before closing the old connection gives the new one a different descriptor number.
    // Serve relies on this: its check connFd == connFd_ then skips an event polled for the old
    // connection. A failed accept leaves the old connection as it was.
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    CloseConnLocked();  // a new connection replaces the old one
    connFd_ = fd;
    // Delayed replies carry this number, so FlushDueLocked can tell which connection they were
    // made for.
    ++connGen_;
    ++accepted_;
}

int Simulator::PollTimeoutLocked() const {
    const auto now = Clock::now();
    auto until = now + std::chrono::seconds(1);
    // On a clock of its own a delayed reply waits for ReleaseDueReplies, which wakes the thread.
    if (!clock_)
        for (const Pending& p : pending_) until = std::min(until, p.due);
    if (tcpSplit_.HasPartial()) until = std::min(until, tcpLastByte_ + kStaleAfter);
    if (ptySplit_.HasPartial()) until = std::min(until, ptyLastByte_ + kStaleAfter);
    // The cast cuts off fractions, so 0.4 ms would become 0 and the loop would spin until the time
    // came; adding one makes it 1. A moment 5 ms past gives -4, which the clamp below raises to 0,
    // since poll() takes a negative time-out as "wait for ever".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
    if (wantListen_ && listenFd_ < 0 && failure_ != Failure::RefuseConnections) ms = std::min<long long>(ms, kRebindRetryMs);
    return static_cast<int>(std::clamp<long long>(ms, 0, 1000));
}

void Simulator::SendLocked(Target t, const std::vector<uint8_t>& bytes) {
    const int fd = t == Target::Tcp ? connFd_ : ptyMaster_;
    if (fd < 0 || bytes.empty()) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would end the whole test process.
        const ssize_t n = t == Target::Tcp ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                           : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A peer that does not read loses the reply; a broken connection is closed.
            if (t == Target::Tcp && n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) CloseConnLocked();
            return;
        }
    }
    // Reached once the kernel has taken the last byte, whether or not the peer has read it. A
    // reply cut off part way is not counted.
    ++repliesSent_;
    cv_.notify_all();
}

// With a count of 2, two requests are answered and the third fails; 0 fails the very next one, and
// nullopt ends the failing. If a code is given, only requests with that code use up the count. Any
// pending FailFrom is cancelled.
void Simulator::FallSilentAfter(std::optional<std::size_t> requests, Failure how, std::optional<uint8_t> counted) {
    std::unique_lock<std::mutex> lock(mu_);
    answersLeft_ = requests;
    silentHow_ = how;
    countedCode_ = counted;
    failFromCode_.reset();
    SyncWithThread(lock);
}

void Simulator::FailFrom(uint8_t code, Failure how) {
    std::unique_lock<std::mutex> lock(mu_);
    answersLeft_.reset();
    silentHow_ = how;
    countedCode_.reset();
    failFromCode_ = code;
    SyncWithThread(lock);
}

std::chrono::steady_clock::time_point Simulator::LastRequestAt() const {
    std::lock_guard<std::mutex> lock(mu_);
    return lastRequestAt_;
}

// True while something sent to the simulator has not yet become a recorded request: bytes in the
// kernel, part of a frame in a splitter, or a connection not yet accepted, whose client may
// already have written. ReadFrom runs under mu_, so bytes cannot be missed between being read and
// being recorded.
bool Simulator::HoldsUnreadInput() const {
    std::lock_guard<std::mutex> lock(mu_);
    const auto unread = [](int fd) {
        int n = 0;
        return fd >= 0 && ::ioctl(fd, FIONREAD, &n) == 0 && n > 0;
    };
    if (unread(connFd_) || unread(ptyMaster_) || tcpSplit_.HasPartial() || ptySplit_.HasPartial()) return true;
    if (listenFd_ < 0) return false;
    pollfd p{.fd = listenFd_, .events = POLLIN, .revents = 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

bool Simulator::Silenced() const {
    std::lock_guard<std::mutex> lock(mu_);
    // A countdown at zero takes precedence over failure_, as in ProcessFrameLocked. If it ended in
    // DropConnection the answer is false.
    if (answersLeft_ && *answersLeft_ == 0) return silentHow_ == Failure::Silent;
    return failure_ == Failure::Silent;
}

// The function is called with mu_ held, partly on the serving thread, so it must not call back
// into the simulator. An empty function returns to the real clock.
void Simulator::SetClock(std::function<Clock::time_point()> now) {
    std::unique_lock<std::mutex> lock(mu_);
    clock_ = std::move(now);
    releasedUpTo_ = {};
    SyncWithThread(lock);
}

void Simulator::ReleaseDueReplies() {
    std::unique_lock<std::mutex> lock(mu_);
    if (!clock_) return;
    // The maximum keeps a clock that steps back from withdrawing what was already released.
    releasedUpTo_ = std::max(releasedUpTo_, clock_());
    // The serving thread flushes what is due before it next confirms a sync.
    SyncWithThread(lock);
}

std::optional<Clock::time_point> Simulator::NextReplyDue() const {
    std::lock_guard<std::mutex> lock(mu_);
    // The queue is in order of arrival, not of due time, because the delay can change between
    // requests; hence the full search.
    std::optional<Clock::time_point> due;
    for (const Pending& p : pending_)
        if (!due || p.due < *due) due = p.due;
    return due;
}

Clock::time_point Simulator::NowLocked() const { return clock_ ? clock_() : Clock::now(); }

void Simulator::SetRequestObserver(std::function<void(const std::vector<uint8_t>&)> observer) {
    std::unique_lock<std::mutex> lock(mu_);
    observer_ = std::move(observer);
    SyncWithThread(lock);
}

void Simulator::ProcessFrameLocked(Target t, const std::vector<uint8_t>& frame) {
    requests_.push_back(frame);
    // Real time, even when SetClock has supplied another clock.
    lastRequestAt_ = Clock::now();
    cv_.notify_all();
    // Runs under mu_ and before the reply is made, so an observer that called a locking method of
    // the simulator would deadlock.
    if (observer_) observer_(frame);
    Failure failure = failure_;
    // The code is the fourth byte of a frame. The first match turns into a countdown already at
    // zero, so this request fails and so do later ones of whatever code.
    if (failFromCode_ && frame.size() > 3 && frame[3] == *failFromCode_) {
        failFromCode_.reset();
        answersLeft_ = 0;
    }
    if (answersLeft_) {
        // Zero is tested before counting down: from 1, the request at hand brings the count to 0
        // and is still answered, and the next one fails.
        if (*answersLeft_ == 0)
            failure = silentHow_;
        else if (!countedCode_ || (frame.size() > 3 && frame[3] == *countedCode_))
            --*answersLeft_;
    }
    // Silent and DropConnection return before the device sees the frame, so the request is
    // recorded but changes nothing in the device.
    switch (failure) {
        case Failure::Silent:
            return;
        case Failure::DropConnection:
            if (t == Target::Tcp) CloseConnLocked();
            return;
        default:
            break;
    }
    std::vector<uint8_t> reply = device_.Handle(frame);
    if (reply.empty()) return;
    switch (failure) {
        case Failure::ShortReply:
            // Integer division: 37 bytes become 18 and 13 become 6, with at least one byte kept.
            reply.resize(std::max<std::size_t>(1, reply.size() / 2));
            break;
        case Failure::WrongProbeByte:
            if (IsProbe(frame[3]) && reply.size() > 11) reply[11] = 0x1E;
            break;
        case Failure::Delay:
            // The device has already handled the request; only the sending waits.
            pending_.push_back({NowLocked() + std::chrono::milliseconds(delayMs_), t, connGen_, std::move(reply)});
            return;
        default:
            break;
    }
    SendLocked(t, reply);
}

void Simulator::ReadFrom(Target t) {
    uint8_t buf[4096];
    const int fd = t == Target::Tcp ? connFd_ : ptyMaster_;
    if (fd < 0) return;
    const ssize_t n = t == Target::Tcp ? ::recv(fd, buf, sizeof buf, 0) : ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // Zero means the peer closed; a negative value here is a real error, since "try again" cases
    // returned above.
    if (n <= 0) {
        if (t == Target::Tcp) CloseConnLocked();  // the program closed its end
        return;  // pty: EIO cannot happen while the slave is held open
    }
    FrameSplitter& split = t == Target::Tcp ? tcpSplit_ : ptySplit_;
    (t == Target::Tcp ? tcpLastByte_ : ptyLastByte_) = Clock::now();
    split.Feed(std::span<const uint8_t>(buf, static_cast<std::size_t>(n)));
    while (auto frame = split.Next()) {
        ProcessFrameLocked(t, *frame);
        if (t == Target::Tcp && connFd_ < 0) return;  // dropped: the rest of its bytes go with it
    }
}

// Due replies are moved out before any is sent, because SendLocked may close the connection, which
// erases from pending_ and would invalidate the iterator. Replies due together leave in order of
// arrival.
void Simulator::FlushDueLocked() {
    const auto now = clock_ ? releasedUpTo_ : Clock::now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due)
        if (p.target == Target::Pty || p.connGen == connGen_) SendLocked(p.target, p.bytes);
}

// Each pass applies settings, confirms syncs, sleeps in poll(), then handles input, stale
// fragments and due replies. mu_ is released only around poll(), so other threads see the state
// between passes, not halfway through a frame.
void Simulator::Serve() {
    std::unique_lock<std::mutex> lock(mu_);
    while (!stop_) {
        ApplyConfigLocked();
        if (syncDone_ != syncWant_) {
            syncDone_ = syncWant_;
            cv_.notify_all();
        }

        pollfd fds[4];
        nfds_t n = 0;
        fds[n++] = {wakeRd_, POLLIN, 0};
        // Copies, because handling one event can close or replace a descriptor; later events are
        // acted on only if the member still holds the polled number.
        const int listenFd = listenFd_, connFd = connFd_, ptyFd = ptyMaster_;
        if (listenFd >= 0) fds[n++] = {listenFd, POLLIN, 0};
        if (connFd >= 0) fds[n++] = {connFd, POLLIN, 0};
        if (ptyFd >= 0) fds[n++] = {ptyFd, POLLIN, 0};
        const int timeout = PollTimeoutLocked();

        // The descriptors polled here are closed only by this thread (or after it ended).
        lock.unlock();
        const int ready = ::poll(fds, n, timeout);
        lock.lock();
        if (stop_) break;

        if (ready > 0) {
            for (nfds_t i = 0; i < n; ++i) {
                if (fds[i].revents == 0) continue;
                if (fds[i].fd == wakeRd_) {
                    uint8_t drain[64];
                    while (::read(wakeRd_, drain, sizeof drain) > 0) {
                    }
                } else if (fds[i].fd == listenFd && listenFd == listenFd_) {
                    AcceptLocked();
                } else if (fds[i].fd == connFd && connFd == connFd_) {
                    ReadFrom(Target::Tcp);
                } else if (fds[i].fd == ptyFd && ptyFd == ptyMaster_) {
                    ReadFrom(Target::Pty);
                }
            }
        }
        // Taken after the reads above, so bytes that have just arrived count as fresh.
        const auto now = Clock::now();
        if (tcpSplit_.HasPartial() && now - tcpLastByte_ >= kStaleAfter) {
            tcpSplit_.DropStale();
            while (auto frame = tcpSplit_.Next()) ProcessFrameLocked(Target::Tcp, *frame);
        }
        if (ptySplit_.HasPartial() && now - ptyLastByte_ >= kStaleAfter) {
            ptySplit_.DropStale();
            while (auto frame = ptySplit_.Next()) ProcessFrameLocked(Target::Pty, *frame);
        }
        FlushDueLocked();
    }
    // A caller that asked for a sync as the loop ended is released at once.
    syncDone_ = syncWant_;
    cv_.notify_all();
}

}  // namespace sonvela::devsim
