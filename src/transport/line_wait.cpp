#include "transport/line_wait.h"

#include <algorithm>
#include <limits>

namespace sonvela::transport {
namespace {

// Set while the while-waiting work runs: a wait inside it (which the program never starts) blocks
// plainly instead of running that work again inside itself.
thread_local bool inWhileWaiting = false;

}  // namespace

WaitSetting& ProgramWaitSetting() {
  static WaitSetting setting;
  return setting;
}

std::chrono::steady_clock::time_point DefaultWaitNow() {
  const WaitClock& clock = ProgramWaitSetting().clock;
  return clock ? clock() : std::chrono::steady_clock::now();
}

LineWait::LineWait(const WaitClock& clock, int32_t timeoutMs)
    : clock_(clock), deadline_(Now() + std::chrono::milliseconds(std::max<int32_t>(timeoutMs, 0))) {}

std::chrono::steady_clock::time_point LineWait::Now() const { return clock_ ? clock_() : DefaultWaitNow(); }

int32_t LineWait::NextSliceMs() {
  const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Now()).count();
  if (left <= 0) return 0;
  const int32_t slice = std::max<int32_t>(ProgramWaitSetting().sliceMs, 1);
  return static_cast<int32_t>(std::min<int64_t>(left, slice));
}

void LineWait::BetweenSlices() {
  const auto& work = ProgramWaitSetting().whileWaiting;
  if (!work || inWhileWaiting) return;
  inWhileWaiting = true;
  struct Reset {
    ~Reset() { inWhileWaiting = false; }
  } reset;
  work();
}

}  // namespace sonvela::transport
