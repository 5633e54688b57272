#pragma once
// What a Qt test waits at most, in real time, for an event it counts on (a paint, a frame, a window
// shown, a reply): a watchdog that only a failing test meets, far beyond what a machine loaded to
// twice its cores takes. A test never waits real time for what should not happen: it waits on an
// event that comes after it.

namespace sonvela::test {

inline constexpr int kWatchdogMs = 60000;

}  // namespace sonvela::test
