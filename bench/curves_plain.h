#pragma once
// The plain floor the curves bench holds the program against: the same curve formulas on plain
// arrays, and a plain Qt widget that draws the graph as a lean program would (a grid kept per size,
// the curve filled straight into the frame's pixels).

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "editor/graph_view.h"
#include "shell/tables.h"
#include "ui/qt/qt_backend.h"

namespace sonvela::bench::plain {

inline constexpr int kBands = 39;
inline constexpr std::size_t kCurveSegments = 1583;
// How far a point may lie from the line its run is filled as, in pixels: a fifth, as in the program.
inline constexpr double kStraight = 0.2;

// The band and filter values the slot's image holds, in their units, for the plain side.
struct Settings {
    std::array<int16_t, kBands> EqType{};
    std::array<double, kBands> EqFreq{}, EqGain{}, EqQ{};
    std::array<double, 6> XoverFreq{};
    std::array<int, 6> XoverSlope{};
};

// --- the formulas on plain arrays -----------------------------------------------------------------

// Log10 as the curves define it: the natural logarithm over that of 10.
inline double Log10(double x) { return std::log(x) / std::numbers::ln10; }

inline double BellDb(double depth, double q, double f0, double f) {
    const double d = f0 / f - f / f0;
    return depth / (1.0 + q * q * d * d);
}
inline double SecondOrderDb(double r, double q) {  // low-pass at r = f / f0, high-pass at r = f0 / f
    return -10.0 * Log10((1.0 - r * r) * (1.0 - r * r) + r * r / (q * q));
}
inline double ShelfDb(bool high, double a, double s, double w) {
    const double w2 = w * w;
    const double im = s * w;
    const double num = high ? 1.0 - a * w2 : a - w2;
    const double den = high ? a - w2 : 1.0 - a * w2;
    return 10.0 * Log10(a * a * (num * num + im * im) / (den * den + im * im));
}
inline double ButterworthDb(int n, double r) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= r * r;
    return -10.0 * Log10(1.0 + p);
}
inline double BesselDb(double c, double r) {
    const double x = r / c;
    return -10.0 * Log10(((3.0 - x * x) * (3.0 - x * x) + 9.0 * x * x) / 9.0);
}
inline double XoverDb(int code, double r) {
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

inline const Points& Hz() {
    static const Points hz = [] {
        Points t{};
        for (std::size_t p = 0; p < kPointCount; ++p) t[p] = PointFreq[p];
        return t;
    }();
    return hz;
}

inline std::size_t ChannelOf(std::size_t band) { return band < 24 ? band / 12 : 2 + (band - 24) / 5; }

// Band b's response on every point into out (added when `add`).
inline void PlainBand(const Settings& d, std::size_t b, Points& out, bool add) {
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

inline void PlainXover(const Settings& d, std::size_t k, Points& out, bool add) {
    const Points& hz = Hz();
    const int code = d.XoverSlope[k];
    const double fc = d.XoverFreq[k];
    for (std::size_t p = 0; p < kPointCount; ++p) {
        const double v = XoverDb(code, k % 2 == 1 ? hz[p] / fc : fc / hz[p]);
        out[p] = add ? out[p] + v : v;
    }
}

// (a): every filter and band summed straight into its channel.
inline void PlainRefresh(const Settings& d, Sums& sum) {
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
inline void PlainBandChange(const Settings& d, std::size_t b, BandStore& st) {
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
inline QColor Rgb(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c >> 16 & 0xFF));
}

// Where each point lies across the graph, in decades from 20 Hz: computed once, as the program
// places its points once.
inline const Points& Decades() {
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
inline QRect FillLine(const Pixels& to, double x1, double y1, double x2, double y2, uint32_t rgb) {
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

}  // namespace sonvela::bench::plain
