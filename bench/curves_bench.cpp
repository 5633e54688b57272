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
// Beside each, a plain Qt program does the same visible work: the same formulas on the same 1584
// points into plain arrays (all bands and filters summed per channel for (a), the band and its
// channel's sum for (b)), then a plain widget of the graph's size: ground, sunken border when the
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

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;

constexpr SlotId kSlot = *SlotId::Of(2);
constexpr int kBands = 39;
constexpr std::array<int, 6> kSlopes = {2, 3, 4, 7, 8, 12};
constexpr int16_t kChannelOnView = 2;  // Left: five bands and both its filters
constexpr int16_t kMovedBand = 26;     // Left's third band, a low shelf in this image
constexpr std::size_t kGridLines = 13 + 24;
constexpr std::size_t kCurveSegments = 1583;
// How far a point may lie from the line its run is filled as, in pixels: a fifth, as in the program.
constexpr double kStraight = 0.2;
constexpr double kGoal = 1.5;

// The band and filter values the slot's image holds, in their units, for the plain side.
struct Settings {
    std::array<int16_t, kBands> EqType{};
    std::array<double, kBands> EqFreq{}, EqGain{}, EqQ{};
    std::array<double, 6> XoverFreq{};
    std::array<int, 6> XoverSlope{};
};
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
void PlainBand(const Settings& d, std::size_t b, Points& out, bool add) {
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

void PlainXover(const Settings& d, std::size_t k, Points& out, bool add) {
    const Points& hz = Hz();
    const int code = d.XoverSlope[k];
    const double fc = d.XoverFreq[k];
    for (std::size_t p = 0; p < kPointCount; ++p) {
        const double v = XoverDb(code, k % 2 == 1 ? hz[p] / fc : fc / hz[p]);
        out[p] = add ? out[p] + v : v;
    }
}

// (a): every filter and band summed straight into its channel.
void PlainRefresh(const Settings& d, Sums& sum) {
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
void PlainBandChange(const Settings& d, std::size_t b, BandStore& st) {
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

// --- the plain Qt side ---------------------------------------------------------------------------

// 0xBBGGRR to a colour.
QColor Rgb(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c >> 16 & 0xFF));
}

// Where each point lies across the graph, in decades from 20 Hz: computed once, as the program
// places its points once.
const Points& Decades() {
    static const Points at = [] {
        Points t{};
        for (std::size_t p = 0; p < kPointCount; ++p) t[p] = std::log10(Hz()[p] / 20.0);
        return t;
    }();
    return at;
}

// An image's pixels as a plain program writes them: 32 bits each, row after row.
struct Pixels {
    explicit Pixels(QImage& image)
        : bits(reinterpret_cast<uint32_t*>(image.bits())),
          stride(image.bytesPerLine() / 4),
          w(image.width()),
          h(image.height()) {}
    uint32_t* bits;
    qsizetype stride;
    int w, h;
};

// A two-pixel pen's line with square ends written straight into the pixels, as a plain program that
// draws many short lines fills them itself: every pixel whose centre lies in the band of that width
// around the segment, reaching one pixel beyond each end (a centre on the band's left or top edge is
// left out, one on its right or bottom edge taken). Returns the rectangle set, empty when nothing was.
QRect FillLine(const Pixels& to, double x1, double y1, double x2, double y2, uint32_t rgb) {
    constexpr double kHalf = 1.0;
    const double dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
    // Along the line (t) and across it (n), from the middle m: |(p - m).t| <= length / 2 + kHalf and
    // |(p - m).n| <= kHalf. A segment of no length is a square.
    const double tx = length > 0 ? dx / length : 1.0, ty = length > 0 ? dy / length : 0.0;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, along = length / 2 + kHalf;
    const double reachY = along * std::fabs(ty) + kHalf * std::fabs(tx);
    const int row0 = std::max(0, static_cast<int>(std::floor(my - reachY - 0.5)) + 1);
    const int row1 = std::min(to.h - 1, static_cast<int>(std::floor(my + reachY - 0.5)));
    // On the row oy below m, x - mx lies within (-along - oy ty) / tx .. (along - oy ty) / tx and
    // (oy tx -+ kHalf) / ty (either way round); a zero tx or ty bounds only the rows, which the rows
    // taken already keep to.
    const double perTx = tx != 0 ? 1 / tx : 0, perTy = ty != 0 ? 1 / ty : 0;
    int left = to.w, right = -1, top = -1, bottom = -1;
    for (int row = row0; row <= row1; ++row) {
        const double oy = row + 0.5 - my;
        double lo = -1e9, hi = 1e9;
        if (tx != 0) {
            const double a = (-along - oy * ty) * perTx, b = (along - oy * ty) * perTx;
            lo = std::max(lo, std::min(a, b)), hi = std::min(hi, std::max(a, b));
        }
        if (ty != 0) {
            const double a = (oy * tx - kHalf) * perTy, b = (oy * tx + kHalf) * perTy;
            lo = std::max(lo, std::min(a, b)), hi = std::min(hi, std::max(a, b));
        }
        const int col0 = std::max(0, static_cast<int>(std::floor(mx + lo - 0.5)) + 1);
        const int col1 = std::min(to.w - 1, static_cast<int>(std::floor(mx + hi - 0.5)));
        if (col0 > col1) continue;
        uint32_t* line = to.bits + row * to.stride;
        for (int col = col0; col <= col1; ++col) line[col] = rgb;
        left = std::min(left, col0), right = std::max(right, col1);
        if (top < 0) top = row;
        bottom = row;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The graph as a plain Qt program paints it: +30 dB to -30 dB over the height, 20 Hz to 20 kHz on a
// log axis over the width (the program's scale: the box's whole width and height, drawn from inside
// its two-pixel sunken border). The first frame at a size is drawn straight into the window's
// pixels (ground, border, grid, then the dot and the curve), with nothing kept. From the second on,
// the ground, border and grid are drawn once per size into a kept image, as the program's graph
// keeps them; every frame puts back from it the pixels the last curve set, fills the dot and the
// curve's nearly straight runs into the frame and shows the frame.
class PlainGraph : public QWidget {
public:
    PlainGraph(QColor back, QColor curve, bool border) : back_(back), curve_(curve), border_(border) {
        setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted
        inked_.reserve(kCurveSegments + 1);
    }
    const Points* db = nullptr;  // the curve on view, in dB

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (grid_.size() != size() && inPlaceAt_ != size()) {
            // A first draw at this size: ground, border, grid and curve straight into the window's
            // pixels, and nothing kept; the kept grid is made by a second draw at the same size.
            if (std::optional<QImage> shown = WindowPixels(p)) {
                grid_ = QImage();
                inPlaceAt_ = size();
                DrawGround(p, Pixels(*shown));
                DrawCurve(Pixels(*shown), nullptr);
                ClearUpperVectorState();
                return;
            }
        }
        inPlaceAt_ = QSize();
        if (grid_.size() != size()) {
            // Both images on buffers kept across sizes: a first draw draws, it does not wait for
            // fresh memory.
            const std::size_t n = static_cast<std::size_t>(width()) * static_cast<std::size_t>(height());
            gridBits_.resize(n);
            frameBits_.resize(n);
            const auto over = [this](std::vector<uint32_t>& bits) {
                return QImage(reinterpret_cast<uchar*>(bits.data()), width(), height(), width() * 4,
                              QImage::Format_RGB32);
            };
            grid_ = over(gridBits_);
            frame_ = over(frameBits_);
            KeepGrid();
            std::copy(gridBits_.begin(), gridBits_.end(), frameBits_.begin());
            inked_.clear();
        }
        const Pixels frame(frame_), grid(grid_);
        for (const QRect& r : inked_)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const uint32_t* from = grid.bits + y * grid.stride;
                std::copy(from + r.left(), from + r.right() + 1, frame.bits + y * frame.stride + r.left());
            }
        inked_.clear();
        DrawCurve(frame, &inked_);
        p.drawImage(0, 0, frame_);
        p.end();
        ClearUpperVectorState();
    }

private:
    // Qt's raster code leaves the upper vector registers in use, which slows the next step's
    // arithmetic several times over; the program clears them after painting, and so does this.
    static void ClearUpperVectorState() { ui::ClearUpperVectorState(); }

    // The widget's pixels in the image `p` paints on, one to one, when it paints on one (the
    // window's backing store) and reaches all of them.
    std::optional<QImage> WindowPixels(QPainter& p) const {
        QPaintEngine* engine = p.paintEngine();
        QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
        if (device == nullptr || device->devType() != QInternal::Image) return std::nullopt;
        auto& image = *static_cast<QImage*>(device);
        if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;
        const QTransform& t = p.deviceTransform();
        if (t.type() > QTransform::TxTranslate) return std::nullopt;
        const QRect at = rect().translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
        if (!image.rect().contains(at)) return std::nullopt;
        const qsizetype stride = image.bytesPerLine();
        return QImage(image.bits() + qsizetype{at.top()} * stride + qsizetype{at.left()} * 4, at.width(), at.height(),
                      stride, image.format());
    }

    // The dot and the curve's nearly straight runs filled into `frame`; where each run set pixels is
    // added to `inked` when given.
    void DrawCurve(const Pixels& frame, std::vector<QRect>* inked) const {
        const QPoint in = Inside().topLeft();
        const double perDecade = width() / 3.0, perDb = height() / 60.0, y0 = height() / 2.0;
        const Points& at = Decades();
        const auto x = [&](std::size_t k) { return in.x() + at[k] * perDecade; };
        const auto y = [&](std::size_t k) { return in.y() + y0 - (*db)[k] * perDb; };
        const auto fill = [&](double x1, double y1, double x2, double y2, uint32_t rgb) {
            if (const QRect r = FillLine(frame, x1, y1, x2, y2, rgb); !r.isEmpty() && inked != nullptr)
                inked->push_back(r);
        };
        fill(in.x(), y(0), x(0), y(0), Rgb(kGridPen).rgb());
        const uint32_t curve = curve_.rgb();
        // From a run's first point, the slopes of lines that pass within kStraight of every point
        // taken so far, measured upright: [low, high]. The run ends at the last point whose own slope
        // still lies inside, or before a point that does not lie further right.
        std::size_t from = 0;
        while (from + 1 < kPointCount) {
            const double xFrom = x(from), yFrom = y(from);
            double low = -std::numeric_limits<double>::infinity(), high = std::numeric_limits<double>::infinity();
            std::size_t to = from + 1;
            for (std::size_t k = from + 1; k < kPointCount; ++k) {
                const double dx = x(k) - xFrom, dy = y(k) - yFrom;
                if (dx <= 0) break;
                const double slope = dy / dx;
                if (slope < low || slope > high) break;
                to = k;
                low = std::max(low, (dy - kStraight) / dx);
                high = std::min(high, (dy + kStraight) / dx);
            }
            fill(x(to), y(to), xFrom, yFrom, curve);
            from = to;
        }
    }

    QRect Inside() const { return border_ ? rect().adjusted(2, 2, -2, -2) : rect(); }

    // Ground, border and the 13 + 24 grid lines at the widget's size, kept.
    void KeepGrid() {
        QPainter p(&grid_);
        DrawGround(p, Pixels(grid_));
    }
    // The ground and the grid's one-pixel lines filled straight into `to` (each line the row or
    // column whose pixel centres it covers, as a square-ended pen of one pixel covers them), the
    // sunken border drawn with `p` on the same pixels.
    void DrawGround(QPainter& p, const Pixels& to) const {
        const QRect all = rect();
        const QRect in = Inside();
        const auto row = [&](int y) { return to.bits + qsizetype{y} * to.stride; };
        const uint32_t ground = back_.rgb(), pen = Rgb(kGridPen).rgb();
        for (int y = in.top(); y <= in.bottom(); ++y) std::fill(row(y) + in.left(), row(y) + in.right() + 1, ground);
        if (border_) {
            const QPalette& pal = palette();
            const QRect r = all.adjusted(0, 0, -1, -1), r1 = r.adjusted(1, 1, -1, -1);
            p.setPen(pal.color(QPalette::Dark));
            p.drawPolyline(std::array{r.bottomLeft(), r.topLeft(), r.topRight()}.data(), 3);
            p.setPen(pal.color(QPalette::Light));
            p.drawPolyline(std::array{r.bottomLeft(), r.bottomRight(), r.topRight()}.data(), 3);
            p.setPen(pal.color(QPalette::Shadow));
            p.drawPolyline(std::array{r1.bottomLeft(), r1.topLeft(), r1.topRight()}.data(), 3);
            p.setPen(pal.color(QPalette::Midlight));
            p.drawPolyline(std::array{r1.bottomLeft(), r1.bottomRight(), r1.topRight()}.data(), 3);
        }
        // From the inside's corner, over the whole width and height, kept inside.
        const double w = width(), h = height();
        const double perDecade = w / 3.0, perDb = h / 60.0, y0 = h / 2.0;
        const auto across = [&](double y) {
            const int at = in.top() + static_cast<int>(std::floor(y));
            if (at >= in.top() && at <= in.bottom()) std::fill(row(at) + in.left(), row(at) + in.right() + 1, pen);
        };
        const auto down = [&](double x) {
            const int at = in.left() + static_cast<int>(std::floor(x));
            if (at < in.left() || at > in.right()) return;
            for (int y = in.top(); y <= in.bottom(); ++y) row(y)[at] = pen;
        };
        across(y0 + 29.8 * perDb);
        for (int i = 1; i <= 12; ++i) across(y0 - (i * 5.0 - 30.0) * perDb);
        for (double f : {20, 30, 40, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000, 3000, 4000, 5000,
                         6000, 7000, 8000, 9000, 10000, 19900})
            down(std::log10(f / 20.0) * perDecade);
    }

    QColor back_, curve_;
    bool border_;
    std::vector<uint32_t> gridBits_, frameBits_;
    QImage grid_;   // ground, border and grid at the widget's size, on gridBits_
    QImage frame_;  // the grid with the last curve on it, on frameBits_
    std::vector<QRect> inked_;  // where the last curve set pixels
    QSize inPlaceAt_;           // the size last drawn straight into the window, with nothing kept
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
    ui::PictureBox* graph = EditorGraph(s, kSlot).picture;
    ClearForGrid(*graph);
    DrawRespGrid(s, kSlot);
    MarkCurvesStale(FamilyOf(s, kSlot));
    RedrawChannelResp(s, kSlot, ChannelId::Of(FoundEditorControls(s, kSlot)->CurTab));
}

// The moved band takes frequency hz in the image, as its row stores it.
void KeepBand(Shared& s, double hz) {
    const Family fam = FamilyOf(s, kSlot);
    ChannelId ch = kAllChannels[0];
    int16_t row = 0;
    EqBandRow(fam.L, kMovedBand, ch, row);
    BandValues v = BandValuesAt(fam, kEqBandFrame, ch, row);
    v[kBandFreqParam.at] = static_cast<ParamValue>(hz);
    StoreBandValues(fam, kEqBandFrame, ch, row, v);
}

// The band a marker drag moves, a little up and down on every step.
void MoveBand(Shared& s, int step) {
    static const double base = g_settings.EqFreq[kMovedBand];
    const double hz = std::floor(base * (1.0 + 0.01 * (step % 20)));
    g_settings.EqFreq[kMovedBand] = hz;
    KeepBand(s, hz);
    RedrawBandResp(s, kSlot, kMovedBand);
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
    Measure(state, GraphWidget(), first, EditorGraph(s, kSlot).picture, [&s](int) { RefreshCurves(s); });
}

void MeasureBandChange(benchmark::State& state, bool first) {
    Shared& s = *g_editor->s;
    Measure(state, GraphWidget(), first, EditorGraph(s, kSlot).picture, [&s](int n) { MoveBand(s, n); });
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
    const bool items = FoundEditorControls(s, kSlot)->CurTab == kChannelOnView && grid == kGridLines && dots == 1 &&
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
    ui::PictureBox* graph = EditorGraph(s, kSlot).picture;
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
