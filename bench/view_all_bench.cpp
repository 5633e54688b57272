// What a person waits for between the click on "View All" of a shown standard editor and the
// painted View All window, on the Qt backend, from the first click of a fresh process on: each
// process starts the program, shows the editor, leaves it half a second as a person looking at it
// would, clicks "View All" (the first click), and then, each after a pause, again (the later
// clicks). The click is Qt's own mouse event on the editor's picture on the offscreen platform and,
// given --x-display=:N, real X input (XTest) on that X server (the xcb platform), where the window
// is mapped, exposed and its pixels sent to the server as on a desktop. The window opens modal, and
// the wait ends once Qt has painted it, its graph included, and the window system has taken its
// pixels (a round trip after the paint); the window is then closed, untimed. The slot's five curves
// are computed from an image with bands of every channel at work, so that no curve is a straight
// line. Nothing goes on the wire.
// The floor is one plain Qt widget of the View All window's client size, kept between openings,
// shown modally from the click on a plain widget and closed from inside its modal loop once painted,
// as View All is. Its paint event draws what View All shows the leanest way stock Qt offers: the
// ground; the nineteen scale captions as QStaticText laid out once (their texts never change), in
// the labels' font and colour; the graph's black rectangle with its grid lines in a one-pixel pen;
// the same five curves from the same stored responses, placed from a table of the points' x computed
// once, as lines in a two-pixel pen with square ends (Qt rasterises such lines without its stroker);
// the five check boxes and nine option circles, each an indicator image the style drew once per look
// (checked or not) and its caption as QStaticText in its colour; the focus frame round the first
// box's caption as a dialog opens; and the Close button as the style draws it. No widget per box.
// The places, captions and fonts are read from an untimed opening after the first click; the floor
// is shown once, untimed, before it is timed.
// Every click, the first, the later ones and the floor's, starts from the state a person is in: the
// editor in front and active, the focus where its opening put it (brought back untimed before each
// click), so that each side pays alike for the editor giving up the activation as the window opens
// and View All pays for the focus moving to the clicked picture each time. A curve leaves out the
// points that lie within a fifth of a pixel of the line drawn past them (some 1,600 points over a
// few hundred pixels), as the program's picture does. Each later click is paired with a showing of the floor right after it.
// Before the measurements each side must show every curve's colour in its graph; otherwise the
// bench fails.
// Every process runs on the processor this program runs on as the runs begin.
// Goal, on each platform: the first click over the median floor of its process, the later clicks
// over the floor (the median of their pairs' ratios) and the first click over the later clicks'
// median, each <= 1.3 as the median of the processes (the last line gives the worst).

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../tests/commands/model_values.h"
#include "editor_std/editors_std.h"
#include "editor/frm_view_graph.h"
#include "editor/graph_view.h"
#include "editor_std/std_editor_window.h"
#include "qt_bench.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "x_input.h"  // last: Xlib's macros would reach into the headers above

