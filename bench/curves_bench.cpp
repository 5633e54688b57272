// The response curves of a standard slot whose image uses all six band types and six slope codes:
// (a) the whole-editor recompute and redraw as an image load and the page redraws run it (the
// rebuild without drawing over a fresh grid, then each of the five channels redrawn from the
// store) on the headless backend, beside (b) a plain loop that evaluates the same formulas for the
// same 39 bands and 6 filters on the 1584 points and sums the channels into a local array.
// The line before last gives (a) on the Qt offscreen backend with its repaint, and one marker-drag
// step (a band recomputed and its channel drawn); the last line the ratio of the medians, (a) on the
// headless backend over (b).

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "curves/curves.h"
#include "curves/graph.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "ratio_reporter.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/headless/headless_backend.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int16_t kSlot = 2;
constexpr int kBands = 39;
constexpr std::array<double, 6> kSlopes = {2, 3, 4, 7, 8, 12};

// Every band type in turn, spread frequencies, gains and Qs; six different slope codes.
void SetImage(DevRec& d) {
    for (std::size_t b = 0; b < kBands; ++b) {
        d.EqType[b] = static_cast<int16_t>(b % 6);
        d.EqFreq[b] = 30.0 + static_cast<double>(b * 487 % 15000);
        d.EqGain[b] = static_cast<double>(b % 31) - 15.0;
        d.EqQ[b] = QTable[b * 7 % 101];
        d.EqBandBypass[b] = 0.0;
    }
    for (std::size_t ch = 0; ch < 5; ++ch) d.ChanEqBypass[ch] = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        d.XoverFreq[k] = k % 2 == 0 ? 60.0 + 40.0 * static_cast<double>(k) : 2000.0 + 1500.0 * static_cast<double>(k);
        d.XoverSlope[k] = kSlopes[k];
    }
}

// A standard editor of kSlot on a backend, opened as the device list opens it, without a link.
struct Editor {
    explicit Editor(ui::Backend& backend) : rt(backend) {
        Shared& st = *s;
        st.DpiScale = 1.0;
        for (auto& h : st.EditorHwnd) h = kNoEditorHwnd;
        st.OpenEditors = -1;
        st.DevType[kSlot] = 0;
        st.DevOffline[kSlot] = kTrue;
        st.OpeningDevice = kSlot;
        form = &editors.Form(kSlot);
        form->Show();
        st.LinkState[kSlot].EditorOpen = kTrue;
        st.CurDevice = kSlot;
        SetImage(st.DevData[kSlot]);
    }
    ui::Runtime rt;
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    FrmNorvik* form = nullptr;
};

// What an image load and the page redraws do with the curves of the editor.
void RebuildAndRedraw(Shared& s) {
    ui::PictureBox* graph = EditorGraph(s).picture;
    ClearForGrid(*graph);
    DrawRespGrid(s);
    for (int16_t k = 0; k < 6; ++k) RecalcXoverResp(s, k);
    for (int16_t ch = 0; ch < 5; ++ch) RecalcChannelBands(s, ch);
    s.SkipCurveDraw = 0;
    for (int16_t ch = 0; ch < 5; ++ch) RedrawChannelResp(s, ch);
}

// --- (b): the formulas in a plain loop ----------------------------------------------------------

// Log10 as the curves define it: the natural logarithm over that of 10.
double Log10(double x) { return std::log(x) / std::numbers::ln10; }

double BellDb(double depth, double q, double f0, double f) {
    const double d = f0 / f - f / f0;
    return depth / (1.0 + q * q * d * d);
}
double SecondOrderDb(double r, double q) {  // low-pass at r = f / f0, high-pass at r = f0 / f
    return -10.0 * Log10((1.0 - r * r) * (1.0 - r * r) + r * r / (q * q));
}
double ShelfDb(bool high, double a, double s, double w) {
    const double w2 = w * w;
    const double im = s * w;
    const double num = high ? 1.0 - a * w2 : a - w2;
    const double den = high ? a - w2 : 1.0 - a * w2;
    return 10.0 * Log10(a * a * (num * num + im * im) / (den * den + im * im));
}
double ButterworthDb(int n, double r) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= r * r;
    return -10.0 * Log10(1.0 + p);
}
double BesselDb(double c, double r) {
    const double x = r / c;
    return -10.0 * Log10(((3.0 - x * x) * (3.0 - x * x) + 9.0 * x * x) / 9.0);
}
double XoverDb(int code, double r) {
    switch (code) {
        case 1: return ButterworthDb(1, r);
        case 2: return ButterworthDb(2, r);
        case 3: return 2.0 * ButterworthDb(1, r);
        case 4: return BesselDb(0.52, r);
        case 5: return ButterworthDb(3, r);
        case 6: return ButterworthDb(4, r);
        case 7: return 2.0 * ButterworthDb(2, r);
        case 8: return 2.0 * BesselDb(0.649, r);
        case 9: return ButterworthDb(6, r);
        case 10: return ButterworthDb(4, r) + ButterworthDb(2, r);
        case 11: return ButterworthDb(8, r);
        case 12: return 2.0 * ButterworthDb(4, r);
        default: return 0.0;
    }
}

using Sums = std::array<std::array<double, kPointCount>, 5>;

