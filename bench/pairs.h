// What every benchmark that compares the program with its floor shares: the program's side and the
// floor's timed as pairs, one right after the other, on one processor, and the goal taken as the
// median of the pairs' own ratios.
//
// On a virtual machine the processors do not all run at one speed: one whose host core is shared
// with a busy neighbour takes about 1.45 times as long over the same work, and which ones are slow
// changes from one second to the next. Two sides timed on processors of different speeds, or far
// apart in time, give a ratio that swings with the machine rather than with the work; two of a pair
// on the same processor within a moment of each other meet the same speed.
#pragma once

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

namespace sonvela::bench {

// The calling thread, and with it every thread and process it starts from now on, kept on the
// processor it runs on now; its processors before are given back at the end. Threads it started
// before (a simulator's) keep every processor, so that they are not starved by the work timed here.
class OnOneProcessor {
 public:
  OnOneProcessor() {
    CPU_ZERO(&before_);
    processor_ = sched_getcpu();
    if (processor_ < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor_, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnOneProcessor() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;

  // The processor, or -1 when the system would not keep the thread on one.
  int Processor() const { return pinned_ ? processor_ : -1; }

  // "<what> on processor N", or where the system puts it.
  void Print(const char* what) const {
    if (pinned_) {
      std::printf("%s on processor %d\n", what, processor_);
    } else {
      std::printf("%s where the system puts it (it would not keep this program on one processor)\n", what);
    }
  }

 private:
  cpu_set_t before_;
  int processor_ = -1;
  bool pinned_ = false;
};

// Runs `start` (what starts a peer's threads: a simulator) with the calling thread allowed every
// processor, so that the threads it starts are not kept on this thread's one and do not take turns
// with the work timed here; the thread's processors are given back on every way out.
template <class Start>
auto WithEveryProcessor(Start start) {
  struct Restore {
    cpu_set_t before;
    bool saved;
    ~Restore() {
      if (saved) sched_setaffinity(0, sizeof before, &before);
    }
  } restore{};
  CPU_ZERO(&restore.before);
  restore.saved = sched_getaffinity(0, sizeof restore.before, &restore.before) == 0;
  if (restore.saved) {
    cpu_set_t every;
    CPU_ZERO(&every);
    const long processors = sysconf(_SC_NPROCESSORS_CONF);
    for (long p = 0; p < processors && p < CPU_SETSIZE; ++p) CPU_SET(static_cast<int>(p), &every);
    sched_setaffinity(0, sizeof every, &every);
  }
  return start();
}

// The median of `v`; of an even count, the mean of the middle two. 0 when `v` is empty.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// "<what>: median M<unit> (L .. H)" of `v`, to `digits` decimals.
inline void PrintSpread(const char* what, const std::vector<double>& v, int digits = 1, const char* unit = " ms") {
  if (v.empty()) return;
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  std::printf("%s: median %.*f%s (%.*f .. %.*f)\n", what, digits, Median(v), unit, digits, *low, digits, *high);
}

// Each pair's own ratio, ours[k] / floor[k]; empty when the two differ in count or a time is not
// positive.
inline std::vector<double> PairRatios(const std::vector<double>& ours, const std::vector<double>& floor) {
  std::vector<double> ratios;
  if (ours.size() != floor.size()) return ratios;
  for (size_t k = 0; k < ours.size(); ++k) {
    if (ours[k] <= 0 || floor[k] <= 0) return {};
    ratios.push_back(ours[k] / floor[k]);
  }
  return ratios;
}

// Runs of the program's side and of its floor, alternating, so that a slow spell of the machine
// hits both alike; each pair's ratio is kept.
struct PairedRuns {
  std::vector<double> ours, floor, ratios;
  bool ok = true;  // false once a run failed (a negative time), which ends them
};

// `runs` pairs after one that warms up (fonts, caches) and is not counted, each printed as
// "<what>: <ours> ms, floor <floor> ms".
inline PairedRuns RunPaired(int runs, const char* what, const std::function<double()>& ours,
                            const std::function<double()>& floor) {
  PairedRuns r;
  for (int i = -1; i < runs && r.ok; ++i) {
    const double o = ours();
    const double f = o < 0 ? -1 : floor();
    r.ok = o > 0 && f > 0;
    if (!r.ok || i < 0) continue;
    std::printf("%s: %.1f ms, floor %.1f ms\n", what, o, f);
    r.ours.push_back(o);
    r.floor.push_back(f);
    r.ratios.push_back(o / f);
  }
  return r;
}

}  // namespace sonvela::bench
