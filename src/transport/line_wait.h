#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace sonvela::transport {

using WaitClock = std::function<std::chrono::steady_clock::time_point()>;

// How every wait for a device is made (a reply's read, a frame's write, a connect, a scan): the
// thread blocks in slices of at most `sliceMs` and calls `whileWaiting` between them, until the
// wait's time is up on its line's clock. The program repaints its windows there; whatever it runs
// must not start another exchange. Program-wide, set once at start-up; tests replace it.
struct WaitSetting {
  int32_t sliceMs = 50;
  std::function<void()> whileWaiting;  // empty: nothing runs between the slices
  WaitClock clock;                     // the default clock of every line; empty: steady_clock
};
WaitSetting& ProgramWaitSetting();

// The clock a line takes when it is given none of its own.
std::chrono::steady_clock::time_point DefaultWaitNow();

// One wait against a deadline on `clock` (empty: DefaultWaitNow).
class LineWait {
public:
  LineWait(const WaitClock& clock, int32_t timeoutMs);
  // Real milliseconds the next slice may block: what is left on the clock, at most a slice; 0 once
  // the time is up (the last look, which does not wait).
  int32_t NextSliceMs();
  // After a slice that did not end the wait: runs the program's while-waiting work (never nested).
  void BetweenSlices();

private:
  std::chrono::steady_clock::time_point Now() const;
  const WaitClock& clock_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace sonvela::transport
