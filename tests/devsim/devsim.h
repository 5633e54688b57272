#pragma once
// A simulated device of types 0..3 that speaks the device wire protocol: the
// peer the program's link code is tested against, over loopback TCP and over
// a pseudo-terminal, and a way to try the program without hardware.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sonvela::devsim {

// Misbehaviours a test switches on; each stays on until the next SetFailure.
enum class Failure {
    None,
    Silent,             // requests are read and recorded, never answered (nor acted on)
    Delay,              // every reply leaves delayMs after its request came in, on the clock of SetClock
    ShortReply,         // only the first half of each reply is sent
    WrongProbeByte,     // a probe reply carries 0x1E in byte 11
    DropConnection,     // TCP: the connection is closed on its next request; pty: the request is dropped
    RefuseConnections,  // TCP: the listener is closed, so new connections are refused; pty unaffected
};

// Well-formed request: byte 0 = length + 128, byte 1 = 0x1F, last byte 0xF7,
// 13 bytes for a command frame, p3 + 8 bytes for the block writes 92 and 94.
bool IsWellFormedRequest(std::span<const uint8_t> frame);

// The --log line of one request: "rx" and its bytes in upper-case hex, blank-separated.
std::string LogLine(std::span<const uint8_t> request);

// Cuts a byte stream into request frames. A start that cannot be a frame, or
// a complete candidate that fails the checks, costs one byte, after which the
// search resumes at the next plausible start.
class FrameSplitter {
public:
    void Feed(std::span<const uint8_t> bytes);
    std::optional<std::vector<uint8_t>> Next();
    // True while bytes wait for the rest of a frame.
    bool HasPartial() const { return !buf_.empty(); }
    // The partial frame will not be completed (the sender went quiet): give up
    // its first byte so that any frame behind it is found.
    void DropStale();
    void Clear() { buf_.clear(); }

private:
    std::vector<uint8_t> buf_;
};

// Meter readings a test can set; reported by the meter reply (code 57).
struct MeterValues {
    std::array<std::array<uint8_t, 7>, 3> level{};  // [meter point][channel]
    uint8_t status = 0;                             // one bit per channel
    uint8_t limiter = 0;                            // one bit per channel
    uint8_t clip = 0;                               // one bit per channel
    std::array<uint16_t, 7> gainReduction{};        // 0..32767 per channel, 32767 = none

    // Every byte of the reply at its top value, beyond each field's range.
    static MeterValues AllTop() {
        MeterValues m;
        for (auto& point : m.level) point.fill(0xFF);
        m.status = m.limiter = m.clip = 0xFF;
        m.gainReduction.fill(0xFFFF);
        return m;
    }
};

// The protocol state machine of one device: no I/O, not thread-safe by itself.
class Device {
public:
    explicit Device(int type);  // 0..3, else std::invalid_argument

    int Type() const { return type_; }
    int ChannelCount() const { return type_ == 3 ? 7 : 5; }
    int InputCount() const { return type_ == 3 ? 4 : 2; }
    int LastProgram() const;
    // Device-memory address of stored program p and the size of one program
    // (the size of working memory).
    std::size_t ProgramBase(int p) const;
    std::size_t ProgramSize() const { return work_.size(); }

    // One complete request frame in, the reply bytes out; empty = no reply
    // (code 143, a probe of the other family, a malformed frame).
    std::vector<uint8_t> Handle(std::span<const uint8_t> request);

    std::vector<uint8_t>& WorkMem() { return work_; }  // 352 or 512 bytes
    std::vector<uint8_t>& DevMem() { return dev_; }    // name, settings, stored programs

