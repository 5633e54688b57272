// Round trips of one set command through SendCommand against the simulator over loopback TCP,
// beside the same 13-byte request / 13-byte reply over a plain socket to the same simulator.
// The last line printed is the ratio of the two times per round trip: the median of the rounds' own
// ratios, the two taking turns on one processor (bench_main.h).
// Goal: transaction/bare <= 1.4 (a 1.5x slowdown of the program's round trip fails it).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

#include "devsim.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/transaction.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "bench_main.h"

namespace {

using namespace sonvela;

constexpr SlotId kSlot = *SlotId::Of(0);
constexpr const char* kAddress = "127.0.0.1";
constexpr const char* kTransaction = "BM_Transaction";
constexpr const char* kBare = "BM_BareExchange";

std::unique_ptr<devsim::Simulator> g_sim;

// The simulator serves one connection at a time, so each run connects afresh.
void BM_Transaction(benchmark::State& state) {
    auto shared = std::make_unique<Shared>();
    Shared& s = *shared;
    s.Session.LinkMode = 1;
    s.LinkEnabled = true;
    s.LinkIdle = true;
    s.Slot(kSlot).LinkState.Connected = true;
    s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
    if (s.TcpLink->TcpInit(33) != 0 || s.TcpLink->TcpConnect(kSlot.Number(), kAddress, g_sim->Port(), 5000) != 0) {
        state.SkipWithError("cannot connect to the simulator");
        return;
    }
    uint8_t gain = 0;
    for (auto _ : state) {
        if (!SendCommand(s, kSlot, req::ChannelValue(CmdSetGain, 2, std::array<uint8_t, 1>{static_cast<uint8_t>(gain++ & 0x7F)})).Answered()) {
            state.SkipWithError("no reply");
            break;
        }
    }
}

void BM_TransportOnly(benchmark::State& state) {
    transport::WaitSetting wait;
    transport::TcpLink link(wait, transport::TcpSetting{});
    if (link.TcpInit(33) != 0 || link.TcpConnect(kSlot.Number(), kAddress, g_sim->Port(), 5000) != 0) {
        state.SkipWithError("cannot connect to the simulator");
        return;
    }
    transport::DeviceLink& line = *link.Connection(kSlot.Number());
    uint8_t gain = 0;
    std::array<uint8_t, 13> reply{};
    for (auto _ : state) {
        const auto frame = CommandFrame(CmdSetGain, {2, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(gain++ & 0x7F)});
        line.DropStaleInput();
        line.Send(frame);
        if (line.Read(reply, 5000) != 0) { state.SkipWithError("no reply"); break; }
    }
}
BENCHMARK(BM_TransportOnly)->UseRealTime()->Repetitions(9)->MinTime(0.2);

bool SendAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

bool RecvAll(int fd, uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::recv(fd, p, n, 0);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

void BM_BareExchange(benchmark::State& state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(g_sim->Port());
    ::inet_pton(AF_INET, kAddress, &addr.sin_addr);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        state.SkipWithError("cannot connect to the simulator");
        if (fd >= 0) ::close(fd);
        return;
    }
    uint8_t gain = 0;
    uint8_t reply[CommandFrameLen];
    for (auto _ : state) {
        const auto frame = CommandFrame(CmdSetGain, {2, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(gain++ & 0x7F)});
        if (!SendAll(fd, frame.data(), frame.size()) || !RecvAll(fd, reply, sizeof reply)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    ::close(fd);
}

BENCHMARK(BM_Transaction)->UseRealTime()->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_BareExchange)->UseRealTime()->Repetitions(9)->MinTime(0.2);

} // namespace

sonvela::bench::BenchProgram sonvela::bench::DescribeBenchmarks() {
    return {
        CoreApplication,  // the transport objects need one
        [] {
            g_sim = std::make_unique<devsim::Simulator>(0);
            if (g_sim->ListenTcp(kAddress, 0)) return true;
            std::fprintf(stderr, "cannot start the simulator\n");
            return false;
        },
        [](const RatioReporter&) {
            g_sim.reset();
            std::printf("goal: transaction/bare <= 1.4\n");
            return true;
        },
        {{"transaction/bare", kTransaction, kBare}},
        true,  // pairs
    };
}
