// The meter poll of a standard (type-0) editor against the simulator over loopback TCP, whose readings
// alternate each tick between two sets 3 dB apart (levels and gain-reduction words), so that every
// tick moves LEDs and rewrites readouts: (a) whole poll ticks (request, decode, control writes)
// fired by the headless backend's clock, beside (b) the bare meter exchange, the 13-byte request
// and its 33-byte reply, over a plain socket. The poll must send exactly that request.
// The line before last gives the same ticks on the Qt offscreen backend with their repaint, in µs
// per tick; the last line the ratio of the medians, (a) over (b).

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "bare_socket.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "editor_std/meter_poll.h"
#include "ratio_reporter.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int16_t kSlot = 0;
constexpr const char* kAddress = "127.0.0.1";
constexpr int32_t kMeterReplyLen = 33;

std::unique_ptr<devsim::Simulator> g_sim;

// Two sets of readings 3 dB apart: every level byte and gain-reduction word of the second is the
// first's times 10^(3/20).
std::vector<devsim::MeterValues> AlternatingReadings() {
    const double factor = std::pow(10.0, 3.0 / 20.0);
    devsim::MeterValues low, high;
    for (size_t m = 0; m < 3; ++m) {
        for (size_t ch = 0; ch < 5; ++ch) {
            const auto b = static_cast<uint8_t>(30 + 8 * (5 * m + ch));
            low.level[m][ch] = b;
            high.level[m][ch] = static_cast<uint8_t>(std::lround(b * factor));
        }
    }
    for (size_t ch = 0; ch < 5; ++ch) {
        const auto w = static_cast<uint16_t>(4000 + 3000 * ch);
        low.gainReduction[ch] = w;
        high.gainReduction[ch] = static_cast<uint16_t>(std::lround(w * factor));
    }
    low.limiter = high.limiter = 0x03;
    return {low, high};
}

// A TQ4-860 editor of kSlot on a backend, opened as the device list opens it, its link to the
// simulator made by Connect.
struct Editor {
    explicit Editor(ui::Backend& backend) : rt(backend) {
        Shared& st = *s;
        st.DpiScale = 1.0;
        for (auto& dev : st.Slots) dev.EditorHwnd = kNoEditorHwnd;
        st.OpenEditors = -1;
        st.Slots[kSlot].DevType = 0;
        st.LinkMode = 1;
        st.LinkEnabled = true;
        st.LinkIdle = true;
        st.Slots[kSlot].LinkState.ViaTcp = 1;
        st.Slots[kSlot].LinkState.IpAddress = kAddress;
        const auto& img = DefaultImageStd();
        std::copy(img.begin(), img.end(), st.Slots[kSlot].ParamImageStd.Dsp.begin());
        st.TcpLink = std::make_unique<transport::TcpLink>();
        st.TcpLink->TcpInit(33);
        form = &editors.Form(kSlot);
        form->Show();
        st.OpenEditors = 0;
        st.Slots[kSlot].LinkState.EditorOpen = true;
    }
    ~Editor() { s->TcpLink.reset(); }

    // The simulator serves one connection at a time: each run connects afresh.
    bool Connect() {
        Shared& st = *s;
        st.Slots[kSlot].DevOffline = false;
        st.Slots[kSlot].LinkState.Connected = true;
        return st.TcpLink->TcpConnect(kSlot, kAddress, g_sim->Port(), 5000) == 0;
    }
    // A lost meter request takes the slot off-line (the editor arms that on load).
    bool Answered() const { return s->Slots[kSlot].LinkState.Connected && !s->Slots[kSlot].DevOffline; }

    ui::Runtime rt;
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    FrmNorvik* form = nullptr;
};

ui::HeadlessBackend* g_headlessBackend = nullptr;

// Every request the simulator got since the last clearing is the meter request.
bool OnlyMeterRequests() {
    const auto meter = bench::RequestFrame(0x39);
    const auto seen = g_sim->Requests();
    return !seen.empty() && std::all_of(seen.begin(), seen.end(), [&](const auto& r) { return r == meter; });
}
std::unique_ptr<Editor> g_headless;
std::unique_ptr<Editor> g_qt;