namespace {

using namespace sonvela;
using Clock = std::chrono::steady_clock;
using bench::RunFor;
using bench::RunUntil;
using bench::XClicker;

constexpr SlotId kSlot = *SlotId::Of(3);
constexpr size_t kCurves = 5;
constexpr double kPxPerTwip = 1.0 / 15.0;  // 96 dots per inch
// The View All graph: its corner in the client area (its frame's corner plus its own in the
// frame) and its size, in twips.
constexpr double kGraphLeft = 120 + 360, kGraphTop = 120 + 240;
constexpr double kGraphWidth = 12600, kGraphHeight = 5760;
// View All's ground and the colour of its scale and option captions (0xBBGGRR).
constexpr uint32_t kWindowBack = 0x202020;
constexpr uint32_t kAxisText = 0xC0C0C0;

// Bells and shelves spread over every channel, with frequencies, gains and Qs spread too, and
// each output's two filters at work: every curve bends and stays on the graph.
void SetImage(Shared& s) {
    for (size_t b = 0; b < kEqBands; ++b) {
        const auto hz = static_cast<int32_t>(25.0 * std::pow(1.9, static_cast<double>(b % 11)));
        const auto db = (b % 2 == 0 ? 1 : -1) * static_cast<int32_t>(2 + b % 5);
        KeepEqBand(s, kSlot, static_cast<int16_t>(b), static_cast<int16_t>(b % 3), hz, static_cast<int32_t>(b * 13 % 101),
                          2 * db + 30);
    }
    for (size_t k = 0; k < kXovers; ++k) {
        const auto hz = static_cast<int32_t>(k % 2 == 0 ? 40 + 30 * k : 3000 + 2500 * k);
        KeepXoverFilter(s, kSlot, static_cast<int16_t>(k), hz, static_cast<int32_t>(1 + k % 8));
    }
}

QColor FromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Once armed, runs its action in the event loop as soon as the widget it watches has been painted:
// its timer runs only after the events before it were handled, the paint that set the mark and the
// rest of that window's paint included. The program's modal window turns its own loop.
class AfterPaint : public QObject {
public:
    explicit AfterPaint(std::function<const QWidget*()> watched) : watched_(std::move(watched)) {
        qApp->installEventFilter(this);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] {
            if (!painted_) return;
            poll_.stop();
            std::function<void()> then = std::exchange(then_, nullptr);
            then();
        });
    }
    ~AfterPaint() override { qApp->removeEventFilter(this); }
    AfterPaint(const AfterPaint&) = delete;
    AfterPaint& operator=(const AfterPaint&) = delete;

    void Arm(std::function<void()> then) {
        painted_ = false;
        then_ = std::move(then);
        poll_.start(0);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted_ && poll_.isActive() && o->isWidgetType() && o == watched_()) {
            painted_ = true;
        }
        return false;
    }

private:
    std::function<const QWidget*()> watched_;
    std::function<void()> then_;
    bool painted_ = false;
    QTimer poll_;
};

// The state a person is in before each click: the editor in front and active, with the focus where
// its opening put it (a person goes back to editing between two looks at View All). The first click
// starts from it; before every other click, on either side, it is brought back untimed, so that each
// pays alike for the editor giving up the activation and for the focus moving to the clicked picture.
// (The floor's plain window and a closed window leave no window active, and a closed View All hands
// the focus back to the picture.)
struct Front {
    QWidget* window = nullptr;
    QPointer<QWidget> focus;  // nothing when the opening put the focus nowhere

    // False, told, when the window system did not make the editor active.
    bool Restore() const {
        if (QApplication::activeWindow() != window) {
            window->raise();
            window->activateWindow();
            if (!RunUntil([this] { return QApplication::activeWindow() == window; })) {
                std::fprintf(stderr, "the editor did not become the active window\n");
                return false;
            }
        }
        if (focus && QApplication::focusWidget() != focus) focus->setFocus(Qt::OtherFocusReason);
        bench::Settle();
        return true;
    }
};

