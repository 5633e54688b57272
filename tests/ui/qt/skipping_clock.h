#pragma once
// A clock for the runtime on the Qt backend that costs no real time: it reads its base (real time,
// or the waits' clock of a test with a silent device) plus what it has skipped. A pause moves it on
// at once, and each time the event loop turns with a timer pending it moves on to that timer, so a
// timer's period (the splash, link supervision's pings) passes in a turn of the loop. Input, paints
// and device exchanges still take their real time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "ui/qt/qt_backend.h"

namespace sonvela::test {

class SkippingClock : public ui::QtBackend::Clock {
public:
    using Base = std::function<std::chrono::steady_clock::time_point()>;

    // Sets itself as `backend`'s clock for its life.
    explicit SkippingClock(ui::QtBackend& backend, Base base = {}) : backend_(backend), base_(std::move(base)) {
        start_ = BaseNow();
        backend_.SetClock(this);
    }
    ~SkippingClock() override { backend_.SetClock(nullptr); }
    SkippingClock(const SkippingClock&) = delete;
    SkippingClock& operator=(const SkippingClock&) = delete;

    int64_t NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(BaseNow() - start_).count() + skipped_.load();
    }
    void Sleep(int32_t ms) override { skipped_ += ms; }
    bool SkipsToTimers() const override { return true; }
    void MoveOn(int64_t ms) override { skipped_ += ms; }
    int64_t SkippedMs() const { return skipped_.load(); }

private:
    std::chrono::steady_clock::time_point BaseNow() const { return base_ ? base_() : std::chrono::steady_clock::now(); }

    ui::QtBackend& backend_;
    Base base_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<int64_t> skipped_{0};
};

}  // namespace sonvela::test
