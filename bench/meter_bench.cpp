// The meter poll of a shown standard (type-0) editor on the Qt backend (offscreen platform), opened
// as the device list opens it under the main window, against the simulator over loopback TCP. The
// simulator's readings alternate each tick between two sets 3 dB apart (levels and gain-reduction
// words), so that every tick moves LEDs and rewrites readouts.
//  (a) program: whole ticks as the timer raises them (request, decode, control writes) and the
//      painting they cause;
//  (b) bare: the same exchange over a plain socket (the 13-byte meter request, its 33-byte reply),
//      then the same labels' texts and lamps' colours changed on the plainest Qt widgets that show
//      them (a text drawn on its ground, a filled shape with its border) at the same places in a
//      window of the same size, and painted.
// Which labels and lamps a tick changes in sight, and what they show, is worked out here from the
// two sets of readings (the level ladders, the clip and dynamics lamps, the gain-reduction
// readouts), not read from the program: the program's ticks must show exactly that and change
// nothing else in sight, or the bench fails. The debug frame beyond the window's right edge is out
// of sight, so it has no part in (b). A bare lamp is opaque
// where the program's is, so that both sides paint the same widgets over the same area: the line
// "painted per tick" shows the counts, and the bench fails when the widgets painted differ.
// Each side keeps its link for the whole run and gets the same warm-up. Then the two sides take
// turns, a pair of ticks (one of each phase) at a time, so that a slow spell of the machine meets
// both alike; the ratio is the median of the turns' own ratios, the program's pair over the bare
// pair beside it, timed on the processor this program runs on as the turns begin (the simulators'
// threads, started before, keep every processor; pairs.h says why). A tick the machine interrupted
// (the processor given to another process, the simulator's thread woken late) stays in the tail,
// where a mean would carry it.
// Goal: meter_tick/bare <= 1.5, the last line.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bare_socket.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor/meter_poll.h"
#include "editor_std/std_editor_window.h"
#include "offscreen_app.h"
#include "qt_bench.h"
#include "ratio_reporter.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

using namespace sonvela;

constexpr SlotId kSlot = *SlotId::Of(0);
constexpr const char* kAddress = "127.0.0.1";
constexpr int32_t kMeterReplyLen = 33;

// Two sets of readings 3 dB apart: every level byte and gain-reduction word of the second is the
// first's times 10^(3/20).
std::vector<devsim::MeterValues> AlternatingReadings() {
    const double factor = std::pow(10.0, 3.0 / 20.0);
    devsim::MeterValues low, high;
    for (size_t m = 0; m < 3; ++m) {
        for (size_t ch = 0; ch < 5; ++ch) {
            const auto b = static_cast<uint8_t>(30 + 8 * (5 * m + ch));
            low.level[m][ch] = b;
            high.level[m][ch] = static_cast<uint8_t>(std::lround(b * factor));
        }
    }
    for (size_t ch = 0; ch < 5; ++ch) {
        const auto w = static_cast<uint16_t>(4000 + 3000 * ch);
        low.gainReduction[ch] = w;
        high.gainReduction[ch] = static_cast<uint16_t>(std::lround(w * factor));
    }
    low.limiter = high.limiter = 0x03;
    return {low, high};
}

// A simulated TQ4-860 on loopback with the alternating readings; each side of the ratio has its own,
// since a simulator serves one connection at a time.
std::unique_ptr<devsim::Simulator> StartSimulator() {
    auto sim = std::make_unique<devsim::Simulator>(0);
    if (!sim->ListenTcp(kAddress, 0)) return nullptr;
    sim->WithDevice([](devsim::Device& d) { d.SetMeterCycle(AlternatingReadings()); });
    return sim;
}

