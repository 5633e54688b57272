// The TCP/IP search's status line on the Qt backend while a slow device is awaited: the line is drawn
// at once at most once a frame, so an address that comes within a frame of the one before is drawn
// by the wait for its device, which repaints the windows. Simulated devices over loopback TCP.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "link/init_cfg.h"
#include "link_windows/connect_windows.h"
#include "shell/state.h"
#include "transport/line_wait.h"
#include "transport/tcp_setting.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

// The runtime's clock stands still: every address comes within a frame of the first.
class StillClock : public ui::QtBackend::Clock {
public:
    int64_t NowMs() override { return 0; }
    void Sleep(int32_t) override {}
};

// Notes the text of the status line each time its widget paints.
class LinePaints : public QObject {
public:
    explicit LinePaints(const ui::Label& line) : line_(line) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) texts.push_back(line_.Caption());
        return QObject::eventFilter(watched, e);
    }
    std::vector<std::string> texts;

private:
    const ui::Label& line_;
};

TEST(ConnectTcpOnQt, WhileASlowDeviceIsAwaitedTheStatusLineShowsItsAddress) {
    transport::TcpSetting tcp;
    test::Simulators sims;
    ASSERT_TRUE(test::ListenOnOnePort(sims, {0, 3}, tcp));
    sims[1]->SetFailure(devsim::Failure::Delay, 150);  // each reply of the second device comes late
    tcp.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        ui::QtBackend backend;
        StillClock clock;
        backend.SetClock(&clock);
        ui::Runtime rt(backend);
        auto s = std::make_unique<Shared>();
        s->Tcp = tcp;
        s->AppFolder = folder.path().toStdString();
        s->InitCfg.Medium = 1;
        s->InitCfg.ScanFrom = {127, 0, 0, 2};
        s->InitCfg.ScanTo = {127, 0, 0, 3};
        ASSERT_TRUE(WriteInitCfg(*s));
        s->ScanSeveral = true;
        s->Wait.whileWaiting = [&rt] { rt.PaintWhileWaiting(); };
        std::optional<ConnectOutcome> outcome;
        {
            ConnectWindows road(rt, *s);
            road.Hooks.ShowDeviceList = [] {};
            road.Hooks.Finished = [&](ConnectOutcome o) { outcome = o; };
            FrmConnectTCP& w = road.ConnectTcp;
            w.Show();
            QWidget* line = ui::QtBackend::WidgetOf(w.StatusLabel);
            ASSERT_NE(line, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(line->window(), test::kWatchdogMs));
            LinePaints paints(w.StatusLabel);
            line->installEventFilter(&paints);
            rt.FireNextTimer(rt.NextTimerDue());  // the search's start delay
            EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, test::kWatchdogMs));
            line->removeEventFilter(&paints);

            EXPECT_EQ(outcome, ConnectOutcome::DeviceList);
            EXPECT_EQ(s->LastDevSlot, SlotId::Of(1));
            const std::string second = "Searching device [IP:" + test::FoundAddress(1) + "], please wait.....";
            EXPECT_NE(std::find(paints.texts.begin(), paints.texts.end(), second), paints.texts.end())
                << "the second address was never drawn while its device was awaited";
        }
        backend.SetClock(nullptr);
    }
}

}  // namespace
}  // namespace sonvela
