// The window layer on the Qt backend (offscreen platform): showing and closing big forms, one meter
// tick, and a graph drawn in a picture box on a big form and on a small one.
// The last two lines printed are ratios of the median times: show_4000/show_2000 (showing should
// grow linearly with the controls) and graph_2000/graph_50 (drawing should not depend on the form
// around the picture).

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "ui/qt/qt_backend.h"
#include "ui/ui.h"

namespace {

using namespace sonvela::ui;
using Clock = std::chrono::steady_clock;

// Cells of the containers' grids and the graph box, in twips (15 twips to the pixel at 96 dpi).
constexpr double kCellW = 450, kCellH = 255;
constexpr int kCellsAcross = 10;
constexpr int kContainersAcross = 5;
constexpr double kGraphW = 6000, kGraphH = 3000;
constexpr int kSegments = 2500;

// Containers, alternately Frames and PictureBoxes, each holding `perContainer` controls of five
// kinds in turn, below a picture box for the graph.
class GridForm : public Form {
 public:
  GridForm(Runtime& rt, const std::string& name, int containers, int perContainer)
      : Form(rt, name), perContainer_(perContainer) {
    for (int c = 0; c < containers; ++c) {
      const std::string box = "Box" + std::to_string(c);
      Control* container = c % 2 == 0 ? static_cast<Control*>(Add<Frame>(box, nullptr))
                                       : static_cast<Control*>(Add<PictureBox>(box, nullptr));
      containers_.push_back(container);
      for (int i = 0; i < perContainer; ++i) {
        const std::string n = box + "_" + std::to_string(i);
        switch (i % 5) {
          case 0: sliders.push_back(Add<Slider>(n, container)); break;
          case 1: Add<TextBox>(n, container); break;
          case 2: labels.push_back(Add<Label>(n, container)); break;
          case 3: Add<CheckBox>(n, container); break;
          default: Add<PictureBox>(n, container); break;
        }
      }
    }
  }

  PictureBox graph{*this, "Graph"};
  std::vector<Label*> labels;
  std::vector<Slider*> sliders;

 protected:
  void Design() override {
    SetCaption(Name());
    const int rows = (perContainer_ + kCellsAcross - 1) / kCellsAcross;
    const double boxW = kCellsAcross * kCellW + 120, boxH = rows * kCellH + 300;
    const int across = std::min<int>(kContainersAcross, static_cast<int>(containers_.size()));
    const int down = (static_cast<int>(containers_.size()) + kContainersAcross - 1) /
                     kContainersAcross;
    SetClientSizeTwips(std::max(kGraphW, across * boxW), kGraphH + down * boxH);
    graph.Move(0, 0, kGraphW, kGraphH);
    graph.SetBackColor(kWhite);
    for (size_t c = 0; c < containers_.size(); ++c) {
      const int col = static_cast<int>(c) % kContainersAcross;
      const int row = static_cast<int>(c) / kContainersAcross;
      containers_[c]->Move(col * boxW, kGraphH + row * boxH, boxW, boxH);
      containers_[c]->SetCaption("Channel " + std::to_string(c + 1));
    }
    for (size_t k = 0; k < controls_.size(); ++k) {
      Control& ctl = *controls_[k];
      const int i = static_cast<int>(k) % perContainer_;
      ctl.Move(60 + (i % kCellsAcross) * kCellW, 240 + (i / kCellsAcross) * kCellH, kCellW - 30,
               kCellH - 30);
      ctl.SetCaption(std::to_string(i));
      if (ctl.Kind() == ControlKind::TextBox) static_cast<TextBox&>(ctl).SetText(std::to_string(i));
      if (ctl.Kind() == ControlKind::Slider) static_cast<Slider&>(ctl).SetMax(100);
    }
  }

 private:
  template <class T>
  T* Add(const std::string& name, Control* container) {
    auto owned = std::make_unique<T>(*this, name, container);
    T* raw = owned.get();
    (container == nullptr ? ownedContainers_ : controls_).push_back(std::move(owned));
    return raw;
  }

