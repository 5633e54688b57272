// The shared main of the benchmark programs built on Google Benchmark. Such a program holds only its
// benchmarks and says in DescribeBenchmarks() what they need and which ratios it prints; the main
// (main/bench_main.cpp) makes its application object, sets up, runs the benchmarks with their
// repetitions interleaved, tears down and prints the ratio lines last, each "label = X.XX", or
// "label = n/a" and exit status 1 when either side did not run.
#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace sonvela::bench {

// A ratio line: the median time of the benchmark `numerator` over that of `denominator`.
struct Ratio {
  std::string label;
  std::string numerator;
  std::string denominator;
};

struct BenchProgram {
  // Makes the application object that lives through the whole run (its loop never runs); unset
  // where the program needs none.
  std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)> application;
  // After the application and the benchmark flags: what the benchmarks run against (simulators,
  // windows, benchmarks registered at run time). False ends the program with exit status 1.
  std::function<bool()> setUp;
  // After the runs, before the ratio lines: the lines printed above them and the end of what setUp
  // made. False fails the run (exit status 1) once the ratio lines are out. It runs after a failed
  // setUp too (its result then unused), so that nothing setUp made outlives the application.
  std::function<bool(const RatioReporter&)> tearDown;
  std::vector<Ratio> ratios;
  // The two sides of each ratio as pairs (pairs.h): the runs on the processor the program runs on
  // as they begin (what setUp started keeps every processor), the k-th repetitions of the two
  // benchmarks, which run in the same round of the interleaving, a pair, and each ratio the median
  // of its pairs' own, their spread printed above the ratio lines. Otherwise each ratio is of the
  // two medians.
  bool pairs = false;
};

// Each benchmark program defines it.
BenchProgram DescribeBenchmarks();

// For the programs whose objects need an application but no window system (transport objects).
inline std::unique_ptr<QCoreApplication> CoreApplication(int& argc, char** argv) {
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace sonvela::bench
