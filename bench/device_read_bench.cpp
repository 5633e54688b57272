// The whole read of a device's data (the identification probe, the image blocks, the versions,
// device memory, the program states and names) for a type-0 and an 860R simulator over loopback
// TCP, beside the requests that read is made of, written out here by hand for each device type and
// sent over a plain socket. The read must send exactly that list, or the benchmark fails. The last
// line printed is the ratio of the two, the median of the rounds' own ratios with the two taking
// turns on one processor (bench_main.h): reading a device should cost the device's replies and
// little of ours.
// Goal: device_read/bare <= 1.4 (a 1.5x slowdown of the program's read fails it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "bare_socket.h"
#include "bench_main.h"
#include "devsim.h"
#include "link/device_data.h"
#include "link/transaction.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "transport/tcp_link.h"

namespace {

using namespace sonvela;
using bench::RequestFrame;

constexpr const char* kDeviceRead = "BM_DeviceRead";
constexpr const char* kBare = "BM_BareExchanges";
constexpr int32_t kConnectTimeoutMs = 5000;
constexpr int kReplyTimeoutMs = 5000;

// Programs stored in each simulator, so that the read fetches their names too.
constexpr uint8_t kStoredPrograms[] = {0, 5, 17};

struct BenchDevice {
    int16_t slot;
    int16_t type;
    const char* address;
    std::unique_ptr<devsim::Simulator> sim;
};

// One request of a read and the length of its reply.
struct Exchange {
    std::vector<uint8_t> request;
    size_t replyLength;
};

std::vector<BenchDevice> g_devices;

// A block read of device (95) or working memory (93): address high, low, length; the reply carries
// the block after a 4-byte header and ends with one more byte.
Exchange BlockRead(uint8_t code, int address, uint8_t length) {
    return {RequestFrame(code, {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF), length}),
            static_cast<size_t>(length) + 5};
}
Exchange MemRead(int address, uint8_t length) { return BlockRead(0x5F, address, length); }
Exchange Plain(uint8_t code, std::initializer_list<uint8_t> params = {}) {
    return {RequestFrame(code, params), 13};
}

// The requests of identifying and reading a device of `type` (0 or 3) holding kStoredPrograms, in
// the order they go out.
std::vector<Exchange> ReadRequests(int16_t type) {
    const bool is860 = type == 3;
    std::vector<Exchange> list;
    list.push_back(Plain(0x77));  // the probe of types 0 and 3
    const int imageEnd = is860 ? 480 : 320;
    for (int a = 0; a <= imageEnd; a += 32) list.push_back(BlockRead(0x5D, a, 32));
    list.push_back(Plain(0x22));  // versions
    for (const int a : {0, 16, 32}) list.push_back(MemRead(a, 16));
    list.push_back(MemRead(40, 8));  // IP address: type 0 and the 860R read it
    if (is860) list.push_back(MemRead(608, 16));  // input-source mixer
    const int lastProgram = is860 ? 55 : 63;
    for (int p0 = 0; p0 <= lastProgram; p0 += 8) list.push_back(Plain(0x1F, {static_cast<uint8_t>(p0)}));
    for (const uint8_t p : kStoredPrograms) list.push_back(MemRead(is860 ? 1232 + 512 * p : 832 + 352 * p, 16));
    list.push_back(MemRead(is860 ? 528 : 384, 16));  // current program name
    list.push_back(MemRead(480, 16));                // sleep settings
    return list;
}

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
    s.Session.LinkMode = 1;
    s.LinkEnabled = true;
    s.LinkIdle = true;
    s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
    for (const auto& d : g_devices) {
        s.Slots[static_cast<std::size_t>(d.slot)].DevType = d.type;
        s.Slots[static_cast<std::size_t>(d.slot)].LinkState.Connected = true;
        s.Slots[static_cast<std::size_t>(d.slot)].LinkState.IpAddress = d.address;
    }
    if (!Connect(*s.TcpLink)) return nullptr;
    return shared;
}