// (a) The ticks as the clock fires them.
void MeasureTicks(benchmark::State& state) {
    if (!g_headless->Connect()) {
        state.SkipWithError("cannot connect to the simulator");
        return;
    }
    g_sim->ClearRequests();
    for (auto _ : state) {
        g_headlessBackend->Advance(kMeterPollMs);
        if (!g_headless->Answered()) {
            state.SkipWithError("no reply");
            break;
        }
    }
    if (!OnlyMeterRequests()) state.SkipWithError("the poll sent another request than the meter request");
}

// (b) The same exchange over a plain socket: the meter request (code 57, no parameters) and the
// 33-byte reply of a type-0 device.
void MeasureBare(benchmark::State& state) {
    bench::BareSocket socket;
    if (!socket.Connect(kAddress, g_sim->Port())) {
        state.SkipWithError("cannot connect to the simulator");
        return;
    }
    g_sim->ClearRequests();
    const auto request = bench::RequestFrame(0x39);
    std::array<uint8_t, kMeterReplyLen> reply{};
    for (auto _ : state) {
        if (!socket.Exchange(request, reply, 3000)) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply.data());
    }
}

// Lets Qt deliver what is pending (exposure, posted update requests: the repaint).
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The ticks on the Qt backend, each with the repaint it causes. The tick is fired through the
// runtime at once rather than waited for.
void MeasureQtTicks(benchmark::State& state) {
    if (!g_qt->Connect()) {
        state.SkipWithError("cannot connect to the simulator");
        return;
    }
    g_sim->ClearRequests();
    for (auto _ : state) {
        const auto start = Clock::now();
        g_qt->rt.FireNextTimer(std::numeric_limits<int64_t>::max());
        Settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!g_qt->Answered()) {
            state.SkipWithError("no reply");
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sonvela::ui::PrepareQtEnvironment();
    QApplication qapp(argc, argv);
    sonvela::bench::InitializeInterleaved(argc, argv);

    g_sim = std::make_unique<devsim::Simulator>(0);
    if (!g_sim->ListenTcp(kAddress, 0)) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return 1;
    }
    g_sim->WithDevice([](devsim::Device& d) { d.SetMeterCycle(AlternatingReadings()); });

    ui::HeadlessBackend headless;
    g_headlessBackend = &headless;
    g_headless = std::make_unique<Editor>(headless);
    // The first tick, 2000 ms after the load, sets the 80 ms period.
    if (!g_headless->Connect()) return 1;
    headless.Advance(kMeterFirstTickMs);
    if (!g_headless->Answered() || g_headless->form->Timer1[kSlot].Interval() != kMeterPollMs) {
        std::fprintf(stderr, "the headless editor does not poll\n");
        return 1;
    }

    ui::QtBackend qt;
    g_qt = std::make_unique<Editor>(qt);
    QWidget* window = ui::QtBackend::WindowOf(*g_qt->form);
    for (int i = 0; i < 1000 && !(window->windowHandle() != nullptr && window->windowHandle()->isExposed()); ++i)
        Settle();
    if (!g_qt->Connect()) return 1;
    g_qt->rt.FireNextTimer(std::numeric_limits<int64_t>::max());
    Settle();
    if (!g_qt->Answered()) {
        std::fprintf(stderr, "the Qt editor does not poll\n");
        return 1;
    }

    using benchmark::RegisterBenchmark;
    RegisterBenchmark("meter_tick", MeasureTicks)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("bare", MeasureBare)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("qt_tick", MeasureQtTicks)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);

    sonvela::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_qt.reset();
    g_headless.reset();
    g_sim.reset();

    std::printf("qt_offscreen: tick_with_repaint_us = %.1f\n", reporter.Median("qt_tick"));
    const bool ratio =
        sonvela::bench::PrintRatio("meter_tick/bare", reporter.Median("meter_tick"), reporter.Median("bare"));
    return ratio ? 0 : 1;
}
