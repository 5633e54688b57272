// The response curves on the user's two paths, on the Qt offscreen backend with a standard editor
// open and shown, the slot's image using all six band types and six slope codes:
//  (a) refresh, the curves after an image load (a preset): the graph cleared and gridded, every
//      curve marked stale, then the channel on view redrawn from the store (its bands and filters
//      computed as it is read), and the graph painted;
//  (b) band change: a band of the channel on view moved, its band and channel recomputed and the
//      graph redrawn (cleared, gridded, the channel's curve), and painted.
// Each is timed twice: as it runs again and again (the graph starts each frame from its kept copy
// of the grid) and as a first draw after the editor opened or the graph was resized (before each
// step the graph is shown cleared at another size, so nothing of the grid is kept and the canvas
// is made anew).
// Beside each, a plain Qt program (curves_plain.h) does the same visible work: the same formulas
// on the same 1584 points into plain arrays (all bands and filters summed per channel for (a), the
// band and its channel's sum for (b)), then a plain widget of the graph's size: ground, sunken border when the
// graph has one and the same 13 + 24 grid lines, filled into an image kept per size,
// and a frame that puts back from it only the pixels the last curve set, then fills the dot and the
// curve straight into its pixels as two-pixel lines, each run of points that stays within a fifth of
// a pixel of one straight line filled as that line (the program fills its curve itself too, the same
// way; QPainter's stroker costs several times more), and is shown in one copy. Each point is placed across
// the graph from a table computed once. Its first draws get the same resize beforehand, so they draw
// the grid anew: a first draw at a size goes straight into the window's pixels and keeps nothing,
// as the program's does, the kept image waiting for the second draw.
// Before and after the measurements the graph must hold exactly what the path draws (13 + 24 grid
// lines, the dot at point 0 and 1583 segments in the channel's colour) and the widget must show the
// curve; a first draw must show the same pixels as a draw from the kept copy, on both sides; the
// plain widget must show the program's frame but for pixels along the curve's edge (the line
// "frames:" counts them). Otherwise the bench fails.
// Lines printed: the medians, the spread of each ratio over the rounds, then last the four ratios,
// program over plain, each the median of the rounds' own, the sides taking turns on one processor
// (bench_main.h), goal <= 1.5 each:
//   curves_refresh/plain, curves_refresh_first/plain, curves_band/plain, curves_band_first/plain

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../tests/commands/model_values.h"
#include "commands/eq_band.h"
#include "curves/curve_store.h"
#include "curves/curves.h"
#include "curves/graph.h"
#include "editor_std/editors_std.h"
#include "editor/graph_view.h"
#include "editor_std/std_editor_window.h"
#include "bench_main.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../tests/shell/channel_numbers.h"
#include "curves_plain.h"
#include "../tests/editor/found_editor.h"

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;
using namespace sonvela::bench::plain;

constexpr SlotId kSlot = *SlotId::Of(2);
constexpr std::array<int, 6> kSlopes = {2, 3, 4, 7, 8, 12};
constexpr int16_t kChannelOnView = 2;  // Left: five bands and both its filters
constexpr int16_t kMovedBand = 26;     // Left's third band, a low shelf in this image
constexpr std::size_t kGridLines = 13 + 24;
constexpr double kGoal = 1.5;

Settings g_settings;

// Every band type in turn, spread frequencies, gains and Qs; six different slope codes.
void SetImage(Shared& s) {
    Settings& d = g_settings;
    for (std::size_t b = 0; b < kBands; ++b) {
        const auto type = static_cast<int16_t>(b % 6);
        const auto hz = static_cast<int32_t>(30 + b * 487 % 15000);
        const auto gainByte = static_cast<int32_t>(2 * (b % 31));  // (b % 31) - 15 dB
        const auto q = static_cast<int32_t>(b * 7 % 101);
        KeepEqBand(s, kSlot, static_cast<int16_t>(b), type, hz, q, gainByte);
        d.EqType[b] = type;
        d.EqFreq[b] = hz;
        d.EqGain[b] = static_cast<double>(b % 31) - 15.0;
        d.EqQ[b] = EqQValue(type, q);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const int hz = k % 2 == 0 ? 60 + 40 * static_cast<int>(k) : 2000 + 1500 * static_cast<int>(k);
        KeepXoverFilter(s, kSlot, static_cast<int16_t>(k), hz, kSlopes[k]);
        d.XoverFreq[k] = hz;
        d.XoverSlope[k] = kSlopes[k];
    }
}

