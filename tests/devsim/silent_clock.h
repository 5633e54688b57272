#pragma once

// A wait clock for tests of a silent or slow device: the lines made with the wait setting it is given
// (the program's, Shared::Wait) measure their waits by it,
// and it runs as the real clock except that every slice of a wait that finds nothing moves it on
// while the simulator asked last is silent or holds back a delayed reply. The program sends one
// request at a time, so that request is the latest any of the watched simulators recorded: watch
// every simulator the test runs. A silent device costs a whole second a slice, so its time-out of
// 20 s costs some 20 short slices, not 20 s. The watched simulators time their delayed replies by
// this clock, and one leaves only when the clock reaches its due time: a slice moves the clock at
// most to just before it, the next one to it, so a wait that ends in between times out without the
// reply and the reply comes after, as late as it is. Advance moves the clock as the test says (a
// late reply leaves before the next exchange). A device that answers is waited for in real time.
// The watched simulators must outlive the clock, which takes them off it when it ends.
// For tests that link the transport (it includes no more of the program than line_wait.h). Make it
// after the program's App, whose start-up sets the while-waiting work this clock wraps; the setting
// must outlive the clock.

#include <algorithm>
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

    SilentClock(sonvela::transport::WaitSetting& wait, std::vector<Simulator*> watched)
        : wait_(wait), watched_(std::move(watched)) {
        saved_ = wait;
        wait.sliceMs = kSliceMs;
        wait.clock = [this] { return Now(); };
        // The program's own while-waiting work (set by App) stays; the clock moves after it.
        wait.whileWaiting = [this, inner = saved_.whileWaiting] {
            if (inner) inner();
            MoveOnForLatest();
        };
        for (Simulator* sim : watched_) sim->SetClock([this] { return Now(); });
    }
    ~SilentClock() {
        auto& wait = wait_;
        wait.sliceMs = saved_.sliceMs;
        wait.clock = saved_.clock;
        wait.whileWaiting = saved_.whileWaiting;
        for (Simulator* sim : watched_) sim->SetClock({});
    }
    SilentClock(sonvela::transport::WaitSetting& wait, const std::vector<std::unique_ptr<Simulator>>& sims)
        : SilentClock(wait, Pointers(sims)) {}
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
    // Moves the clock on by `by`; every delayed reply then due has left when it returns.
    void Advance(std::chrono::milliseconds by) { MoveBy(by.count()); }

private:
    // One slice of a wait found nothing: moves on for the simulator asked last. Not while a
    // request is still on its way into a simulator: the one asked last may be an answering one
    // that has not recorded it yet, and a jump then would time out a device that answers.
    void MoveOnForLatest() {
        Simulator* latest = nullptr;
        std::chrono::steady_clock::time_point at{};
        for (Simulator* sim : watched_)
            if (sim->HoldsUnreadInput()) return;
        for (Simulator* sim : watched_) {
            const auto t = sim->LastRequestAt();
            if (latest == nullptr || t > at) latest = sim, at = t;
        }
        if (latest == nullptr) return;
        if (latest->Silenced()) {
            MoveBy(kJumpMs);
            return;
        }
        const auto due = latest->NextReplyDue();
        if (!due) return;
        const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(*due - Now()).count();
        if (left > 1) {
            // Just short of the due time and nothing released: a wait that ends first ends without it.
            offsetMs_ += std::min(kJumpMs, left - 1);
            ++jumps_;
            return;
        }
        MoveBy(std::max<int64_t>(left, 0));
    }
    void MoveBy(int64_t ms) {
        offsetMs_ += ms;
        ++jumps_;
        const auto now = Now();
        for (Simulator* sim : watched_)
            if (const auto due = sim->NextReplyDue(); due && *due <= now) sim->ReleaseDueReplies();
    }

    static std::vector<Simulator*> Pointers(const std::vector<std::unique_ptr<Simulator>>& sims) {
        std::vector<Simulator*> out;
        for (const auto& sim : sims) out.push_back(sim.get());
        return out;
    }

    sonvela::transport::WaitSetting& wait_;
    std::vector<Simulator*> watched_;
    sonvela::transport::WaitSetting saved_;
    std::atomic<int64_t> offsetMs_{0};
    int64_t jumps_ = 0;
};

}  // namespace sonvela::devsim
