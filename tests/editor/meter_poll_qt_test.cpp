// The meter poll of a shown editor on the Qt backend: the "Debug VuMeter" frame beyond the window's
// right edge gets every value but is not repainted while it cannot be seen; moved into sight, it
// is repainted on each tick. A slow device's requests keep a whole interval after each tick's end.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEvent>
#include <QTest>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "../ui/qt/skipping_clock.h"
#include "editor/editor_window.h"
#include "editor/meter_poll.h"
#include "editor_qt_fixture.h"
#include "link/commands.h"
#include "silent_clock.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using testing_support::EditorOnSimQt;

// Paint events per widget.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints[o];
        return false;
    }
};

class MeterPollQt : public EditorOnSimQt {
protected:
    devsim::MeterValues Readings() {
        devsim::MeterValues m;
        for (size_t p = 0; p < 3; ++p) {
            for (size_t ch = 0; ch < 5; ++ch) m.level[p][ch] = static_cast<uint8_t>(16 * p + ch + 1);
        }
        m.status = 0x05;  // overloads of InL and Left
        return m;
    }
    // One tick of the editor's meter timer, raised as the timer raises it, and what Qt then paints.
    void Tick() {
        rt.Dispatch(f->MeterTimer[kSlot.Number()].OnTimer);
        QCoreApplication::processEvents();
    }
    int Refreshes() const {
        int n = 0;
        for (int16_t i = 0; i < 21; ++i) n += f->DebugLevelLabels[i].RefreshCount();
        return n;
    }
    int Paints(const PaintCounter& counter) const {
        int n = 0;
        for (int16_t i = 0; i < 21; ++i) {
            const auto it = counter.paints.find(ui::QtBackend::WidgetOf(f->DebugLevelLabels[i]));
            n += it == counter.paints.end() ? 0 : it->second;
        }
        return n;
    }
};

TEST_F(MeterPollQt, DebugLabelsGetTheirValuesButAreRepaintedOnlyWhileInSight) {
    ASSERT_EQ(app->State().CurDevice, kSlot);
    // The ticks are raised here: none of the clock's may come between.
    f->MeterTimer[kSlot.Number()].SetEnabled(false);
    sim.WithDevice([&](devsim::Device& d) { d.Meters() = Readings(); });
    PaintCounter counter;
    qApp->installEventFilter(&counter);

    const int before = Refreshes();
    Tick();
    ASSERT_EQ(Frames(0x39).size(), 1u);
    // Level byte 4 + 5m + ch, then the overloads of channels 0..4 and the sleeping bit.
    const char* shown[21] = {"1", "2", "3", "4", "5", "11", "12", "13", "14", "15", "21",
                             "22", "23", "24", "25", "1", "0", "1", "0", "0", "0"};
    for (int16_t i = 0; i < 21; ++i) EXPECT_EQ(f->DebugLevelLabels[i].Caption(), shown[i]) << "Label16(" << i << ")";
    EXPECT_EQ(Refreshes(), before);
    EXPECT_EQ(Paints(counter), 0);

    // The window keeps its client size, so only a frame moved inside it can be seen.
    f->DebugFrame.SetLeft(120);
    QCoreApplication::processEvents();
    ASSERT_FALSE(f->DebugFrame.ClippedOut());
    sim.WithDevice([&](devsim::Device& d) {
        devsim::MeterValues m = Readings();
        m.level[0][0] = 0xAB;
        d.Meters() = m;
    });
    counter.paints.clear();
    Tick();
    EXPECT_EQ(f->DebugLevelLabels[0].Caption(), "AB");
    EXPECT_EQ(Refreshes(), before + 21);
    EXPECT_GT(Paints(counter), 0);
    qApp->removeEventFilter(&counter);
}

std::vector<QObject*>* g_named = nullptr;  // the objects a screen reader was told a new name of

void HearNames(QAccessibleEvent* e) {
    if (g_named != nullptr && e->type() == QAccessible::NameChanged) g_named->push_back(e->object());
}