// The program with its main window shown and a standard editor of kSlot on its first channel page,
// the slot's curves computed from SetImage.
struct Program {
    Program() {
        app->Main().Show(ui::ShowMode::Modeless);
        bench::Painted(ui::QtBackend::WindowOf(app->Main()));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.Slot(kSlot).DevType = 0;
        s.Slot(kSlot).DevOffline = true;  // nothing on the wire
        form = &EditFormStd(s, kSlot);
        form->Show();
        s.Slot(kSlot).LinkState.EditorOpen = true;
        form->MeterTimer[kSlot.Number()].SetEnabled(false);
        SetImage(s);
        MarkCurvesStale(FamilyOf(s, kSlot));
        form->SetPageTab(0);
        bench::Painted(ui::QtBackend::WindowOf(*form));
    }
    ~Program() {
        app.reset();
        bench::Settle();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    FrmViewGraph& ViewAll() { return app->State().ViewGraphs->Std(); }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    StdEditorWindow* form = nullptr;
    Front front;  // taken as the first click comes
};

// What View All shows besides its graph's curves, read once from its first opening: places in the
// client area (pixels), captions and fonts.
struct Look {
    struct Text {
        QRect at;
        QString caption;
        QFont font;
        int alignment = Qt::AlignLeft;
    };
    QSize client;
    QRect graph;
    std::vector<Text> scaleCaptions, checks, options, close;
    std::vector<QRect> optionGroups;  // one per output, where its option boxes lie
};

QRect InClient(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

Look::Text TextOf(const ui::Control& c, const std::string& caption, int alignment = Qt::AlignLeft) {
    const QWidget* w = ui::QtBackend::WidgetOf(c);
    return {InClient(w), QString::fromStdString(caption), w->font(), alignment};
}

Look LookOf(FrmViewGraph& v) {
    Look look;
    const QWidget* graph = ui::QtBackend::WidgetOf(v.GraphPicture[0]);
    look.client = graph->window()->size();
    look.graph = InClient(graph);
    for (int16_t i : v.LblFreqGraph.Indexes()) look.scaleCaptions.push_back(TextOf(v.LblFreqGraph[i], v.LblFreqGraph[i].Caption()));
    for (int16_t i : v.LblAmpGraph.Indexes()) {
        look.scaleCaptions.push_back(TextOf(v.LblAmpGraph[i], v.LblAmpGraph[i].Caption(), Qt::AlignHCenter));
    }
    for (int16_t i : v.CheckView.Indexes()) look.checks.push_back(TextOf(v.CheckView[i], v.CheckView[i].Caption()));
    for (int16_t i : v.OutputFrames.Indexes()) look.optionGroups.push_back(InClient(ui::QtBackend::WidgetOf(v.OutputFrames[i])));
    for (int16_t i : v.CurveOptions.Indexes()) look.options.push_back(TextOf(v.CurveOptions[i], v.CurveOptions[i].Caption()));
    look.close.push_back(TextOf(v.CmdClose, v.CmdClose.Caption()));
    return look;
}

// The plain window: one widget that paints all View All shows itself: the ground, the graph's
// black rectangle, its grid and scale captions, the five curves, the boxes and option circles with
// their captions, the focus frame and the button.
class PlainViewAll : public QWidget {
public:
    PlainViewAll(Shared& s, const Look& look) : look_(look) {
        resize(look.client);
        setFocusPolicy(Qt::StrongFocus);
        const GraphScale g = ScaleOfGraph(kGraphWidth, kGraphHeight);
        for (size_t p = 0; p < kPointCount; ++p) x_[p] = (kGraphLeft + PointX(g, static_cast<int16_t>(p))) * kPxPerTwip;
        y0_ = g.Y0;
        dbScale_ = g.DbScale;
        for (size_t c = 0; c < kCurves; ++c) curves_[c] = StoredChanResp(s, kSlot, kAllChannels[c]);
        const std::array<ui::DrawPoint, kGridLineEnds> ends = GridLines(g, kViewAllGrid.fromFarEdge);
        for (size_t i = 0; i + 1 < ends.size(); i += 2) {
            grid_.emplace_back(QPointF(ends[i].x * kPxPerTwip, ends[i].y * kPxPerTwip),
                               QPointF(ends[i + 1].x * kPxPerTwip, ends[i + 1].y * kPxPerTwip));
        }
        // Fixed captions are laid out once, as any window with fixed texts would keep them.
        for (const Look::Text& t : look.scaleCaptions) {
            QStaticText text(t.caption);
            text.prepare(QTransform(), t.font);
            const double width = text.size().width();
            const double left = t.alignment & Qt::AlignHCenter ? t.at.left() + (t.at.width() - width) / 2 : t.at.left();
            scale_.push_back({std::move(text), QPointF(left, t.at.top()), t.font, FromBgr(kAxisText)});
        }
        // The indicators as the style draws them, once per look: every box of a look is alike.
        for (size_t c = 0; c < look.checks.size(); ++c) {
            boxes_.push_back(BoxOf(look.checks[c], false, true, FromBgr(kViewGraphStd.legendColours[c])));
        }
        const size_t perGroup = look.options.size() / std::max<size_t>(1, look.optionGroups.size());
        for (size_t o = 0; o < look.options.size(); ++o) {
            boxes_.push_back(BoxOf(look.options[o], true, o % perGroup == 0, FromBgr(kAxisText)));
        }
        close_.initFrom(this);
        close_.rect = look.close[0].at;
        close_.text = look.close[0].caption;
        close_.fontMetrics = QFontMetrics(look.close[0].font);
        close_.state |= QStyle::State_Raised | QStyle::State_Active;
        closeFont_ = look.close[0].font;
    }
    QRect GraphRect() const { return look_.graph; }
    void showEvent(QShowEvent*) override {
        activateWindow();
        setFocus(Qt::TabFocusReason);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), FromBgr(kWindowBack));
        p.setPen(FromBgr(kAxisText));
        for (const Caption& t : scale_) {
            p.setFont(t.font);
            p.drawStaticText(t.at, t.text);
        }
        const QRect graph = GraphRect();
        p.fillRect(graph, Qt::black);
        p.setClipRect(graph);
        p.setPen(QPen(FromBgr(kGridPen), 1));
        p.translate(graph.topLeft());
        p.drawLines(grid_.data(), static_cast<int>(grid_.size()));
        p.resetTransform();
        std::array<QPointF, kPointCount> at;
        for (size_t c = 0; c < kCurves; ++c) {
            const Curve* curve = curves_[c];
            for (size_t i = 0; i < kPointCount; ++i) {
                const double db = curve != nullptr ? (*curve)[i] : 0.0;
                at[i] = QPointF(x_[i], (kGraphTop + y0_ - dbScale_ * db) * kPxPerTwip);
            }
            LinesThrough(at, lines_);
            p.setPen(QPen(FromBgr(CurveColourStd[c]), 2, Qt::SolidLine, Qt::SquareCap));
            p.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        }
        p.setClipping(false);
        for (const Box& box : boxes_) {
            p.drawImage(box.indicatorAt, *box.indicator);
            p.setPen(box.caption.colour);
            p.setFont(box.caption.font);
            p.drawStaticText(box.caption.at, box.caption.text);
        }
        // As a dialog opens, the focus on its first box: a solid frame round its caption.
        const Box& first = boxes_.front();
        p.setPen(QPen(first.caption.colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(first.captionBounds.adjusted(-3, -3, 3, 3)).adjusted(1, 1, -1, -1));
        p.setFont(closeFont_);
        style()->drawControl(QStyle::CE_PushButton, &close_, &p, this);
    }

private:
    struct Caption {
        QStaticText text;
        QPointF at;
        QFont font;
        QColor colour;
    };
    struct Box {
        const QImage* indicator;
        QPoint indicatorAt;
        Caption caption;
        QRect captionBounds;
    };

    // A box or an option circle where `t` puts it, its indicator drawn by the style once per look.
    Box BoxOf(const Look::Text& t, bool radio, bool on, QColor colour) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.state = (on ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Enabled | QStyle::State_Active;
        const int iw = style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
        const int ih = style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
        opt.rect = QRect(0, 0, iw, ih);
        const int look = (radio ? 2 : 0) + (on ? 1 : 0);
        QImage& image = indicators_[static_cast<size_t>(look)];
        if (image.isNull()) {
            image = QImage(iw, ih, QImage::Format_RGB32);
            image.fill(FromBgr(kWindowBack));
            QPainter q(&image);
            style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &q, this);
        }
        QStaticText text(t.caption);
        text.prepare(QTransform(), t.font);
        const QSizeF size = text.size();
        const QPointF at(t.at.left() + iw + 5, t.at.top() + (t.at.height() - size.height()) / 2);
        return {&image, QPoint(t.at.left() + 1, t.at.top() + (t.at.height() - ih) / 2),
                {std::move(text), at, t.font, colour}, QRectF(at, size).toAlignedRect()};
    }

