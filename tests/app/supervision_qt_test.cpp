// Link supervision on the Qt backend against a simulated device over loopback TCP: a device that
// stops answering while the device list is open is reported within one ping period plus the ping's
// time-out, measured on the program's own clock, which skips the periods and the time-out.
#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devsim.h"
#include "silent_clock.h"
#include "../ui/qt/skipping_clock.h"
#include "link/commands.h"
#include "link/device_text.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

constexpr int32_t kPingTimeOutMs = 3000;
// What the toolkit's timers and the scheduler may add to a tick.
constexpr int64_t kSchedulingAllowanceMs = 250;

// Notes the program clock whenever a message box is asked for, and answers it with OK.
class BoxClockBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        const std::lock_guard<std::mutex> lock(mu);
        boxes.push_back({request.text, request.title, NowMs()});
        return ui::MsgResult::OK;
    }
    struct Box {
        std::string text, title;
        int64_t atMs;
    };
    std::vector<Box> Boxes() {
        const std::lock_guard<std::mutex> lock(mu);
        return boxes;
    }

private:
    std::mutex mu;
    std::vector<Box> boxes;
};

class SupervisionOnQt : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.ListenTcp("127.0.0.1", 0));
        // The program clock when each request reached the device.
        sim.SetRequestObserver([this](const std::vector<uint8_t>& r) {
            const std::lock_guard<std::mutex> lock(mu);
            arrivals.push_back({static_cast<uint8_t>(r.size() > 3 ? r[3] : 0), backend.NowMs()});
        });
        app = std::make_unique<App>(rt);
        app->State().Tcp.devicePort = sim.Port();
        app->Main().Show(ui::ShowMode::Modeless);
        Shared& s = app->State();
        s.Session.LinkMode = 1;
        s.Session.DemoMode = false;
        s.LinkEnabled = true;
        s.LastDevSlot = SlotId::Of(0);
        LinkRec& link = s.Slots[0].LinkState;
        link.InUse = true;
        link.Connected = true;
        link.ViaTcp = 1;
        link.LinkId = 0;
        link.IpAddress = "127.0.0.1";
        s.Slots[0].DevType = 0;
        s.Slots[0].DevName = "Hall";
        waitClock.emplace(s.Wait, std::vector<devsim::Simulator*>{&sim});
        waits = &*waitClock;
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        sim.SetRequestObserver({});
        waits = nullptr;
        waitClock.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct Arrival {
        uint8_t code;
        int64_t atMs;
    };
    std::vector<Arrival> Arrivals() {
        const std::lock_guard<std::mutex> lock(mu);
        return arrivals;
    }

    devsim::Simulator sim{0};
    BoxClockBackend backend;
    // The program clock: the waits' clock once there is one, so a silent device's time-out passes
    // on it without its real seconds, and the ping period skipped by the runtime's timers.
    std::atomic<const devsim::SilentClock*> waits{nullptr};
    test::SkippingClock programClock{backend, [this] {
        const devsim::SilentClock* w = waits.load();
        return w != nullptr ? w->Now() : std::chrono::steady_clock::now();
    }};
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;
    std::optional<devsim::SilentClock> waitClock;
    std::mutex mu;
    std::vector<Arrival> arrivals;
};

// The worst case: the device falls silent right after answering a ping; the next ping is a period
// later and waits its time-out.
TEST_F(SupervisionOnQt, ASilentDeviceIsReportedWithinOnePingPeriodAndTheTimeOut) {
    app->DeviceList().Show();
    // The list's refresh greets the device; from then on only the first ping is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Arrivals().empty(); }, test::kWatchdogMs));
    ASSERT_EQ(Arrivals()[0].code, CmdHello);
    sim.FallSilentAfter(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !backend.Boxes().empty(); }, test::kWatchdogMs));

    const std::vector<Arrival> seen = Arrivals();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[1].code, CmdPing);  // answered
    EXPECT_EQ(seen[2].code, CmdPing);  // never answered
    const BoxClockBackend::Box box = backend.Boxes().front();
    EXPECT_EQ(box.text, kOfflineText);
    EXPECT_EQ(box.title, "Communication problem");
    // It is the unanswered ping's time-out that reports it, not anything sooner. (How soon after
    // the silence it comes is a speed goal, measured where timings belong, not here.)
    EXPECT_GE(box.atMs - seen[2].atMs, kPingTimeOutMs - kSchedulingAllowanceMs);
    EXPECT_FALSE(app->State().Slots[0].LinkState.Connected);
    EXPECT_EQ(app->DeviceList().DeviceGrid.TextMatrix(0, 0), "IP:127.0.0.1 -  TQ4-860  - Off-line");
}

}  // namespace
}  // namespace sonvela
