// The response curves on the user's two paths, on the Qt offscreen backend with a standard editor
// open and shown, the slot's image using all six band types and six slope codes:
//  (a) the curve work of a whole-image refresh: the graph cleared and gridded, the 6 filters and 39
//      bands recomputed with drawing off, then the channel on view redrawn from the store and
//      painted;
//  (b) one band change: a band of the channel on view moved, its band and channel recomputed and
//      the graph redrawn (cleared, gridded, the channel's curve), then painted;
// each beside the same formulas evaluated on the same 1584 points into plain arrays, no window:
// all bands and filters summed per channel for (a), the band and its channel's sum for (b).
// Before and after the measurements the graph must hold exactly what the path draws (13 + 24 grid
// lines, the dot at point 0 and 1583 segments in the channel's colour) and the widget must show the
// curve; otherwise the bench fails. Lines printed: the medians and each path's ratio, then last the
// ratio of both paths together over both plain sides.

#include <QApplication>
#include <QImage>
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
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr int16_t kSlot = 2;
constexpr int kBands = 39;
constexpr std::array<double, 6> kSlopes = {2, 3, 4, 7, 8, 12};
constexpr int16_t kChannelOnView = 2;  // Left: five bands and both its filters
constexpr int16_t kMovedBand = 26;     // Left's third band, a low shelf in this image
constexpr std::size_t kGridLines = 13 + 24;
constexpr std::size_t kCurveSegments = 1583;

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

// A standard editor of kSlot on the Qt backend, opened as the device list opens it, without a link,
// showing the page of kChannelOnView.
struct Editor {
    explicit Editor(ui::Backend& backend) : rt(backend) {
        Shared& st = *s;
        st.DpiScale = 1.0;
        for (auto& dev : st.Slots) dev.EditorHwnd = kNoEditorHwnd;
        st.OpenEditors = -1;
        st.Slots[kSlot].DevType = 0;
        st.Slots[kSlot].DevOffline = true;
        form = &editors.Form(kSlot);
        form->Show();
        st.Slots[kSlot].LinkState.EditorOpen = true;
        st.CurDevice = kSlot;
        SetImage(st.Slots[kSlot].DevData);
        form->SetPageTab(kChannelOnView);
    }
    ui::Runtime rt;
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    FrmNorvik* form = nullptr;
};

// --- the formulas on plain arrays -----------------------------------------------------------------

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
using Points = std::array<double, kPointCount>;

const Points& Hz() {
    static const Points hz = [] {
        Points t{};
        for (std::size_t p = 0; p < kPointCount; ++p) t[p] = PointFreq[p];
        return t;
    }();
    return hz;
}

std::size_t ChannelOf(std::size_t band) { return band < 24 ? band / 12 : 2 + (band - 24) / 5; }

// Band b's response on every point into out (added when `add`).
void PlainBand(const DevRec& d, std::size_t b, Points& out, bool add) {
    const Points& hz = Hz();
    const double g = d.EqGain[b], f0 = d.EqFreq[b], q = d.EqQ[b];
    const auto put = [&](auto db) {
        if (add) {
            for (std::size_t p = 0; p < kPointCount; ++p) out[p] += db(hz[p]);
        } else {
            for (std::size_t p = 0; p < kPointCount; ++p) out[p] = db(hz[p]);
        }
    };
    switch (d.EqType[b]) {
        case 0: {
            const double qe = std::fabs(g) <= 6 ? q : q / (1 + (std::fabs(g) - 6) * 1.1 / 9);
            put([&](double f) { return BellDb(g, qe, f0, f); });
            break;
        }
        case 1:
        case 2: {
            const double a = std::pow(10.0, g / 40.0);
            const double sl = std::sqrt(a) / (q / 2.0);
            const bool high = d.EqType[b] == 1;
            put([&](double f) { return ShelfDb(high, a, sl, f / f0); });
            break;
        }
        case 3: put([&](double f) { return SecondOrderDb(f0 / f, q); }); break;
        case 4: put([&](double f) { return SecondOrderDb(f / f0, q); }); break;
        default: put([&](double f) { return BellDb(-45.0, q + 11.0, f0, f); }); break;
    }
}

void PlainXover(const DevRec& d, std::size_t k, Points& out, bool add) {
    const Points& hz = Hz();
    const int code = static_cast<int>(d.XoverSlope[k]);
    const double fc = d.XoverFreq[k];
    for (std::size_t p = 0; p < kPointCount; ++p) {
        const double v = XoverDb(code, k % 2 == 1 ? hz[p] / fc : fc / hz[p]);
        out[p] = add ? out[p] + v : v;
    }
}