    // The lines through `at` (x rising), each taken as far on as every point it passes lies within
    // the tolerance of it, measured upright.
    static void LinesThrough(const std::array<QPointF, kPointCount>& at, std::vector<QLineF>& lines) {
        constexpr double kTolerance = 0.2;  // pixels
        lines.clear();
        size_t from = 0;
        while (from + 1 < at.size()) {
            // The slopes from `from` that pass every point taken so far within the tolerance.
            double low = -HUGE_VAL, high = HUGE_VAL;
            size_t to = from + 1;
            for (size_t k = from + 1; k < at.size(); ++k) {
                const double dx = at[k].x() - at[from].x(), dy = at[k].y() - at[from].y();
                if (dx <= 0 || dy < low * dx || dy > high * dx) break;
                to = k;
                low = std::max(low, (dy - kTolerance) / dx);
                high = std::min(high, (dy + kTolerance) / dx);
            }
            lines.emplace_back(at[from], at[to]);
            from = to;
        }
    }

    std::array<double, kPointCount> x_{};
    double y0_ = 0, dbScale_ = 0;
    std::array<const Curve*, kCurves> curves_{};
    std::vector<QLineF> grid_;  // in the graph's pixels
    std::vector<QLineF> lines_;  // a curve's, kept for its room
    Look look_;
    std::vector<Caption> scale_;
    std::array<QImage, 4> indicators_;  // box off, box on, circle off, circle on
    std::vector<Box> boxes_;            // the check boxes, then the option circles
    QStyleOptionButton close_;
    QFont closeFont_;
};