// A standard editor of kSlot on the Qt backend, opened as the device list opens it, without a link,
// showing the page of kChannelOnView.
struct Editor {
    explicit Editor(ui::Backend& backend) : rt(backend) {
        Shared& st = *s;
        st.DpiScale = 1.0;
        st.Slot(kSlot).DevType = 0;
        st.Slot(kSlot).DevOffline = true;
        form = &editors.Form(kSlot);
        form->Show();
        st.Slot(kSlot).LinkState.EditorOpen = true;
        st.CurDevice = kSlot;
        SetImage(st);
        form->SetPageTab(kChannelOnView);
    }
    ui::Runtime rt;
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    StdEditorWindow* form = nullptr;
};

// --- the measurements ----------------------------------------------------------------------------

std::unique_ptr<ui::QtBackend> g_qt;
std::unique_ptr<Editor> g_editor;
std::unique_ptr<QWidget> g_plainWindow;
PlainGraph* g_plain = nullptr;
Sums g_shownSums;     // what the plain widget shows between the runs
bool g_ready = false;  // set up in full

QWidget* GraphWidget() { return ui::QtBackend::WidgetOf(g_editor->form->GraphPicture[0]); }

// What an image load does with the curves, then the page's redraw of the channel on view.
void RefreshCurves(Shared& s) {
    ui::PictureBox* graph = EditorGraph(test::EditorFamilyOf(s, kSlot)).picture;
    ClearForGrid(*graph);
    DrawRespGrid(test::EditorFamilyOf(s, kSlot));
    MarkCurvesStale(FamilyOf(s, kSlot));
    RedrawChannelResp(test::EditorFamilyOf(s, kSlot), ChannelId::Of(test::FoundEditorControls(s, kSlot)->CurTab));
}

// The moved band takes frequency hz in the image, as its row stores it.
void KeepBand(Shared& s, double hz) {
    const Family fam = FamilyOf(s, kSlot);
    const BandRef b = EqBandRow(fam.L, kMovedBand).value();
    BandValues v = BandValuesAt(fam, kEqBandFrame, b.ch, b.row);
    v[kBandFreqParam.at] = static_cast<ParamValue>(hz);
    StoreBandValues(fam, kEqBandFrame, b.ch, b.row, v);
}

// The band a marker drag moves, a little up and down on every step.
void MoveBand(Shared& s, int step) {
    static const double base = g_settings.EqFreq[kMovedBand];
    const double hz = std::floor(base * (1.0 + 0.01 * (step % 20)));
    g_settings.EqFreq[kMovedBand] = hz;
    KeepBand(s, hz);
    RedrawBandResp(test::EditorFamilyOf(s, kSlot), kMovedBand);
}

// Shown one pixel narrower, then given its size back unpainted: the next paint starts on a new
// canvas. The graph is shown cleared first, so that no frame before begins as the next will.
void ForgetFrames(QWidget* w, ui::PictureBox* graph) {
    const QSize size = w->size();
    if (graph != nullptr) graph->Cls();
    w->resize(size.width() - 1, size.height());
    bench::Settle();
    w->resize(size);
}

// Times `step` and the widget's paint; between steps Qt delivers what is pending, and a first draw
// is prepared, untimed.
void Measure(benchmark::State& state, QWidget* w, bool first, ui::PictureBox* graph,
             const std::function<void(int)>& step) {
    int n = 0;
    for (auto _ : state) {
        if (first) ForgetFrames(w, graph);
        const auto start = Clock::now();
        step(++n);
        w->repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        bench::Settle();
    }
}

