// The one main of the benchmark programs built on Google Benchmark (bench_main.h).
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <memory>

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

  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool ok = !program.tearDown || program.tearDown(reporter);
  for (const Ratio& r : program.ratios) {
    ok = PrintRatio(r.label.c_str(), reporter.Median(r.numerator), reporter.Median(r.denominator)) && ok;
  }
  return ok ? 0 : 1;
}
