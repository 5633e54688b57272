// The window layer's model (headless) with forms of the size the editors have, built from rows:
// operations that touch one container must cost the same on a form of 200 controls and on one of
// 2,000 (loading and unloading a run-time element, moving a control between containers, an option
// group, finding a control by name), while loading the whole form grows with it.
// The last lines printed are ratios of the median times, 2,000 controls over 200: each per-container
// operation should stay near 1, the whole-form load near 10.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "ui/headless/headless_backend.h"
#include "ui/ui.h"

namespace {

using namespace sonvela::ui;
using K = ControlKind;

// Strips of eight controls, three containers deep: Strip(i) > Meter(i) > Led(i).
class StripForm : public Form {
 public:
  StripForm(Runtime& rt, int16_t strips) : Form(rt, "FrmStrips") {
    for (int16_t s = 0; s < strips; ++s) {
      const double left = 120.0 + 100.0 * s;
      const ControlRow rows[] = {
          {K::Frame, "Strip", s, {}, left, 120, 90, 4000, {{"Caption", "In"}}},
          {K::PictureBox, "Meter", s, {"Strip", s}, 10, 200, 60, 1000, {{"ScaleHeight", -60}}},
          {K::Shape, "Led", s, {"Meter", s}, 0, -60, 60, 10, {{"FillColor", 0x00FF00}}},
          {K::Slider, "Fader", s, {"Strip", s}, 10, 1300, 70, 2000, {{"Max", 100}, {"Orientation", 1}}},
          {K::CheckBox, "Mute", s, {"Strip", s}, 10, 3400, 70, 200, {{"Caption", "M"}}},
          {K::OptionButton, "Solo", s, {"Strip", s}, 10, 3600, 70, 200, {{"Caption", "S"}}},
          {K::OptionButton, "Pre", s, {"Strip", s}, 10, 3800, 70, 200, {{"Caption", "P"}}},
          {K::Label, "Gain", s, {"Strip", s}, 10, 20, 70, 160, {{"Caption", "0 dB"}}},
      };
      AddControls(rows);
    }
  }
};

struct Program {
  explicit Program(int16_t strips) : form(rt, strips) { form.Show(); }
  HeadlessBackend hb;
  Runtime rt{hb};
  StripForm form;
};

std::unique_ptr<Program> g_small;
std::unique_ptr<Program> g_big;

void MeasureElement(benchmark::State& state, Program* p) {
  auto& gains = p->form.Array<Label>("Gain");
  for (auto _ : state) {
    gains.Load(20000);
    gains.Unload(20000);
  }
}

void MeasureMove(benchmark::State& state, Program* p) {
  Slider& fader = p->form.Get<Slider>("Fader", 0);
  Frame& there = p->form.Get<Frame>("Strip", 1);
  Frame& back = p->form.Get<Frame>("Strip", 0);
  for (auto _ : state) {
    fader.SetContainer(&there);
    fader.SetContainer(&back);
  }
}

void MeasureOptions(benchmark::State& state, Program* p) {
  OptionButton& solo = p->form.Get<OptionButton>("Solo", 3);
  OptionButton& pre = p->form.Get<OptionButton>("Pre", 3);
  for (auto _ : state) {
    solo.SetValue(true);
    pre.SetValue(true);
  }
}

void MeasureLookup(benchmark::State& state, Program* p) {
  const std::string name = "Fader";
  const auto last = static_cast<int16_t>(p->form.Array<Slider>(name).UBound());
  for (auto _ : state) benchmark::DoNotOptimize(&p->form.Get<Slider>(name, last));
}

void MeasureLoad(benchmark::State& state, Program* p) {
  for (auto _ : state) {
    p->form.Unload();
    p->form.Show();
  }
}

}  // namespace

sonvela::bench::BenchProgram sonvela::bench::DescribeBenchmarks() {
  static const char* const names[] = {"element", "move", "options", "lookup", "load"};
  std::vector<Ratio> ratios;
  for (const std::string n : names) ratios.push_back({n + "_2000/" + n + "_200", n + "_2000", n + "_200"});
  return {
      nullptr,
      [] {
        g_small = std::make_unique<Program>(25);  // 200 controls
        g_big = std::make_unique<Program>(250);   // 2,000 controls
        using benchmark::RegisterBenchmark;
        auto timed = [](benchmark::internal::Benchmark* b) { b->UseRealTime()->MinTime(0.1)->Repetitions(9); };
        void (*measures[])(benchmark::State&, Program*) = {MeasureElement, MeasureMove, MeasureOptions,
                                                            MeasureLookup, MeasureLoad};
        for (size_t i = 0; i < std::size(names); ++i) {
          timed(RegisterBenchmark((std::string(names[i]) + "_200").c_str(), measures[i], g_small.get()));
          timed(RegisterBenchmark((std::string(names[i]) + "_2000").c_str(), measures[i], g_big.get()));
        }
        return true;
      },
      [](const RatioReporter&) {
        g_big.reset();
        g_small.reset();
        return true;
      },
      ratios,
  };
}
