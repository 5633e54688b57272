// The one main of the benchmark programs built on Google Benchmark (bench_main.h).
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "pairs.h"

// Takes the program's description, runs its set-up, benchmarks and tear-down, then judges its
// ratios from what the reporter gathered: each side's medians, or for pairs the median of the
// rounds' own ratios. Exits with 0 only when tear-down and every ratio pass.
int main(int argc, char** argv) {
  using namespace sonvela::bench;
  const BenchProgram program = DescribeBenchmarks();
  const std::unique_ptr<QCoreApplication> app = program.application ? program.application(argc, argv) : nullptr;
  InitializeInterleaved(argc, argv);
  RatioReporter reporter;
  if (program.setUp && !program.setUp()) {
    // What it made goes before the application does.
    if (program.tearDown) program.tearDown(reporter);
    return 1;
  }

  {
    // Held for the benchmark run alone: this scope ends before tear-down.
    std::optional<OnOneProcessor> pinned;
    if (program.pairs) {
      pinned.emplace();
      pinned->Print("every repetition");
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  bool ok = !program.tearDown || program.tearDown(reporter);
  if (!program.pairs) {
    for (const Ratio& r : program.ratios) {
      // PrintRatio stands left of && so that an earlier failure in `ok` does not suppress the
      // remaining ratio lines.
      ok = PrintRatio(r.label.c_str(), reporter.Median(r.numerator), reporter.Median(r.denominator)) && ok;
    }
    return ok ? 0 : 1;
  }
  std::vector<std::vector<double>> ratios;
  for (const Ratio& r : program.ratios) {
    ratios.push_back(PairRatios(reporter.Repetitions(r.numerator), reporter.Repetitions(r.denominator)));
    PrintSpread((r.label + " of a round's pair").c_str(), ratios.back(), 2, "");
    if (reporter.Median(r.denominator) > 0)
      std::printf("%s of the medians = %.2f (not the goal's)\n", r.label.c_str(),
                  reporter.Median(r.numerator) / reporter.Median(r.denominator));
  }
  // A second loop, so the judged ratios print after every spread.
  for (size_t k = 0; k < program.ratios.size(); ++k) {
    // Already divided, hence over 1; without pairs the denominator is 0, so no ratio of 0 is
    // claimed.
    ok = PrintRatio(program.ratios[k].label.c_str(), Median(ratios[k]), ratios[k].empty() ? 0 : 1) && ok;
  }
  return ok ? 0 : 1;
}
