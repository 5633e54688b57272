// The device list's first refresh on the Qt backend against simulated devices over loopback TCP, as
// discovery leaves it: each row is painted, on its own, once its device has been greeted and before
// the next one is, top to bottom.
#include <gtest/gtest.h>

#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "../ui/qt/skipping_clock.h"
#include "devsim.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_setting.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

constexpr size_t kDevices = 4;

// Each paint of a widget: where, how many requests each device had by then, and when (on `now`).
class PaintsAgainstRequests : public QObject {
public:
    PaintsAgainstRequests(QWidget* w, const test::Simulators& sims, std::function<int64_t()> now = {})
        : sims_(sims), now_(std::move(now)) {
        w->installEventFilter(this);
    }
    struct Paint {
        QRect bounds;
        std::vector<size_t> requests;
        int64_t at = 0;
    };
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        Paint p{static_cast<QPaintEvent*>(e)->region().boundingRect(), {}, now_ ? now_() : 0};
        for (const auto& sim : sims_) p.requests.push_back(sim->Requests().size());
        paints.push_back(std::move(p));
        return false;
    }

private:
    const test::Simulators& sims_;
    std::function<int64_t()> now_;
};

// The program on the Qt backend, its TCP links made with `tcp`, with its main window shown, the slots
// as discovery leaves them for `sims`, and the device list shown, its refresh not yet run; no request received yet. Showing the
// list arms its refresh; the fixture holds it until the test watches (Refresh), since on a loaded
// machine its 300 ms can pass while the window is being exposed.
struct ListBeforeItsRefresh {
    ListBeforeItsRefresh(const test::Simulators& sims, const transport::TcpSetting& tcp) {
        app->State().Tcp = tcp;
        app->Main().Show(ui::ShowMode::Modeless);
        test::FillFoundSlots(app->State(), sims);
        List().Show();
        const bool armed = List().RefreshTimer.Enabled();
        List().RefreshTimer.SetEnabled(false);
        grid = ui::QtBackend::WidgetOf(List().DeviceGrid);
        ready = armed && grid != nullptr && QTest::qWaitForWindowExposed(grid->window(), test::kWatchdogMs);
        QCoreApplication::processEvents();
        for (const auto& sim : sims) sim->ClearRequests();
    }
    // The held refresh armed again: it comes due a refresh period from now.
    void Refresh() { List().RefreshTimer.SetEnabled(true); }
    ~ListBeforeItsRefresh() {
        EXPECT_TRUE(rt.HandlerErrors().empty());
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FrmSearchNet& List() { return app->DeviceList(); }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    QWidget* grid = nullptr;
    bool ready = false;
};

TEST(DeviceListOnQt, EachRowIsPaintedAloneOnceItsDeviceIsGreetedAndBeforeTheNext) {
    transport::TcpSetting tcp;
    test::Simulators sims;
    const auto nameOf = [](size_t i) { return "Room " + std::to_string(i + 1); };
    ASSERT_TRUE(test::ListenOnOnePort(sims, {0, 1, 2, 3}, tcp, [&](size_t i, devsim::Simulator& sim) {
        sim.WithDevice([&](devsim::Device& d) { d.SetName(nameOf(i)); });
    }));
    {
        ListBeforeItsRefresh p(sims, tcp);
        ASSERT_TRUE(p.ready);
        FrmSearchNet& list = p.List();
        QWidget* grid = p.grid;
        PaintsAgainstRequests log(grid, sims);
        p.Refresh();
        // The refresh runs when its timer comes due; the loop then paints what is left.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));
        EXPECT_FALSE(list.RefreshTimer.Enabled());

        // The refresh's own paints, one per row, start with the first after a greeting: a busy
        // machine may paint the list once more before the timer comes due. The loop's paints follow.
        const auto first = std::find_if(log.paints.begin(), log.paints.end(), [](const auto& paint) {
            return std::any_of(paint.requests.begin(), paint.requests.end(), [](size_t n) { return n > 0; });
        });
        const std::vector<PaintsAgainstRequests::Paint> rows(first, log.paints.end());
        ASSERT_GE(rows.size(), kDevices);
        for (size_t r = 0; r < kDevices; ++r) {
            SCOPED_TRACE(r);
            std::vector<size_t> greeted(kDevices, 0);
            for (size_t i = 0; i <= r; ++i) greeted[i] = 1;
            EXPECT_EQ(rows[r].requests, greeted);
            if (r == 0) continue;  // the first also shows the grid disabled: all of it
            // One row's band, right below the one before.
            const QRect& band = rows[r].bounds;
            EXPECT_LT(band.height(), grid->height() / static_cast<int>(kDevices));
            EXPECT_GT(band.top(), 0);
            EXPECT_EQ(band.top(), rows[1].bounds.top() + static_cast<int>(r - 1) * band.height());
        }
        for (size_t i = 0; i < kDevices; ++i)
            EXPECT_EQ(list.DeviceGrid.TextMatrix(static_cast<int32_t>(i), 0),
                      "IP:" + test::FoundAddress(i) + " - " + nameOf(i) + " - On-line");
    }
}

// The runtime's clock: a pause costs no real time, and at the start of each of its slices the test
// acts as the desktop and the person would meanwhile.
class ActingInPauses : public test::SkippingClock {
public:
    using SkippingClock::SkippingClock;
    void Sleep(int32_t ms) override {
        if (inSlice) inSlice();
        SkippingClock::Sleep(ms);
    }
    std::function<void()> inSlice;
};

// Notes the keys a window receives and whether the list was still refreshing then.
class KeysSeen : public QObject {
public:
    explicit KeysSeen(std::function<bool()> refreshing) : refreshing_(std::move(refreshing)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            seen.push_back(std::string(e->type() == QEvent::KeyPress ? "press" : "release") +
                           (refreshing_() ? " during the refresh" : ""));
        return QObject::eventFilter(watched, e);
    }
    std::vector<std::string> seen;

private:
    std::function<bool()> refreshing_;
};

// In the pause after the first row, the window system asks for the whole list to be drawn again
// (a window that covered it went away) and the person types a key into the main window. The list is
// drawn whole within that pause (on the runtime's clock), before the second device is greeted; the
// key reaches the window only once the refresh is over, and in its order.
TEST(DeviceListOnQt, APauseOfTheRefreshPaintsWhatWasUncoveredAndHoldsTheKeysTillTheEnd) {
    transport::TcpSetting tcp;
    test::Simulators sims;
    ASSERT_TRUE(test::ListenOnOnePort(sims, {0, 1, 2, 3}, tcp));
    {
        ListBeforeItsRefresh p(sims, tcp);
        ASSERT_TRUE(p.ready);
        FrmSearchNet& list = p.List();
        QWidget* grid = p.grid;
        QWidget* main = ui::QtBackend::WindowOf(p.app->Main());
        ASSERT_NE(main, nullptr);
        QWindow* mainWindow = main->windowHandle();
        ASSERT_NE(mainWindow, nullptr);

        // From here the refresh comes due at once. Only the pauses move the clock: the real time the
        // exchanges and paints take on a loaded machine would eat the pause up, and the uncovered
        // list would be drawn only in the next row's.
        const auto frozen = std::chrono::steady_clock::now();
        ActingInPauses clock{p.backend, [frozen] { return frozen; }};
        KeysSeen keys([&] { return list.SearchingLabel.Visible(); });
        mainWindow->installEventFilter(&keys);
        bool acted = false;
        int64_t askedAt = 0;
        size_t paintsBefore = 0;
        // When, in the pauses' time: what real time passes meanwhile does not count.
        PaintsAgainstRequests log(grid, sims, [&] { return clock.SkippedMs(); });
        clock.inSlice = [&] {
            if (acted) return;
            acted = true;
            askedAt = clock.SkippedMs();
            paintsBefore = log.paints.size();
            grid->update();
            QCoreApplication::postEvent(mainWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
            QCoreApplication::postEvent(mainWindow, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
        };
        p.Refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return keys.seen.size() >= 2; }, test::kWatchdogMs));
        clock.inSlice = {};
        mainWindow->removeEventFilter(&keys);

        ASSERT_TRUE(acted);
        const std::vector<size_t> firstGreeted{1, 0, 0, 0};
        bool wholeInPause = false;
        std::string seen;
        for (size_t i = paintsBefore; i < log.paints.size(); ++i) {
            const auto& paint = log.paints[i];
            const bool whole = paint.bounds.height() >= grid->height() / 2;
            wholeInPause = wholeInPause || (paint.requests == firstGreeted && whole && paint.at - askedAt < 50);
            seen += std::to_string(paint.at - askedAt) + " ms, " + std::to_string(paint.bounds.height()) + " px; ";
        }
        EXPECT_TRUE(wholeInPause) << "the list was not drawn again within the pause: " << seen;
        EXPECT_EQ(keys.seen, (std::vector<std::string>{"press", "release"}));
    }
}

}  // namespace
}  // namespace sonvela
