// The whole read of a device's data (the probe, the image blocks, the versions, device memory, the
// program states and names) for a type-0 and an 860R simulator over loopback TCP, beside the same
// requests and replies of the same lengths sent through the transport alone. The last line printed
// is the ratio of the two: reading a device should cost the device's replies and little of ours.

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "link/commands.h"
#include "link/device_data.h"
#include "link/frames.h"
#include "link/transaction.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "transport/tcp_link.h"
#include "ratio_reporter.h"

namespace {

using namespace sonvela;

constexpr const char* kDeviceRead = "BM_DeviceRead";
constexpr const char* kBare = "BM_BareExchanges";
constexpr int32_t kConnectTimeoutMs = 5000;

struct BenchDevice {
    int16_t slot;
    int16_t type;
    const char* address;
    std::unique_ptr<devsim::Simulator> sim;
};

// One request of a read and the length of its reply.
struct Exchange {
    int16_t slot;
    std::vector<uint8_t> request;
    int16_t replyLength;
};

std::vector<BenchDevice> g_devices;
std::vector<Exchange> g_exchanges;

// Both devices on one link, connected afresh: a simulator serves one connection at a time.
bool Connect(transport::TcpLink& link) {
    if (link.TcpInit(static_cast<int32_t>(kSlots)) != 0) return false;
    for (const auto& d : g_devices)
        if (link.TcpConnect(d.slot, d.address, d.sim->Port(), kConnectTimeoutMs) != 0) return false;
    return true;
}

std::unique_ptr<Shared> LinkedShared() {
    auto shared = std::make_unique<Shared>();
    Shared& s = *shared;
    s.LinkMode = 1;
    s.LinkEnabled = kTrue;
    s.LinkIdle = kTrue;
    s.TcpLink = std::make_unique<transport::TcpLink>();
    for (const auto& d : g_devices) {
        s.DevType[static_cast<std::size_t>(d.slot)] = d.type;
        s.LinkState[static_cast<std::size_t>(d.slot)].Connected = kTrue;
        s.LinkState[static_cast<std::size_t>(d.slot)].IpAddress = d.address;
    }
    if (!Connect(*s.TcpLink)) return nullptr;
    return shared;
}

// What the double-click of a row asks of a device whose data are not valid.
bool ReadAll(Shared& s, int& steps) {
    for (const auto& d : g_devices) {
        if (!ProbeDevice(s, d.slot)) return false;
        if (!ReadDeviceData(s, d.slot, [&steps] { ++steps; })) return false;
    }
    return true;
}

void BM_DeviceRead(benchmark::State& state) {
    auto shared = LinkedShared();
    if (!shared) {
        state.SkipWithError("cannot connect to the simulators");
        return;
    }
    int steps = 0;
    for (auto _ : state) {
        if (!ReadAll(*shared, steps)) {
            state.SkipWithError("a device stopped answering");
            break;
        }
    }
    benchmark::DoNotOptimize(steps);
}

void BM_BareExchanges(benchmark::State& state) {
    transport::TcpLink link;
    if (!Connect(link)) {
        state.SkipWithError("cannot connect to the simulators");
        return;
    }
    std::vector<uint8_t> reply(512);
    for (auto _ : state) {
        for (const Exchange& e : g_exchanges) {
            link.TcpSend(e.slot, e.request);
            const std::span<uint8_t> buf(reply.data(), static_cast<std::size_t>(e.replyLength));
            if (link.TcpReceive(e.slot, buf, 5000) != 0) {
                state.SkipWithError("no reply");
                return;
            }
        }
    }
}

BENCHMARK(BM_DeviceRead)->UseRealTime()->Repetitions(9)->MinTime(0.5);
BENCHMARK(BM_BareExchanges)->UseRealTime()->Repetitions(9)->MinTime(0.5);

// Runs one read and keeps every request the devices saw, with the reply length each one gets.
bool RecordExchanges() {
    auto shared = LinkedShared();
    int steps = 0;
    if (!shared || !ReadAll(*shared, steps)) return false;
    for (const auto& d : g_devices) {
        for (const auto& request : d.sim->Requests()) {
            const uint8_t code = request[3];
            const bool probe = code == ProbeCmd[static_cast<std::size_t>(d.type)];
            const int16_t length = probe ? CommandFrameLen : ReplyFor(code, request[6], d.type).Length;
            g_exchanges.push_back({d.slot, request, length});
        }
        d.sim->ClearRequests();
    }
    std::printf("%zu exchanges per read of both devices\n", g_exchanges.size());
    return true;
}

// A few stored programs, so that the read fetches their names too.
void StorePrograms(devsim::Simulator& sim) {
    for (const uint8_t p : {uint8_t{0}, uint8_t{5}, uint8_t{17}}) {
        const auto frame = CommandFrame(CmdStoreProgram, {p});
        sim.WithDevice([&](devsim::Device& d) { d.Handle(frame); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the transport objects need one; its loop never runs
    sonvela::bench::InitializeInterleaved(argc, argv);
    g_devices.push_back({0, 0, "127.0.0.2", std::make_unique<devsim::Simulator>(0)});
    g_devices.push_back({1, 3, "127.0.0.3", std::make_unique<devsim::Simulator>(3)});
    for (auto& d : g_devices) {
        if (!d.sim->ListenTcp(d.address, 0)) {
            std::fprintf(stderr, "cannot start the simulator on %s\n", d.address);
            return 1;
        }
        StorePrograms(*d.sim);
    }
    if (!RecordExchanges()) {
        std::fprintf(stderr, "the devices could not be read\n");
        return 1;
    }

    sonvela::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_devices.clear();

    const bool ok =
        sonvela::bench::PrintRatio("device_read/bare", reporter.Median(kDeviceRead), reporter.Median(kBare));
    return ok ? 0 : 1;
}