// The program with its main window shown and a TQ4-860 editor of kSlot opened on it as the device
// list opens one, linked to `sim`.
struct Program {
    explicit Program(devsim::Simulator& sim) {
        app->Main().Show(ui::ShowMode::Modeless);
        bench::Painted(ui::QtBackend::WindowOf(app->Main()));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.Session.LinkMode = 1;
        s.LinkEnabled = true;
        s.LinkIdle = true;
        s.Slot(kSlot).DevType = 0;
        s.Slot(kSlot).ParamImageStd.Dsp = s.Slot(kSlot).ProgImageStd[0].Dsp;
        s.Slot(kSlot).LinkState.Connected = true;
        s.Slot(kSlot).LinkState.ViaTcp = 1;
        s.Slot(kSlot).LinkState.IpAddress = kAddress;
        linked = s.TcpLink != nullptr && s.TcpLink->TcpConnect(kSlot.Number(), kAddress, sim.Port(), 5000) == 0;
        form = &EditFormStd(s, kSlot);
        form->Show();
        s.Slot(kSlot).LinkState.EditorOpen = true;
        bench::Painted(ui::QtBackend::WindowOf(*form));
        // What the program prepares in idle time after start-up (windows built ahead) is done before
        // the ticks are counted, as it is long done when a person watches the meters.
        bench::RunUntil([&] { return !rt.HasIdle(); });
        bench::Settle();
    }
    ~Program() {
        app->State().Slot(kSlot).DevOffline = true;  // closes without asking
        app.reset();
        bench::Settle();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // One tick of the editor's meter timer, raised through the runtime as the timer raises it.
    void Tick() { rt.Dispatch(form->MeterTimer[kSlot.Number()].OnTimer); }
    bool Answered() const {
        const Shared& s = app->State();
        return s.Slot(kSlot).LinkState.Connected && !s.Slot(kSlot).DevOffline;
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    StdEditorWindow* form = nullptr;
    bool linked = false;
};

// Every request `sim` got since the last clearing is the meter request, and there were `count`.
bool OnlyMeterRequests(const devsim::Simulator& sim, size_t count) {
    const auto meter = bench::RequestFrame(0x39);
    const auto seen = sim.Requests();
    return seen.size() == count && std::all_of(seen.begin(), seen.end(), [&](const auto& r) { return r == meter; });
}

// ---- What a tick changes in sight ------------------------------------------------------------------

// A label's caption or a shape's colour.
using Shown = std::variant<std::string, uint32_t>;

// In sight: on the shown window, the control and its containers visible and some of it inside the
// client area.
bool InSight(const ui::Control& c) {
    return c.Owner().Visible() && c.EffectivelyVisible() && !c.ClippedOut();
}

std::vector<Shown> Snapshot(const ui::Form& form) {
    std::vector<Shown> out;
    for (const ui::Control* c : form.Controls()) {
        if (c->Kind() == ui::ControlKind::Label) {
            out.emplace_back(c->Caption());
        } else if (c->Kind() == ui::ControlKind::Shape) {
            out.emplace_back(c->BackColor());
        } else {
            out.emplace_back(std::string());
        }
    }
    return out;
}

// A control in sight that changes on every tick, with what it shows after a tick of each phase.
struct Changing {
    const ui::Control* control;
    std::array<Shown, 2> shown;
};

// ---- What a tick must show, from the readings alone ---------------------------------------------

// A control of the editor by its name and index, and what it shows: a readout its text, a lamp its
// colour.
struct Expected {
    const char* name;
    int16_t index;
    uint32_t colour = 0;
    std::string text;
    bool readout = false;
    Shown Value() const { return readout ? Shown(text) : Shown(colour); }
};

// Colours as the editor holds them (0xBBGGRR).
constexpr uint32_t kGrey = 0xC0C0C0, kGreen = 0x00FF00, kOrange = 0x0080FF, kRed = 0x0000FF, kYellow = 0x00FFFF;
// A TQ4-860's level offset, its clip threshold and its ladder's thresholds from the top LED down.
constexpr double kLevelOffsetDb = 10.6;
constexpr double kClipDb = 11.0;
constexpr std::array<double, 9> kLadderDb = {8.7, 5.7, 2.7, -0.3, -3.3, -6.5, -9.3, -13.2, -15.93};

double LevelDb(uint8_t b) { return b == 0 ? -60.0 : 20.0 * std::log10(b / 127.0) + kLevelOffsetDb; }

// A gain-reduction word as its readout shows it: brought down to a tenth of a dB, no trailing zero.
std::string ReductionText(uint16_t w) {
    const double db = w == 0 ? 1.0 : 20.0 * std::log10(w / 32767.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::floor(db * 10.0) / 10.0);
    std::string t = text;
    if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
    return t == "-0" ? "0" : t;
}

// What the level ladders, the clip and dynamics lamps and the gain-reduction readouts of the five
// channels show after a tick that read `v` from a TQ4-860 (no overload, every ladder starting grey).
std::vector<Expected> ShownAfter(const devsim::MeterValues& v) {
    std::vector<Expected> out;
    for (int16_t ch = 0; ch < 5; ++ch) {
        for (int16_t m = 0; m < 3; ++m) {
            const double db = LevelDb(v.level[static_cast<size_t>(m)][static_cast<size_t>(ch)]);
            for (int16_t k = 0; k < 9; ++k) {
                const uint32_t lit = k == 0 ? kOrange : kGreen;
                out.push_back({"ShapeLed", static_cast<int16_t>(27 * ch + 9 * m + k),
                               db >= kLadderDb[static_cast<size_t>(k)] ? lit : kGrey, {}, false});
            }
        }
        // The inputs' clip lamp watches meter point 0, the outputs' meter point 1.
        const double watched = LevelDb(v.level[ch < 2 ? 0 : 1][static_cast<size_t>(ch)]);
        const bool overload = (v.status >> ch & 1) != 0;
        out.push_back({"ShapeLedClip", ch, watched > kClipDb || overload ? kRed : watched > -60.0 ? kGreen : kGrey, {},
                       false});
        out.push_back({"ShapeLedLim", ch, (v.limiter >> ch & 1) != 0 ? kYellow : kGrey, {}, false});
        out.push_back({"LabelActivity", ch, 0, ReductionText(v.gainReduction[static_cast<size_t>(ch)]), true});
    }
    return out;
}

Shown ShownBy(const ui::Control& c) {
    if (c.Kind() == ui::ControlKind::Label) return c.Caption();
    return c.BackColor();
}

// ---- The bare side's widgets -------------------------------------------------------------------

QColor FromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A plain lamp: a filled rectangle or circle with its border.
class Lamp : public QWidget {
public:
    Lamp(QWidget* parent, bool round, QColor border) : QWidget(parent), round_(round), border_(border) {}
    void SetColour(QColor c) {
        colour_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setBrush(colour_);
        p.setPen(border_);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (round_) {
            p.drawEllipse(r);
        } else {
            p.drawRect(r);
        }
    }

private:
    bool round_;
    QColor border_;
    QColor colour_;
};

// A plain readout: its text drawn in its colour on its ground (when it has one), as the program's
// label lays it out: aligned at the top, wrapped unless the label is sized to its text. Nothing of a
// stock label's style, palette or size hints is asked for on a change of text.
class Readout : public QWidget {
public:
    Readout(QWidget* parent, QColor text, std::optional<QColor> ground, int flags)
        : QWidget(parent), text_(text), ground_(ground), flags_(flags) {
        // A readout with a ground fills every pixel: nothing beneath it is painted, as on the
        // program's side.
        setAttribute(Qt::WA_OpaquePaintEvent, ground_.has_value() && ground_->alpha() == 255);
    }
    void SetText(const QString& t) {
        shown_ = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (ground_) p.fillRect(rect(), *ground_);
        p.setPen(text_);
        p.drawText(rect(), flags_, shown_);
    }

private:
    QColor text_;
    std::optional<QColor> ground_;
    int flags_;
    QString shown_;
};

// A window of the editor window's size holding, at the same places, one plain Readout or Lamp for
// every control a tick changes in sight; Show(phase) writes what the program's tick of that phase
// wrote.
class BareWindow {
public:
    BareWindow(QWidget* editorWindow, const std::vector<Changing>& changing) {
        window_.setPalette(editorWindow->palette());
        window_.resize(editorWindow->size());
        for (const Changing& c : changing) {
            QWidget* program = ui::QtBackend::WidgetOf(*c.control);
            const QRect at(program->mapTo(program->window(), QPoint(0, 0)), program->size());
            if (c.control->Kind() == ui::ControlKind::Label) {
                const auto& l = static_cast<const ui::Label&>(*c.control);
                const int align = l.Alignment() == 1 ? Qt::AlignRight : l.Alignment() == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
                auto* label = new Readout(&window_, FromBgr(l.ForeColor()),
                                          l.BackStyle() == 1 ? std::optional<QColor>(FromBgr(l.BackColor())) : std::nullopt,
                                          align | Qt::AlignTop | (l.AutoSize() ? 0 : Qt::TextWordWrap));
                label->setFont(program->font());
                label->setGeometry(at);
                std::array<QString, 2> texts;
                for (size_t k = 0; k < 2; ++k) texts[k] = QString::fromStdString(std::get<std::string>(c.shown[k]));
                labels_.push_back({label, texts});
            } else {
                const auto& s = static_cast<const ui::Shape&>(*c.control);
                const int16_t type = s.ShapeType();
                auto* lamp = new Lamp(&window_, type == 2 || type == 3, FromBgr(s.BorderColor()));
                lamp->setGeometry(at);
                // A lamp that covers its whole rectangle leaves nothing beneath it to paint, on
                // either side.
                lamp->setAttribute(Qt::WA_OpaquePaintEvent, program->testAttribute(Qt::WA_OpaquePaintEvent));
                lamps_.push_back({lamp, {FromBgr(std::get<uint32_t>(c.shown[0])), FromBgr(std::get<uint32_t>(c.shown[1]))}});
            }
        }
        Show(1);
        window_.show();
        bench::Painted(&window_);
    }

    void Show(size_t phase) {
        for (auto& [label, texts] : labels_) label->SetText(texts[phase]);
        for (auto& [lamp, colours] : lamps_) lamp->SetColour(colours[phase]);
    }
    size_t Labels() const { return labels_.size(); }
    size_t Lamps() const { return lamps_.size(); }

private:
    QWidget window_;
    std::vector<std::pair<Readout*, std::array<QString, 2>>> labels_;
    std::vector<std::pair<Lamp*, std::array<QColor, 2>>> lamps_;
};

// What a stretch of work painted: the paint events Qt delivered to widgets and the pixels they
// covered.
class PaintCount : public QObject {
public:
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    struct Total {
        size_t events = 0;
        long long pixels = 0;
    } total;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            ++total.events;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) total.pixels += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};

// ---- Timing -------------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// The pair times of one side in microseconds.
class PairTimes {
public:
    void Add(Clock::duration pair) { us_.push_back(std::chrono::duration<double, std::micro>(pair).count()); }
    size_t Count() const { return us_.size(); }
    const std::vector<double>& Us() const { return us_; }
    double MedianUs() const { return bench::Median(us_); }
    // The pair time that a share `q` (0..1) of the pairs does not exceed.
    double QuantileUs(double q) const {
        if (us_.empty()) return 0;
        std::vector<double> v = us_;
        const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), v.begin() + k, v.end());
        return v[static_cast<size_t>(k)];
    }