// A tick that moves one readout and the top of one ladder repaints those three widgets alone of the
// editor's window: no frame, page or window behind them, no debug label out of sight. A screen reader that has read the
// readout hears nothing of its new text: nobody has the focus on it.
TEST_F(MeterPollQt, ATickRepaintsWhatChangedAloneAndTellsTheScreenReaderNothing) {
    f->MeterTimer[kSlot.Number()].SetEnabled(false);
    f->SetPageTab(kTabLevels);
    devsim::MeterValues m;
    m.level[0][0] = 60;  // InL before its gain: 4.1 dB, the ladder's LEDs 2..8 lit
    m.gainReduction.fill(0x7FFF);
    sim.WithDevice([&](devsim::Device& d) { d.Meters() = m; });
    Tick();
    ASSERT_EQ(f->LabelActivity[0].Caption(), "0");
    ASSERT_EQ(f->ShapeLed[1].BackColor(), kEdOff);
    ASSERT_EQ(f->ShapeLed[2].BackColor(), kEdGreen);

    std::vector<QObject*> named;
    g_named = &named;
    const ui::QtBackend::AccessibilityListener before = backend.SetAccessibilityListener(&HearNames);
    struct Deaf {
        ui::QtBackend& backend;
        ui::QtBackend::AccessibilityListener before;
        ~Deaf() {
            backend.SetAccessibilityListener(before);
            g_named = nullptr;
        }
    } deaf{backend, before};
    QWidget* readout = ui::QtBackend::WidgetOf(f->LabelActivity[0]);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(readout);
    ASSERT_NE(a, nullptr);
    const QString read = a->text(QAccessible::Name);

    m.level[0][0] = 120;      // 10.1 dB: all nine lit, the top two newly
    m.gainReduction[0] = 0x4000;  // -6.1
    sim.WithDevice([&](devsim::Device& d) { d.Meters() = m; });
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    Tick();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(f->LabelActivity[0].Caption(), "-6.1");
    EXPECT_EQ(f->ShapeLed[0].BackColor(), kEdOn);
    EXPECT_EQ(f->ShapeLed[1].BackColor(), kEdGreen);
    EXPECT_EQ(f->DebugLevelLabels[0].Caption(), "78");
    // What the editor's window painted: it or anything in it.
    QWidget* window = ui::QtBackend::WindowOf(*f);
    std::map<QObject*, int> inWindow;
    for (const auto& [o, n] : counter.paints) {
        const auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && (w == window || window->isAncestorOf(w))) inWindow[o] = n;
    }
    const std::map<QObject*, int> painted = {
        {readout, 1}, {ui::QtBackend::WidgetOf(f->ShapeLed[0]), 1}, {ui::QtBackend::WidgetOf(f->ShapeLed[1]), 1}};
    EXPECT_EQ(inWindow, painted);
    EXPECT_NE(a->text(QAccessible::Name), read);
    EXPECT_TRUE(named.empty());
}

// A device whose every reply takes 50 ms: each tick waits for it, and the next tick comes a whole
// 80 ms after that end, so the device never gets two meter requests closer than 130 ms, also
// around a tick that an exchange of the user's held back. Timed as the device receives them, on the
// program's clock, which skips the intervals and the replies' delay.
TEST_F(MeterPollQt, ASlowDevicesRequestsComeAWholeIntervalAfterTheTickBeforeEnded) {
    constexpr int32_t kReplyMs = 50;
    const devsim::SilentClock waits(app->State().Wait, {&sim});
    test::SkippingClock clock(backend, [&waits] { return waits.Now(); });
    std::mutex mu;
    std::vector<int64_t> meterAt;  // program clock at each meter request's arrival
    sim.SetRequestObserver([&](const Bytes& r) {
        if (r.size() <= 3 || r[3] != CmdReadMeters) return;
        const std::lock_guard<std::mutex> lock(mu);
        meterAt.push_back(backend.NowMs());
    });
    struct Quiet {
        devsim::Simulator& sim;
        ~Quiet() {
            sim.SetRequestObserver({});
            sim.SetFailure(devsim::Failure::None);
        }
    } quiet{sim};
    const auto arrived = [&] {
        const std::lock_guard<std::mutex> lock(mu);
        return meterAt;
    };
    sim.SetFailure(devsim::Failure::Delay, kReplyMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived().size() >= 6; }, test::kWatchdogMs));

    // The user types a delay: its exchange waits for its slow reply too, while the next tick is due.
    f->SetPageTab(8);
    TypeAndEnter(f->DelayTextBoxes[2], "10.5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(2).size() == 1; }, test::kWatchdogMs));
    const size_t typedAt = arrived().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived().size() >= typedAt + 6; }, test::kWatchdogMs));
    f->MeterTimer[kSlot.Number()].SetEnabled(false);

    const std::vector<int64_t> at = arrived();
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], kMeterPollMs + kReplyMs) << "requests " << i - 1 << " and " << i;
    }
}

}  // namespace
}  // namespace sonvela
