// What every benchmark here shares: interleaved repetitions, the console output with the median of
// each benchmark kept, and the ratio line printed last.
#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sonvela::bench {

// Repetitions of the benchmarks are interleaved so that a slow spell of the machine hits both sides
// of a ratio alike; a flag on the command line still wins.
inline void InitializeInterleaved(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}

// Prints as usual (in colour only on a terminal) and keeps the median time of each benchmark and the
// time of each of its repetitions, in the order they ran.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred) {
        median_[r.run_name.function_name] = r.GetAdjustedRealTime();
      }
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        repetitions_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
      }
    }
  }
  // 0 when the benchmark did not run or failed.
  double Median(const std::string& name) const {
    const auto it = median_.find(name);
    return it == median_.end() ? 0.0 : it->second;
  }
  // The repetitions' times; empty when the benchmark did not run or failed.
  std::vector<double> Repetitions(const std::string& name) const {
    const auto it = repetitions_.find(name);
    return it == repetitions_.end() ? std::vector<double>() : it->second;
  }

 private:
  std::map<std::string, double> median_;
  std::map<std::string, std::vector<double>> repetitions_;
};

// "label = X.XX", or "label = n/a" and false when either side is missing.
inline bool PrintRatio(const char* label, double numerator, double denominator) {
  std::fflush(stdout);
  if (numerator <= 0 || denominator <= 0) {
    std::printf("%s = n/a\n", label);
    return false;
  }
  std::printf("%s = %.2f\n", label, numerator / denominator);
  return true;
}

}  // namespace sonvela::bench
