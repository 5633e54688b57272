// Ends the test program when what runs in its scope blocks for longer than a limit of real time, so
// that a pause meant to cost none (on the tests' clock) fails the test at once instead of holding it
// for the pause's whole length.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace sonvela::ui::testing {

class WallClockLimit {
 public:
  WallClockLimit(std::chrono::seconds limit, std::string what) : what_(std::move(what)) {
    watch_ = std::thread([this, limit] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (cv_.wait_for(lock, limit, [this] { return done_; })) return;
      std::fprintf(stderr, "FAILED: %s still blocked after %lld s of real time\n", what_.c_str(),
                   static_cast<long long>(limit.count()));
      std::fflush(stderr);
      std::_Exit(1);  // the blocked thread cannot be woken; a hang is what this guards against
    });
  }
  ~WallClockLimit() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_one();
    watch_.join();
  }
  WallClockLimit(const WallClockLimit&) = delete;
  WallClockLimit& operator=(const WallClockLimit&) = delete;

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread watch_;
};

}  // namespace sonvela::ui::testing