private:
    std::vector<double> us_;
};

std::unique_ptr<devsim::Simulator> g_programSim;
std::unique_ptr<devsim::Simulator> g_bareSim;
std::unique_ptr<Program> g_program;
std::unique_ptr<BareWindow> g_bareWindow;
bench::BareSocket g_bareSocket;
size_t g_barePhase = 0;

// (a) One tick of the program: the timer's tick and the painting it causes. False when the device
// did not answer.
bool ProgramTick() {
    g_program->Tick();
    bench::Settle();
    return g_program->Answered();
}

// (b) One tick of the bare side: the exchange, then the labels and lamps of the next phase changed
// and painted. False when the simulator did not answer.
bool BareTick() {
    static const auto request = bench::RequestFrame(0x39);
    std::array<uint8_t, kMeterReplyLen> reply{};
    if (!g_bareSocket.Exchange(request, reply, 3000) || reply.back() != 0xF7) return false;
    g_bareWindow->Show(g_barePhase);
    bench::Settle();
    g_barePhase ^= 1;
    return true;
}

// Two ticks of one side, timed into `times`; false when either went unanswered.
bool TimedPair(bool (*tick)(), PairTimes& times) {
    const Clock::time_point start = Clock::now();
    const bool answered = tick() && tick();
    times.Add(Clock::now() - start);
    return answered;
}

}  // namespace

