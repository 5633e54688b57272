/*
 * Splits a wait for a device into short blocking slices against a fixed deadline, with the
 * program's own work run between them.
 */
#include "transport/line_wait.h"

#include <algorithm>
#include <limits>

namespace sonvela::transport {

std::chrono::steady_clock::time_point WaitSetting::Now() const {
  return clock ? clock() : std::chrono::steady_clock::now();
}

LineWait::LineWait(WaitSetting& setting, const WaitClock& lineClock, int32_t timeoutMs)
    : setting_(setting),
      clock_(lineClock),
      deadline_(Now() + std::chrono::milliseconds(std::max<int32_t>(timeoutMs, 0))) {}

std::chrono::steady_clock::time_point LineWait::Now() const { return clock_ ? clock_() : setting_.Now(); }

int32_t LineWait::NextSliceMs() {
  // Rounded up: with 0.4 ms left this gives 1, so 0 means the deadline has really been reached.
  const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Now()).count();
  if (left <= 0) return 0;
  const int32_t slice = std::max<int32_t>(setting_.sliceMs, 1);
  return static_cast<int32_t>(std::min<int64_t>(left, slice));
}

void LineWait::BetweenSlices() {
  if (!setting_.whileWaiting || setting_.inWhileWaiting) return;
  setting_.inWhileWaiting = true;
  // Clears the flag even when the work throws; otherwise later waits would skip it.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{setting_.inWhileWaiting};
  setting_.whileWaiting();
}

}  // namespace sonvela::transport