    void SetVersions(std::array<uint8_t, 3> dsp, std::array<uint8_t, 3> firmware);
    void SetName(const std::string& name);  // device memory 0..15, blank-padded, cut at 16
    std::string Name() const;
    void SetStandby(bool on);  // device memory 16, reported by the meter reply
    bool Standby() const;
    void SetSleeping(bool on) { sleeping_ = on; }
    bool Sleeping() const { return sleeping_; }
    MeterValues& Meters() { return meters_; }
    // Each meter request first makes the next of these sets the readings (from the first, then
    // round again); an empty list leaves the readings to Meters().
    void SetMeterCycle(std::vector<MeterValues> sets) {
        meterCycle_ = std::move(sets);
        meterTurn_ = 0;
    }
    // Type code the hello and probe replies carry in byte 8 (default: Type()).
    void SetReportedType(uint8_t code) { reportedType_ = code; }
    // Once `hellos` more hellos have been answered, the replies carry `code` instead: a device that
    // names another type between two hellos.
    void SetReportedTypeAfterHellos(std::size_t hellos, uint8_t code) {
        hellosBeforeType_ = hellos;
        laterType_ = code;
    }
    // Link kind (p8) of the last hello: 0 USB, 1 TCP/IP; -1 before any hello.
    int LastHelloLinkKind() const { return lastLinkKind_; }

private:
    std::vector<uint8_t> Reply(std::size_t length, uint8_t code) const;
    void ApplySet(uint8_t code, const uint8_t* p);
    void CopyChannel(bool outputs, int src, int dst);
    void SetBit(int byteAddr, int bit, bool on);
    void PutWork(long addr, uint8_t v);
    void PutDev(long addr, uint8_t v);
    uint8_t GetWork(long addr) const;
    uint8_t GetDev(long addr) const;
    uint8_t ProgramStatus(int p) const;
    std::vector<uint8_t> MeterReply() const;

    int type_;
    std::vector<uint8_t> work_;
    std::vector<uint8_t> dev_;
    std::array<uint8_t, 3> dspVersion_{1, 1, 5};
    std::array<uint8_t, 3> fwVersion_{1, 0, 4};
    bool sleeping_ = false;
    MeterValues meters_;
    std::vector<MeterValues> meterCycle_;
    std::size_t meterTurn_ = 0;
    uint8_t reportedType_;
    std::size_t hellosBeforeType_ = 0;
    std::optional<uint8_t> laterType_;
    int lastLinkKind_ = -1;
};

// A Device behind a TCP listener and/or a pseudo-terminal, served on a thread
// of its own. Every public member is thread-safe.
class Simulator {
public:
    explicit Simulator(int type);
    ~Simulator();  // stops everything
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Listens on a dotted IPv4 address; port 0 picks a free port. One
    // connection is served at a time; a new one replaces the old one.
    bool ListenTcp(const std::string& address, uint16_t port);
    uint16_t Port() const;
    // Opens a pseudo-terminal in raw mode and returns the path of its slave
    // side, the device the program opens as its serial port.
    std::string OpenPty();
    void Stop();

    std::vector<std::vector<uint8_t>> Requests() const;  // every request received, in order
    void ClearRequests();
    // Waits until at least `count` requests have been recorded.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    // Replies written so far (a short reply counts once it is out), and a wait
    // for them: lets a test know a late reply has left before it goes on.
    std::size_t RepliesSent() const;
    bool WaitForReplies(std::size_t count, int timeoutMs) const;
    int ConnectionsAccepted() const;

    // Takes effect before it returns (a refused listener is already closed).
    void SetFailure(Failure f, int delayMs = 0);
    // Counting from now, the next `requests` requests are served as usual; every later one is
    // recorded and then treated as `how` (Silent: never answered; DropConnection: a TCP peer
    // notices at once). nullopt: never. Independent of SetFailure, which applies until then.
    // With `counted`, only requests of that command code count: the others before the last
    // counted one are served as usual, so a test can lose the device at one step of an exchange
    // whose length it does not know.
    void FallSilentAfter(std::optional<std::size_t> requests, Failure how = Failure::Silent,
                         std::optional<uint8_t> counted = std::nullopt);
    // Requests are served as usual until the first one of command `code`; it and every later one
    // are recorded and treated as `how`. Lets a test lose the device at the frame it means while
    // the program's own polls go on before it. Cleared by FallSilentAfter.
    void FailFrom(uint8_t code, Failure how);
    // True while a request now would be recorded and never answered (Silent, set or fallen into).
    bool Silenced() const;
    // When the latest request was recorded (the clock's epoch before the first).
    std::chrono::steady_clock::time_point LastRequestAt() const;
    // True while bytes the program wrote have not been read as a whole request yet: unread on the
    // connection or the pseudo-terminal, a frame begun, or a connection not yet accepted. Until they
    // are, LastRequestAt does not name the request the program waits on.
    bool HoldsUnreadInput() const;
    // Called on the serving thread with each request as it is recorded, before it is answered.
    void SetRequestObserver(std::function<void(const std::vector<uint8_t>&)> observer);

