#pragma once

// A wait clock for tests of a silent device: the program's lines measure their waits by it, and it
// runs as the real clock except that every slice of a wait that finds nothing while the request
// being waited for went to a silent simulator moves it on by a whole second. The program sends one
// request at a time, so that request is the latest any of the watched simulators recorded: watch
// every simulator the test runs. A time-out of 20 s on a silent device then costs some 20 short
// slices, not 20 s; a device that answers is waited for in real time.
// For tests that link the transport (it includes no more of the program than line_wait.h). Make it
// after the program's App, whose start-up sets the while-waiting work this clock wraps.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "devsim.h"
#include "transport/line_wait.h"

namespace sonvela::devsim {

class SilentClock {
public:
    static constexpr int64_t kJumpMs = 1000;  // virtual time per slice waited on a silent device
    static constexpr int32_t kSliceMs = 10;   // real time of a slice while this clock is in use

    explicit SilentClock(std::vector<const Simulator*> watched) : watched_(std::move(watched)) {
        auto& wait = sonvela::transport::ProgramWaitSetting();
        saved_ = wait;
        wait.sliceMs = kSliceMs;
        wait.clock = [this] { return Now(); };
        // The program's own while-waiting work (set by App) stays; the clock moves after it.
        wait.whileWaiting = [this, inner = saved_.whileWaiting] {
            if (inner) inner();
            const Simulator* latest = nullptr;
            std::chrono::steady_clock::time_point at{};
            for (const Simulator* sim : watched_) {
                const auto t = sim->LastRequestAt();
                if (latest == nullptr || t > at) latest = sim, at = t;
            }
            if (latest != nullptr && latest->Silenced()) {
                offsetMs_ += kJumpMs;
                ++jumps_;
            }
        };
    }
    ~SilentClock() {
        auto& wait = sonvela::transport::ProgramWaitSetting();
        wait.sliceMs = saved_.sliceMs;
        wait.clock = saved_.clock;
        wait.whileWaiting = saved_.whileWaiting;
    }
    explicit SilentClock(const std::vector<std::unique_ptr<Simulator>>& sims) : SilentClock(Pointers(sims)) {}
    SilentClock(const SilentClock&) = delete;
    SilentClock& operator=(const SilentClock&) = delete;

    std::chrono::steady_clock::time_point Now() const {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(offsetMs_.load());
    }
    // Milliseconds on this clock since `start` (a reading of Now()).
    int64_t MsSince(std::chrono::steady_clock::time_point start) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now() - start).count();
    }
    int64_t Jumps() const { return jumps_; }

private:
    static std::vector<const Simulator*> Pointers(const std::vector<std::unique_ptr<Simulator>>& sims) {
        std::vector<const Simulator*> out;
        for (const auto& sim : sims) out.push_back(sim.get());
        return out;
    }

    std::vector<const Simulator*> watched_;
    sonvela::transport::WaitSetting saved_;
    std::atomic<int64_t> offsetMs_{0};
    int64_t jumps_ = 0;
};

}  // namespace sonvela::devsim