// How many pixels of each curve's colour `image` holds.
std::array<int, kCurves> CurvePixels(const QImage& image) {
    std::array<int, kCurves> n{};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            for (size_t c = 0; c < kCurves; ++c) n[c] += (line[x] & 0xFFFFFF) == (FromBgr(CurveColourStd[c]).rgb() & 0xFFFFFF);
        }
    }
    return n;
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A person's click on `target` from the state `front` (untimed): Qt's own mouse event offscreen,
// real input through the X server given `x`. Returns when the click has been handled and `done`
// holds; the time the click was given, or nothing on a time-out or when the editor could not be
// brought back in front.
template <class Done>
std::optional<Clock::time_point> ClickOn(const Front& front, QWidget* target, XClicker* x, Done done) {
    if (!front.Restore()) return std::nullopt;
    // The floor's entry above the editor, lest the click land on the editor; raised, not activated.
    if (target->window() != front.window) {
        target->window()->raise();
        bench::Settle();
        QGuiApplication::sync();
    }
    const QPoint at = target->rect().center();
    // The pointer comes to the target before the press, untimed, as a person's hand brings it.
    if (x != nullptr) {
        x->MoveTo(target->mapToGlobal(at));
    } else {
        QTest::mouseMove(target, at);
    }
    bench::Settle();
    const auto start = Clock::now();
    if (x != nullptr) {
        x->Click();
        if (!RunUntil(done)) return std::nullopt;
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, at);  // returns once the modal window has closed
    }
    bench::Settle();
    return start;
}

// The person's click on "View All"; returns once the window has been painted and closed again,
// with the ms from the click to the painted window whose pixels the window system has taken
// (negative when it did not open).
double OpenViewAll(Program& p, AfterPaint& watch, XClicker* x, const std::function<void(FrmViewGraph&)>& whilePainted = {}) {
    FrmViewGraph& v = p.ViewAll();
    std::optional<Clock::time_point> painted;
    watch.Arm([&] {
        QGuiApplication::sync();
        painted = Clock::now();
        if (whilePainted) whilePainted(v);
        v.Unload();
    });
    const auto start = ClickOn(p.front, ui::QtBackend::WidgetOf(p.form->ImgViewAll), x,
                               [&] { return painted && !v.Loaded(); });
    return start && painted ? MsBetween(*start, *painted) : -1;
}