void MeasureRefresh(benchmark::State& state, bool first) {
    Shared& s = *g_editor->s;
    Measure(state, GraphWidget(), first, EditorGraph(test::EditorFamilyOf(s, kSlot)).picture, [&s](int) { RefreshCurves(s); });
}

void MeasureBandChange(benchmark::State& state, bool first) {
    Shared& s = *g_editor->s;
    Measure(state, GraphWidget(), first, EditorGraph(test::EditorFamilyOf(s, kSlot)).picture, [&s](int n) { MoveBand(s, n); });
    MoveBand(s, 0);
}

void MeasurePlainRefresh(benchmark::State& state, bool first) {
    static Sums sums;
    const Settings& d = g_settings;
    g_plain->db = &sums[static_cast<std::size_t>(kChannelOnView)];
    Measure(state, g_plain, first, nullptr, [&d](int) { PlainRefresh(d, sums); });
}

void MeasurePlainBandChange(benchmark::State& state, bool first) {
    static BandStore st;
    const Settings& d = g_settings;
    for (std::size_t k = 0; k < 6; ++k) PlainXover(d, k, st.xover[k], false);
    for (std::size_t b = 0; b < kBands; ++b) PlainBand(d, b, st.band[b], false);
    g_plain->db = &st.chan;
    Measure(state, g_plain, first, nullptr, [&d](int) { PlainBandChange(d, kMovedBand, st); });
}

// Pixels of `colour` (0xBBGGRR) the widget shows.
int PixelsOf(QWidget* w, uint32_t colour) {
    const QImage shown = w->grab().toImage();
    const QColor want = Rgb(colour);
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) n += shown.pixelColor(x, y) == want ? 1 : 0;
    return n;
}

// A curve across the graph covers at least one pixel in every column.
bool ShowsCurve(QWidget* w, int curvePixels) { return curvePixels >= w->width() / 2; }

// The graph holds the grid, the dot and the channel on view's segments, nothing else, and the
// widget shows pixels of the curve's colour.
bool GraphHoldsOneCurve(const char* when) {
    const Shared& s = *g_editor->s;
    const ui::PictureBox& graph = g_editor->form->GraphPicture[0];
    const uint32_t colour = CurveColourStd[static_cast<std::size_t>(kChannelOnView)];
    std::size_t grid = 0, dots = 0, segments = 0;
    for (const ui::DrawItem& it : graph.DrawnItems()) {
        if (it.width == 1 && it.color == kGridPen) ++grid;
        if (it.width == 2 && it.color == kGridPen && it.x1 == 0 && it.x2 == 0) ++dots;
        if (it.width == 2 && it.color == colour) ++segments;
    }
    const bool items = test::FoundEditorControls(s, kSlot)->CurTab == kChannelOnView && grid == kGridLines && dots == 1 &&
                       segments == kCurveSegments && graph.DrawnItems().size() == kGridLines + 1 + kCurveSegments;
    const int curvePixels = PixelsOf(GraphWidget(), colour);
    const bool painted = ShowsCurve(GraphWidget(), curvePixels);
    if (!items || !painted) {
        std::fprintf(stderr, "%s: grid %zu, dots %zu, segments %zu of %zu items; %d curve pixels\n", when, grid, dots,
                     segments, graph.DrawnItems().size(), curvePixels);
    }
    return items && painted;
}

// A first draw shows what a draw from the kept grid shows, on both paths.
bool FirstDrawsAlike() {
    Shared& s = *g_editor->s;
    ui::PictureBox* graph = EditorGraph(test::EditorFamilyOf(s, kSlot)).picture;
    QWidget* w = GraphWidget();
    bool alike = true;
    for (const bool band : {false, true}) {
        const auto step = [&] {
            if (band) {
                MoveBand(s, 3);
            } else {
                RefreshCurves(s);
            }
            w->repaint();
            bench::Settle();
        };
        step();
        step();  // from the kept copy
        const QImage kept = w->grab().toImage();
        ForgetFrames(w, graph);
        step();
        if (w->grab().toImage() != kept) {
            std::fprintf(stderr, "%s: a first draw shows other pixels than a draw from the kept grid\n",
                         band ? "band change" : "refresh");
            alike = false;
        }
    }
    return alike;
}