// (a): every filter and band summed straight into its channel.
void PlainRefresh(const DevRec& d, Sums& sum) {
    for (auto& c : sum) c.fill(0.0);
    for (std::size_t k = 0; k < 6; ++k) PlainXover(d, k, sum[2 + k / 2], true);
    for (std::size_t b = 0; b < kBands; ++b) PlainBand(d, b, sum[ChannelOf(b)], true);
}

// (b): one band's curve kept, then its channel summed from the kept curves of its filters and bands.
struct BandStore {
    std::array<Points, kBands> band{};
    std::array<Points, 6> xover{};
    Points chan{};
};
void PlainBandChange(const DevRec& d, std::size_t b, BandStore& st) {
    PlainBand(d, b, st.band[b], false);
    const std::size_t ch = ChannelOf(b);
    const std::size_t first = ch < 2 ? 12 * ch : 24 + 5 * (ch - 2);
    const std::size_t count = ch < 2 ? 12 : 5;
    for (std::size_t p = 0; p < kPointCount; ++p) {
        double v = ch < 2 ? 0.0 : st.xover[2 * (ch - 2)][p] + st.xover[2 * (ch - 2) + 1][p];
        for (std::size_t i = first; i < first + count; ++i) v += st.band[i][p];
        st.chan[p] = v;
    }
}

// --- the measurements ----------------------------------------------------------------------------

std::unique_ptr<Editor> g_editor;

QWidget* GraphWidget() { return ui::QtBackend::WidgetOf(g_editor->form->Picture1[0]); }

// Lets Qt deliver what is pending (exposure, posted update requests).
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// What an image load does with the curves, then the page's redraw of the channel on view.
void RefreshCurves(Shared& s) {
    ui::PictureBox* graph = EditorGraph(s, kSlot).picture;
    ClearForGrid(*graph);
    DrawRespGrid(s, kSlot);
    for (int16_t k = 0; k < 6; ++k) RecalcXoverResp(s, kSlot, k);
    for (int16_t ch = 0; ch < 5; ++ch) RecalcChannelBands(s, kSlot, ch);
    s.SkipCurveDraw = false;
    RedrawChannelResp(s, kSlot, s.Slots[kSlot].CurTab);
}

// The band a marker drag moves, a little up and down on every step.
void MoveBand(Shared& s, int step) {
    static const double base = s.Slots[kSlot].DevData.EqFreq[kMovedBand];
    s.Slots[kSlot].DevData.EqFreq[kMovedBand] = base * (1.0 + 0.01 * (step % 20));
    UpdateBandResp(s, kSlot, kMovedBand);
}

void MeasureRefresh(benchmark::State& state) {
    Shared& s = *g_editor->s;
    for (auto _ : state) {
        const auto start = Clock::now();
        RefreshCurves(s);
        GraphWidget()->repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Settle();
    }
}

void MeasureBandChange(benchmark::State& state) {
    Shared& s = *g_editor->s;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        MoveBand(s, ++step);
        GraphWidget()->repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Settle();
    }
    MoveBand(s, 0);
}

void MeasurePlainRefresh(benchmark::State& state) {
    static Sums sums;
    const DevRec& d = g_editor->s->Slots[kSlot].DevData;
    ui::ClearUpperVectorState();  // as a program that never painted
    for (auto _ : state) {
        PlainRefresh(d, sums);
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
    }
}

void MeasurePlainBandChange(benchmark::State& state) {
    static BandStore st;
    const DevRec& d = g_editor->s->Slots[kSlot].DevData;
    for (std::size_t k = 0; k < 6; ++k) PlainXover(d, k, st.xover[k], false);
    for (std::size_t b = 0; b < kBands; ++b) PlainBand(d, b, st.band[b], false);
    ui::ClearUpperVectorState();
    for (auto _ : state) {
        PlainBandChange(d, kMovedBand, st);
        benchmark::DoNotOptimize(st.chan.data());
        benchmark::ClobberMemory();
    }
}