// What the floor's click lands on: a plain widget that shows the plain window modally on the
// button's release, as the program's image does, and returns once it has closed.
class PlainEntry : public QWidget {
public:
    explicit PlainEntry(std::function<void()> onClick) : onClick_(std::move(onClick)) {
        setGeometry(600, 40, 64, 32);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { onClick_(); }

private:
    std::function<void()> onClick_;
};

// The floor: the plain window shown modally from its entry's click, as View All is, and closed
// from inside its modal loop once painted. The editor `front` is in front and active before each
// click, as it is before a click on View All.
struct Floor {
    Floor(Shared& s, const Look& look, const Front& front)
        : front(front), plain(s, look), entry([this] {
              plain.setWindowModality(Qt::ApplicationModal);
              plain.show();
              loop.exec();
          }) {
        entry.show();
        bench::Painted(&entry);
    }
    // As OpenViewAll, for the plain window.
    double Show(AfterPaint& watch, XClicker* x, const std::function<void()>& whilePainted = {}) {
        std::optional<Clock::time_point> painted;
        watch.Arm([&] {
            QGuiApplication::sync();
            painted = Clock::now();
            if (whilePainted) whilePainted();
            plain.hide();
            plain.setWindowModality(Qt::NonModal);
            loop.quit();
        });
        const auto start = ClickOn(front, &entry, x, [&] { return painted && !loop.isRunning(); });
        return start && painted ? MsBetween(*start, *painted) : -1;
    }

    const Front& front;
    PlainViewAll plain;
    QEventLoop loop;
    PlainEntry entry;
};

constexpr int kProcesses = 5;   // fresh processes per platform; the median counts
constexpr int kLaterClicks = 4;  // later clicks per process, each paired with a showing of the floor
constexpr int kLookingMs = 500;  // a person looking at the editor before the first click
// And between one closing and the next click: longer than the double-click time (400 ms by
// default), or the toolkit takes the next click for the second of a double-click.
constexpr int kBetweenMs = 600;
constexpr double kGoal = 1.3;

// What one process measured (ms): the first click, the later clicks' and the floor's medians,
// the median of the later clicks' pairs' own ratios, and the longest piece of idle work before the
// first click.
struct Measured {
    double first, later, floor, laterRatio, longestPiece;
};

// One fresh process: prints the Measured fields.
int Child(int argc, char** argv) {
    bench::UseOffscreenQuietly();
    ui::PrepareQtEnvironment();
    QApplication qapp(argc, argv);
    std::unique_ptr<XClicker> x;
    if (!bench::XClicksWhereOnX(x)) return 1;
    Measured m{};
    Program p;
    QWidget* entry = ui::QtBackend::WidgetOf(p.form->ImgViewAll);
    if (entry == nullptr || !entry->isVisible() ||
        !entry->screen()->geometry().contains(entry->mapToGlobal(entry->rect().center()))) {
        std::fprintf(stderr, "the editor shows no View All\n");
        return 1;
    }
    AfterPaint watch([&p] { return ui::QtBackend::WidgetOf(p.ViewAll().GraphPicture[0]); });
    RunFor(kLookingMs);
    // What the program prepared in idle time meanwhile, in pieces.
    m.longestPiece = static_cast<double>(p.rt.LongestIdlePieceUs()) / 1000.0;
    p.front = {ui::QtBackend::WindowOf(*p.form)->window(), QApplication::focusWidget()};
    m.first = OpenViewAll(p, watch, x.get());

    // Once each, untimed: what each side shows in its graph, every curve's colour among it.
    std::array<int, kCurves> programPixels{}, plainPixels{};
    std::optional<Look> look;
    RunFor(kBetweenMs);
    OpenViewAll(p, watch, x.get(), [&](FrmViewGraph& v) {
        programPixels = CurvePixels(ui::QtBackend::WidgetOf(v.GraphPicture[0])->grab().toImage());
        look = LookOf(v);
    });
    if (m.first < 0 || !look || look->client.isEmpty()) {
        std::fprintf(stderr, "View All did not open\n");
        return 1;
    }
    Floor floor(p.app->State(), *look, p.front);
    AfterPaint plainWatch([&floor] { return &floor.plain; });
    floor.Show(plainWatch, x.get(), [&] { plainPixels = CurvePixels(floor.plain.grab(floor.plain.GraphRect()).toImage()); });
    for (size_t c = 0; c < kCurves; ++c) {
        if (programPixels[c] == 0 || plainPixels[c] == 0) {
            std::fprintf(stderr, "curve %zu is not shown on both sides (pixels %d, %d)\n", c, programPixels[c],
                         plainPixels[c]);
            return 1;
        }
    }

    std::vector<double> later, floors;
    for (int r = 0; r < kLaterClicks; ++r) {
        RunFor(kBetweenMs);
        later.push_back(OpenViewAll(p, watch, x.get()));
        RunFor(kBetweenMs);
        floors.push_back(floor.Show(plainWatch, x.get()));
    }
    const std::vector<double> ratios = bench::PairRatios(later, floors);
    if (ratios.empty()) {
        std::fprintf(stderr, "a later opening failed\n");
        return 1;
    }
    m.later = bench::Median(later);
    m.floor = bench::Median(floors);
    m.laterRatio = bench::Median(ratios);
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", m.first, m.later, m.floor, m.laterRatio, m.longestPiece);
    return 0;
}

bool RunChild(Measured& m) {
    const std::optional<QString> printed = bench::RunSelf({QStringLiteral("--view-all-child")});
    return printed && std::sscanf(printed->toLocal8Bit().constData(), "%lf %lf %lf %lf %lf", &m.first, &m.later,
                                  &m.floor, &m.laterRatio, &m.longestPiece) == 5;
}

}  // namespace