    // The clock delayed replies (Failure::Delay) are timed by; empty (the default): the real clock, on
    // which each leaves by itself when due. On a clock of its own a reply leaves only once
    // ReleaseDueReplies finds the clock at or past its due time, so whoever moves the clock decides
    // whether a wait ends before the reply comes.
    void SetClock(std::function<std::chrono::steady_clock::time_point()> now);
    // Sends every delayed reply whose due time the clock has reached before it returns.
    void ReleaseDueReplies();
    // Due time of the earliest delayed reply not yet sent, on the simulator's clock.
    std::optional<std::chrono::steady_clock::time_point> NextReplyDue() const;

    // Runs fn(Device&) under the simulator's lock.
    template <typename Fn>
    decltype(auto) WithDevice(Fn&& fn) {
        std::lock_guard<std::mutex> lock(mu_);
        return fn(device_);
    }

private:
    enum class Target { Tcp, Pty };
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Target target;
        uint64_t connGen;
        std::vector<uint8_t> bytes;
    };

    void EnsureThread();
    void Wake();
    void SyncWithThread(std::unique_lock<std::mutex>& lock);
    void Serve();
    void ApplyConfigLocked();
    void AcceptLocked();
    void CloseConnLocked();
    void ReadFrom(Target t);
    void ProcessFrameLocked(Target t, const std::vector<uint8_t>& frame);
    void SendLocked(Target t, const std::vector<uint8_t>& bytes);
    void FlushDueLocked();
    int PollTimeoutLocked() const;
    std::chrono::steady_clock::time_point NowLocked() const;

    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    Device device_;
    Failure failure_ = Failure::None;
    int delayMs_ = 0;
    std::optional<std::size_t> answersLeft_;
    Failure silentHow_ = Failure::Silent;
    std::optional<uint8_t> countedCode_;
    std::optional<uint8_t> failFromCode_;
    std::function<void(const std::vector<uint8_t>&)> observer_;
    std::function<std::chrono::steady_clock::time_point()> clock_;
    std::chrono::steady_clock::time_point releasedUpTo_{};  // on clock_: replies due by then may leave
    std::vector<std::vector<uint8_t>> requests_;
    std::chrono::steady_clock::time_point lastRequestAt_{};
    std::size_t repliesSent_ = 0;
    int accepted_ = 0;

    bool wantListen_ = false;
    uint32_t listenAddr_ = 0;  // network byte order
    uint16_t port_ = 0;
    int listenFd_ = -1;
    int connFd_ = -1;
    uint64_t connGen_ = 0;
    int ptyMaster_ = -1;
    int ptySlaveHold_ = -1;  // keeps the slave side open between the program's opens
    std::string ptyPath_;
    FrameSplitter tcpSplit_;
    FrameSplitter ptySplit_;
    std::chrono::steady_clock::time_point tcpLastByte_{};
    std::chrono::steady_clock::time_point ptyLastByte_{};
    std::vector<Pending> pending_;

    int wakeRd_ = -1;
    int wakeWr_ = -1;
    std::thread thread_;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    uint64_t syncWant_ = 0;
    uint64_t syncDone_ = 0;
};

}  // namespace sonvela::devsim