// What the double-click of a row asks of a device whose data are not valid.
bool ReadAll(Shared& s, int& steps) {
    for (const auto& d : g_devices) {
        const SlotId slot = SlotId::Of(d.slot).value();
        if (!ProbeDevice(s, slot)) return false;
        if (!ReadDeviceData(s, slot, [&steps] { ++steps; })) return false;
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

// The same device replies, asked for over plain sockets.
void BM_BareExchanges(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::BareSocket>> sockets;
    std::vector<std::vector<Exchange>> lists;
    for (const auto& d : g_devices) {
        sockets.push_back(std::make_unique<bench::BareSocket>());
        if (!sockets.back()->Connect(d.address, d.sim->Port())) {
            state.SkipWithError("cannot connect to the simulators");
            return;
        }
        lists.push_back(ReadRequests(d.type));
    }
    std::vector<uint8_t> reply(512);
    for (auto _ : state) {
        for (size_t i = 0; i < sockets.size(); ++i) {
            for (const Exchange& e : lists[i]) {
                if (!sockets[i]->Exchange(e.request, std::span(reply.data(), e.replyLength), kReplyTimeoutMs)) {
                    state.SkipWithError("no reply");
                    return;
                }
            }
        }
    }
}

BENCHMARK(BM_DeviceRead)->UseRealTime()->Repetitions(9)->MinTime(0.5);
BENCHMARK(BM_BareExchanges)->UseRealTime()->Repetitions(9)->MinTime(0.5);

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (const uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return out;
}

// Runs one read and checks that each device saw exactly the requests of its list, in order.
bool ReadSendsTheList() {
    auto shared = LinkedShared();
    int steps = 0;
    if (!shared || !ReadAll(*shared, steps)) {
        std::fprintf(stderr, "the devices could not be read\n");
        return false;
    }
    bool same = true;
    size_t total = 0;
    for (const auto& d : g_devices) {
        const auto seen = d.sim->Requests();
        const auto want = ReadRequests(d.type);
        total += want.size();
        for (size_t i = 0; i < std::max(seen.size(), want.size()); ++i) {
            const std::vector<uint8_t> none;
            const auto& got = i < seen.size() ? seen[i] : none;
            const auto& expected = i < want.size() ? want[i].request : none;
            if (got != expected) {
                std::fprintf(stderr, "type %d, request %zu: sent [%s], expected [%s]\n", d.type, i, Hex(got).c_str(),
                             Hex(expected).c_str());
                same = false;
            }
        }
        d.sim->ClearRequests();
    }
    if (same) std::printf("%zu exchanges per read of both devices\n", total);
    return same;
}

void StorePrograms(devsim::Simulator& sim) {
    for (const uint8_t p : kStoredPrograms) {
        const auto frame = RequestFrame(0x2A, {p});  // store program p
        sim.WithDevice([&](devsim::Device& d) { d.Handle(frame); });
    }
}

}  // namespace

sonvela::bench::BenchProgram sonvela::bench::DescribeBenchmarks() {
    return {
        CoreApplication,  // the transport objects need one
        [] {
            g_devices.push_back({0, 0, "127.0.0.2", std::make_unique<devsim::Simulator>(0)});
            g_devices.push_back({1, 3, "127.0.0.3", std::make_unique<devsim::Simulator>(3)});
            for (auto& d : g_devices) {
                if (!d.sim->ListenTcp(d.address, 0)) {
                    std::fprintf(stderr, "cannot start the simulator on %s\n", d.address);
                    return false;
                }
                StorePrograms(*d.sim);
            }
            return ReadSendsTheList();
        },
        [](const RatioReporter&) {
            g_devices.clear();
            std::printf("goal: device_read/bare <= 1.4\n");
            return true;
        },
        {{"device_read/bare", kDeviceRead, kBare}},
        true,  // pairs
    };
}