// The graph holds the grid, the dot and the channel on view's segments, nothing else, and the
// widget shows pixels of the curve's colour.
bool GraphHoldsOneCurve(const char* when) {
    const Shared& s = *g_editor->s;
    const ui::PictureBox& graph = g_editor->form->Picture1[0];
    const uint32_t colour = CurveColourStd[static_cast<std::size_t>(kChannelOnView)];
    std::size_t grid = 0, dots = 0, segments = 0;
    for (const ui::DrawItem& it : graph.DrawnItems()) {
        if (it.width == 1 && it.color == kGridPen) ++grid;
        if (it.width == 2 && it.color == kGridPen && it.x1 == 0 && it.x2 == 0) ++dots;
        if (it.width == 2 && it.color == colour) ++segments;
    }
    const bool items = s.Slots[kSlot].CurTab == kChannelOnView && grid == kGridLines && dots == 1 &&
                       segments == kCurveSegments && graph.DrawnItems().size() == kGridLines + 1 + kCurveSegments;
    const QImage shown = GraphWidget()->grab().toImage();
    // 0xBBGGRR to the widget's colour.
    const QColor curve(static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                       static_cast<int>(colour >> 16 & 0xFF));
    int curvePixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) curvePixels += shown.pixelColor(x, y) == curve ? 1 : 0;
    // A curve across the graph covers at least one pixel in every column.
    const bool painted = curvePixels >= shown.width() / 2;
    if (!items || !painted) {
        std::fprintf(stderr, "%s: grid %zu, dots %zu, segments %zu of %zu items; %d curve pixels\n", when, grid, dots,
                     segments, graph.DrawnItems().size(), curvePixels);
    }
    return items && painted;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sonvela::ui::PrepareQtEnvironment();
    QApplication qapp(argc, argv);
    sonvela::bench::InitializeInterleaved(argc, argv);

    ui::QtBackend qt;
    g_editor = std::make_unique<Editor>(qt);
    for (int i = 0; i < 1000 && !GraphWidget()->window()->windowHandle()->isExposed(); ++i) Settle();
    Shared& s = *g_editor->s;
    RefreshCurves(s);
    Settle();
    {
        // Both plain sides agree with the store, so they do the same arithmetic.
        Sums sums;
        PlainRefresh(s.Slots[kSlot].DevData, sums);
        BandStore st;
        for (std::size_t k = 0; k < 6; ++k) PlainXover(s.Slots[kSlot].DevData, k, st.xover[k], false);
        for (std::size_t b = 0; b < kBands; ++b) PlainBand(s.Slots[kSlot].DevData, b, st.band[b], false);
        PlainBandChange(s.Slots[kSlot].DevData, kMovedBand, st);
        const auto& chan = s.Slots[kSlot].Curves->ChanResp;
        for (std::size_t ch = 0; ch < 5; ++ch)
            for (std::size_t p = 0; p < kPointCount; ++p)
                if (std::fabs(chan[ch][p] - sums[ch][p]) > 1e-6 ||
                    (ch == static_cast<std::size_t>(kChannelOnView) && std::fabs(chan[ch][p] - st.chan[p]) > 1e-6)) {
                    std::fprintf(stderr, "plain arithmetic differs at channel %zu point %zu\n", ch, p);
                    return 1;
                }
    }
    if (!GraphHoldsOneCurve("refresh")) return 1;
    MoveBand(s, 7);
    Settle();
    if (!GraphHoldsOneCurve("band change")) return 1;

    using benchmark::RegisterBenchmark;
    RegisterBenchmark("refresh", MeasureRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("refresh_plain", MeasurePlainRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("band", MeasureBandChange)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);
    RegisterBenchmark("band_plain", MeasurePlainBandChange)->Unit(benchmark::kMicrosecond)->Repetitions(9);

    sonvela::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool measured = GraphHoldsOneCurve("after the runs");
    g_editor.reset();

    const double refresh = reporter.Median("refresh"), refreshPlain = reporter.Median("refresh_plain");
    const double band = reporter.Median("band"), bandPlain = reporter.Median("band_plain");
    std::printf("refresh_us = %.1f, refresh_plain_us = %.1f, band_us = %.1f, band_plain_us = %.1f\n", refresh,
                refreshPlain, band, bandPlain);
    std::printf("refresh/plain = %.2f, band/plain = %.2f\n", refreshPlain > 0 ? refresh / refreshPlain : 0.0,
                bandPlain > 0 ? band / bandPlain : 0.0);
    const bool ratio = sonvela::bench::PrintRatio("curves/plain", refresh + band, refreshPlain + bandPlain);
    return measured && ratio ? 0 : 1;
}