// The program's frame and the plain one of the same curve: the same ground, border, grid and dot,
// and the same curve within a pixel. The program joins runs of its curve's points that stay within
// a fifth of a pixel of one line and fills those lines, and so does the plain side, from its own
// unrounded points. The two
// differ only in pixels along the curve's edge, which this tells.
bool FramesAlike(QWidget* program, QWidget* plain, uint32_t colour) {
    const QImage a = program->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = plain->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        std::fprintf(stderr, "the plain frame is %dx%d, the program's %dx%d\n", b.width(), b.height(), a.width(),
                     a.height());
        return false;
    }
    const QRgb curve = Rgb(colour).rgb();
    // A curve pixel of one image with no curve pixel of the other within one pixel.
    const auto astray = [&](const QImage& of, const QImage& other, int x, int y) {
        if (of.pixel(x, y) != curve) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (other.rect().contains(x + dx, y + dy) && other.pixel(x + dx, y + dy) == curve) return false;
        return true;
    };
    int inA = 0, inB = 0, differ = 0, elsewhere = 0, far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            inA += pa == curve ? 1 : 0;
            inB += pb == curve ? 1 : 0;
            if (pa == pb) continue;
            ++differ;
            if (pa != curve && pb != curve) ++elsewhere;
            if (astray(a, b, x, y) || astray(b, a, x, y)) ++far;
        }
    std::printf("frames: program %d curve pixels, plain %d, %d differ (%d off the curve, %d beyond a pixel)\n", inA,
                inB, differ, elsewhere, far);
    return elsewhere == 0 && far == 0 && std::abs(inA - inB) * 10 <= inA;
}