void PlainLoop(const DevRec& d, Sums& sum) {
    static const std::array<double, kPointCount> hz = [] {
        std::array<double, kPointCount> t{};
        for (std::size_t p = 0; p < kPointCount; ++p) t[p] = PointFreq[p];
        return t;
    }();
    for (auto& c : sum) c.fill(0.0);
    for (std::size_t k = 0; k < 6; ++k) {
        const int code = static_cast<int>(d.XoverSlope[k]);
        const double fc = d.XoverFreq[k];
        auto& out = sum[2 + k / 2];
        for (std::size_t p = 0; p < kPointCount; ++p) out[p] += XoverDb(code, k % 2 == 1 ? hz[p] / fc : fc / hz[p]);
    }
    for (std::size_t b = 0; b < kBands; ++b) {
        const std::size_t ch = b < 24 ? b / 12 : 2 + (b - 24) / 5;
        auto& out = sum[ch];
        const double g = d.EqGain[b], f0 = d.EqFreq[b], q = d.EqQ[b];
        switch (d.EqType[b]) {
            case 0: {
                const double qe = std::fabs(g) <= 6 ? q : q / (1 + (std::fabs(g) - 6) * 1.1 / 9);
                for (std::size_t p = 0; p < kPointCount; ++p) out[p] += BellDb(g, qe, f0, hz[p]);
                break;
            }
            case 1:
            case 2: {
                const double a = std::pow(10.0, g / 40.0);
                const double s = std::sqrt(a) / (q / 2.0);
                for (std::size_t p = 0; p < kPointCount; ++p) out[p] += ShelfDb(d.EqType[b] == 1, a, s, hz[p] / f0);
                break;
            }
            case 3:
                for (std::size_t p = 0; p < kPointCount; ++p) out[p] += SecondOrderDb(f0 / hz[p], q);
                break;
            case 4:
                for (std::size_t p = 0; p < kPointCount; ++p) out[p] += SecondOrderDb(hz[p] / f0, q);
                break;
            default:
                for (std::size_t p = 0; p < kPointCount; ++p) out[p] += BellDb(-45.0, q + 11.0, f0, hz[p]);
                break;
        }
    }
}

// --- the measurements ----------------------------------------------------------------------------

std::unique_ptr<Editor> g_headless;
std::unique_ptr<Editor> g_qt;

void MeasureCurves(benchmark::State& state) {
    for (auto _ : state) RebuildAndRedraw(*g_headless->s);
}

void MeasurePlain(benchmark::State& state) {
    static Sums sums;
    const DevRec& d = g_headless->s->DevData[kSlot];
    for (auto _ : state) {
        PlainLoop(d, sums);
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
    }
}

QWidget* QtGraph() { return ui::QtBackend::WidgetOf(g_qt->form->Picture1[0]); }

// Lets Qt deliver what is pending (exposure, posted update requests).
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void MeasureQtRedraw(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        RebuildAndRedraw(*g_qt->s);
        QtGraph()->repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Settle();
    }
}

// A marker drag moves band 24 (Left) up and down a little on every mouse move.
void MeasureQtDragStep(benchmark::State& state) {
    Shared& s = *g_qt->s;
    double& freq = s.DevData[kSlot].EqFreq[24];
    const double base = freq;
    int step = 0;
    for (auto _ : state) {
        freq = base * (1.0 + 0.01 * (step++ % 20));
        UpdateBandResp(s, 24);
    }
    freq = base;
    Settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sonvela::ui::PrepareQtEnvironment();
    QApplication qapp(argc, argv);
    sonvela::bench::InitializeInterleaved(argc, argv);

    ui::HeadlessBackend headless;
    g_headless = std::make_unique<Editor>(headless);
    RebuildAndRedraw(*g_headless->s);
    {
        // The plain loop and the store agree, so both sides do the same arithmetic.
        Sums sums;
        PlainLoop(g_headless->s->DevData[kSlot], sums);
        const auto& chan = g_headless->s->Curves[kSlot]->ChanResp;
        for (std::size_t ch = 0; ch < 5; ++ch)
            for (std::size_t p = 0; p < kPointCount; ++p)
                if (std::fabs(chan[ch][p] - sums[ch][p]) > 1e-6) {
                    std::fprintf(stderr, "plain loop differs at channel %zu point %zu\n", ch, p);
                    return 1;
                }
    }
    ui::QtBackend qt;
    g_qt = std::make_unique<Editor>(qt);
    for (int i = 0; i < 1000 && !QtGraph()->window()->windowHandle()->isExposed(); ++i) Settle();
    RebuildAndRedraw(*g_qt->s);
    Settle();

    using benchmark::RegisterBenchmark;
    RegisterBenchmark("curves", MeasureCurves)->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("plain", MeasurePlain)->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("qt_redraw", MeasureQtRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(9);
    RegisterBenchmark("qt_drag_step", MeasureQtDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(9);

    sonvela::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_qt.reset();
    g_headless.reset();

    std::printf("qt_offscreen: redraw_with_repaint_ms = %.2f, drag_step_us = %.1f\n",
                reporter.Median("qt_redraw"), reporter.Median("qt_drag_step"));
    const bool ratio = sonvela::bench::PrintRatio("curves/plain", reporter.Median("curves"), reporter.Median("plain"));
    return ratio ? 0 : 1;
}