int main(int argc, char** argv) {
    const auto app = bench::OffscreenApplication(argc, argv);
    // The windows go before the application on every way out, an early failure's included.
    struct Windows {
        ~Windows() {
            g_bareWindow.reset();
            g_program.reset();
        }
    } windows;

    g_programSim = StartSimulator();
    g_bareSim = StartSimulator();
    if (!g_programSim || !g_bareSim) {
        std::fprintf(stderr, "cannot start the simulators\n");
        return 1;
    }

    if (!g_bareSocket.Connect(kAddress, g_bareSim->Port())) {
        std::fprintf(stderr, "cannot connect to the simulator\n");
        return 1;
    }
    g_program = std::make_unique<Program>(*g_programSim);
    StdEditorWindow& form = *g_program->form;
    if (!g_program->linked) {
        std::fprintf(stderr, "the editor cannot reach the simulator\n");
        return 1;
    }
    // The ticks are raised here, not by the clock: a tick due during the bare side would count there.
    form.MeterTimer[kSlot.Number()].SetEnabled(false);

    // What changes in sight on every tick, worked out from the two sets of readings: the bare side
    // changes exactly that. The program's two ticks, one of each phase, must show it and change
    // nothing else in sight.
    const std::vector<devsim::MeterValues> readings = AlternatingReadings();
    const std::array<std::vector<Expected>, 2> expected = {ShownAfter(readings[0]), ShownAfter(readings[1])};
    std::vector<Changing> changing;
    for (size_t i = 0; i < expected[0].size(); ++i) {
        const ui::Control& c = form.Get<ui::Control>(expected[0][i].name, expected[0][i].index);
        if (expected[0][i].Value() != expected[1][i].Value() && InSight(c))
            changing.push_back({&c, {expected[0][i].Value(), expected[1][i].Value()}});
    }
    g_programSim->ClearRequests();
    std::array<std::vector<Shown>, 3> seen;
    seen[0] = Snapshot(form);
    std::array<bool, 2> phaseShown{};
    for (size_t k = 1; k < 3; ++k) {
        g_program->Tick();
        bench::Settle();
        seen[k] = Snapshot(form);
        for (size_t phase = 0; phase < 2; ++phase) {
            phaseShown[phase] = phaseShown[phase] ||
                                std::all_of(expected[phase].begin(), expected[phase].end(), [&](const Expected& e) {
                                    return ShownBy(form.Get<ui::Control>(e.name, e.index)) == e.Value();
                                });
        }
    }
    if (!g_program->Answered() || !OnlyMeterRequests(*g_programSim, 2)) {
        std::fprintf(stderr, "the editor does not poll\n");
        return 1;
    }
    if (!phaseShown[0] || !phaseShown[1]) {
        std::fprintf(stderr, "the editor does not show what the readings give\n");
        return 1;
    }
    for (size_t i = 0; i < form.Controls().size(); ++i) {
        const ui::Control* c = form.Controls()[i];
        const bool listed = std::any_of(changing.begin(), changing.end(), [&](const Changing& x) { return x.control == c; });
        if (seen[1][i] != seen[2][i] && InSight(*c) && !listed) {
            std::fprintf(stderr, "a tick changes %s(%d) in sight, which the readings leave alone\n", c->Name().c_str(),
                         c->Index());
            return 1;
        }
    }
    g_bareWindow = std::make_unique<BareWindow>(ui::QtBackend::WindowOf(form), changing);

    // What each side paints over a tick of each phase: the two must paint as many widgets and pixels.
    PaintCount::Total programPaint, barePaint;
    {
        PaintCount count;
        for (size_t k = 0; k < 2; ++k) {
            g_program->Tick();
            bench::Settle();
        }
        programPaint = count.total;
    }
    {
        PaintCount count;
        for (size_t k = 0; k < 2; ++k) {
            g_bareWindow->Show(k);
            bench::Settle();
        }
        barePaint = count.total;
    }
    // Both sides paint as many widgets; the program's pixels may be fewer where an opaque neighbour
    // covers part of a lamp.
    if (programPaint.events != barePaint.events) {
        std::fprintf(stderr, "the two sides paint %zu and %zu widgets per two ticks\n", programPaint.events, barePaint.events);
        return 1;
    }

    // The same warm-up on both sides (caches, the allocator, the glyphs of both phases' texts).
    constexpr int kWarmUpPairs = 100;
    // Pairs measured on each side, in turns that swap which side goes first.
    constexpr int kPairs = 4000;
    for (int k = 0; k < kWarmUpPairs; ++k) {
        if (!ProgramTick() || !ProgramTick() || !BareTick() || !BareTick()) {
            std::fprintf(stderr, "a side gets no reply\n");
            return 1;
        }
    }
    g_programSim->ClearRequests();
    const bench::OnOneProcessor pinned;
    pinned.Print("every turn");
    PairTimes programTimes, bareTimes;
    bool answered = true;
    for (int k = 0; k < kPairs && answered; ++k) {
        if (k % 2 == 0) {
            answered = TimedPair(ProgramTick, programTimes) && TimedPair(BareTick, bareTimes);
        } else {
            answered = TimedPair(BareTick, bareTimes) && TimedPair(ProgramTick, programTimes);
        }
    }
    if (!answered) std::fprintf(stderr, "a side went unanswered\n");
    const bool onlyMeter = OnlyMeterRequests(*g_programSim, 2 * programTimes.Count());
    if (!onlyMeter) std::fprintf(stderr, "a tick sent other than one meter request\n");
    const size_t labels = g_bareWindow->Labels(), lamps = g_bareWindow->Lamps();
    g_bareSocket.Close();
    g_bareWindow.reset();
    g_program.reset();
    g_programSim.reset();
    g_bareSim.reset();

    std::printf("per tick in sight: %zu labels, %zu lamps\n", labels, lamps);
    std::printf("painted per tick: program %zu widgets %lld px, bare %zu widgets %lld px\n", programPaint.events / 2,
                programPaint.pixels / 2, barePaint.events / 2, barePaint.pixels / 2);
    for (const auto& [side, times] : {std::pair{"program", &programTimes}, std::pair{"bare", &bareTimes}}) {
        std::printf("%s: %zu tick pairs, per tick median %.1f us, 10-90 %% %.1f-%.1f us\n", side, times->Count(),
                    times->MedianUs() / 2, times->QuantileUs(0.1) / 2, times->QuantileUs(0.9) / 2);
    }
    const std::vector<double> ratios = bench::PairRatios(programTimes.Us(), bareTimes.Us());
    bench::PrintSpread("meter_tick/bare of a turn", ratios, 2, "");
    std::printf("meter_tick/bare of the medians = %.2f (not the goal's)\n",
                bareTimes.MedianUs() > 0 ? programTimes.MedianUs() / bareTimes.MedianUs() : 0);
    const bool measured = answered && onlyMeter && !ratios.empty();
    // Goal: <= 1.5.
    const bool ratio = bench::PrintRatio("meter_tick/bare", measured ? bench::Median(ratios) : 0, 1);
    return ratio ? 0 : 1;
}