  int perContainer_;
  std::vector<Control*> containers_;
  std::vector<std::unique_ptr<Control>> ownedContainers_;
  std::vector<std::unique_ptr<Control>> controls_;
};

struct Program {
  QtBackend backend;
  Runtime rt{backend};
  // Kept loaded, so that unloading a measured form never ends the program.
  Form anchor{rt, "FrmAnchor"};
  GridForm small{rt, "Form50", 2, 25};
  GridForm big{rt, "Form2000", 20, 100};
  GridForm bigger{rt, "Form4000", 40, 100};
};
std::unique_ptr<Program> g_program;

using sonvela::bench::Settle;

// Load and Show, until the window has been exposed and painted.
void ShowPainted(Form& f) {
  f.Show();
  sonvela::bench::Painted(QtBackend::WindowOf(f));
}

// Unload and the deferred destruction of every peer.
void CloseDestroyed(Form& f) {
  f.Unload();
  Settle();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration shows and closes the form; only the part asked for is timed.
void MeasureShow(benchmark::State& state, GridForm* f) {
  for (auto _ : state) {
    const auto start = Clock::now();
    ShowPainted(*f);
    const auto shown = Clock::now();
    CloseDestroyed(*f);
    state.SetIterationTime(Seconds(shown - start));
  }
}

void MeasureClose(benchmark::State& state, GridForm* f) {
  for (auto _ : state) {
    ShowPainted(*f);
    const auto start = Clock::now();
    CloseDestroyed(*f);
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
}

// 50 writes as a meter poll makes them (level captions, clip colours, slider positions), then the
// repaint.
void MeasureTick(benchmark::State& state, GridForm* f) {
  ShowPainted(*f);
  const size_t nl = f->labels.size(), ns = f->sliders.size();
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (size_t k = 0; k < 20; ++k) {
      const int level = -((tick + static_cast<int>(k)) % 60);
      f->labels[(k * 37) % nl]->SetCaption(std::to_string(level) + " dB");
    }
    for (size_t k = 0; k < 10; ++k) {
      f->labels[(k * 53 + 11) % nl]->SetForeColor((tick + k) % 2 == 0 ? 0x0000FF : 0x00C000);
    }
    for (size_t k = 0; k < 20; ++k) {
      f->sliders[(k * 41) % ns]->SetValue((tick * 7 + static_cast<int>(k) * 13) % 101);
    }
    Settle();
  }
  CloseDestroyed(*f);
}

// A response curve as the editors draw it: clear, set the scale, one line segment per point, paint.
void MeasureGraph(benchmark::State& state, GridForm* f) {
  ShowPainted(*f);
  // Two curves in turn, so that every pass draws something new.
  std::vector<double> curves[2];
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i <= kSegments; ++i) curves[c].push_back(50 + 40 * std::sin(i * 0.01 + c));
  }
  int pass = 0;
  for (auto _ : state) {
    const std::vector<double>& curve = curves[pass++ % 2];
    PictureBox& pb = f->graph;
    pb.Cls();
    pb.Scale(0, 100, kSegments, 0);
    pb.SetCurrentX(0);
    pb.SetCurrentY(curve[0]);
    for (int i = 1; i <= kSegments; ++i) pb.LineTo(i, curve[i]);
    Settle();
  }
  CloseDestroyed(*f);
}

}  // namespace

sonvela::bench::BenchProgram sonvela::bench::DescribeBenchmarks() {
  return {
      OffscreenApplication,
      [] {
        g_program = std::make_unique<Program>();
        Program& p = *g_program;
        p.anchor.Load();
        // Showing and closing are timed three passes per repetition; the rest runs by time.
        using benchmark::RegisterBenchmark;
        using benchmark::internal::Benchmark;
        auto passes = [](Benchmark* b) {
          b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(31);
        };
        auto timed = [](Benchmark* b) {
          b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(11);
        };
        passes(RegisterBenchmark("show_2000", MeasureShow, &p.big));
        passes(RegisterBenchmark("show_4000", MeasureShow, &p.bigger));
        passes(RegisterBenchmark("close_2000", MeasureClose, &p.big));
        passes(RegisterBenchmark("close_4000", MeasureClose, &p.bigger));
        timed(RegisterBenchmark("tick_50", MeasureTick, &p.big));
        timed(RegisterBenchmark("graph_2000", MeasureGraph, &p.big));
        timed(RegisterBenchmark("graph_50", MeasureGraph, &p.small));
        return true;
      },
      [](const RatioReporter&) {
        g_program->anchor.Unload();
        g_program.reset();
        return true;
      },
      {{"show_4000/show_2000", "show_4000", "show_2000"}, {"graph_2000/graph_50", "graph_2000", "graph_50"}},
  };
}
