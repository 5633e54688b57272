#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace sonvela::transport {

using WaitClock = std::function<std::chrono::steady_clock::time_point()>;

// How every wait for a device is made (a reply's read, a frame's write, a connect, a scan): the
// thread blocks in slices of at most `sliceMs` and calls `whileWaiting` between them, until the
// wait's time is up on its line's clock. The program owns one and hands it to every line it makes;
// it repaints its windows there, and whatever it runs must not start another exchange. Tests set
// the clock and the slice on the same object.
struct WaitSetting {
  int32_t sliceMs = 50;
  std::function<void()> whileWaiting;  // empty: nothing runs between the slices
  WaitClock clock;                     // the clock of every line given none of its own; empty: steady_clock
  // Set while `whileWaiting` runs: a wait inside it (which the program never starts) blocks plainly
  // instead of running that work again inside itself.
  bool inWhileWaiting = false;

  // Now on `clock`.
  std::chrono::steady_clock::time_point Now() const;
};

// One wait against a deadline on `lineClock` (empty: the setting's clock).
class LineWait {
public:
  LineWait(WaitSetting& setting, const WaitClock& lineClock, int32_t timeoutMs);
  // Real milliseconds the next slice may block: what is left on the clock, at most a slice; 0 once
  // the time is up (the last look, which does not wait).
  int32_t NextSliceMs();
  // After a slice that did not end the wait: runs the setting's while-waiting work (never nested).
  void BetweenSlices();

private:
  std::chrono::steady_clock::time_point Now() const;
  WaitSetting& setting_;
  const WaitClock& clock_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace sonvela::transport