int main(int argc, char** argv) {
    const char* xDisplay = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--view-all-child") == 0) return Child(argc, argv);
        if (std::strncmp(argv[i], "--x-display=", 12) == 0) xDisplay = argv[i] + 12;
    }
    QCoreApplication driver(argc, argv);  // runs the children
    struct Platform {
        const char* name;
        const char* label;  // in the ratio lines' names
        const char* qpa;
    };
    std::vector<Platform> platforms = {{"offscreen", "", "offscreen"}};
    if (xDisplay != nullptr) platforms.push_back({"X", "_x", "xcb"});
    const bench::OnOneProcessor pinned;
    pinned.Print("every process");
    std::vector<std::pair<std::string, double>> lines;
    for (const Platform& platform : platforms) {
        // The children inherit the platform (and the display).
        qputenv("QT_QPA_PLATFORM", platform.qpa);
        if (platform.qpa == std::string("xcb")) qputenv("DISPLAY", xDisplay);
        std::vector<double> firstRatios, laterRatios, firstOverLater;
        double longestPiece = 0;
        for (int r = 0; r < kProcesses; ++r) {
            Measured m{};
            if (!RunChild(m)) {
                std::printf("view_all_worst = n/a\n");
                return 1;
            }
            std::printf("%s: first click %.2f ms, later clicks %.2f ms, floor %.2f ms\n", platform.name, m.first,
                        m.later, m.floor);
            firstRatios.push_back(m.first / m.floor);
            laterRatios.push_back(m.laterRatio);
            firstOverLater.push_back(m.first / m.later);
            longestPiece = std::max(longestPiece, m.longestPiece);
        }
        std::printf("%s: longest piece of idle work before a first click %.2f ms (a piece is meant to take at most %.0f)\n",
                    platform.name, longestPiece, static_cast<double>(ui::Runtime::kIdleSliceUs) / 1000.0);
        const std::string on(platform.name);
        bench::PrintSpread((on + ": first click/floor of a process").c_str(), firstRatios, 2, "");
        bench::PrintSpread((on + ": later clicks/floor of a process").c_str(), laterRatios, 2, "");
        bench::PrintSpread((on + ": first click/later clicks of a process").c_str(), firstOverLater, 2, "");
        lines.emplace_back(std::string("view_all_first") + platform.label + "/plain", bench::Median(firstRatios));
        lines.emplace_back(std::string("view_all") + platform.label + "/plain", bench::Median(laterRatios));
        lines.emplace_back(std::string("view_all_first") + platform.label + "/later", bench::Median(firstOverLater));
    }
    double worst = 0;
    std::printf("goal: each <= %.1f\n", kGoal);
    for (const auto& [label, ratio] : lines) {
        std::printf("%s = %.2f\n", label.c_str(), ratio);
        worst = std::max(worst, ratio);
    }
    std::printf("view_all_worst = %.2f\n", worst);
    return 0;
}