// What the window shows of `w`, read back from the screen: a grab would paint it anew.
QImage OnScreen(QWidget* w) {
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The plain side's frames from its kept grid show what a first draw, straight into the window,
// shows.
bool PlainFirstDrawsAlike() {
    static BandStore st;
    const Settings& d = g_settings;
    for (std::size_t k = 0; k < 6; ++k) PlainXover(d, k, st.xover[k], false);
    for (std::size_t b = 0; b < kBands; ++b) PlainBand(d, b, st.band[b], false);
    const Points* shown = g_plain->db;
    g_plain->db = &st.chan;
    Shared& s = *g_editor->s;
    for (int step = 1; step <= 5; ++step) {
        MoveBand(s, step);
        PlainBandChange(d, kMovedBand, st);
        g_plain->repaint();
        bench::Settle();
    }
    const QImage kept = OnScreen(g_plain);
    ForgetFrames(g_plain, nullptr);
    g_plain->repaint();
    bench::Settle();
    const bool alike = OnScreen(g_plain) == kept;
    if (!alike) std::fprintf(stderr, "plain: a first draw shows other pixels than a draw from the kept grid\n");
    MoveBand(s, 0);
    g_plain->db = shown;
    return alike;
}

// After the application: the editor and the plain widget built, shown and found to draw the same
// curve, and the benchmarks registered; false when they do not agree.
bool SetUp() {
    g_qt = std::make_unique<ui::QtBackend>();
    g_editor = std::make_unique<Editor>(*g_qt);
    bench::Painted(GraphWidget());
    Shared& s = *g_editor->s;
    RefreshCurves(s);
    bench::Settle();
    {
        // Both plain sides agree with the store, so they do the same arithmetic.
        Sums sums;
        PlainRefresh(g_settings, sums);
        BandStore st;
        for (std::size_t k = 0; k < 6; ++k) PlainXover(g_settings, k, st.xover[k], false);
        for (std::size_t b = 0; b < kBands; ++b) PlainBand(g_settings, b, st.band[b], false);
        PlainBandChange(g_settings, kMovedBand, st);
        for (std::size_t ch = 0; ch < 5; ++ch) {
            const Curve& chan = ChanCurve(s, kSlot, kAllChannels[ch]);
            for (std::size_t p = 0; p < kPointCount; ++p)
                if (std::fabs(chan[p] - sums[ch][p]) > 1e-6 ||
                    (ch == static_cast<std::size_t>(kChannelOnView) && std::fabs(chan[p] - st.chan[p]) > 1e-6)) {
                    std::fprintf(stderr, "plain arithmetic differs at channel %zu point %zu\n", ch, p);
                    return false;
                }
        }
    }
    if (!GraphHoldsOneCurve("refresh")) return false;
    MoveBand(s, 7);
    bench::Settle();
    if (!GraphHoldsOneCurve("band change")) return false;
    if (!FirstDrawsAlike()) return false;

    // The plain widget: the graph's size, ground, border and curve colour, in a window of its own.
    const ui::PictureBox& graph = g_editor->form->GraphPicture[0];
    const uint32_t colour = CurveColourStd[static_cast<std::size_t>(kChannelOnView)];
    g_plainWindow = std::make_unique<QWidget>();
    g_plain = new PlainGraph(Rgb(graph.BackColor()), Rgb(colour), graph.BorderStyle() != 0);
    g_plain->setParent(g_plainWindow.get());
    g_plain->setGeometry(QRect(QPoint(0, 0), GraphWidget()->size()));
    g_plainWindow->resize(GraphWidget()->size());
    PlainRefresh(g_settings, g_shownSums);
    g_plain->db = &g_shownSums[static_cast<std::size_t>(kChannelOnView)];
    g_plainWindow->show();
    bench::Painted(g_plain);
    if (const int n = PixelsOf(g_plain, colour); !ShowsCurve(g_plain, n)) {
        std::fprintf(stderr, "the plain widget shows %d curve pixels\n", n);
        return false;
    }
    // The program shows the same curve as the plain side.
    RefreshCurves(s);
    GraphWidget()->repaint();
    bench::Settle();
    if (!FramesAlike(GraphWidget(), g_plain, colour) || !PlainFirstDrawsAlike()) return false;

    using benchmark::RegisterBenchmark;
    const auto add = [](const char* name, void (*fn)(benchmark::State&, bool), bool first) {
        RegisterBenchmark(name, fn, first)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2)
            ->Repetitions(9);
    };
    add("refresh", MeasureRefresh, false);
    add("refresh_plain", MeasurePlainRefresh, false);
    add("refresh_first", MeasureRefresh, true);
    add("refresh_first_plain", MeasurePlainRefresh, true);
    add("band", MeasureBandChange, false);
    add("band_plain", MeasurePlainBandChange, false);
    add("band_first", MeasureBandChange, true);
    add("band_first_plain", MeasurePlainBandChange, true);
    g_ready = true;
    return true;
}

// After the runs: the program's graph still holds one curve; the medians printed. After a failed
// set-up only the windows go.
bool TearDown(const bench::RatioReporter& reporter) {
    bool measured = false;
    if (g_ready) {
        RefreshCurves(*g_editor->s);
        bench::Settle();
        measured = GraphHoldsOneCurve("after the runs");
    }
    g_plainWindow.reset();
    g_editor.reset();
    g_qt.reset();
    if (!g_ready) return false;

    std::printf("medians in us:");
    for (const char* name : {"refresh", "refresh_plain", "refresh_first", "refresh_first_plain", "band", "band_plain",
                             "band_first", "band_first_plain"})
        std::printf(" %s %.1f", name, reporter.Median(name));
    std::printf("; goal <= %.1f each\n", kGoal);
    return measured;
}

}  // namespace

sonvela::bench::BenchProgram sonvela::bench::DescribeBenchmarks() {
    return {OffscreenApplication,
            SetUp,
            TearDown,
            {{"curves_refresh/plain", "refresh", "refresh_plain"},
             {"curves_refresh_first/plain", "refresh_first", "refresh_first_plain"},
             {"curves_band/plain", "band", "band_plain"},
             {"curves_band_first/plain", "band_first", "band_first_plain"}},
            true};  // pairs
}
